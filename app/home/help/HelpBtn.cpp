/*
 * Turns clicks into two streams, the group with its open state and the help id, and leaves opening
 * to the owner: a click does not change the state, SetOpen does.
 */
#include "app/home/help/HelpBtn.h"

#include "platform/engine/GameObject.h"

void HelpBtn::Awake() {
    if (_bound || !_btnOpen) return;
    _bound = true;
    Engine::Ref<HelpBtn> self(this);
    _btnOpen->OnClickAsObservable()
        .Subscribe([self] {
            if (!self) return;
            self->_subCategory.OnNext({self->_group, self->_isOpen});
            self->_subShowHelp.OnNext(self->_id);
        })
        .AddTo(this);
}

void HelpBtn::Set(std::int32_t id, std::int32_t type, std::int32_t group, const std::string& btnLabel) {
    _id = id;
    _type = type;
    _group = group;
    // Only the flag is reset; the arrow and the object's visibility stay as they are until
    // SetOpen.
    _isOpen = false;
    if (_btnOpen)
        if (auto label = _btnOpen->BaseTxt()) label->SetText(btnLabel);
}

void HelpBtn::SetOpen(bool isOpen) {
    _isOpen = isOpen;
    if (_type == TypeCategory) {
        if (_imgArrow) _imgArrow->GetTransform().SetLocalEulerAngles({0, 0, isOpen ? ArrowOpenAngle : ArrowClosedAngle});
        return;
    }
    GetGameObject().SetActive(isOpen);
}

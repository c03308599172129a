/*
 * Turns the toolkit button's clicks, pointer events and drags into streams, and adds the click
 * sound, long-press repeat and tint. Pointer down arms a watch, Update times the press and emits
 * the repeats, and the click listener decides whether the press was a short tap. The sound and the
 * repeat are bound in Start, while drag events arrive through a separate trigger component made on
 * demand.
 */
#include "app/common/ui/CommonButton.h"

#include "app/common/ui/CommonDialogStandIns.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using Engine::PointerEventData;
using Engine::Ref;
using Engine::UI::SelectionState;

CommonButton::CommonButton() : ClickSe(UiSoundStandIn::SeOk01) {
    // Bound at construction, so the click stream does not depend on Start having run.
    OnClick().AddListener([this] { _subClick.OnNext(Rx::Unit{}); });
}

Rx::Observable<Rx::Unit> CommonButton::OnClickAsObservable() { return _subClick; }

PointerEventPtr CommonButton::Share(PointerEventData& data) {
    // Subscribers may keep the event beyond the handler call: event data already owned by a shared
    // pointer is shared, other data is copied.
    PointerEventPtr shared = data.weak_from_this().lock();
    return shared ? shared : std::make_shared<PointerEventData>(data);
}

void CommonButton::Start() {
    Button::Start();
    SetNavigationMode(NavigationMode::None);
    if (!_clickBound) {
        _clickBound = true;
        OnClick().AddListener([this] { OnClicked(); });
    }
    _canvasGroupOwn = GetComponent<Engine::CanvasGroup>();
    BindLongTapRepeat();
}

void CommonButton::OnClicked() {
    if (ClickSe.empty()) return;
    UiSoundStandIn::PlaySe(ClickSe);
}

void CommonButton::BindLongTapRepeat() {
    // A second listener would emit twice for each tap. The flag also tells Update that the repeat
    // is in use.
    if (_repeatBound) return;
    _repeatBound = true;
    OnClick().AddListener([this] {
        // The start time is the moment the hold begins to repeat. With PressSec 0.5 and a first
        // frame at 10.0 it is 10.5: a click at 10.2 emits here, one at 10.8 does not, as Update
        // has already emitted for it.
        if (Engine::Time::GameTime() < _repeatStartTime) _subClickAndLogTapRepeat.OnNext(Rx::Unit{});
        _repeatStartTime = 0;
        _repeatNextTime = 0;
    });
}

void CommonButton::Update() {
    Button::Update();
    if (!_repeatBound || !_pressWatch) return;
    const float now = Engine::Time::GameTime();
    // Zero means this press has not been timed yet, so the delay runs from the first frame after
    // pointer down.
    if (_repeatStartTime == 0) {
        _repeatStartTime = now + PressSec;
        _repeatNextTime = now + PressSec;
    }
    if (now >= _repeatNextTime) {
        // Counted from the current frame, so a slow frame delays the next repeat and causes no
        // burst: an emission at 10.52 with RepeatSec 0.1 puts the next at 10.62.
        _repeatNextTime = now + RepeatSec;
        _subClickAndLogTapRepeat.OnNext(Rx::Unit{});
    }
}

void CommonButton::OnPointerDown(PointerEventData& data) {
    Button::OnPointerDown(data);
    // Clears times left by a press that ended without a click, which would otherwise make this one
    // repeat at once.
    _repeatStartTime = 0;
    _repeatNextTime = 0;
    _pressWatch = true;
    _subPointerDown.OnNext(Share(data));
}

void CommonButton::OnPointerUp(PointerEventData& data) {
    Button::OnPointerUp(data);
    _pressWatch = false;
}

void CommonButton::OnPointerEnter(PointerEventData& data) {
    Button::OnPointerEnter(data);
    _subPointerEnter.OnNext(Share(data));
}

void CommonButton::OnPointerExit(PointerEventData& data) {
    Button::OnPointerExit(data);
    _pressWatch = false;
    _subPointerExit.OnNext(Share(data));
}

void CommonButton::EnsureDragTrigger() {
    // Both drag streams share one trigger, so asking for them repeatedly does not forward an event
    // twice.
    if (GetComponent<CommonButtonDragTrigger>()) return;
    auto trigger = GetGameObject().AddComponent<CommonButtonDragTrigger>();
    trigger->_button = Ref<CommonButton>(this);
}

Rx::Observable<PointerEventPtr> CommonButton::OnDragAsObservable() {
    EnsureDragTrigger();
    return _subDrag;
}

Rx::Observable<PointerEventPtr> CommonButton::OnEndDragAsObservable() {
    EnsureDragTrigger();
    return _subEndDrag;
}

void CommonButtonDragTrigger::OnDrag(PointerEventData& data) {
    if (_button) _button->_subDrag.OnNext(CommonButton::Share(data));
}

void CommonButtonDragTrigger::OnEndDrag(PointerEventData& data) {
    if (_button) _button->_subEndDrag.OnNext(CommonButton::Share(data));
}

Ref<Engine::UI::Image> CommonButton::BaseImg() {
    // Only a successful lookup is remembered; after a miss the next call searches again.
    if (!_imgBase) _imgBase = GetComponent<Engine::UI::Image>();
    return _imgBase;
}

Ref<Engine::UI::Text> CommonButton::BaseTxt() {
    if (!_txtBase) _txtBase = GetComponentInChildren<Engine::UI::Text>();
    // A hidden dialog fills its labels before it shows: then the first label, active or not.
    if (!_txtBase) _txtBase = GetComponentInChildren<Engine::UI::Text>(true);
    return _txtBase;
}

void CommonButton::SetEnabled(bool enabled) {
    if (!enabled && IsPointerDown()) DoStateTransition(SelectionState::Normal, true);
    Engine::Component::SetEnabled(enabled);
}

void CommonButton::SetInteractableGrayout(bool value) {
    SetInteractable(value);
    if (_grayoutImage) _grayoutImage->GetGameObject().SetActive(!value);
}

void CommonButton::DoStateTransition(SelectionState state, bool instant) {
    if (GetTransition() == Engine::UI::Transition::None) return;
    const Engine::UI::ColorBlock& colors = Colors();
    Engine::Color color = Engine::Color::White();
    switch (state) {
        case SelectionState::Normal: color = colors.normalColor; break;
        case SelectionState::Highlighted: color = colors.highlightedColor; break;
        case SelectionState::Pressed: color = colors.pressedColor; break;
        case SelectionState::Selected: color = colors.selectedColor; break;
        case SelectionState::Disabled: color = colors.disabledColor; break;
    }
    // Collected at the first tinted transition and kept, so graphics added under the button later
    // are not tinted.
    if (!_graphicsCollected) {
        _graphicsCollected = true;
        _graphics = GetComponentsInChildren<Engine::UI::Graphic>();
    }
    for (auto& graphic : _graphics)
        if (graphic) graphic->CrossFadeColor(color, instant ? 0.0f : colors.fadeDuration, true);
}

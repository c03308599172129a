/*
 * Builds the help list from the master rows and folds its groups open and shut. Each row becomes a
 * category or an entry button, both kept in one vector; a category's click goes to OpenBtns, which
 * passes the new state to every button of that group, while an entry's click leaves through the
 * subject as a help id. After building and after each fold the content's height is computed again,
 * since showing or hiding buttons changes it.
 */
#include "app/home/help/HelpListDialogView.h"

#include <algorithm>
#include <string>

#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiLayout.h"
#include "platform/tasks/Awaitables.h"

void HelpListDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    if (!param) return;
    SetBody(param->Body);
    SetTitle(param->Title);
}

void HelpListDialogView::Initialize() {
    _lstHelpBtn.clear();
    if (!_itemParent) return;
    MasterManager& masters = MasterManager::Instance();
    const auto& rows = masters.Help().HelpList();
    if (!rows) return;  // the wrapper has logged the missing table
    // The click handlers hold this reference and test it before calling the view, so a click that
    // arrives after the view is gone does nothing.
    Engine::Ref<HelpListDialogView> self(this);
    for (const MasterData::Help& row : *rows) {
        const bool isCategory = row.Type() == HelpBtn::TypeCategory;
        const auto& prefab = isCategory ? prefHelpCategoryBtn : prefHelpSubBtn;
        if (!prefab) {
            Sys::Debug::LogError("The help list has no button template for help " + std::to_string(row.Id()));
            continue;
        }
        Engine::Ref<Engine::GameObject> object = Engine::Instantiate(prefab, &_itemParent->GetGameObject());
        Engine::Ref<HelpBtn> button = object->GetComponent<HelpBtn>();
        if (!button) {
            Sys::Debug::LogError("The help list's button template carries no HelpBtn");
            Engine::Object::Destroy(object.Get());
            continue;
        }
        button->Set(row.Id(), row.Type(), row.Group(), masters.Text().GetTextByKey(row.SkButton().View()).Value());
        if (isCategory) {
            button->OnCategory()
                .Subscribe([self](const std::pair<std::int32_t, bool>& click) {
                    // The flag is negated: a click carrying (3, false) opens group 3, and (3,
                    // true) closes it.
                    if (self) self->OpenBtns(click.first, !click.second).Forget();
                })
                .AddTo(this);
        } else {
            button->OnShowHelp()
                .Subscribe([self](const std::int32_t& id) {
                    if (self) self->_subOpenHelp.OnNext(id);
                })
                .AddTo(this);
        }
        _lstHelpBtn.push_back(button);
        object->SetActive(isCategory);
    }
    FitContent();
}

Tasks::Task<void> HelpListDialogView::OpenBtns(std::int32_t group, bool isOpen) {
    for (const Engine::Ref<HelpBtn>& button : _lstHelpBtn)
        if (button && button->Group() == group) button->SetOpen(isOpen);
    FitContent();
    co_await Tasks::NextFrame(Tasks::GetCancellationTokenOnDestroy(*this));
}

void HelpListDialogView::FitContent() {
    if (!_itemParent) return;
    auto layout = _itemParent->GetComponent<Engine::UI::VerticalLayoutGroup>();
    if (!layout) return;
    // The layout is applied first so that the preferred height counts the buttons shown now. Three
    // categories of 110 with spacing 12 need 3 * 110 + 2 * 12 = 354; in a viewport of 966 the
    // content still gets 966, so it fills the visible area.
    layout->ApplyLayout();
    float height = layout->PreferredSize().y;
    if (_scrollRect && _scrollRect->Viewport()) height = std::max(height, _scrollRect->Viewport()->Height());
    _itemParent->SetSizeDelta({_itemParent->SizeDelta().x, height});
}

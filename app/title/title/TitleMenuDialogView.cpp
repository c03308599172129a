/*
 * Builds the title menu as a common dialog with a grid of four entries and passes their clicks to
 * the opener's handler. Build makes the buttons, Awake collects them in _btns and subscribes to
 * them, and SetParameters writes the labels through the same map, so Awake has to run before it.
 * An entry neither acts nor closes the dialog here; TitlePresenter decides that from the tag.
 */
#include "app/title/title/TitleMenuDialogView.h"

#include "app/common/ui/CommonDialogTemplates.h"
#include "framework/DialogButton.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// Two rows of two entries between the title strip and button A.
constexpr float EntryWidth = 300, EntryHeight = 110, EntryGapX = 30, EntryGapY = 24, EntriesY = 36;
constexpr int EntryFontSize = 30;

// The number goes into both the object name and the tag: entry 2 becomes "BtnTitleMenu2" and
// reports "TitleMenu2", the string TitlePresenter compares, so both sides must change together.
Engine::Ref<CommonButton> MakeEntry(UI::Parent parent, int number, float x, float y) {
    const std::string name = "BtnTitleMenu" + std::to_string(number);
    auto image = UI::MakeImage(parent, name, UI::Place::Center(EntryWidth, EntryHeight, x, y), Color::White());
    UI::MakeText(image, "Text", UI::Place::Fill(), "", EntryFontSize, LmrConst::ColorFontNormal);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    auto record = image->GetGameObject().AddComponent<Orvane::DialogButton>();
    record->_type = Orvane::DialogButtonType::Other;
    record->_otherButtonTag = "TitleMenu" + std::to_string(number);
    return button;
}

}  // namespace

void TitleMenuDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<TitleMenuDialogView>();
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    view->_canvas->SetSortingOrder(SortingOrder);
    // dx is (300 + 30) / 2 = 165 and dy is (110 + 24) / 2 = 67; around EntriesY 36 the rows lie at
    // 103 and -31, with entries 1 and 2 in the upper one.
    const float dx = (EntryWidth + EntryGapX) / 2, dy = (EntryHeight + EntryGapY) / 2;
    view->_btn1 = MakeEntry(view->_rctBackground, 1, -dx, EntriesY + dy);
    view->_btn2 = MakeEntry(view->_rctBackground, 2, dx, EntriesY + dy);
    view->_btn3 = MakeEntry(view->_rctBackground, 3, -dx, EntriesY - dy);
    view->_btn4 = MakeEntry(view->_rctBackground, 4, dx, EntriesY - dy);
}

void TitleMenuDialogView::Awake() {
    if (!IsInitialized) {
        // The map is filled here and not in Build; labels set before this point find no button and
        // are dropped.
        _btns = {{1, _btn1}, {2, _btn2}, {3, _btn3}, {4, _btn4}};
        Engine::Ref<TitleMenuDialogView> self(this);
        for (const auto& [number, button] : _btns) {
            if (!button) continue;
            // Looked up once and captured by value, so each click handler keeps the record of its
            // own button.
            Engine::Ref<Orvane::DialogButton> record = button->GetGameObject().GetComponent<Orvane::DialogButton>();
            button->OnClickAsObservable()
                .Subscribe([self, record] {
                    if (self) self->OnClickDialogButton(record);
                })
                .AddTo(this);
        }
    }
    CommonDialogView::Awake();
}

void TitleMenuDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    if (!param) return;
    // Written into the caller's own record, and before the base method reads it, so a false set by
    // the caller is overridden.
    param->UseBackAreaClose = true;
    CommonDialogView::SetParameters(param);
    auto menu = std::dynamic_pointer_cast<TitleMenuDialogParameter>(param);
    // A plain common record has had its common settings applied by now; only the menu labels are
    // left out.
    if (!menu) return;
    SetTextAll(menu->Title, menu->BtnLabelA, menu->Label1, menu->Label2, menu->Label3, menu->Label4);
}

void TitleMenuDialogView::SetTextAll(const std::string& title, const std::string& labelA, const std::string& label1,
                                     const std::string& label2, const std::string& label3, const std::string& label4) {
    SetTitle(title);
    SetBtnLabelA(labelA);
    const std::pair<int, const std::string*> labels[] = {{1, &label1}, {2, &label2}, {3, &label3}, {4, &label4}};
    for (const auto& [number, label] : labels) {
        const auto found = _btns.find(number);
        // find is used because operator[] would add an empty entry for an unknown number.
        if (found == _btns.end() || !found->second) continue;
        if (auto text = found->second->BaseTxt()) text->SetText(*label);
    }
}

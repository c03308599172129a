/*
 * Lays out a column of numbered menu buttons and passes a press on as a DialogButton record
 * without acting on it. The menu number ties the parts together: it gives a button's position,
 * tag, label key and key in _menuBtns. Build creates the buttons and stores them in the view's
 * fields. Awake later collects them from there, labels them and subscribes to their clicks, while
 * SetParameters does the work of an opening.
 */
#include "app/home/settings/SettingDialogView.h"

#include <cstdio>

#include "app/common/ui/CommonDialogTemplates.h"
#include "app/home/notice/NoticePresenter.h"
#include "app/master/MasterManager.h"
#include "framework/DialogButton.h"
#include "framework/Events.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

namespace {

// One column of menu buttons on the large background, below the title strip.
constexpr float MenuWidth = 460, MenuHeight = 58, MenuStep = 68, MenuTop = 440;
constexpr int MenuFontSize = 28;

// Pads with a zero: 3 gives "03", 13 gives "13". The buffer has room for any 32-bit int with its
// sign.
std::string TwoDigits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return digits;
}

}  // namespace

std::string SettingDialogView::TagOf(int number) { return "Btn" + TwoDigits(number); }
std::string SettingDialogView::LabelKeyOf(int number) { return "SETTING_BTN_" + TwoDigits(number); }

void SettingDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<SettingDialogView>();
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    // Pointers to the fields let the loop fill them by number; entry n - 1 must be button n.
    Engine::Ref<CommonButton>* fields[MenuCount] = {&view->_btn01, &view->_btn02, &view->_btn03, &view->_btn04,
                                                    &view->_btn05, &view->_btn06, &view->_btn07, &view->_btn08,
                                                    &view->_btn09, &view->_btn10, &view->_btn11, &view->_btn12,
                                                    &view->_btn13};
    for (int n = 1; n <= MenuCount; ++n) {
        // Button 1 sits at 440 and button 13 at 440 - 12 * 68 = -376. The step of 68 leaves a gap
        // of 10 between buttons 58 high.
        const float y = MenuTop - static_cast<float>(n - 1) * MenuStep;
        auto image = UI::MakeImage(view->_rctBackground, TagOf(n), UI::Place::Center(MenuWidth, MenuHeight, 0, y),
                                   LmrConst::ColorEnableBtn);
        UI::MakeText(image, "Text", UI::Place::Fill(), "", MenuFontSize, LmrConst::ColorFontEnable);
        *fields[n - 1] = image->GetGameObject().AddComponent<CommonButton>();
        auto record = image->GetGameObject().AddComponent<Orvane::DialogButton>();
        record->_type = Orvane::DialogButtonType::Other;
        record->_otherButtonTag = TagOf(n);
    }
}

void SettingDialogView::Awake() {
    // Done for the first wake-up only: a second pass would subscribe again, and one press would
    // then be reported twice.
    if (!IsInitialized) {
        const Engine::Ref<CommonButton> buttons[MenuCount] = {_btn01, _btn02, _btn03, _btn04, _btn05, _btn06, _btn07,
                                                              _btn08, _btn09, _btn10, _btn11, _btn12, _btn13};
        for (int n = 1; n <= MenuCount; ++n) _menuBtns[n] = buttons[n - 1];
        Engine::Ref<SettingDialogView> self(this);
        const MasterText& texts = MasterManager::Instance().Text();
        for (const auto& [number, button] : _menuBtns) {
            if (!button) continue;
            if (auto label = button->BaseTxt()) label->SetText(texts.GetTextByKey(LabelKeyOf(number)).Value());
            Engine::Ref<Orvane::DialogButton> record = button->GetComponent<Orvane::DialogButton>();
            button->OnClickAsObservable()
                .Subscribe([self, record] {
                    if (self) self->OnClickDialogButton(record);
                })
                .AddTo(this);
        }
        // Needs _menuBtns filled above. The badge is attached only here, so a notice presenter
        // that appears later is not picked up.
        if (auto notice = Orvane::Events::GetReference<NoticePresenter>()) {
            if (auto news = MenuButton(2))
                notice->SetNoticeIcon(news->GetTransform(), {NewsBadgeX, NewsBadgeY}, NoticePresenter::NoticeNews);
        }
    }
    // Comes after the block above, which relies on the flag not being set yet.
    CommonDialogView::Awake();
}

void SettingDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) {
    if (!commonParam) return;
    // Set on the parameter before the base class receives it.
    commonParam->UseBackAreaClose = true;
    CommonDialogView::SetParameters(commonParam);
    SetDialogSize(LmrConst::DialogSize::L);  // the menu's own layout
    SetTextAll(commonParam->Title, commonParam->BtnLabelA);
}

void SettingDialogView::SetTextAll(const std::string& title, const std::string& labelA) {
    SetTitle(title);
    SetBtnLabelA(labelA);
}

Engine::Ref<CommonButton> SettingDialogView::MenuButton(int number) const {
    // A lookup with find adds no entry; a number outside the menu, such as 0 or 14, gives a null
    // reference.
    const auto it = _menuBtns.find(number);
    return it == _menuBtns.end() ? Engine::Ref<CommonButton>() : it->second;
}

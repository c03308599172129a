// The settings menu in the Home scene: its thirteen menu buttons and button A as a player taps them, its labels,
// the tap outside, the news badge of the notice presenter, and the menu as the home presenter opens it.

#include <string>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "tests/app/home/settings/SettingsFixture.h"

namespace {

using namespace SettingsTest;
using Orvane::DialogButtonType;

class SettingDialogTest : public SettingsFixture {
protected:
    // Opens the menu as the home presenter does, with a callback that records the presses.
    Engine::Ref<SettingDialogView> OpenRecording() {
        auto param = std::make_shared<SettingDialogParameter>();
        param->Title = "Menu";
        param->BtnLabelA = "Close";
        CommonDialog::Open<SettingDialogView>(param, [this](const Engine::Ref<Orvane::DialogButton>& button) {
            _pressed.push_back(button->ButtonType() == DialogButtonType::Other ? button->OtherButtonTag()
                                                                                : "type " + std::to_string(static_cast<int>(button->ButtonType())));
        });
        Step();
        return Top<SettingDialogView>();
    }
    std::vector<std::string> _pressed;
};

TEST_F(SettingDialogTest, EachMenuButtonReportsItsTagAndButtonAReportsDecision) {
    EnterHomeAt(10);
    auto view = OpenRecording();
    ASSERT_TRUE(view);
    std::vector<std::string> expected;
    for (int n = 1; n <= SettingDialogView::MenuCount; ++n) {
        ASSERT_TRUE(view->MenuButton(n)) << n;
        Tap(*view->MenuButton(n));
        expected.push_back(SettingDialogView::TagOf(n));
    }
    Tap(*view->_btnA);
    expected.push_back("type 0");
    EXPECT_EQ(_pressed, expected);
    EXPECT_EQ(expected.front(), "Btn01");
    EXPECT_EQ(expected[12], "Btn13");
    EXPECT_TRUE(view->IsOpen()) << "a press closes nothing by itself";
}

TEST_F(SettingDialogTest, LabelsComeFromTheMasterTextsOfTheirTwoDigitKeys) {
    EnterHomeAt(10);
    EXPECT_EQ(SettingDialogView::LabelKeyOf(1), "SETTING_BTN_01");
    EXPECT_EQ(SettingDialogView::LabelKeyOf(10), "SETTING_BTN_10");
    auto view = OpenRecording();
    ASSERT_TRUE(view);
    // The fixture's player reads English.
    for (const auto& [n, label] : std::vector<std::pair<int, std::string>>{{1, "Menu 1"}, {10, "Menu 10"}, {13, "Menu 13"}})
        EXPECT_EQ(view->MenuButton(n)->BaseTxt()->GetText(), label) << n;
    EXPECT_EQ(view->_title->GetText(), "Menu");
    EXPECT_EQ(view->_btnA->BaseTxt()->GetText(), "Close");
    EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
}

TEST_F(SettingDialogTest, ATapOutsideClosesTheMenu) {
    EnterHomeAt(10);
    auto view = OpenRecording();
    ASSERT_TRUE(view && view->IsOpen());
    Press({30, 30});
    EXPECT_FALSE(view->IsOpen());
    EXPECT_TRUE(_pressed.empty()) << "the back area calls no callback";
}

TEST_F(SettingDialogTest, TheNewsButtonCarriesTheNewsBadgeOnlyWithANoticePresenter) {
    // The title scene has no notice presenter: a menu woken there gets no badge.
    Engine::Ref<Engine::GameObject> titleMenu =
        Engine::Instantiate(Engine::Resources::LoadTemplate(SettingDialogView::TemplatePath));
    auto titleView = titleMenu->GetComponent<SettingDialogView>();
    ASSERT_TRUE(titleView->MenuButton(2));
    EXPECT_FALSE(titleMenu->GetComponentInChildren<NoticeIcon>(true));

    EnterHomeAt(10);
    auto view = OpenRecording();
    ASSERT_TRUE(view);
    auto badge = Notice()->Icon(NoticePresenter::NoticeNews);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->GetGameObject().Parent(), &view->MenuButton(2)->GetGameObject());
    EXPECT_EQ(badge->GetTransform().LocalPosition(), (Engine::Vector3{220, 22, 0}));
    EXPECT_TRUE(badge->IsShown()) << "the server's articles are unread";

    // A second menu while the first is shown is a pooled copy, which wakes up with a badge of its own.
    OpenRecording();
    auto copies = TestSupport::DialogTestHelper::OpenViews<SettingDialogView>();
    ASSERT_EQ(copies.size(), 2u);
    auto copyBadge = Notice()->Icon(NoticePresenter::NoticeNews);
    EXPECT_NE(copyBadge, badge);
    EXPECT_EQ(copyBadge->GetGameObject().Parent(), &copies.front()->MenuButton(2)->GetGameObject());
}

TEST_F(SettingDialogTest, TheHomeMenuClosesOnDecisionAndLeadsToConfigAndCredits) {
    EnterHomeAt(10);
    Home()->OpenSettingDialog();
    Step();
    auto view = Top<SettingDialogView>();
    ASSERT_TRUE(view && view->IsOpen());
    EXPECT_EQ(view->_title->GetText(), "Menu");  // "SETTING_TITLE"
    Tap(*view->MenuButton(3));
    auto config = Top<ConfigDialogView>();
    EXPECT_TRUE(config && config->IsOpen());
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ConfigDialogView>(DialogButtonType::Decision));
    Step();
    Tap(*view->MenuButton(12));
    Step();
    EXPECT_TRUE(Top<CreditDialogView>());
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CreditDialogView>(DialogButtonType::Cancel));
    Step();
    Tap(*view->_btnA);
    EXPECT_FALSE(view->IsOpen());
}

}  // namespace

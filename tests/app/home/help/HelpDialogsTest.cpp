// The help list and the help page in the Home scene over the sample help rows: the accordion of the list, the
// pages opened from it and directly, their button, picture and text box, the close stream and the guards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/help/HelpBtn.h"
#include "tests/app/home/help/HelpFixture.h"

namespace HelpTest {
namespace {

using Engine::Ref;
using IdList = std::vector<std::int32_t>;

class HelpListTest : public HelpFixture {
protected:
    void OpenList() {
        auto opener = AppSetup::FindOpener(SceneConst::Scene::Home, "HelpList");
        ASSERT_TRUE(opener);
        opener();
        Step(2);
        ASSERT_TRUE(CommonDialog::IsOpen<HelpListDialogView>());
    }
    static HelpListDialogView& View() { return *List()->_dialogView; }
    static Ref<HelpBtn> Button(std::int32_t id) {
        for (const auto& button : View().HelpButtons())
            if (button->Id() == id) return button;
        return {};
    }
    static IdList ShownIds() {
        IdList ids;
        for (const auto& button : View().HelpButtons())
            if (Shown(*button)) ids.push_back(button->Id());
        return ids;
    }
    static float Arrow(std::int32_t id) { return Button(id)->_imgArrow->GetTransform().LocalEulerAngles().z; }
    // A click on a button of the list, which may lie outside the scrolled view.
    void Click(std::int32_t id) {
        Button(id)->_btnOpen->OnClick().Invoke();
        Step(2);
    }
    // A press on a button in view, through the event system.
    void Touch(std::int32_t id) {
        Tap(*Button(id)->_btnOpen);
        Step(2);
    }
};

TEST_F(HelpListTest, TheListHoldsEveryRowInMasterOrderAndShowsOnlyTheCategoriesAtFirst) {
    OpenList();
    EXPECT_EQ(View()._title->GetText(), "ヘルプ");
    IdList all;
    for (const auto& button : View().HelpButtons()) all.push_back(button->Id());
    EXPECT_EQ(all, (IdList{10, 11, 12, 20, 21, 22, 30, 31, 60, 61, 91, 110, 111, 112}));
    EXPECT_EQ(ShownIds(), (IdList{10, 20, 30, 60, 110}));
    EXPECT_EQ(Label(Button(10)->_btnOpen), "How to play");
    EXPECT_EQ(Label(Button(12)->_btnOpen), "Fever");
    for (std::int32_t id : {10, 20, 30, 60, 110}) {
        EXPECT_FALSE(Button(id)->IsOpen()) << id;
        EXPECT_EQ(Arrow(id), 0) << id;
    }
}

TEST_F(HelpListTest, ACategoryOpensAndClosesItsGroupAndSeveralGroupsCanBeOpen) {
    OpenList();
    Touch(10);
    EXPECT_EQ(ShownIds(), (IdList{10, 11, 12, 20, 30, 60, 110}));
    EXPECT_EQ(Arrow(10), 270);
    EXPECT_EQ(Arrow(20), 0);
    Click(20);
    EXPECT_EQ(ShownIds(), (IdList{10, 11, 12, 20, 21, 22, 30, 60, 110}));
    EXPECT_EQ(Arrow(20), 270);
    Click(10);
    EXPECT_EQ(ShownIds(), (IdList{10, 20, 21, 22, 30, 60, 110}));
    EXPECT_EQ(Arrow(10), 0);
    EXPECT_EQ(Arrow(20), 270);
    // Every category open: the entry of group 9, which has no category row, never shows.
    for (std::int32_t id : {10, 30, 60, 110}) Click(id);
    EXPECT_EQ(ShownIds(), (IdList{10, 11, 12, 20, 21, 22, 30, 31, 60, 61, 110, 111, 112}));
    EXPECT_FALSE(Shown(*Button(91)));
    // The column is as high as what it shows: the last button sits inside it.
    Engine::Canvas::ForceUpdateCanvases();
    const auto content = View()._itemParent;
    EXPECT_GE(content->Height(), 5 * 110 + 8 * 96);
}

TEST_F(HelpListTest, AnyButtonClosesTheListASecondOpenIsIgnoredAndOpenGroupsStayOpen) {
    OpenList();
    Click(20);
    List()->OpenHelpListDialog();  // already open
    Step();
    EXPECT_EQ(TestSupport::DialogTestHelper::OpenViews<HelpListDialogView>().size(), 1u);
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<HelpListDialogView>(Orvane::DialogButtonType::Decision));
    Step();
    EXPECT_FALSE(CommonDialog::IsOpen<HelpListDialogView>());
    OpenList();
    EXPECT_EQ(ShownIds(), (IdList{10, 20, 21, 22, 30, 60, 110}));
    EXPECT_EQ(Arrow(20), 270);
}

TEST_F(HelpListTest, AnEntryOpensItsPageWithACloseButton) {
    OpenList();
    Touch(10);
    Touch(12);
    ASSERT_TRUE(WaitForPage());
    EXPECT_EQ(OpenPage()->_title->GetText(), "Fever");
    EXPECT_EQ(OpenPage()->_txtHelp->GetText(), "Fill the gauge to start a fever!");
    EXPECT_EQ(Label(OpenPage()->_btnA), "閉じる");
    EXPECT_TRUE(CommonDialog::IsOpen<HelpListDialogView>());  // the page lies over the list
}

// One page per case: what its action type and its row make of it.
struct PageCase {
    std::int32_t helpId;
    std::int32_t actionType;
    bool picture;
    const char* title;
    const char* label;
    int colorType;
};

class HelpPageTest : public HelpFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HelpPageTest, ThePageShowsItsRowAndItsButtonAndReportsEachCloseOnce) {
    const PageCase& c = GetParam();
    int closes = 0;
    Page()->OnHelpClose().Subscribe([&closes] { ++closes; }).AddTo(Page().Get());
    auto open = Page()->OpenHelpDialog(c.helpId, c.actionType);
    ASSERT_TRUE(WaitForPage());
    Ref<HelpDialogView> page = OpenPage();
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_EQ(page->_title->GetText(), c.title);
    EXPECT_EQ(Label(page->_btnA), c.label);
    auto sprites = SpriteManager::Instance();
    ASSERT_TRUE(sprites);
    EXPECT_EQ(page->_btnA->BaseImg()->GetSprite(), sprites->GetBtnSprite(c.colorType));
    EXPECT_EQ(page->_btnA->BaseTxt()->GetColor(), *LmrConst::BtnTypeTextColorOf(c.colorType));
    EXPECT_EQ(Shown(*page->_imgHelp), c.picture);
    if (c.picture) {
        ASSERT_TRUE(page->_imgHelp->GetSprite());
        EXPECT_EQ(page->_imgHelp->GetSprite()->Width(), 240);
    }
    // The text box: its preferred height at its width, plus 20.
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(page->_txtHelp->GetText().empty());
    EXPECT_FLOAT_EQ(Engine::RectTransform::Require(page->_txtHelp->GetTransform()).Height(),
                    page->_txtHelp->PreferredHeight() + 20);

    // A second page while one is shown: nothing.
    auto second = Page()->OpenHelpDialog(12, 1);
    RunUntil([&] { return second.IsCompleted(); }, 5);
    Step(2);
    EXPECT_EQ(OpenPages(), 1);
    EXPECT_EQ(OpenPage()->_title->GetText(), c.title);

    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<HelpDialogView>(Orvane::DialogButtonType::Decision));
    Step(2);
    EXPECT_EQ(OpenPages(), 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(TestSupport::DialogTestHelper::Press<HelpDialogView>(Orvane::DialogButtonType::Decision));
    Step(2);
    EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageTest,
    ::testing::Values(PageCase{11, 1, true, "Tapping", "次へ", 0}, PageCase{12, 0, false, "Fever", "閉じる", 1},
                      PageCase{21, 5, true, "Skills", "閉じる", 1}, PageCase{22, 1, false, "Levelling up", "次へ", 0}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        return "Help" + std::to_string(info.param.helpId) + "Action" + std::to_string(info.param.actionType);
    });

TEST_F(HelpFixture, AMissingHelpIdIsLoggedAndOpensTheEmptyRow) {
    auto open = Page()->OpenHelpDialog(9999, 1);
    ASSERT_TRUE(WaitForPage());
    EXPECT_TRUE(Log().Contains("マスターデータ.Help Id:9999 が存在しませんでした。"));
    EXPECT_EQ(OpenPage()->_txtHelp->GetText(), "");
    EXPECT_FALSE(Shown(*OpenPage()->_imgHelp));
    EXPECT_EQ(Label(OpenPage()->_btnA), "次へ");
}

}  // namespace
}  // namespace HelpTest

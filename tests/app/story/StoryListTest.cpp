// The story list through its scene builder: the rows as the server lists them, the row painting of story
// records, the approval before a story opens and a list that cannot be loaded.

#include <gtest/gtest.h>

#include "app/story/list/StoryItem.h"
#include "app/story/list/StoryListView.h"
#include "tests/app/story/StoryFixture.h"

namespace {

using namespace StoryTest;

class StoryListTest : public StoryFixture {
protected:
    // Listed after the samples: one whose view time comes tomorrow, one whose listing ends a minute into the run.
    static constexpr std::int32_t FutureStory = 70010, EndingStory = 70012;

    void SetUp() override {
        _start = Sys::Clock::SystemUtcNow();
        _extraStories = {StoryRow(FutureStory, "story001b", "Story/story_70003", Past(), FromStart(86400)),
                         StoryRow(EndingStory, "story002a", "Story/story_70001", Past(), Past(), FromStart(60))};
        StoryFixture::SetUp();
    }

    Engine::Ref<StoryListView> View() { return Find<StoryListView>(); }
    // Enters the list and runs frames until every row has been painted (its label written).
    void EnterList() {
        GoTo(Scene::StoryList);
        ASSERT_TRUE(WaitFor([this] { return View() && !View()->StoryItems().empty() && AllPainted() && Revealed(); }));
    }
    bool AllPainted() {
        for (const auto& item : View()->StoryItems())
            if (!item || item->_txtBtnLabel->GetText().empty()) return false;
        return true;
    }
    Engine::Ref<StoryItem> Row(std::int32_t id) {
        for (const auto& item : View()->StoryItems())
            if (item && item->Id() == id) return item;
        return {};
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object && object->ActiveSelf(); }
    template <class T>
    static bool Shown(const Engine::Ref<T>& widget) { return widget && widget->GetGameObject().ActiveSelf(); }
};

TEST_F(StoryListTest, RowsComeInTheServersOrderAndTheSceneIsRevealedOnceTheListIsComplete) {
    const std::size_t before = ReceivedCount("/story/get_story_list");
    EnterList();
    EXPECT_EQ(ReceivedCount("/story/get_story_list"), before + 1);
    std::vector<std::int32_t> ids;
    for (const auto& item : View()->StoryItems()) ids.push_back(item->Id());
    std::vector<std::int32_t> listed;
    for (const auto& story : Store().Storys.Data()) listed.push_back(story->Id);
    EXPECT_EQ(ids, listed);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{70001, 70002, 70003, ScriptStory, FutureStory, EndingStory}));
    EXPECT_EQ(FadeTarget(), 0.0f);

    auto first = Row(70001);
    EXPECT_EQ(first->_txtTitle->GetText(), "はじまりの日");
    EXPECT_EQ(first->_txtBtnLabel->GetText(), "閲覧");
    ASSERT_TRUE(first->_imgIcon->GetSprite());
    EXPECT_EQ(first->_imgIcon->GetSprite()->TextureKey(), "Resources/Story/story_70001.png");
    EXPECT_FALSE(Shown(first->_objCover));
    EXPECT_TRUE(Shown(first->_objNew));

    // The server lists the future story as browsable; its view time alone keeps it closed.
    auto future = Row(FutureStory);
    EXPECT_TRUE(Store().Storys.GetStoryById(FutureStory)->IsBrowsed);
    EXPECT_TRUE(Shown(future->_objCover));
    EXPECT_FALSE(future->_btnPlay->IsInteractable());
    EXPECT_TRUE(Shown(future->_imgUnlockDate));
    const Sys::DateTime viewAt = *Store().Storys.GetStoryById(FutureStory)->ViewAt;
    EXPECT_EQ(future->_txtUnlockDate->GetText(), viewAt.ToString("yyyy/MM/dd HH:mm:ss") + " 公開開始");
    // A new player is below level 10: the second story is held back by the server and labelled with its level.
    auto second = Row(70002);
    EXPECT_TRUE(Shown(second->_objCover));
    EXPECT_TRUE(Shown(second->_imgUnlockLv));
    EXPECT_EQ(second->_txtUnlockLv->GetText(), "LumoraさんLv10で解放");

    // The back button leads home, with a fade.
    Tap(*View()->_btnBack);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::Home);
    EXPECT_EQ(FadeTarget(), 1.0f);
    Settle();
    EXPECT_EQ(CurrentSceneName(), "Home");
}

TEST_F(StoryListTest, AnApprovedPressOpensThePlayerWithTheStorySelected) {
    PlayRecord().SelectStory = 0;
    EnterList();
    Tap(*Row(70001)->_btnPlay);
    ASSERT_TRUE(WaitFor([] { return SceneManager::Instance()->CurrentScene() == Scene::StoryPlay; }));
    const auto asked = Bodies<M::ReadStoryApprovalRequest>("/story/read_story_approval");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].StoryId, std::optional<std::int32_t>(70001));
    EXPECT_EQ(PlayRecord().SelectStory, 70001);
    Settle();
    EXPECT_EQ(CurrentSceneName(), "StoryPlay");
}

TEST_F(StoryListTest, APressTheServerRefusesStaysOnTheListAndLeavesTheSelectionAlone) {
    PlayRecord().SelectStory = 123;
    EnterList();
    auto ending = Row(EndingStory);
    ASSERT_TRUE(ending->_btnPlay->IsInteractable());
    View()->_scroll->SetVerticalNormalizedPosition(0);  // the last row scrolled into view
    // The listing ends while the list is shown; the row is not repainted.
    StepSeconds(61);
    ASSERT_TRUE(ending->_btnPlay->IsInteractable());
    Tap(*ending->_btnPlay);
    ASSERT_TRUE(WaitFor([this] {
        return ReceivedCount("/story/read_story_approval") == 1 && Orvane::Network::NetworkModelBase::ApiRequests().empty();
    }));
    Step(5);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::StoryList);
    EXPECT_EQ(PlayRecord().SelectStory, 123);
    EXPECT_TRUE(_dialog->opened.empty()) << "a refusal is an answer, not an error";
}

TEST_F(StoryListTest, AnApprovalThatArrivesAfterTheBackButtonOpensNothing) {
    PlayRecord().SelectStory = 0;
    EnterList();
    Tap(*Row(70001)->_btnPlay);
    Tap(*View()->_btnBack);
    ASSERT_TRUE(WaitFor([this] { return ReceivedCount("/story/read_story_approval") == 1 && CurrentSceneName() == "Home"; }));
    Settle();
    Step(30);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::Home);
    EXPECT_EQ(CurrentSceneName(), "Home");
    EXPECT_EQ(PlayRecord().SelectStory, 0);
}

TEST_F(StoryListTest, AFailedLoadShowsAnEmptyListWhoseBackButtonLeadsHome) {
    // The error dialog is closed: the player stays on the list.
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    GoTo(Scene::StoryList);
    ASSERT_TRUE(WaitFor([this] { return _dialog->closed == 1 && FadeTarget() == 0.0f; }))
        << "revealed so that the back button can be reached";
    EXPECT_EQ(_dialog->opened.size(), 1u);
    EXPECT_TRUE(View()->StoryItems().empty());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "The story list could not be loaded"));
    Step(20);
    Tap(*View()->_btnBack);
    Settle();
    EXPECT_EQ(CurrentSceneName(), "Home");
}

TEST_F(StoryListTest, AFailedLoadWhoseDialogLeavesTheSceneKeepsTheCover) {
    // The dialog's button leads to the start of the game: the change's cover stays up.
    FailNext(3000, Orvane::Network::DialogButtonType::Decision);
    SceneManager::Instance()->ChangeScene(Scene::StoryList, true);
    int changing = 0;
    ASSERT_TRUE(WaitFor([&] {
        const bool toLogo = SceneManager::Instance()->CurrentScene() == Scene::Logo;
        if (toLogo && Orvane::SceneBase::IsSceneChanging()) {
            ++changing;
            EXPECT_EQ(FadeTarget(), 1.0f) << "covered while the change runs";
        }
        return toLogo && !Orvane::SceneBase::IsSceneChanging();
    }));
    EXPECT_GT(changing, 0);
    EXPECT_EQ(_dialog->opened.size(), 1u);
}

// The row painting of story records, on rows the list's view makes as it makes the server's.
struct RowCase {
    const char* what;
    std::int32_t id;
    std::optional<double> viewInSeconds;  // from now; none: no view time
    bool isBrowsed;
    bool isNew;
    bool playable;
    bool newMark;
    bool dateBadge;
    bool levelBadge;
    const char* levelText;
};

class StoryRowTest : public StoryListTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(StoryRowTest, PaintsTheRowFromTheRecord) {
    const RowCase& c = GetParam();
    EnterList();
    auto story = std::make_shared<M::Story>();
    story->Id = c.id;
    story->StoryImage = "Story/story_70002";
    if (c.viewInSeconds) story->ViewAt = Orvane::Network::ServerDateTime::Now().AddSeconds(*c.viewInSeconds);
    story->IsBrowsed = c.isBrowsed;
    story->IsNew = c.isNew;
    View()->AddStoryItem(story);
    auto row = View()->StoryItems().back();
    ASSERT_TRUE(WaitFor([&] { return !row->_txtBtnLabel->GetText().empty(); }));

    EXPECT_EQ(row->Id(), c.id);
    EXPECT_EQ(!Shown(row->_objCover), c.playable);
    EXPECT_EQ(row->_btnPlay->IsInteractable(), c.playable);
    EXPECT_EQ(row->_imgBtnPlay->GetSprite(), row->_sprBtns[c.playable ? 0 : 1]);
    EXPECT_EQ(row->_txtBtnLabel->GetColor(), c.playable ? LmrConst::ColorFontEnable : LmrConst::ColorFontDisable);
    EXPECT_EQ(Shown(row->_objNew), c.newMark);
    EXPECT_EQ(Shown(row->_imgUnlockDate), c.dateBadge);
    if (story->ViewAt)
        EXPECT_EQ(row->_txtUnlockDate->GetText(), story->ViewAt->ToString("yyyy/MM/dd HH:mm:ss") + " 公開開始");
    else
        EXPECT_EQ(row->_txtUnlockDate->GetText(), "");
    EXPECT_EQ(Shown(row->_imgUnlockLv), c.levelBadge);
    EXPECT_EQ(row->_txtUnlockLv->GetText(), c.levelText);
    EXPECT_EQ(row->_txtDescription->GetText(), "");
    EXPECT_EQ(row->_txtTitle->GetText(), MasterManager::Instance().Text().GetItemName(c.id).Value());
}

// A new player is at level 1; story 70002 opens at level 10, 70001 has no level condition.
INSTANTIATE_TEST_SUITE_P(
    Records, StoryRowTest,
    ::testing::Values(
        RowCase{"playable and new", 70001, -60, true, true, true, true, false, false, "LumoraさんLv0で解放"},
        RowCase{"a view time in the future", 70001, 3600, true, true, false, false, true, false, "LumoraさんLv0で解放"},
        RowCase{"not browsable, viewable", 70001, -60, false, false, false, false, false, false, "LumoraさんLv0で解放"},
        RowCase{"new on a locked row", 70001, -60, false, true, false, false, false, false, "LumoraさんLv0で解放"},
        RowCase{"below the open level, still playable", 70002, -60, true, false, true, false, false, true,
                "LumoraさんLv10で解放"},
        RowCase{"no view time", 70001, std::nullopt, true, true, false, false, false, false, "LumoraさんLv0で解放"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(StoryListTest, ARowWhosePictureCannotBeLoadedIsPaintedWithoutIt) {
    EnterList();
    auto story = std::make_shared<M::Story>();
    story->Id = 70001;
    story->StoryImage = "Story/not_listed";
    story->ViewAt = Orvane::Network::ServerDateTime::Now().AddSeconds(-60);
    story->IsBrowsed = true;
    View()->AddStoryItem(story);
    auto row = View()->StoryItems().back();
    ASSERT_TRUE(WaitFor([&] { return !row->_txtBtnLabel->GetText().empty(); }));
    EXPECT_FALSE(row->_imgIcon->GetSprite());
    EXPECT_TRUE(row->_btnPlay->IsInteractable());
}

}  // namespace

// The notice badges in the Home scene: the full check's pace and the tutorial, the level-up badges' one-second
// re-check, the story badge against the server's story list, and the single checks that the runtime store's
// notifications trigger with the store filled by real answers.

#include <map>
#include <memory>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/api/MissionAPI.h"
#include "app/api/NewsAPI.h"
#include "app/api/PresentBoxAPI.h"
#include "app/common/scenes/SceneConst.h"
#include "tests/app/home/settings/SettingsFixture.h"

namespace {

using namespace SettingsTest;
using NP = NoticePresenter;

class NoticeBadgesTest : public SettingsFixture {
protected:
    // Every news row marked read in place, without the store's notification.
    static void MarkNewsReadQuietly() {
        for (const auto& row : Store().NewsObjects.Data()) row->ReadStatus = 1;
    }
};

TEST_F(NoticeBadgesTest, TheFullCheckRunsAtMostOnceInTwoSecondsOfEngineTime) {
    EnterHomeAt(10);
    ASSERT_GT(Store().NewsObjects.Count(), 0);
    // The news notification's check ran when the scene started: the server's articles are unread.
    EXPECT_TRUE(Shown(NP::NoticeMenu));
    EXPECT_TRUE(Shown(NP::NoticeNews));
    // The home screen's start ran the full check; two seconds on, the next one runs.
    EXPECT_GT(Notice()->TimeCheckLastTime(), 0);
    StepSeconds(2);
    AlignClock();
    const float first = Engine::Time::GameTime();
    Notice()->CheckAll();
    EXPECT_EQ(Notice()->TimeCheckLastTime(), first);

    MarkNewsReadQuietly();
    StepSeconds(1.5);
    Notice()->CheckAll();  // 1.5 s after the first: skipped
    EXPECT_TRUE(Shown(NP::NoticeMenu));
    EXPECT_EQ(Notice()->TimeCheckLastTime(), first);
    Notice()->CheckUnreadNews();  // a single check is never held back
    EXPECT_FALSE(Shown(NP::NoticeMenu));

    Store().NewsObjects.Data().front()->ReadStatus = 0;
    StepSeconds(0.5);
    Notice()->CheckAll();  // 2.0 s after the first: runs
    EXPECT_EQ(Notice()->TimeCheckLastTime(), first + 2.0f);
    EXPECT_TRUE(Shown(NP::NoticeMenu));
    EXPECT_TRUE(Shown(NP::NoticeNews));
}

TEST_F(NoticeBadgesTest, DuringTheTutorialNothingIsCheckedAndOnlyTheBaseLevelButtonIsRecorded) {
    // Level 1 with hearts for every level-up and a costume of its own: the base level and the costume could be
    // bought.
    Seed([this](DevServer::GameUser& user) { user.LevelItems.push_back(LevelItem(30001, 1)); });
    EnterHomeAt(1, 1e9);
    std::vector<std::shared_ptr<LvUpButtonInfo>> infos;
    Presenter().OnChangeLvUpBtn().Subscribe([&](const std::shared_ptr<LvUpButtonInfo>& i) { infos.push_back(i); }).AddTo(&Presenter());
    bool otherCanLvUp = false, baseCanLvUp = false;
    for (const auto& info : infos) {
        if (info->BtnId == NP::TutorialLvUpBtnId) baseCanLvUp = baseCanLvUp || info->CanLvUp;
        else if (info->CanLvUp && info->Category >= 3 && info->Category <= 5) otherCanLvUp = true;
    }
    ASSERT_TRUE(baseCanLvUp);
    ASSERT_TRUE(otherCanLvUp) << "no button of another tab could be pressed: the filter would not show";

    Notice()->CheckAll();
    EXPECT_EQ(Notice()->TimeCheckLastTime(), -100.0f);
    StepSeconds(1.1);  // the one-second re-check of the level-up badges
    EXPECT_TRUE(Shown(NP::NoticeLumora));
    for (int slot : {NP::Noticecostume, NP::NoticeAccessory, NP::NoticeSpot}) EXPECT_FALSE(Shown(slot)) << slot;
    // No store bindings for the life of the scene: the unread news shows no badge, also after a notification.
    Store().NewsObjects.UpdateNotify();
    EXPECT_FALSE(Shown(NP::NoticeMenu));
    EXPECT_FALSE(Shown(NP::NoticeNews));
    // Recorded: the base level's state only (a button not recorded answers true).
    std::map<std::int32_t, bool> states;
    for (const auto& info : infos) states[info->BtnId] = info->CanLvUp;  // the records are live: the latest state
    auto model = Notice()->_model;
    for (const auto& [id, canLvUp] : states) EXPECT_EQ(model->InputCanLvUp(id, canLvUp), id != NP::TutorialLvUpBtnId) << id;
}

TEST_F(NoticeBadgesTest, ALevelUpBadgeGoesAtTheNextTickOnceNoButtonOfItsCategoryCanBePressed) {
    EnterHomeAt(10);  // no hearts: none of the scene's own buttons can be pressed
    StepSeconds(1.1);
    ASSERT_FALSE(Shown(NP::Noticecostume));
    auto model = Notice()->_model;
    // Two buttons of the costume tab that the tapping game does not publish.
    EXPECT_TRUE(model->InputCanLvUp(39998, true));
    EXPECT_TRUE(model->InputCanLvUp(39999, true));
    EXPECT_FALSE(model->InputCanLvUp(39999, true));  // unchanged
    StepSeconds(1.0);
    EXPECT_TRUE(Shown(NP::Noticecostume));

    EXPECT_TRUE(model->InputCanLvUp(39998, false));
    StepSeconds(1.0);
    EXPECT_TRUE(Shown(NP::Noticecostume)) << "39999 can still be pressed";
    model->InputCanLvUp(39999, false);
    EXPECT_TRUE(Shown(NP::Noticecostume)) << "shown until the next tick";
    // Gone at the next tick of the one-second re-check, within a second.
    const double from = Engine::Time::TimeAsDouble();
    SetFrameStep(1.0 / 60.0);
    while (Shown(NP::Noticecostume) && Engine::Time::TimeAsDouble() - from < 1.5) Step();
    EXPECT_FALSE(Shown(NP::Noticecostume));
    EXPECT_LE(Engine::Time::TimeAsDouble() - from, 1.0 + 1.0 / 60.0 + 1e-6);
}

// Sample story 70002 is released and locked at level 10; 70009, locked at 5, comes without a view time.
TEST_F(NoticeBadgesTest, TheStoryBadgeComesOnWhenThePlayerReachesTheNextOpenLevelAndStays) {
    EnterHomeAt(3);
    ASSERT_TRUE(RunUntil([] { return Notice()->_model->NextStoryOpenLv() != NoticeModel::NoStoryOpenLv; }));
    EXPECT_EQ(Notice()->_model->NextStoryOpenLv(), 10) << "the undated story was skipped";
    EXPECT_EQ(Log().Count("公開日時のないストーリーはバッジの対象外です：" + std::to_string(UndatedStory)), 1);
    Notice()->CheckAll();
    EXPECT_FALSE(Shown(NP::NoticeStory));

    Seed([](DevServer::GameUser& user) { user.Home.Level = 9; });
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_FALSE(Shown(NP::NoticeStory));
    // The server's level hook raises the player to 10: the next home information shows the badge.
    Seed([](DevServer::GameUser& user) { user.Home.Level = 10; });
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_TRUE(Shown(NP::NoticeStory));
    // Latched: a lower level later does not take it off.
    Store().UserHome.Level = 2;
    Notice()->CheckNewStory();
    EXPECT_TRUE(Shown(NP::NoticeStory));
}

TEST_F(NoticeBadgesTest, AFailedStoryListKeepsTheStoryBadgeOff) {
    EnterHomeAt(9);
    ASSERT_TRUE(RunUntil([] { return Notice()->_model->NextStoryOpenLv() != NoticeModel::NoStoryOpenLv; }));
    // A model of its own, started while the server refuses the list.
    auto model = Engine::GameObject::Create("NoticeModelTest")->AddComponent<NoticeModel>();
    // The refusal must meet the list: nothing else of the scene's under way.
    ASSERT_TRUE(RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); }));
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    const std::size_t before = ReceivedCount();
    auto task = model->InitStoryNotice();
    Await(std::move(task));
    ASSERT_EQ(Paths(before), (std::vector<std::string>{"/story/get_story_list"}));
    EXPECT_EQ(model->NextStoryOpenLv(), NoticeModel::NoStoryOpenLv);
    Store().UserHome.Level = 40;
    EXPECT_FALSE(model->HasNewStory());
}

TEST_F(NoticeBadgesTest, StoreNotificationsFromRealAnswersRunTheirSingleChecks) {
    EnterHomeAt(10);
    EXPECT_FALSE(Shown(NP::NoticeBox));
    EXPECT_FALSE(Shown(NP::NoticeMission));

    // A present delivered, listed, then received.
    const std::int32_t present = _game->DeliverForTest(UserId(), 11002, 50);
    PresentBoxAPI box;
    ASSERT_TRUE(Await(box.GetDeliveryItems(0, {})));
    EXPECT_TRUE(Shown(NP::NoticeBox));
    ASSERT_TRUE(Await(box.ReceiveDeliveryItems({present})));
    EXPECT_FALSE(Shown(NP::NoticeBox));

    // A mission completed on the server, fetched.
    MissionAPI missions;
    ASSERT_TRUE(Await(missions.GetMissions()));
    ASSERT_GT(Store().UserMissions.Count(), 0);
    EXPECT_FALSE(Shown(NP::NoticeMission));
    Seed([](DevServer::GameUser& user) { user.Missions.front().State = 2; });
    ASSERT_TRUE(Await(missions.GetMissions()));
    EXPECT_TRUE(Shown(NP::NoticeMission));

    // Every news row read on the home screen: the menu's and the settings menu's news badges go.
    ASSERT_TRUE(Shown(NP::NoticeMenu));
    ASSERT_TRUE(Shown(NP::NoticeNews));
    std::vector<std::int32_t> ids;
    for (const auto& row : Store().NewsObjects.Data()) ids.push_back(row->Id);
    NewsAPI news;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(Await(news.ReadNews(SceneConst::Scene::Home, ids[i])));
        EXPECT_EQ(Shown(NP::NoticeMenu), i + 1 < ids.size());
    }
    EXPECT_FALSE(Shown(NP::NoticeNews));
}

}  // namespace

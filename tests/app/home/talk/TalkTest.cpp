// The heroine's talk in the Home scene: the special day's talk over the server clock, the condition classes, the
// priority talks queued by item changes, the random draw with its discards and its bound, the trigger's filters
// (tutorial, running fever, a talk without text) and the speech balloon's growth and shrink.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "app/common/sound/SoundManager.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/master/MasterManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Random.h"
#include "platform/engine/Time.h"
#include "tests/app/home/talk/TalkFixture.h"

namespace {

using namespace HomeTalkTest;
namespace M = ::Server::Models;
using Talk = std::pair<std::string, std::string>;
using Ids = std::vector<std::int32_t>;

constexpr std::int32_t SpotShown = 50001, SpotOther = 50002;
constexpr std::int32_t CostumeWorn = 30001, CostumeOther = 30002;
constexpr std::int32_t AccessoryPlaced = 40001, AccessoryOther = 40002;

std::string TalkRows(const std::vector<std::tuple<int, const char*, int>>& rows) {
    std::string list;
    for (const auto& [id, cue, condition] : rows)
        list += std::string(list.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "cue_name": ")" + cue +
                R"(", "condition": )" + std::to_string(condition) + "}";
    return R"({"list":[)" + list + "]}";
}

std::string Text(std::int32_t id) { return MasterManager::Instance().Text().GetTextById(id).Value(); }

class TalkTestBase : public TalkFixture {
protected:
    // A player on the first spot wearing the first costume with the first accessory placed.
    void SetUp() override {
        TalkFixture::SetUp();
        Seed([](DevServer::GameUser& user) {
            user.Home.Level = 10;
            user.Home.HeartCount = 1000000;
            user.Home.PlaceItemId = SpotShown;
            user.LevelItems = {LevelItem(CostumeWorn, 1), LevelItem(CostumeOther, 1), LevelItem(AccessoryPlaced, 1),
                               LevelItem(SpotShown, 1), LevelItem(SpotOther, 1)};
            M::UserPlacement worn;
            worn.SpotItemId = SpotShown;
            worn.PlacementType = 0;
            worn.PlaceItemId = CostumeWorn;
            M::UserPlacement accessory;
            accessory.SpotItemId = SpotShown;
            accessory.PlacementType = 1;
            accessory.Slot = 1;
            accessory.PlaceItemId = AccessoryPlaced;
            user.Placements = {worn, accessory};
        });
        HomeAPI home;
        ASSERT_TRUE(Await(home.GetHomeInfo()));
        if (_feverAtStart) Store().LocalSaveData.FeverGage = 100;
        EnterHome();
        // The songs tab's own bridges into its next song would ask for talks of their own: these tests pull the
        // trigger themselves, so the songs stand still.
        if (auto songs = Orvane::Events::GetReference<TabSongPresenter>(); songs && songs->_model)
            Engine::Object::Destroy(songs->_model.Get());
        Step();
        ASSERT_EQ(Store().SelectSpot(), SpotShown);
        ASSERT_EQ(Store().SelectCostume(), CostumeWorn);
        ASSERT_TRUE(Store().IsPutAccessory(AccessoryPlaced));
    }
    void TearDown() override {
        Orvane::Network::ServerDateTime::Reset();
        TalkFixture::TearDown();
    }
    static HomeBalloon& Balloon() { return *HomeScreen()._homeBalloon; }
    static bool BalloonShown() { return Balloon().GetGameObject().ActiveInHierarchy(); }
    int VoicesSince(std::size_t from, const std::string& cue) const { return _audio->Count(cue, from, SoundManager::TrackVic); }

    bool _feverAtStart = false;
};

// ---- The sample of every condition class --------------------------------------------------------------------------

class TalkTest : public TalkTestBase {
protected:
    TalkTest() {
        _talks = TalkRows({
            {9001, "007_System", 0},           {9002, "008_System", 0},
            {9003, "NEWYEAR_A", 101},         {9004, "XMAS", 1224},
            {9005, "003_skill_Activate", CostumeWorn}, {9006, "007_System", AccessoryPlaced},
            {9007, "007_System", SpotOther},   {9008, "007_System", 60002},
            {9009, "007_System", -1},          {9010, "007_System", CostumeOther},
            {9011, "007_System", AccessoryOther}, {9012, "007_System", 707},
            {9013, "007_System", 9999},        {9014, "007_System", 10000},
            {9015, "007_System", 29999},       {9016, "007_System", 70000},
            {9017, "007_System", -30001},      {9018, "NEWYEAR_B", 101},
            {9019, "007_System", SpotOther},   {9099, "008_System", SpotShown},  // 9099 has no text
        });
    }
};

TEST_F(TalkTest, TheSpecialDayIsTheServerDateWithNewYearAndChristmasFoldedTogether) {
    struct Case {
        int year, month, day;
        std::int32_t talk;
    };
    const std::vector<Case> cases = {
        {2025, 1, 1, 9003}, {2025, 1, 2, 9003}, {2025, 1, 3, 9003},  // the first row of 101, not 9018
        {2025, 1, 4, 0},    {2024, 12, 23, 0},  {2024, 12, 24, 9004}, {2024, 12, 25, 9004},
        {2024, 12, 26, 0},  {2025, 7, 7, 9012}, {2025, 12, 31, 0},
    };
    for (const auto& c : cases) {
        Orvane::Network::ServerDateTime::SetServerTime(Sys::DateTime(c.year, c.month, c.day, 23, 59, 0));
        Model().CheckSpecialDayTalk();
        EXPECT_EQ(Model().SpecialTalkId(), c.talk) << c.year << "-" << c.month << "-" << c.day;
    }
    // The special day's talk is the first answer whatever song comes, though its condition never passes; once.
    Orvane::Network::ServerDateTime::SetServerTime(Sys::DateTime(2025, 1, 2, 9, 0, 0));
    Model().CheckSpecialDayTalk();
    EXPECT_FALSE(Model().CheckTalkCondition(9003, 60001));
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk(Text(9003), "NEWYEAR_A"));
    EXPECT_EQ(Model().SpecialTalkId(), 0);
    for (int i = 0; i < 12; ++i) {
        const Talk next = Model().GetConditionTalk(60001);
        EXPECT_NE(next.second, "NEWYEAR_A") << "special-day talks are never drawn";
        EXPECT_NE(next.second, "NEWYEAR_B");
    }
}

TEST_F(TalkTest, EachConditionClassPassesByItsRule) {
    struct Case {
        std::int32_t talk, nextSong;
        bool passes;
        const char* what;
    };
    const std::vector<Case> cases = {
        {9001, 60001, true, "0: always"},
        {9003, 60001, false, "101: a special day"},
        {9013, 60001, false, "9999: a special day"},
        {9014, 60001, true, "10000: always"},
        {9015, 60001, true, "29999: always"},
        {9005, 60001, true, "the worn costume"},
        {9010, 60001, false, "another costume"},
        {9006, 60001, true, "a placed accessory"},
        {9011, 60001, false, "an accessory not placed"},
        {9099, 60001, true, "the shown spot"},
        {9007, 60001, false, "another spot"},
        {9008, 60002, true, "the next song"},
        {9008, 60001, false, "another song"},
        {9016, 60001, true, "70000: always"},
        {9009, 60001, true, "-1: always"},
        {9017, 60001, true, "-30001: always"},
        {12345, 60001, false, "a talk the table lacks"},
    };
    for (const auto& c : cases) EXPECT_EQ(Model().CheckTalkCondition(c.talk, c.nextSong), c.passes) << c.what;
    EXPECT_EQ(Model().TalkIdToTextAndCue(9005), Talk(Text(9005), "003_skill_Activate"));
    EXPECT_FALSE(Text(9005).empty());
    EXPECT_EQ(Model().TalkIdToTextAndCue(12345), Talk());
}

TEST_F(TalkTest, ItemChangesQueueTheirTalksAtTheFrontEveryTimeAndFailingDrawsAreDiscarded) {
    Home()->SetPriorityTalk(CostumeWorn);
    EXPECT_EQ(Home()->PriorityTalks(), (Ids{9005}));
    // Three changes to the same spot: its two talks (table order 9007, 9019) three times over, ahead of the rest.
    for (int i = 0; i < 3; ++i) Home()->SetPriorityTalk(SpotOther);
    EXPECT_EQ(Model().PriorityTalkIds(), (Ids{9019, 9007, 9019, 9007, 9019, 9007, 9005}));
    Home()->SetPriorityTalk(12345);
    EXPECT_EQ(Model().PriorityTalkIds().size(), 7u) << "an item without talks queues nothing";

    // The spot is not shown: the costume's talk is the one queued talk that passes; the spot's talks drawn
    // before it went for good, the rest wait.
    Sys::Random::Shared().InitState(7);
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk(Text(9005), "003_skill_Activate"));
    const std::size_t left = Model().PriorityTalkIds().size();
    EXPECT_LT(left, 7u);
    for (std::int32_t id : Model().PriorityTalkIds()) EXPECT_TRUE(id == 9007 || id == 9019) << id;
    EXPECT_TRUE(Model().HomeTalkIds().empty()) << "the pool is not touched while queued talks last";
    // The next request discards every queued spot talk and answers from the pool; no voice was recorded, so
    // the 5-s interval holds nothing back.
    EXPECT_EQ(Model().TimLastVoice, Sys::DateTime());
    const Talk next = Model().GetConditionTalk(60001);
    EXPECT_TRUE(Model().PriorityTalkIds().empty());
    EXPECT_FALSE(Model().HomeTalkIds().empty()) << "refilled";
    EXPECT_NE(next.second, "");
}

class CostumeDrawTest : public TalkTestBase {
protected:
    CostumeDrawTest() {
        _talks = TalkRows({{9010, "007_System", CostumeOther}, {9007, "007_System", SpotOther},
                           {9001, "008_System", 0}, {9008, "007_System", 60002}});
    }
};

TEST_F(CostumeDrawTest, ASeededDrawDiscardsAFailingCostumeTalkAndAnswersAnotherInTheSameRequest) {
    Sys::Random::Shared().InitState(3);
    Home()->SetPriorityTalk(CostumeOther);
    ASSERT_EQ(Model().PriorityTalkIds(), (Ids{9010}));
    // The costume is not worn: its talk goes, the pool is refilled (conditions 0 and up, table order) and drawn
    // until the one talk that passes for this song.
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk(Text(9001), "008_System"));
    EXPECT_TRUE(Model().PriorityTalkIds().empty());
    const Ids& pool = Model().HomeTalkIds();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 9001), 0) << "the answer was drawn out";
    for (std::int32_t id : pool) EXPECT_TRUE(id == 9010 || id == 9007 || id == 9008) << id;
    // The next request draws out the failing rest and refills once more: the same talk again.
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk(Text(9001), "008_System"));
    // For the song its talk is meant for, it may come out first.
    bool songTalk = false;
    for (int i = 0; i < 8 && !songTalk; ++i) songTalk = Model().GetConditionTalk(60002).second == "007_System";
    EXPECT_TRUE(songTalk);
}

// ---- The trigger and the balloon ----------------------------------------------------------------------------------

TEST_F(TalkTest, TheTriggerPlaysTheVoiceWithLipSyncAndShowsTheTextOutsideTheTutorial) {
    const std::size_t from = _audio->played.size();
    // In the tutorial nothing is asked: the queued talk stays.
    Store().UserHome.Level = 1;
    ASSERT_TRUE(Store().IsTutorial());
    Home()->SetPriorityTalk(CostumeWorn);
    Home()->OnMotionConnect(60001);
    Step();
    EXPECT_EQ(Model().PriorityTalkIds(), (Ids{9005}));
    EXPECT_FALSE(BalloonShown());
    EXPECT_EQ(VoicesSince(from, "003_skill_Activate"), 0);

    Store().UserHome.Level = 10;
    Home()->OnMotionConnect(60001);
    EXPECT_EQ(VoicesSince(from, "003_skill_Activate"), 1);
    EXPECT_TRUE(SoundManager::Instance()->IsTalkLipSync);
    EXPECT_TRUE(BalloonShown());
    EXPECT_EQ(Balloon()._txtTalk->GetText(), Text(9005));

    // A talk without a text says nothing: no voice, the balloon as it was.
    StepSeconds(4.5);
    ASSERT_FALSE(BalloonShown());
    ASSERT_FALSE(SoundManager::Instance()->IsPlayVic());
    const std::size_t quiet = _audio->played.size();
    Home()->SetPriorityTalk(SpotShown);
    ASSERT_EQ(Model().PriorityTalkIds(), (Ids{9099}));
    ASSERT_TRUE(Text(9099).empty());
    Home()->OnMotionConnect(60001);
    Step();
    EXPECT_TRUE(Model().PriorityTalkIds().empty()) << "asked and drawn";
    EXPECT_EQ(VoicesSince(quiet, "008_System"), 0);
    EXPECT_FALSE(SoundManager::Instance()->IsPlayVic()) << "the voice track stays idle";
    EXPECT_FALSE(BalloonShown());
}

TEST_F(TalkTest, TheBalloonGrowsOverTheFirstTenthShrinksOverTheLastAndHidesAtFourSeconds) {
    SetFrameStep(1.0 / 32);  // exact steps: the scale follows the rule to the bit
    HomeScreen().ShowBalloon("テスト");
    EXPECT_TRUE(BalloonShown());
    EXPECT_EQ(Balloon()._txtTalk->GetText(), "テスト");
    EXPECT_EQ(Balloon().GetTransform().LocalScale().x, 0) << "from nothing";
    // Each frame shows the scale for the time before it, then counts the frame.
    struct Case {
        int frames;  // frames since the text, 1/32 s each
        float scale;
        bool shown;
    };
    const std::vector<Case> cases = {
        {1, 0, true},           // 0 s
        {2, 0.3125f, true},     // 1/32 s
        {3, 0.625f, true},      // 0.0625 s
        {4, 0.9375f, true},     // 0.09375 s
        {5, 1, true},           // 0.125 s
        {65, 1, true},          // 2 s
        {125, 1, true},         // 3.875 s: 0.125 s left
        {126, 0.9375f, true},   // 3.90625 s: 0.09375 s left
        {127, 0.625f, true},    // 3.9375 s
        {128, 0.3125f, true},   // 3.96875 s
        {129, 0, false},        // 4 s: time is out
    };
    int stepped = 0;
    for (const auto& c : cases) {
        Step(c.frames - stepped);
        stepped = c.frames;
        EXPECT_FLOAT_EQ(Balloon().Scale(), c.scale) << c.frames;
        const Engine::Vector3 scale = Balloon().GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, c.scale) << c.frames;
        EXPECT_FLOAT_EQ(scale.y, c.scale) << c.frames;
        EXPECT_FLOAT_EQ(scale.z, c.scale) << c.frames;
        EXPECT_EQ(BalloonShown(), c.shown) << c.frames;
    }
    // A new text starts the time again.
    HomeScreen().ShowBalloon("もう一度");
    Step(65);
    EXPECT_TRUE(BalloonShown());
    EXPECT_FLOAT_EQ(Balloon().Scale(), 1);
}

// ---- The fever ---------------------------------------------------------------------------------------------------

class FeverTalkTest : public TalkTest {
protected:
    FeverTalkTest() { _feverAtStart = true; }
};

TEST_F(FeverTalkTest, NoTalkWhileTheFeverRuns) {
    StepSeconds(1.1);
    ASSERT_EQ(Presenter()._model->RepFeverState().Value(), LmrConst::FeverState::Max);
    Press(ScreenCentre(*View()._btnFever));
    StepSeconds(5.8);
    RunUntil([&] { return Presenter()._model->RepFeverState().Value() == LmrConst::FeverState::Run; });
    ASSERT_EQ(Presenter()._model->RepFeverState().Value(), LmrConst::FeverState::Run);
    const std::size_t from = _audio->played.size();
    Home()->SetPriorityTalk(CostumeWorn);
    Home()->OnMotionConnect(60001);
    Step();
    EXPECT_EQ(Model().PriorityTalkIds(), (Ids{9005})) << "nothing asked";
    EXPECT_EQ(VoicesSince(from, "003_skill_Activate"), 0);
    EXPECT_FALSE(BalloonShown());
}

// ---- Draws that find nothing ----------------------------------------------------------------------------------------

class NoTalkPassesTest : public TalkTestBase {
protected:
    NoTalkPassesTest() {
        _talks = TalkRows({{9010, "007_System", CostumeOther}, {9003, "007_System", 101}, {9007, "007_System", SpotOther}});
    }
};

TEST_F(NoTalkPassesTest, TheDrawEndsWithNothingSaidOnceTheRefilledPoolIsSpent) {
    for (int request = 0; request < 3; ++request) {
        EXPECT_EQ(Model().GetConditionTalk(60001), Talk()) << request;
        EXPECT_TRUE(Model().HomeTalkIds().empty()) << "refilled once and drawn out";
    }
    Home()->SetPriorityTalk(CostumeOther);
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk());
    EXPECT_TRUE(Model().PriorityTalkIds().empty());
    // The trigger says nothing.
    const std::size_t from = _audio->played.size();
    Home()->OnMotionConnect(60001);
    Step();
    EXPECT_EQ(VoicesSince(from, "007_System"), 0);
    EXPECT_FALSE(BalloonShown());
}

class NoPoolTest : public TalkTestBase {
protected:
    NoPoolTest() { _talks = TalkRows({{9009, "007_System", -1}, {9017, "007_System", -30001}}); }
};

TEST_F(NoPoolTest, WithoutTalksOfConditionZeroAndUpOnlyQueuedTalksAreSaid) {
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk());
    EXPECT_TRUE(Model().HomeTalkIds().empty());
    Home()->SetPriorityTalk(-1);
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk(Text(9009), "007_System"));
    EXPECT_EQ(Model().GetConditionTalk(60001), Talk());
}

}  // namespace

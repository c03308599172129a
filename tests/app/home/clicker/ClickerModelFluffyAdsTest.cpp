// The tapping model's ad balloon on the device clock (following the manual clock) against the devserver: the
// first start on a device, the stay and the exit, the cool time in the preference, a fever holding it back, the
// master row's check and draw, the tutorial, and a player who never claimed an ad.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Parse.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/home/clicker/PlayFixture.h"

namespace {

using namespace ClickerTest;
using Engine::PlayerPrefs;

class ClickerModelFluffyAdsTest : public PlayFixture {
protected:
    void Start(std::int32_t homeLevel = 10) {
        SeedHome(homeLevel, 0);
        ASSERT_TRUE(StartModel());
        Model().ShowFluffyAds().Subscribe([this](const ClickerModel::SlotShow& s) {
            EXPECT_EQ(s.Slot, 64);
            _shown = s.IsShow;
            _showLog.push_back(s.IsShow);
        }).AddTo(_model);
        Model().PosFluffyAds().Subscribe([this](const ClickerModel::SlotPos& p) {
            EXPECT_EQ(p.Slot, 64);
            EXPECT_EQ(p.Lv, 6);
            _pos = p.Pos;
            ++_positions;
        }).AddTo(_model);
        Model().ItemFluffyAds().Subscribe([this](std::int32_t item) { _item = item; }).AddTo(_model);
    }
    // The next time stored in the preference, as ticks of the device's local time.
    static std::optional<Sys::DateTime> StoredCoolTime() {
        std::int64_t ticks = 0;
        if (!PlayerPrefs::HasKey("SaveCoolTime") ||
            !Sys::TryParseInt64(PlayerPrefs::GetString("SaveCoolTime"), ticks))
            return std::nullopt;
        return Sys::DateTime::FromTicks(ticks, Sys::DateTimeKind::Local);
    }
    static void StoreCoolTime(Sys::DateTime time) {
        PlayerPrefs::SetString("SaveCoolTime", std::to_string(time.Ticks()));
        PlayerPrefs::Save();
    }
    // Seconds from the device's now until t.
    static double SecondsUntil(Sys::DateTime t) { return (t - Sys::DateTime::Now()).TotalSeconds(); }

    bool _shown = false;
    std::vector<bool> _showLog;
    Engine::Vector2 _pos;
    int _positions = 0;
    std::int32_t _item = 0;
};

TEST_F(ClickerModelFluffyAdsTest, TheFirstStartOnADeviceShowsItAtOnceAndStoresTheNextTime) {
    Start();
    EXPECT_TRUE(_shown);
    EXPECT_EQ(_item, 10001) << "weights 1 and 0: always the hearts";
    EXPECT_EQ(Model().ChooseId(), 0);
    EXPECT_GE(std::abs(_pos.x), 5.4f);
    EXPECT_LE(std::abs(_pos.x), 5.5f);
    EXPECT_GE(_pos.y, -4.0f);
    EXPECT_LE(_pos.y, 2.5f);
    const auto stored = StoredCoolTime();
    ASSERT_TRUE(stored);
    EXPECT_NEAR(SecondsUntil(*stored), 15 * 60, 2);
}

TEST_F(ClickerModelFluffyAdsTest, ItStaysFifteenSecondsLeavesPastTheOuterLimitAndComesBackAfterTheCoolTime) {
    Start();
    ASSERT_TRUE(_shown);
    SetFrameStep(0.05);
    float widest = 0;
    for (double t = 0; t < 14.9; t += 0.05) {
        Step();
        widest = std::max(widest, std::abs(_pos.x));
        ASSERT_TRUE(_shown) << "at " << t << " s";
    }
    EXPECT_LE(widest, 5.5f + 0.06f);
    // Leaving, it crosses 5.5 and is hidden.
    RunUntil([&] { return !_shown; }, 30);
    ASSERT_FALSE(_shown);
    EXPECT_GT(std::abs(_pos.x), 5.5f);
    const auto next = StoredCoolTime();
    ASSERT_TRUE(next);
    // Back only once the cool time is over.
    SetFrameStep(1.0);
    while (SecondsUntil(*next) > 1.5) {
        Step();
        ASSERT_FALSE(_shown) << SecondsUntil(*next) << " s before its time";
    }
    Step(3);
    EXPECT_TRUE(_shown);
    EXPECT_NEAR(SecondsUntil(*StoredCoolTime()), 15 * 60, 3) << "the next cool time starts";
}

TEST_F(ClickerModelFluffyAdsTest, ACoolTimeStillToComeHidesItUntilTheFirstFrameAfterIt) {
    const Sys::DateTime due = Sys::DateTime::Now().AddSeconds(40);
    StoreCoolTime(due);
    Start();
    EXPECT_FALSE(_shown);
    SetFrameStep(0.25);
    while (SecondsUntil(due) > 0.3) {
        Step();
        ASSERT_FALSE(_shown);
    }
    Step(3);
    EXPECT_TRUE(_shown);
}

TEST_F(ClickerModelFluffyAdsTest, AFeverHoldsItBackUntilItEnds) {
    SeedSkillRunning(ClickerModel::FeverSkillId, 20);
    Start();
    EXPECT_EQ(Model().RepFeverState().Value(), LmrConst::FeverState::Run) << "checked at the balloon's start";
    EXPECT_FALSE(_shown);
    Play(15);
    EXPECT_FALSE(_shown);
    Play(8);
    EXPECT_NE(Model().RepFeverState().Value(), LmrConst::FeverState::Run);
    EXPECT_TRUE(_shown);
}

TEST_F(ClickerModelFluffyAdsTest, InTheTutorialItIsNeverShownThoughItMoves) {
    Start(1);
    EXPECT_FALSE(_shown);
    const int before = _positions;
    Play(40);
    EXPECT_GT(_positions, before + 100);
    for (bool shown : _showLog) EXPECT_FALSE(shown);
    EXPECT_FALSE(StoredCoolTime());
}

TEST_F(ClickerModelFluffyAdsTest, AStoredTextThatIsNoTimeCountsAsDueAndIsOverwritten) {
    PlayerPrefs::SetString("SaveCoolTime", "2026/13/45 25:61:00 tomorrow");
    PlayerPrefs::Save();
    Start();
    EXPECT_TRUE(_shown);
    const auto stored = StoredCoolTime();
    ASSERT_TRUE(stored);
    EXPECT_NEAR(SecondsUntil(*stored), 15 * 60, 2);
    Play(1);
    EXPECT_TRUE(_shown) << "the frame step goes on";
}

TEST_F(ClickerModelFluffyAdsTest, ATappedBalloonGoesAndWaitsItsCoolTime) {
    Start();
    ASSERT_TRUE(_shown);
    Model().TapFluffyAds();
    EXPECT_FALSE(_shown);
    Play(60);
    EXPECT_FALSE(_shown);
}

// The balloon's row with lists the master check or the draw may stumble on.
struct RowCase {
    const char* name;
    const char* ids;
    const char* weights;
    bool shown;
    std::int32_t item;      // the drawn reward, when shown
    std::int32_t chooseId;  // the position the claim will name
    const char* log;        // the check's log line, when it fails
};

class FluffyAdsRowTest : public ClickerModelFluffyAdsTest, public ::testing::WithParamInterface<RowCase> {
protected:
    std::pair<std::string, std::string> BalloonLists() const override { return {GetParam().ids, GetParam().weights}; }
};

TEST_P(FluffyAdsRowTest, TheCheckAndTheDrawNeverFailTheStartUp) {
    Start();
    const RowCase& c = GetParam();
    EXPECT_TRUE(Model().IsInitialized());
    EXPECT_EQ(_shown, c.shown);
    if (c.shown) {
        EXPECT_EQ(_item, c.item);
        EXPECT_EQ(Model().ChooseId(), c.chooseId);
    }
    if (c.log[0] != '\0') {
        EXPECT_EQ(Log().Count(c.log), 1);
    }
    // The frame step runs: the automatic income pays and the balloon moves.
    const int before = _positions;
    const double stock = Model().Stock().Value();
    Play(2);
    EXPECT_GT(_positions, before);
    EXPECT_GT(Model().Stock().Value(), stock);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FluffyAdsRowTest,
    ::testing::Values(
        RowCase{"HeartsAlways", "10001,11002", "1,0", true, 10001, 0, ""},
        RowCase{"MismatchedLengths", "10001,11002", "1,3,5", false, 0, 0, "ふわふわ広告未出現：要素数が一致してません"},
        RowCase{"NoWeight", "10001,11002", "0,0", false, 0, 0, "ふわふわ広告未出現：合計値が0以下です"},
        RowCase{"TrailingComma", "10001,11002,", "1,0,", true, 10001, 0, ""},
        // The check skips the blank pieces; the draw counts them, as the claim does.
        RowCase{"BlankPiece", "10001, ,11003", "0,,5", true, 11003, 2, ""},
        // A sign the check drops weighs 0 in the draw.
        RowCase{"StraySign", "11002,10001", "-5,1", true, 10001, 1, ""},
        // Only the check can read the weight: nothing to draw, item 0 is no reward, and it waits.
        RowCase{"UnreadableWeight", "10001,11002", "x1,0", false, 0, 0, ""},
        // The drawn position names no id.
        RowCase{"UnreadableId", "1x,11002", "1,0", false, 0, 0, ""},
        RowCase{"NotAReward", "13001", "1", false, 0, 0, ""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The sample tables as they ship, and a new player past the tutorial who never claimed an ad.
class FluffyAdsSampleTest : public ClickerModelFluffyAdsTest {
protected:
    static constexpr int SampleSeed = 1;
    MasterDataTest::Tables MasterTables() override { return MasterDataTest::SampleTables(); }
};

TEST_F(FluffyAdsSampleTest, APlayerWhoNeverClaimedAnAdSeesTheBalloonAtTheFirstVisit) {
    // The balloon's draw is the start-up's first: with this seed it draws an allowed reward of the samples.
    Sys::Random::Shared().InitState(SampleSeed);
    Start(2);
    std::shared_ptr<M::UserAdvertisement> record = Store().UserAdvertisements.GerAdvertisement(7);
    ASSERT_TRUE(record) << "the server gives every player a record of each placement";
    EXPECT_EQ(record->ViewCount, 0);
    EXPECT_TRUE(Store().UserAdvertisements.IsViewable(7));
    EXPECT_TRUE(_shown);
    EXPECT_TRUE(ClickerModel::CheckRewardItem(_item)) << _item;
    EXPECT_EQ(Sys::ListElementInt32("10001,11002,13001", Model().ChooseId()), _item);
}

}  // namespace

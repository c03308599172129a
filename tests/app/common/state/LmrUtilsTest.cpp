/*
 * Checks the LmrUtils helpers against hand-made master rows and user data, and at the end the
 * constant tables of LmrConst. The fixture installs a fresh in-memory master and clears the
 * runtime data; a test then fills in the rows and records it needs and calls LmrUtils, which reads
 * them through shared static state. Rows must be in place before an Init call, because the values
 * it derives are kept: the limit-over table ignores later rows until the fixture resets it. Tests
 * that depend on the time fix the clock first, so comparisons at the exact boundary are
 * repeatable.
 */
#include "app/common/state/LmrUtils.h"

#include <gtest/gtest.h>

#include <set>

#include "app/common/state/LmrConst.h"
#include "app/common/state/StateClock.h"
#include "app/common/state/StateMaster.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

namespace M = Server::Models;
using Rows = StateMasterRows::LvCap;

namespace {

// A master held in memory whose containers are public, so a test edits them directly. The getters
// read them at the time of the call, so a row changed after Install is seen by the next call that
// asks the master.
class FakeMaster : public IStateMaster {
public:
    std::map<std::int32_t, std::int32_t> adViewCounts;
    // The transparent comparator std::less<> lets find take the string_view key without building a
    // std::string.
    std::map<std::string, std::int32_t, std::less<>> constants;
    std::vector<StateMasterRows::LvCap> lvCaps;
    std::vector<StateMasterRows::LvUp> lvUps;
    std::vector<StateMasterRows::ShopItemSet> shopItemSets;
    std::vector<StateMasterRows::StoryCondition> storyConditions;
    std::vector<StateMasterRows::HomeTalk> homeTalks;

    std::optional<std::int32_t> MissionCategory(std::int32_t) const override { return std::nullopt; }
    // An unknown id gives nullopt, which differs from a stored 0: the ad test uses 0 for an ad
    // without a daily limit and a missing id for an ad the master lacks.
    std::optional<std::int32_t> AdvertisementViewCount(std::int32_t id) const override {
        auto it = adViewCounts.find(id);
        if (it == adViewCounts.end()) return std::nullopt;
        return it->second;
    }
    std::int32_t GameConstantInt(std::string_view key) const override {
        auto it = constants.find(key);
        // A missing constant reads as -999, a value that shows up plainly in whatever is derived
        // from it; the fever gauge test relies on it.
        return it == constants.end() ? -999 : it->second;
    }
    std::vector<StateMasterRows::LvCap> LvCapList() const override { return lvCaps; }
    std::vector<StateMasterRows::LvUp> LvUpList() const override { return lvUps; }
    std::vector<StateMasterRows::ShopItemSet> ShopItemSetList() const override { return shopItemSets; }
    std::vector<StateMasterRows::StoryCondition> StoryConditionList() const override { return storyConditions; }
    std::vector<StateMasterRows::HomeTalk> HomeTalkList() const override { return homeTalks; }
};

// Builds a held item whose category is its id divided by 10000, so 30001 falls in category 3 and
// 40001 in category 4.
std::shared_ptr<M::UserLevelItem> LevelItem(int itemId, int level, int limitOver = 0) {
    auto x = std::make_shared<M::UserLevelItem>();
    x->ItemId = itemId;
    x->Category = itemId / 10000;
    x->Level = level;
    x->LimitOver = limitOver;
    return x;
}

class LmrUtilsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops what an earlier test left in LmrUtils; without it the limit-over table, which is
        // built once, would carry over into the next test.
        LmrUtils::ResetForTests();
        RuntimeData::Instance().Clear();
        master = std::make_shared<FakeMaster>();
        // The fixture keeps its own pointer to the installed master, so a test can go on changing
        // rows through it.
        StateMaster::Install(master);
    }
    // The master, the clock override and the runtime data are static and would outlive the test,
    // so they are undone here, before the engine fixture itself is torn down.
    void TearDown() override {
        StateMaster::Install(nullptr);
        StateClock::Reset();
        RuntimeData::Instance().Clear();
        LmrUtils::ResetForTests();
        EngineTest::TearDown();
    }
    static RuntimeData& Data() { return RuntimeData::Instance(); }
    // Replaces the whole list of held items; a second call does not add to the first.
    void Own(std::vector<std::shared_ptr<M::UserLevelItem>> items) {
        Data().UserLevelItems.SetData(std::make_shared<std::vector<std::shared_ptr<M::UserLevelItem>>>(std::move(items)));
    }
    std::shared_ptr<FakeMaster> master;
};

}  // namespace

TEST_F(LmrUtilsTest, FeverGaugeLimits) {
    struct Case {
        std::optional<int> constant;
        int lv1, lv2;
    };
    // The limits are 30% and 61% of the maximum, cut toward zero: 99 gives 29.7, so 29, and 60.39,
    // so 60; the missing constant, -999, gives -299 and -609. The last case pins 32-bit
    // wrap-around in the product: 2147483647 * 30 wraps to -30, and -30 / 100 is 0; times 61 it
    // wraps to 2147483587, which gives 21474835.
    for (const Case c : {Case{100, 30, 61}, Case{99, 29, 60}, Case{1, 0, 0}, Case{std::nullopt, -299, -609},
                         Case{2147483647, 0, 21474835}}) {
        // Removes the constant of the previous case, so the nullopt case really finds none.
        master->constants.clear();
        if (c.constant) master->constants["MAX_FEVER_GAGE"] = *c.constant;
        LmrUtils::InitBattleConst();
        EXPECT_EQ(LmrUtils::MaxFeverGage(), c.constant.value_or(-999));
        EXPECT_EQ(LmrUtils::FeverGageLv0(), 0);
        EXPECT_EQ(LmrUtils::FeverGageLv1(), c.lv1) << c.constant.value_or(-999);
        EXPECT_EQ(LmrUtils::FeverGageLv2(), c.lv2) << c.constant.value_or(-999);
    }
}

TEST_F(LmrUtilsTest, LimitOverTableIsCumulativeAndBuiltOnce) {
    // (rank, limit, next, start, count, variation)
    master->lvCaps = {Rows{0, 10, 1, 0, 1, 1}, Rows{1, 20, 3, 1, 4, 2}, Rows{2, 30, 0, 9, 2, 2}};
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(0).LvLimit, 0) << "before the table: an empty record";
    LmrUtils::InitLimitOverInfos();
    struct Expect {
        int count, rank, step, limit, next, variation;
    };
    // The three rows give five entries: count 0 from the first row, 1 to 3 from the second, 4 from
    // the third. The step is the count minus the row's start, so count 3 gives 3 - 1 = 2. It is
    // not clamped: the third row starts at 9, and count 4 gives 4 - 9 = -5.
    for (const Expect e : {Expect{0, 0, 0, 10, 1, 1}, Expect{1, 1, 0, 20, 3, 2}, Expect{2, 1, 1, 20, 3, 2},
                           Expect{3, 1, 2, 20, 3, 2}, Expect{4, 2, -5, 30, 0, 2}}) {
        const LimitOverInfo info = LmrUtils::LimitOverCountToInfo(e.count);
        EXPECT_EQ(info.LimitOverCount, e.count);
        EXPECT_EQ(info.Rank, e.rank) << e.count;
        EXPECT_EQ(info.Step, e.step) << e.count;
        EXPECT_EQ(info.LvLimit, e.limit) << e.count;
        EXPECT_EQ(info.Next, e.next) << e.count;
        EXPECT_EQ(info.CostumeVariation, e.variation) << e.count;
    }
    EXPECT_EQ(LmrUtils::RankMax(), 2);
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(5).LimitOverCount, 0) << "beyond the table: the entry of count 0";
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(-1).LimitOverCount, 0);

    // A rebuild from this row would give a limit of 99 and a top rank of 7; the old 20 and 2 show
    // that the second Init call leaves the table alone.
    master->lvCaps = {Rows{7, 99, 0, 0, 50, 2}};
    LmrUtils::InitLimitOverInfos();
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(1).LvLimit, 20) << "a later master load keeps the first table";
    EXPECT_EQ(LmrUtils::RankMax(), 2);
}

TEST_F(LmrUtilsTest, LimitOverTableIsBounded) {
    // One row claims 2147483647 entries. The table must stop at MaxLimitOverEntries and log that
    // it was cut, so the last valid count is one below that bound, and the bound itself falls back
    // to the entry of count 0.
    master->lvCaps = {Rows{1, 10, 0, 0, 2147483647, 1}};
    LmrUtils::InitLimitOverInfos();
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(LmrUtils::MaxLimitOverEntries - 1).LimitOverCount,
              LmrUtils::MaxLimitOverEntries - 1);
    EXPECT_EQ(LmrUtils::LimitOverCountToInfo(LmrUtils::MaxLimitOverEntries).LimitOverCount, 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "cut there"));
}

TEST_F(LmrUtilsTest, LevelCapAndCostumeLook) {
    // Count 0 gets cap 10 and variation 1, counts 1 and 2 get cap 20 and variation 2. The three
    // items held below cover both rows and, with count 9, a place outside the table.
    master->lvCaps = {Rows{0, 10, 0, 0, 1, 1}, Rows{1, 20, 0, 1, 3, 2}};
    LmrUtils::InitLimitOverInfos();
    Own({LevelItem(30001, 1, 2), LevelItem(30002, 1, 0), LevelItem(30003, 1, 9)});
    EXPECT_EQ(LmrUtils::LvLimit(30001), 20);
    EXPECT_EQ(LmrUtils::LvLimit(30002), 10);
    EXPECT_EQ(LmrUtils::LvLimit(30099), 10) << "not owned: the first row's cap";
    // LvLimit does not use the fallback of LimitOverCountToInfo here: that would give the 10 of
    // count 0, while an owned item with a count outside the table gets 0 and an error in the log.
    EXPECT_EQ(LmrUtils::LvLimit(30003), 0) << "a count outside the table";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "LvLimit: no limit-over entry for item 30003"));

    EXPECT_EQ(LmrUtils::CostumeVariation(30099), 1);
    EXPECT_EQ(LmrUtils::CostumeVariation(30002), 1);
    EXPECT_EQ(LmrUtils::CostumeVariation(30001), 2);
    EXPECT_EQ(LmrUtils::CostumeVariation(30003), 1);
    // The debug switch gives the second look even to an item that is not owned.
    LmrUtils::SetIsDebugCostume2nd(true);
    EXPECT_EQ(LmrUtils::CostumeVariation(30099), 2);

    // The table built above still holds cap 10 for count 0, so the 0 shows that the cap of an item
    // not owned comes from the master's rows at the time of the call.
    master->lvCaps.clear();
    EXPECT_EQ(LmrUtils::LvLimit(30099), 0) << "no level-cap rows: logged, no crash";
}

TEST_F(LmrUtilsTest, TapPower) {
    auto home = std::make_shared<M::UserHome>();
    home->Level = 5;
    Data().UserHome.SetData(home);
    Own({LevelItem(30001, 4), LevelItem(30002, 1), LevelItem(40001, 3)});
    // The columns are the item, the growth type, the calculation type and the rate in percent. The
    // last three rows must add nothing, and their rate of 1000 makes a wrongly counted one stand
    // out.
    master->lvUps = {
        {30001, 301, 1, 250},   // 4 * 250 / 100 = 10
        {40001, 301, 30, 50},   // 3 * 50 * 2 costumes / 100 = 3
        {30002, 301, 10, 99},   // 1 * 99 / 100 = 0
        {50001, 301, 1, 1000},  // not held
        {30001, 302, 1, 1000},  // another growth type
        {40001, 301, 77, 1000}, // unknown calculation type: 0
    };
    // The player's level 5 is added to the rows: 5 + 10 + 3 + 0 = 18. Each row is cut to a whole
    // number before the sum; otherwise the 0.99 of item 30002 would make it 18.99.
    EXPECT_DOUBLE_EQ(LmrUtils::TapPower(), 18.0);
}

TEST_F(LmrUtilsTest, AdViewsLeftAndAvailability) {
    const Sys::DateTime now(2030, 3, 1, 9, 0, 0);
    // The clock stands still, so ad 4, viewable again exactly at this moment, meets the boundary
    // every time.
    StateClock::SetNowOverride([now] { return now; });
    // Pairs of ad id and daily view limit, where 0 means no limit. Ad 9 is left out on purpose,
    // although the user has an entry for it.
    master->adViewCounts = {{1, 0}, {2, 3}, {3, 5}, {4, 5}, {5, 5}};
    auto ad = [](int id, int views, std::optional<Sys::DateTime> next) {
        auto a = std::make_shared<M::UserAdvertisement>();
        a->AdvertisementId = id;
        a->ViewCount = views;
        a->NextViewableAt = next;
        return a;
    };
    Data().UserAdvertisements.SetData(std::make_shared<std::vector<std::shared_ptr<M::UserAdvertisement>>>(
        std::vector<std::shared_ptr<M::UserAdvertisement>>{ad(1, 40, now.AddHours(1)), ad(2, 5, now.AddHours(-1)),
                                                            ad(3, 1, std::nullopt), ad(4, 1, now), ad(9, 0, std::nullopt)}));
    EXPECT_EQ(LmrUtils::GetAdsRest(1), 1) << "no daily limit";
    // Views past the limit are not clamped: 3 - 5 = -2. A caller must therefore test for more than
    // 0, not for a value other than 0.
    EXPECT_EQ(LmrUtils::GetAdsRest(2), -2);
    EXPECT_EQ(LmrUtils::GetAdsRest(3), 4);
    EXPECT_EQ(LmrUtils::GetAdsRest(5), 5) << "no entry: no views today";

    EXPECT_FALSE(Data().UserAdvertisements.IsViewable(1)) << "next viewable later";
    EXPECT_FALSE(Data().UserAdvertisements.IsViewable(2)) << "no views left, though the wait has passed";
    EXPECT_TRUE(Data().UserAdvertisements.IsViewable(3));
    EXPECT_TRUE(Data().UserAdvertisements.IsViewable(4)) << "next viewable exactly now";
    EXPECT_FALSE(Data().UserAdvertisements.IsViewable(6)) << "no entry";

    Log().Clear();
    EXPECT_EQ(LmrUtils::GetAdsRest(9), 0) << "an ad the master lacks: no views, no crash";
    EXPECT_FALSE(Data().UserAdvertisements.IsViewable(9));
    // With no master installed, ad 3, which had 4 views left above, must give 0 and log an error.
    StateMaster::Install(nullptr);
    EXPECT_EQ(LmrUtils::GetAdsRest(3), 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "master data are not available"));
}

TEST_F(LmrUtilsTest, FirstMatchLookups) {
    master->shopItemSets = {{14001, 980}, {14001, 1}, {12001, 50}};
    // A row holds the story, the kind of condition and its value. Kind 3 is the one that counts:
    // for 70002 the kind 1 row is skipped though it comes first, and of the two kind 3 rows the
    // first wins, giving 4 and not 8.
    master->storyConditions = {{70002, 1, 9}, {70002, 3, 4}, {70002, 3, 8}, {70003, 2, 5}};
    master->homeTalks = {{30001, "cue_a"}, {30002, ""}, {30001, "cue_b"}};
    EXPECT_EQ(LmrUtils::GetShopPiece(14001), 980);
    EXPECT_EQ(LmrUtils::GetShopPiece(1), 0);
    EXPECT_EQ(LmrUtils::GetStoryOpenLv(70002), 4);
    EXPECT_EQ(LmrUtils::GetStoryOpenLv(70003), 0) << "conditions of another kind are ignored";
    EXPECT_EQ(LmrUtils::GetStoryOpenLv(70009), 0);
    EXPECT_EQ(LmrUtils::GacahItemVoice(30001), "cue_a");
    EXPECT_EQ(LmrUtils::GacahItemVoice(30002), "") << "as stored, also when empty";
    // Item 1 has no home talk row, and only then is one of these general voices drawn; the stored
    // empty cue of 30002 does not lead here. Comparing whole sets checks both that nothing else is
    // drawn and that all three turn up. If the draws are even, 200 of them miss a given cue with a
    // chance of (2/3)^200, which is negligible.
    const std::set<std::string> general{"013_General_voice", "006_reaction_spot", "026_General_voice_A"};
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(LmrUtils::GacahItemVoice(1));
    EXPECT_EQ(drawn, general);
}

TEST_F(LmrUtilsTest, TimeRules) {
    const Sys::DateTime now(2030, 3, 1, 9, 0, 0);
    StateClock::SetNowOverride([now] { return now; });
    // Both ends of the period belong to it: now counts as inside when it equals the start or the
    // end, and one second beyond either end is outside.
    EXPECT_TRUE(LmrUtils::IsInTime(now, now.AddDays(1)));
    EXPECT_TRUE(LmrUtils::IsInTime(now.AddDays(-1), now));
    EXPECT_FALSE(LmrUtils::IsInTime(now.AddSeconds(1), now.AddDays(1)));
    EXPECT_FALSE(LmrUtils::IsInTime(now.AddDays(-1), now.AddSeconds(-1)));

    EXPECT_FLOAT_EQ(LmrUtils::MoveTowards(0, 10, 3), 3);
    // The step stops at the target: 9 + 3 would be 12, but the result is 10.
    EXPECT_FLOAT_EQ(LmrUtils::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(LmrUtils::MoveTowards(10, 0, 3), 7);
    EXPECT_FLOAT_EQ(LmrUtils::MoveTowards(5, 5, 0), 5);

    EXPECT_EQ(LmrUtils::UnixEpoch(), Sys::DateTime(1970, 1, 1));
    EXPECT_EQ(LmrUtils::UnixEpoch().Kind(), Sys::DateTimeKind::Unspecified);
    // 1798273800 seconds are 20813 days and 30600 seconds, which is 08:30 UTC on this date. The
    // expected value goes through ToLocalTime too, so the check holds in any time zone.
    const Sys::DateTime utc(2026, 12, 26, 8, 30, 0, Sys::DateTimeKind::Utc);
    EXPECT_EQ(LmrUtils::GetDateTime(1798273800), utc.ToLocalTime());
    EXPECT_EQ(LmrUtils::GetDateTime(1798273800).Kind(), Sys::DateTimeKind::Local);
    EXPECT_EQ(LmrUtils::GetDateTime(0), Sys::DateTime(1970, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc).ToLocalTime());
    // These inputs lie far beyond any calendar date. Only the absence of an exception is checked,
    // not the value returned.
    EXPECT_NO_THROW(LmrUtils::GetDateTime(INT64_MAX));
    EXPECT_NO_THROW(LmrUtils::GetDateTime(INT64_MIN));
}

TEST_F(LmrUtilsTest, SceneNames) {
    struct Case {
        // A NullableString rather than std::string, because the last case passes a null name,
        // which std::string cannot be built from.
        Sys::NullableString name;
        int scene;
    };
    // The match is exact: a lower-case first letter or a trailing space is enough to give 0. Home,
    // Title, empty and null names give 0 as well, so the number alone cannot tell them apart.
    for (const Case& c : {Case{"Gacha", 7}, Case{"StoryList", 3}, Case{"StoryPlay", 4}, Case{"Passport", 9},
                          Case{"Event", 8}, Case{"LmrPod", 5}, Case{"Home", 0}, Case{"Title", 0}, Case{"gacha", 0},
                          Case{"Gacha ", 0}, Case{"", 0}, Case{nullptr, 0}}) {
        EXPECT_EQ(LmrUtils::SceneNameToScene(c.name), c.scene) << c.name;
    }
}

TEST_F(LmrUtilsTest, SupportFormAddressEncodesEachValue) {
    struct Case {
        std::string os, id, device, version, query;
    };
    // The OS text fills both OS and OSVER. In the third case a raw & would start a second APPVER
    // and a raw # would end the query, so both must be escaped. The percent sign is escaped too,
    // turning a literal %20 into %2520, and テ becomes its three UTF-8 bytes. The last case shows
    // that empty values keep their names and that {0} is carried as plain text.
    for (const Case& c : {
             Case{"Android13", "ABC123", "Pixel8", "1.2.3",
                  "?OS=Android13&OSVER=Android13&ID=ABC123&DEVICE=Pixel8&APPVER=1.2.3"},
             Case{"iOS 17.2", "a_b-c~d", "iPhone15,2", "1.0",
                  "?OS=iOS%2017.2&OSVER=iOS%2017.2&ID=a_b-c~d&DEVICE=iPhone15%2C2&APPVER=1.0"},
             Case{"x&APPVER=9#frag", "id?=/", "Dev+%20", "テ", 
                  "?OS=x%26APPVER%3D9%23frag&OSVER=x%26APPVER%3D9%23frag&ID=id%3F%3D%2F&DEVICE=Dev%2B%2520"
                  "&APPVER=%E3%83%86"},
             Case{"", "", "{0}", "\n", "?OS=&OSVER=&ID=&DEVICE=%7B0%7D&APPVER=%0A"},
         }) {
        EXPECT_EQ(LmrUtils::BuildSupportFormUrl("https://host/form", c.os, c.id, c.device, c.version),
                  "https://host/form" + c.query)
            << c.os;
    }
}

TEST_F(LmrUtilsTest, OpenSupportFormOpensTheDevicesAddress) {
    Engine::SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
    Engine::SystemInfo::SetDeviceModel("Maker Phone 7");
    // The third argument is the id sent to the form; its space and & show that the saved value is
    // escaped on the way.
    Data().LocalSaveData.SaveUserData("uuid", 1, "ID 1&2");
    LmrUtils::SetSupportFormBaseUrl("https://support.test/inquiry");
    ASSERT_TRUE(LmrUtils::OpenSupportForm());
    EXPECT_EQ(Engine::Application::LastOpenedURL(),
              "https://support.test/inquiry?OS=Android%20OS%2014%20%2F%20API-34&OSVER=Android%20OS%2014%20%2F%20API-34"
              "&ID=ID%201%262&DEVICE=Maker%20Phone%207&APPVER=" +
                  LmrUtils::EscapeQueryValue(Data().AppInfo.AppVersion()));
    // The form asked for twice is two requests, each opened by the window.
    const std::uint64_t before = Engine::Application::OpenURLCount();
    // Empties the queue of the first call's request, so the single request found below can only
    // come from the second call.
    Engine::Application::TakeOpenURLRequests();
    ASSERT_TRUE(LmrUtils::OpenSupportForm());
    EXPECT_EQ(Engine::Application::OpenURLCount(), before + 1);
    const auto requests = Engine::Application::TakeOpenURLRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], Engine::Application::LastOpenedURL());

    // Refused in turn: no scheme, no host, a scheme other than http or https, and an address that
    // already has a query, to which the form's own ? could not be added. OpenSupportForm reports
    // each by returning false.
    for (const char* bad : {"support.test/inquiry", "https://", "ftp://x/y", "https://x/y?a=1"}) {
        LmrUtils::SetSupportFormBaseUrl(bad);
        EXPECT_FALSE(LmrUtils::OpenSupportForm()) << bad;
    }
    Data().LocalSaveData.RemoveUser();
}

TEST(LmrConst, Tables) {
    EXPECT_EQ(LmrConst::CategoryOf(21002), LmrConst::CategoryBase);
    EXPECT_EQ(LmrConst::CategoryOf(60001), LmrConst::CategorySong);
    // An id below 10000 belongs to no category and gives 0.
    EXPECT_EQ(LmrConst::CategoryOf(9999), 0);
    EXPECT_EQ(LmrConst::ColorFontAzuki, LmrConst::ColorBottomBtnOff);
    EXPECT_FLOAT_EQ(LmrConst::ColorBottomBtnOff.r, 195 / 255.0f);
    EXPECT_FLOAT_EQ(LmrConst::ColorBottomBtnOff.a, 1.0f);
    EXPECT_EQ(LmrConst::BtnTypeTextColor.size(), 4u);
    EXPECT_FALSE(LmrConst::BtnTypeTextColorOf(LmrConst::BtnTypeOriginal).has_value());
    // Type 4 is one past the table's four entries and gives no colour, as the Original type does,
    // so a caller must be ready for an empty result.
    EXPECT_FALSE(LmrConst::BtnTypeTextColorOf(4).has_value());
    EXPECT_EQ(LmrConst::BtnTypeTextColorOf(LmrConst::BtnTypeWhite), LmrConst::ColorFontNormal);
    EXPECT_EQ(LmrConst::BtnTypeTextColorOf(LmrConst::BtnTypeBlack), LmrConst::ColorFontDisable);
    EXPECT_FALSE(LmrConst::DialogSizeOf(0).has_value());
    EXPECT_FALSE(LmrConst::DialogSizeOf(4).has_value());
    EXPECT_EQ(LmrConst::DialogSizeOf(static_cast<int>(LmrConst::DialogSize::L))->y, 1226.0f);
    // This is the largest finite double.
    EXPECT_EQ(LmrConst::MaxStock, 1.7976931348623157e308);
    EXPECT_EQ(LmrConst::GachaDailyTicketItem, LmrConst::ItemDailyGachaTicket);
}

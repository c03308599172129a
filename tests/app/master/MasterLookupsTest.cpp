// Item, cost, level, power-up, dress-up, song, home, mission, bonus, shop, gacha, ad and result-code lookups on
// the sample data, and small tables for the orders and ties the lookups promise.
#include <gtest/gtest.h>

#include "tests/app/master/MasterTestSupport.h"

using namespace MasterTest;

namespace {

// Asks the individual wrappers for rows, values and lists and checks the chosen row, the order and
// the log lines. SetUp loads the sample tables and clears the log, so a test starts with data in
// place and counts only what its own lookups write. Tests about ties, orders or gaps load a
// changed table set on top, and wrapper references taken before that stay usable because a reload
// refills the same wrapper objects. The log is compared as well as the answer, since a miss and a
// stored zero can look alike to the caller.
class MasterLookupsTest : public MasterFixture {
protected:
    void SetUp() override {
        // Comes first because it applies the settings and installs the language hook under which
        // the load runs.
        MasterFixture::SetUp();
        ASSERT_TRUE(LoadRemote(SampleTables()));
        Log().Clear();
    }
    // Takes any range whose rows have Id(), so plain lists and dereferenced optionals can both be
    // compared by their order of ids.
    template <class Rows>
    static std::vector<int> Ids(const Rows& rows) {
        std::vector<int> ids;
        for (const auto& r : rows) ids.push_back(r.Id());
        return ids;
    }
};

}  // namespace

TEST_F(MasterLookupsTest, TheLoggedLookupsByIdNameTheirTable) {
    struct Case {
        const char* word;
        // Hides the differing method names and row types behind one yes-or-no call, so that a
        // single loop can check all the tables.
        std::function<bool(int)> lookup;
        int present;
    };
    MasterManager& m = _masters;
    const Case cases[] = {
        {"Item", [&](int id) { return m.Item().GetItemById(id).has_value(); }, 10001},
        {"Cost", [&](int id) { return m.Cost().GetItemById(id).has_value(); }, 1},
        {"LvUp", [&](int id) { return m.LvUp().GetItemById(id).has_value(); }, 20001},
        {"LvCap", [&](int id) { return m.LvCap().GetItemById(id).has_value(); }, 1},
        {"Skill", [&](int id) { return m.Skill().GetItemById(id).has_value(); }, 21001},
        {"ClassmateItem", [&](int id) { return m.ClassmateItem().GetItemById(id).has_value(); }, 80001},
        {"Costume", [&](int id) { return m.Costume().GetItemById(id).has_value(); }, 30001},
        {"Accessory", [&](int id) { return m.Accessory().GetAccessoryById(id).has_value(); }, 40001},
        {"Spot", [&](int id) { return m.Spot().GetItemById(id).has_value(); }, 50001},
        {"Song", [&](int id) { return m.Song().GetItemById(id).has_value(); }, 60001},
        {"CutIn", [&](int id) { return m.CutIn().GetItemById(id).has_value(); }, 1},
        {"Mission", [&](int id) { return m.Mission().GetItemById(id).has_value(); }, 1},
        {"Advertisement", [&](int id) { return m.Advertisement().GetId(id).has_value(); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Cleared for each case, so that the count of one below can't include the error of the
        // case before.
        Log().Clear();
        EXPECT_TRUE(c.lookup(c.present));
        EXPECT_TRUE(Log().Entries().empty());
        EXPECT_FALSE(c.lookup(0));
        // Exactly one line is expected: the lookup writes its own message with the table's word,
        // without the general miss line of GetById beside it.
        ASSERT_EQ(Log().Count(Sys::LogType::Error), 1);
        EXPECT_EQ(Log().Entries()[0].message, std::string("0：指定したidが") + c.word + "マスターデータに存在しません。");
    }
}

TEST_F(MasterLookupsTest, ItemsCostsLevelsAndPowerUps) {
    EXPECT_TRUE(_masters.Item().HasKey(10001));
    EXPECT_EQ(_masters.Item().GetIconFileName(10001), "Item/icon_heart");
    EXPECT_EQ(_masters.Item().GetIconFileName(20001), "");
    EXPECT_TRUE(_masters.Item().GetIconFileName(99).IsNull());  // the empty row after the logged miss
    EXPECT_EQ(Log().Count("マスターデータ.Item Id:99 が存在しませんでした。"), 1);

    // The argument is not a row id: 3 selects a package made of two rows, with the ids 3 and 4.
    EXPECT_EQ(Ids(_masters.ItemPackage().GetItemPackageListById(3)), (std::vector<int>{3, 4}));
    auto none = _masters.ItemPackage().GetItemPackageListById(99);
    EXPECT_TRUE(none.empty());
    // The returned list belongs to the caller; a row appended to it must not turn up in the answer
    // to the next miss.
    none.push_back(_masters.ItemPackage().GetById(1));
    EXPECT_TRUE(_masters.ItemPackage().GetItemPackageListById(99).empty());

    auto cost = _masters.Cost().GetById(5);
    EXPECT_EQ(cost.NextcostLmr(), 20);
    EXPECT_EQ(cost.NextcostItem(), 248);
    EXPECT_EQ(cost.NextcostSkill(), 1525);
    EXPECT_EQ(_masters.LvUp().GetById(21001).Ratio(), 50);

    MasterLvCap& cap = _masters.LvCap();
    // Rank and id are separate numbers: rank 3 is found in the row with id 4, so one can't be
    // passed for the other.
    EXPECT_EQ(cap.GetItemByRank(3)->Id(), 4);
    EXPECT_FALSE(cap.GetItemByRank(9).has_value());
    EXPECT_EQ(cap.GetMaxRank(), 4);
    EXPECT_EQ(cap.LimitOverMax(), 10);

    EXPECT_TRUE(_masters.ClassmateItem().HasKey(80001));
    EXPECT_EQ(_masters.ClassmateItem().GetCooltime(80001), 300);
    EXPECT_EQ(_masters.ClassmateItem().GetDefaultRunSec(80002), 35);
    EXPECT_EQ(_masters.ClassmateItem().GetCooltime(1), 0);
    EXPECT_FALSE(_masters.Friend().FriendList().empty());

    EXPECT_EQ(_masters.ResourceData().Path2Id("Item/icon_heart"), 100001);
    // The miss of item 99 above left an error in the log, which would spoil the count of zero
    // errors below. An unknown path is reported as a plain log line only.
    Log().Clear();
    EXPECT_EQ(_masters.ResourceData().Path2Id("Nope/none"), 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "■resource_datasマスタに登録がないファイル:Nope/none"));
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(MasterLookupsTest, RankTiesPathTiesAndPathsOfEarlierLoads) {
    // Ties go opposite ways. Of the two rows with rank 3 the first, id 2, answers, while of the
    // two rows with path A/shared the last, id 9, does. The expected limit of 7 is the largest of
    // 2, 4 and 7.
    Tables tables = Replace(SampleTables(), Table("lv_caps", R"({"list":[
        {"id": 1, "rank": 1, "limit_over_start": 2}, {"id": 2, "rank": 3, "limit_over_start": 4},
        {"id": 3, "rank": 3, "limit_over_start": 7}]})"));
    tables = Replace(tables, Table("resource_datas", R"({"list":[
        {"id": 5, "path": "A/shared"}, {"id": 9, "path": "A/shared"}, {"id": 11, "path": "A/old"}]})"));
    ASSERT_TRUE(LoadRemote(tables));
    EXPECT_EQ(_masters.LvCap().GetItemByRank(3)->Id(), 2);
    EXPECT_FALSE(_masters.LvCap().GetItemByRank(0).has_value());
    EXPECT_EQ(_masters.LvCap().LimitOverMax(), 7);
    EXPECT_EQ(_masters.ResourceData().Path2Id("A/shared"), 9);

    // Paths are merged into those of earlier loads: A/shared moves from 9 to 5, but A/old still
    // gives 11 though the new table lacks it. An answer from Path2Id therefore doesn't prove that
    // the current table holds the path.
    ASSERT_TRUE(LoadRemote(Replace(tables, Table("resource_datas", R"({"list":[{"id": 5, "path": "A/shared"}]})"))));
    EXPECT_EQ(_masters.ResourceData().Path2Id("A/shared"), 5);
    EXPECT_EQ(_masters.ResourceData().Path2Id("A/old"), 11);  // never forgotten

    // A resource row without path ends the initialisation with its error.
    WriteFile(_data.FilePath(), Archive(Replace(tables, Table("resource_datas", R"({"list":[{"id": 1}]})")), ""));
    auto task = _masters.InitializeAsync();
    // Pumping ends normally even though the initialisation failed. The exception waits in the task
    // and comes out at GetResult, so a caller who never asks for the result doesn't see it.
    Pump(task);
    EXPECT_THROW(task.GetResult(), Sys::ArgumentException);
}

TEST_F(MasterLookupsTest, DressUpSongsAndHome) {
    EXPECT_EQ(_masters.Costume().LastCostume().Id(), 30003);
    EXPECT_EQ(_masters.Song().LastSong().Id(), 60003);
    EXPECT_FLOAT_EQ(_masters.Song().GetById(60003).Bpm(), 96.5f);
    EXPECT_EQ(Ids(*_masters.HomeBanner().HomeBannerList()), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(_masters.HomeTalk().HomeTalkList().empty());
    EXPECT_TRUE(_masters.StoryCondition().StoryConditionList().has_value());
    EXPECT_TRUE(_masters.Help().HelpList().has_value());

    // Banners come by falling sort_id, and equal ones by falling id: 20 puts row 2 first, then row
    // 3 goes before row 1 among the two tens.
    Tables tables = Replace(SampleTables(), Table("home_banners", R"({"list":[
        {"id": 1, "sort_id": 10}, {"id": 2, "sort_id": 20}, {"id": 3, "sort_id": 10}]})"));
    // The rows are given out of order on purpose. The table is written by ascending id, so the
    // last song is 60009 and not 60004, which ends the JSON.
    tables = Replace(tables, Table("songs", R"({"list":[{"id": 60001}, {"id": 60009}, {"id": 60004}]})"));
    ASSERT_TRUE(LoadRemote(tables));
    EXPECT_EQ(Ids(*_masters.HomeBanner().HomeBannerList()), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(_masters.Song().LastSong().Id(), 60009);
    EXPECT_EQ(Ids(*_masters.Song().SongList()), (std::vector<int>{60001, 60004, 60009}));
}

TEST_F(MasterLookupsTest, BonusesGachaAndFilteredLists) {
    using T = LoginBonusType;
    EXPECT_EQ(Ids(_masters.LoginBonus().GetLoginBonusListByType(T::LoginBonus)), (std::vector<int>{1}));
    EXPECT_EQ(Ids(_masters.LoginBonus().GetLoginBonusListByType(T::StartDashLoginBonus)), (std::vector<int>{2}));
    EXPECT_TRUE(_masters.LoginBonus().GetLoginBonusListByType(T::ComebackBonus).empty());
    EXPECT_EQ(_masters.LoginBonusCondition().GetLoginBonusConditionsListByBonusId(1).size(), 7u);
    EXPECT_TRUE(_masters.LoginBonusCondition().GetLoginBonusConditionsListByBonusId(42).empty());
    // A filter that matches nothing is a normal answer: neither the comeback type nor bonus id 42
    // leaves a line, unlike a missed lookup by id.
    EXPECT_TRUE(Log().Entries().empty());

    MasterGachaGroup& groups = _masters.GachaGroup();
    EXPECT_EQ(Ids(groups.GetGachaGroupListByGachaCampaignId(1)), (std::vector<int>{1, 2, 3}));
    MasterData::GachaGroup found;
    // This overload narrows the campaign by consumed item and quantity: 11002 with 10 leaves row 2
    // out of the three.
    EXPECT_TRUE(groups.GetGachaGroupListByGachaCampaignId(1, 11002, 10, found));
    EXPECT_EQ(found.Id(), 2);
    EXPECT_FALSE(groups.GetGachaGroupListByGachaCampaignId(1, 99, 1, found));
    // A miss overwrites the row found before. A caller who ignores the returned false reads an
    // empty row and not the stale row 2.
    EXPECT_EQ(found.Id(), 0);
    EXPECT_TRUE(found.GachaGroupName().IsNull());

    // Both rows match the same campaign, item and quantity; the first one, id 4, is expected to
    // win.
    Tables tables = Replace(SampleTables(), Table("gacha_groups", R"({"list":[
        {"id": 4, "gacha_campaigns_id": 1, "consume_item_id": 5, "discharge_quantity": 1},
        {"id": 9, "gacha_campaigns_id": 1, "consume_item_id": 5, "discharge_quantity": 1}]})"));
    // Start times fall while ids rise, so sorting by start time would give 2, 1. The expected 1, 2
    // is the table's own order.
    tables = Replace(tables, Table("gacha_campaigns", R"({"list":[
        {"id": 1, "start_at": 2000}, {"id": 2, "start_at": 1000}]})"));
    ASSERT_TRUE(LoadRemote(tables));
    EXPECT_TRUE(groups.GetGachaGroupListByGachaCampaignId(1, 5, 1, found));
    EXPECT_EQ(found.Id(), 4);
    // Bound by reference, because a copy would have an address of its own and the comparison below
    // would fail.
    const auto& campaigns = _masters.GachaCampaign().GetDataListSortByStartTime();
    EXPECT_EQ(&campaigns, &_masters.GachaCampaign().GachaCampaignList());  // the list itself, not sorted
    EXPECT_EQ(Ids(campaigns), (std::vector<int>{1, 2}));
}

TEST_F(MasterLookupsTest, AdvertisementsAndResultCodes) {
    MasterAdvertisement& ads = _masters.Advertisement();
    EXPECT_EQ(ads.GetCoolTime(7), 15);
    EXPECT_EQ(ads.UnitId(1), "ca-app-pub-0000000000000000/2000000001");
    EXPECT_EQ(ads.GetChooseRewardItemIds(7), "10001,11002,13001");
    // The text is handed out as stored, with the blank after the first comma.
    EXPECT_EQ(ads.GetChooseProbabilities(7), "60, 30,10");
    struct Case {
        int index, id, num;
    };
    // One index reads the same position in the id list and the number list, so 1 gives item 11002
    // with number 10. Index -1 answers -1 from both and logs nothing.
    for (Case c : {Case{0, 10001, 5000}, Case{1, 11002, 10}, Case{2, 13001, 1}, Case{-1, -1, -1}}) {
        EXPECT_EQ(ads.GetChooseRewardItemId(7, c.index), c.id) << c.index;
        EXPECT_EQ(ads.GetChooseRewardItemNum(7, c.index), c.num) << c.index;
    }
    EXPECT_TRUE(Log().Entries().empty());
    // An index beyond the list answers 0 after an error line, never a read outside it.
    EXPECT_EQ(ads.GetChooseRewardItemId(7, 3), 0);
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 1);
    // A missed id reads the empty row: 0 and null after the miss line.
    Log().Clear();
    EXPECT_EQ(ads.GetCoolTime(99), 0);
    EXPECT_TRUE(ads.UnitId(99).IsNull());
    // Two lines, because the two getters each look the row up for themselves.
    EXPECT_EQ(Log().Count("マスターデータ.Advertisement Id:99 が存在しませんでした。"), 2);

    // The gap keeps the two lists aligned. If empty elements were dropped, 103 would move to index
    // 1 and index 2 would lie beyond the list.
    ASSERT_TRUE(LoadRemote(Replace(SampleTables(), Table("advertisements", R"({"list":[
        {"id": 3, "choose_reward_item_ids": "101,,103", "choose_reward_item_nums": "1,2,3"}]})"))));
    Log().Clear();
    EXPECT_EQ(ads.GetChooseRewardItemId(7, -1), -1);  // no row 7, nothing read
    EXPECT_TRUE(Log().Entries().empty());
    EXPECT_EQ(ads.GetChooseRewardItemId(3, 2), 103);  // empty elements are kept
    EXPECT_EQ(ads.GetChooseRewardItemNum(3, 1), 2);

    MasterApiResultCode& codes = _masters.ApiResultCode();
    EXPECT_TRUE(codes.Contains(99999));
    EXPECT_FALSE(codes.Contains(12345));
    EXPECT_EQ(codes.GetById(99999).Button1(), "DIALOG_RETRY");
    EXPECT_EQ(codes.GetById(9000).ActionType(), 3);
}

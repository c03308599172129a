// The master manager: the fixed order of the remote wrappers, the local table, and the rule that a failed load
// leaves every wrapper answering from the previous data.
#include <gtest/gtest.h>

#include "tests/app/master/MasterTestSupport.h"

using namespace MasterTest;

namespace {

class MasterManagerTest : public MasterFixture {};

std::vector<std::string> NotLoadedNames(const Sys::CaptureLogHandler& log) {
    const std::string head = "マスターデータ ", tail = " は読み込まれていません。";
    std::vector<std::string> names;
    for (const auto& e : log.Entries()) {
        if (e.type == Sys::LogType::Error && e.message.starts_with(head) && e.message.ends_with(tail)) {
            names.push_back(e.message.substr(head.size(), e.message.size() - head.size() - tail.size()));
        }
    }
    return names;
}

}  // namespace

TEST_F(MasterManagerTest, TheRemoteWrappersAreIndexedInTheirFixedOrder) {
    EXPECT_TRUE(LoadRemote({{"readme", Bytes{1}}}));  // no table in the archive: every wrapper reports in turn
    const std::vector<std::string> order = {
        "ApiResultCode", "Item",       "GameConstant", "Text",        "Mission",          "Cost",
        "Song",          "Accessory",  "Costume",      "Spot",        "CutIn",            "LvUp",
        "LvCap",         "Skill",      "StoryCondition", "ItemPackage", "LoginBonus",     "LoginBonusCondition",
        "GachaGroup",    "GachaCampaign", "Advertisement", "ShopItemSet", "HomeTalk",     "HomeBanner",
        "Help",          "Friend",     "ResourceData", "ClassmateItem"};
    EXPECT_EQ(NotLoadedNames(Log()), order);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "MasterData.Items は読み込まれていません。"));
    // The completion line asks the text table, which has no row: its own error and an empty text.
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "リモートマスターデータ読み込み終了（非同期）test:"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "DOWNLOAD_NOTICE：指定したkeyがTextマスターデータに存在しません。"));
}

TEST_F(MasterManagerTest, InitialisationFlagsAndTheLocalTable) {
    EXPECT_FALSE(_masters.IsInitialized());
    ASSERT_TRUE(LoadLocal());
    EXPECT_TRUE(_masters.IsLocalInitialized());
    EXPECT_FALSE(_masters.IsInitialized());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ローカルマスターデータ読み込み終了（非同期）"));
    EXPECT_EQ(_masters.LocalText().GetTextByKey("CLEAR_CACHE"), "キャッシュクリア");

    // A second local initialisation reads nothing and logs nothing.
    Log().Clear();
    auto again = _masters.InitializeLocalAsync();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.GetResult());
    EXPECT_TRUE(Log().Entries().empty());

    ASSERT_TRUE(LoadRemote(SampleTables()));
    EXPECT_TRUE(_masters.IsInitialized());
    // The remote load released the local buffer; the local wrapper keeps its rows.
    EXPECT_FALSE(_data.IsLoaded(typeid(MasterData::LocalTexts)));
    EXPECT_EQ(_masters.LocalText().GetTextByKey("CLEAR_CACHE"), "キャッシュクリア");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "リモートマスターデータ読み込み終了（非同期）test:データをダウンロードします。"));
}

TEST_F(MasterManagerTest, OnlyTheRemoteInitialisationIsNotFullyInitialised) {
    ASSERT_TRUE(LoadRemote(SampleTables()));
    EXPECT_FALSE(_masters.IsInitialized());
    auto failed = _masters.InitializeLocalAsync();  // no shipped file
    Pump(failed);
    EXPECT_FALSE(failed.GetResult());
    EXPECT_EQ(Log().Count("読み込み失敗："), 1);
    EXPECT_FALSE(_masters.IsLocalInitialized());
}

TEST_F(MasterManagerTest, AFailedLoadLeavesEveryWrapperAnsweringFromThePreviousData) {
    ASSERT_TRUE(LoadLocal());
    ASSERT_TRUE(LoadRemote(SampleTables()));
    ASSERT_TRUE(LoadRemote(SampleTables()));  // twice in a row: both release, reload and log
    EXPECT_EQ(Log().Count("リモートマスターデータ読み込み終了（非同期）"), 2);

    BreakArchive();
    Log().Clear();
    EXPECT_FALSE(RunRemote());
    EXPECT_EQ(Log().Count("読み込み失敗："), 1);
    EXPECT_TRUE(_masters.IsInitialized());
    EXPECT_EQ(_data.LoadedCount(), 0u);  // released before the failed load
    EXPECT_EQ(_masters.Item().GetIconFileName(10001), "Item/icon_heart");
    EXPECT_EQ(_masters.Text().GetTextById(10001), "ハート");
    EXPECT_EQ(_masters.GameConstant().GetInt("MAX_FEVER_GAGE"), 100);
    EXPECT_EQ(_masters.ClassmateItem().GetCooltime(80001), 300);
    EXPECT_EQ(_masters.Song().LastSong().Id(), 60003);
    EXPECT_EQ(_masters.ResourceData().Path2Id("Item/icon_heart"), 100001);
    EXPECT_EQ(_masters.GachaGroup().GetGachaGroupListByGachaCampaignId(1).size(), 3u);
}

TEST_F(MasterManagerTest, AGameConstantKeyTwiceEndsTheInitialisationAtThatTable) {
    Tables tables = Replace(SampleTables(), Table("game_constants", R"({"list":[
        {"id": 1, "text_key": "MAX_FEVER_GAGE", "value": "100"},
        {"id": 2, "text_key": "MAX_FEVER_GAGE", "value": "200"}]})"));
    WriteFile(_data.FilePath(), Archive(tables, ""));
    auto task = _masters.InitializeAsync();
    Pump(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Sys::ArgumentException);
    EXPECT_FALSE(_masters.IsInitialized());
    EXPECT_EQ(_masters.Item().Count(), static_cast<int>(_masters.Item().ItemList()->size()));  // before it: indexed
    EXPECT_GT(_masters.Item().Count(), 0);
    EXPECT_EQ(_masters.Text().Count(), 0);  // from Text on: not
    EXPECT_FALSE(_masters.Text().TextList().has_value());
    EXPECT_EQ(_masters.ClassmateItem().Count(), 0);
}

TEST_F(MasterManagerTest, AKeyGivenByTheServerDecryptsTheArchive) {
    MasterManager::MasterCryptoKey() = [] { return std::string("from-server"); };
    WriteFile(_data.FilePath(), Archive(SampleTables(), "from-server"));
    bool ok = RunRemote();
    MasterManager::MasterCryptoKey() = [] { return std::string(); };
    EXPECT_TRUE(ok);
    EXPECT_GT(_masters.Item().Count(), 0);
}

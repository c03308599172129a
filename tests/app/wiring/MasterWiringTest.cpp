/*
 * Checks that installing the master wiring connects the app's static hooks (crypto key, display
 * language, texts, item icons, state lookups) to a master manager. The first test installs with no
 * manager given and puts the two hooks it reads back by hand. The fixture's tests leave install
 * and restore to a scope object, then load local and remote tables separately and read them only
 * through the hooks: before a load, after it and after a second one. Language and server key sit
 * in shared runtime data, so they are set back at the end.
 */
#include "app/wiring/MasterWiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/common/services/SpriteManager.h"
#include "app/common/ui/TextSetter.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateMaster.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "platform/core/Exception.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"

TEST(MasterWiringTest, TheMasterManagerReadsTheServerKeyAndTheDisplayLanguage) {
    // Plain auto takes copies of the functions, so the install can overwrite the hooks without
    // touching what is restored at the end.
    const auto previousKey = MasterManager::MasterCryptoKey();
    const auto previousLanguage = MasterTextLanguage();
    MasterWiring::Install();
    RuntimeData::Instance().ServerInfo.MasterCryptoKey = "server-key";
    RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(2);
    // The first call fetches the hook, the second runs it. Key and language were written after the
    // install, so a hook that had captured the values at install time would fail here.
    EXPECT_EQ(MasterManager::MasterCryptoKey()(), "server-key");
    EXPECT_EQ(MasterTextLanguage()(), 2);
    RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(0);
    RuntimeData::Instance().ServerInfo.MasterCryptoKey = nullptr;
    MasterManager::MasterCryptoKey() = previousKey;
    MasterTextLanguage() = previousLanguage;
}

namespace {

using Common::View::MasterType;
using Common::View::TextSetterSource;

// The wiring installed over a master manager of the test's own (the app's singleton stays untouched), fed from
// the sample tables by the master tests' fixture; the display language comes from the option record.
class MasterWiringSeamsTest : public MasterTest::MasterFixture {
protected:
    void SetUp() override {
        MasterTest::MasterFixture::SetUp();
        // Built after the base set-up, so the scope saves the hooks as the base left them before
        // installing over them.
        _wiring.emplace(_masters);
        RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(2);
    }
    void TearDown() override {
        // Ends the scope first: the hooks are put back while the base fixture and its manager are
        // still up.
        _wiring.reset();
        RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(0);
        MasterTest::MasterFixture::TearDown();
    }

private:
    // Optional because the scope installs in its constructor; this delays it to SetUp and lets
    // TearDown end it.
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

TEST_F(MasterWiringSeamsTest, BeforeAnyLoadTheSeamsAnswerNotLoadedAndEmpty) {
    auto master = StateMaster::Get("test");
    ASSERT_TRUE(master);
    EXPECT_EQ(master->MissionCategory(1), std::nullopt);
    EXPECT_EQ(master->AdvertisementViewCount(1), std::nullopt);
    // This lookup returns a plain int, so -999 stands for "no value": the same answer comes for
    // unloaded tables, an unknown key and an empty value.
    EXPECT_EQ(master->GameConstantInt("MAX_FEVER_GAGE"), -999);
    EXPECT_TRUE(master->LvCapList().empty());
    EXPECT_TRUE(master->LvUpList().empty());
    EXPECT_TRUE(master->ShopItemSetList().empty());
    EXPECT_TRUE(master->StoryConditionList().empty());
    EXPECT_TRUE(master->HomeTalkList().empty());

    EXPECT_FALSE(TextSetterSource::IsInitialized(MasterType::remote));
    EXPECT_FALSE(TextSetterSource::IsInitialized(MasterType::local));
    // Unlike the local road below, the remote one answers a missing text with an empty string and
    // does not throw, before and after a load.
    EXPECT_EQ(TextSetterSource::GetTextByKey(MasterType::remote, "SHOP_GEM_60"), "");
    // The local table's own failure for a key it lacks (the frame loop logs it).
    EXPECT_THROW(TextSetterSource::GetTextByKey(MasterType::local, "CLEAR_CACHE"), Sys::KeyNotFoundException);

    EXPECT_TRUE(ItemIconSource::IconFileOf(11002).IsNull());
}

TEST_F(MasterWiringSeamsTest, LoadedSampleTablesAnswerThroughEverySeam) {
    ASSERT_TRUE(LoadLocal());
    EXPECT_TRUE(TextSetterSource::IsInitialized(MasterType::local));
    // Each kind of table reports its own state: loading the local texts must not make the remote
    // ones count as loaded.
    EXPECT_FALSE(TextSetterSource::IsInitialized(MasterType::remote));
    EXPECT_EQ(TextSetterSource::GetTextByKey(MasterType::local, "CLEAR_CACHE"), "Clear cache");
    EXPECT_THROW(TextSetterSource::GetTextByKey(MasterType::local, "NO_SUCH_KEY"), Sys::KeyNotFoundException);

    ASSERT_TRUE(LoadRemote(MasterTest::SampleTables()));
    EXPECT_TRUE(TextSetterSource::IsInitialized(MasterType::remote));
    EXPECT_EQ(TextSetterSource::GetTextByKey(MasterType::remote, "SHOP_GEM_60"), "60 gems");
    EXPECT_EQ(TextSetterSource::GetTextByKey(MasterType::remote, "NO_SUCH_KEY"), "");
    // The language is read at each lookup: the same key gave "60 gems" under 2 and gives the
    // Japanese text under 1, with no reload between.
    RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(1);
    EXPECT_EQ(TextSetterSource::GetTextByKey(MasterType::remote, "SHOP_GEM_60"), "ジェム60個");

    auto master = StateMaster::Get("test");
    ASSERT_TRUE(master);
    EXPECT_EQ(master->MissionCategory(1), 1);
    // An unknown id gives no value and also leaves an error line that starts with the id.
    EXPECT_EQ(master->MissionCategory(999), std::nullopt);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "999：指定したidがMissionマスターデータに存在しません。"));
    EXPECT_EQ(master->AdvertisementViewCount(2), 5);
    EXPECT_EQ(master->AdvertisementViewCount(99), std::nullopt);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "99：指定したidがAdvertisementマスターデータに存在しません。"));
    EXPECT_EQ(master->GameConstantInt("MAX_FEVER_GAGE"), 100);
    EXPECT_EQ(master->GameConstantInt("NO_SUCH_KEY"), -999);

    auto lvCaps = master->LvCapList();
    // ASSERT ends the test on a wrong size, so the indexing that follows stays in range.
    ASSERT_EQ(lvCaps.size(), 5u);
    EXPECT_EQ(lvCaps[2].Rank, 2);
    EXPECT_EQ(lvCaps[2].LvLimit, 60);
    EXPECT_EQ(lvCaps[2].NextCost, 3);
    EXPECT_EQ(lvCaps[2].LimitOverStart, 3);
    EXPECT_EQ(lvCaps[2].LimitOverCount, 6);
    EXPECT_EQ(lvCaps[2].CostumeVariation, 2);
    auto lvUps = master->LvUpList();
    ASSERT_EQ(lvUps.size(), 13u);
    // The four numbers of this row all differ, so a column copied into the wrong field would show.
    EXPECT_EQ(lvUps[1].Id, 21001);
    EXPECT_EQ(lvUps[1].GrowthType, 201);
    EXPECT_EQ(lvUps[1].CalcType, 10);
    EXPECT_EQ(lvUps[1].Ratio, 50);
    auto shopItemSets = master->ShopItemSetList();
    ASSERT_EQ(shopItemSets.size(), 8u);
    EXPECT_EQ(shopItemSets[1].ItemId, 11001);
    EXPECT_EQ(shopItemSets[1].CostValue, 490);
    auto storyConditions = master->StoryConditionList();
    ASSERT_EQ(storyConditions.size(), 4u);
    EXPECT_EQ(storyConditions[3].StoryId, 70003);
    EXPECT_EQ(storyConditions[3].Conditions, 3);
    EXPECT_EQ(storyConditions[3].Val, 40);
    auto homeTalks = master->HomeTalkList();
    ASSERT_EQ(homeTalks.size(), 10u);
    EXPECT_EQ(homeTalks[2].Condition, 101);
    EXPECT_EQ(homeTalks[2].CueName, "VO_HOME_NEWYEAR");

    EXPECT_EQ(ItemIconSource::IconFileOf(11002).Value(), "Item/icon_gem");
    // An unknown item answers null, which is distinct from an empty path.
    EXPECT_TRUE(ItemIconSource::IconFileOf(99999).IsNull());
}

TEST_F(MasterWiringSeamsTest, AReloadIsSeenByTheSourceInstalledBefore) {
    ASSERT_TRUE(LoadLocal());
    ASSERT_TRUE(LoadRemote(MasterTest::SampleTables()));
    // Fetched once and kept across the second load; the later checks go through this same object.
    auto master = StateMaster::Get("test");
    ASSERT_TRUE(master);
    ASSERT_EQ(master->GameConstantInt("MAX_FEVER_GAGE"), 100);
    ASSERT_EQ(master->StoryConditionList().size(), 4u);

    auto tables = MasterTest::Replace(
        MasterTest::SampleTables(),
        MasterTest::Table("game_constants", R"({"list":[{"id":1,"text_key":"MAX_FEVER_GAGE","value":"250"},
                                                       {"id":2,"text_key":"EMPTY_VALUE","value":""}]})"));
    // Builds on the result of the first replacement, so one load brings both changed tables.
    tables = MasterTest::Replace(
        std::move(tables),
        MasterTest::Table("story_conditions", R"({"list":[{"id":7,"story_id":9,"conditions":3,"val":55}]})"));
    ASSERT_TRUE(LoadRemote(tables));

    EXPECT_EQ(master->GameConstantInt("MAX_FEVER_GAGE"), 250);
    // The row exists but its value is empty, which reads as -999 and not as 0.
    EXPECT_EQ(master->GameConstantInt("EMPTY_VALUE"), -999);
    auto storyConditions = master->StoryConditionList();
    // Down from 4 rows to 1: a reload replaces the earlier rows and does not add to them.
    ASSERT_EQ(storyConditions.size(), 1u);
    EXPECT_EQ(storyConditions[0].StoryId, 9);
    EXPECT_EQ(storyConditions[0].Val, 55);
}

}  // namespace

// The level-up rules: the growth of a level, the cost of the next level and the effect texts.

#include "app/home/clicker/LvUpConst.h"

#include <gtest/gtest.h>

#include "tests/app/home/clicker/ClickerFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace {

using namespace ClickerTest;

// The sample tables with a line break ('^') in the text of the automatic growth.
class LvUpConstTest : public ClickerFixture {
protected:
    // The sample source is edited rather than rewritten, so the searched text must match it letter
    // for letter: if it were absent, find would return npos and replace would throw
    // std::out_of_range.
    MasterDataTest::Tables MasterTables() override {
        std::string texts = SampleSource("texts.json");
        const std::string plain = R"("en": "Automatic +{0}/s")";
        texts.replace(texts.find(plain), plain.size(), R"("en": "Automatic^+{0}/s")");
        return MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("texts", texts));
    }
};

// The growth is level times ratio divided by 100, with the product kept in 32 bits and the
// fraction dropped: 7 * 150 = 1050 gives 10.
TEST_F(LvUpConstTest, TheGrowthOfALevelIsCountedIn32BitIntegers) {
    struct Case {
        const char* what;
        std::int32_t lv, calcType, ratio;
        double growth;
    };
    const auto check = [](const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(LvUpConst::CalcGrowthNum(c.lv, c.calcType, c.ratio), c.growth) << c.what;
    };
    // These rows run before anything is seeded, which is why the costume count gives 0. For the
    // wraps, 100000 * 100000 leaves 1410065408 modulo 2^32 and so 14100654, while 50000 * 50000
    // becomes -1794967296 and so -17949672.
    check({
        {"by the item's level, truncated", 7, LvUpConst::CalcTypeItemLv, 150, 10},
        {"by the base level", 7, LvUpConst::CalcTypeBaseLv, 150, 10},
        {"a whole result", 4, LvUpConst::CalcTypeItemLv, 250, 10},
        {"no costume owned", 5, LvUpConst::CalcTypeHasCostume, 100, 0},
        {"an unknown calculation type", 7, 20, 150, 0},
        {"a product beyond 32 bits wraps", 100000, LvUpConst::CalcTypeItemLv, 100000, 14100654},
        {"a wrap to a negative product truncates toward zero", 50000, LvUpConst::CalcTypeItemLv, 50000, -17949672},
        {"a product of exactly 2^32 wraps to 0", 65536, LvUpConst::CalcTypeItemLv, 65536, 0},
    });

    // Two costumes, one accessory and two spots, counted at the moment of the call.
    Seed([](DevServer::GameUser& user) {
        user.LevelItems = {LevelItem(30001, 1), LevelItem(30002, 1), LevelItem(40001, 1), LevelItem(50001, 1),
                           LevelItem(50002, 1)};
    });
    // Seeding changes the user on the server; the owned items have to be fetched before the rules
    // can count them.
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    // The number of owned items is a further factor: 3 * 2 * 50 / 100 = 3 for costumes, 3 * 1 * 50
    // / 100 = 1.5 cut to 1 for accessories, and 7 * 2 * 150 / 100 = 21 for spots.
    check({
        {"by the owned costumes", 3, LvUpConst::CalcTypeHasCostume, 50, 3},
        {"by the owned accessories", 3, LvUpConst::CalcTypeHasAccessory, 50, 1},
        {"by the owned spots", 7, LvUpConst::CalcTypeHasSpot, 150, 21},
    });
}

// A cost of -1 means there is no level to buy, at level 0 as well as from the highest level on,
// whereas an unknown table gives 0. The cost at level 94 does not fit in 32 bits, but a double
// holds it exactly.
TEST_F(LvUpConstTest, TheNextLevelCostsTheCostTablesColumnOfTheLevel) {
    struct Case {
        const char* what;
        std::int32_t nowLv, maxLv, costTable;
        double cost;
    };
    const Case cases[] = {
        {"level 0 (not unlocked)", 0, 20, LvUpConst::CostTableItemLv, -1},
        {"the highest level", 20, 20, LvUpConst::CostTableItemLv, -1},
        {"above the highest level", 21, 20, LvUpConst::CostTableItemLv, -1},
        {"the base level", 1, 9999, LvUpConst::CostTableBaseLv, 11},
        {"an item", 1, 20, LvUpConst::CostTableItemLv, 120},
        {"a skill", 1, 99, LvUpConst::CostTableSkillLv, 625},
        {"a 64-bit cost", 94, 99, LvUpConst::CostTableSkillLv, 643444698683.0},
        {"an unknown cost table", 1, 20, 7, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LvUpConst::NextCost(c.nowLv, c.maxLv, c.costTable), c.cost) << c.what;
}

// Two kinds of missing text are kept apart: an owned classmate gives a null string, while an item
// without a level-up row gives an empty one and leaves a log entry.
TEST_F(LvUpConstTest, TheEffectTextPutsTheGrowthInItsTextAndBreaksLines) {
    Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(30001, 1), LevelItem(80001, 1)}; });
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(LvUpConst::GetItemGrowthDesc(30001, 250), "Automatic\n+50/s");
    EXPECT_EQ(LvUpConst::GetItemGrowthDesc(30002, 0), "Automatic\n+0/s");
    EXPECT_EQ(LvUpConst::GetItemGrowthDesc(LvUpConst::BaseLvId, 5000), "Base power +5k");
    EXPECT_TRUE(LvUpConst::GetItemGrowthDesc(80001, 1).IsNull()) << "an owned classmate";
    EXPECT_EQ(LvUpConst::GetItemGrowthDesc(12001, 1), "") << "an item without a level-up row";
    EXPECT_TRUE(Log().Contains("アイテム効果が設定されていないアイテムです itemId:12001"));
}

}  // namespace

// The tapping model's level-ups: what a level costs, when a level-up is refused, and the button states.

#include "app/home/clicker/ClickerModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/common/ext/TaskExtension.h"
#include "app/home/clicker/LvUpConst.h"
#include "tests/app/home/clicker/ClickerFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace {

using namespace ClickerTest;

// The sample tables, but skill 21003 levels on a cost table that does not exist (9).
class ClickerModelLvUpTest : public ClickerFixture {
protected:
    // Works on the text of the sample table and swaps in one changed row, so the other skills keep
    // their real costs. The case with the unknown cost table relies on it.
    MasterDataTest::Tables MasterTables() override {
        std::string lvUps = SampleSource("lv_ups.json");
        const std::string row = R"({"id": 21003, "cost_type": 1, "cost_table": 3,)";
        // The searched text must match the sample file to the character, spaces included. If it
        // does not, find returns npos and replace throws std::out_of_range, so a reformatted
        // sample file stops the tests here.
        lvUps.replace(lvUps.find(row), row.size(), R"({"id": 21003, "cost_type": 1, "cost_table": 9,)");
        return MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("lv_ups", lvUps));
    }

    // The live record of a button, as the tabs receive it.
    std::shared_ptr<LvUpButtonInfo> Button(std::int32_t id) {
        // Relies on the stream replaying the current record of every button to a new subscriber.
        // The subscription is disposed at once, because its callback refers to locals of this
        // call. The result is null when no button has this id, which the case without a level-up
        // row expects.
        std::shared_ptr<LvUpButtonInfo> found;
        Model().OnChangeLvUpBtn().Subscribe([&](const std::shared_ptr<LvUpButtonInfo>& b) {
            if (b->BtnId == id) found = b;
        }).Dispose();
        return found;
    }
};

// What a button shows: level, highest level, next cost, whether it can be pressed.
struct Shown {
    std::int32_t nowLv, maxLv;
    // -1 when there is no next level to buy (highest level reached, or level 0), and 0 when the
    // cost table is unknown.
    double nextCost;
    bool canLvUp;
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "level " << s.nowLv << "/" << s.maxLv << ", next " << s.nextCost << (s.canLvUp ? ", can" : ", cannot");
}

TEST_F(ClickerModelLvUpTest, LevelUpsPayTheCurrentCostAndRefuseWhatTheyCannotDo) {
    // The defaults describe a single successful press on the base level, so a case names only what
    // differs. Designated initializers must follow the declaration order, so moving a field here
    // breaks the table below.
    struct Case {
        const char* what;
        std::int32_t level = 1;      // the base level on the server
        double hearts = 0;           // the stock on the server
        std::vector<M::UserLevelItem> items = {};
        std::function<void(DevServer::GameUser&)> seed = nullptr;  // more of the server's state
        std::function<void()> prepare = nullptr;  // after the start-up
        std::int32_t key = LvUpConst::BaseLvId;
        int presses = 1;
        bool lastResult = true;
        bool hasButton = true;
        Shown shown = {};
        double stock = 0;
    };
    const std::vector<Case> cases = {
        {.what = "a stock equal to the cost is enough", .hearts = 11, .shown = {2, 9999, 13, false}, .stock = 0},
        {.what = "the repaint right after a level-up shows the new cost", .hearts = 20,
         .shown = {2, 9999, 13, false}, .stock = 9},
        {.what = "a second press in one frame is judged by the new level and stock", .hearts = 24, .presses = 2,
         .shown = {3, 9999, 15, false}, .stock = 0},
        {.what = "a press without the hearts", .hearts = 24, .presses = 3, .lastResult = false,
         .shown = {3, 9999, 15, false}, .stock = 0},
        {.what = "the highest level", .hearts = 1e9, .items = {LevelItem(30001, 20)}, .key = 30001,
         .lastResult = false, .shown = {20, 20, -1, false}, .stock = 1e9},
        {.what = "level 0 (not unlocked)", .hearts = 1e9,
         .seed = [](DevServer::GameUser& user) {
             for (auto& skill : user.Skills)
                 if (skill.SkillId == 21001) skill.Level = 0;
         },
         .key = 21001, .lastResult = false,
         .shown = {0, 99, -1, false}, .stock = 1e9},
        {.what = "an unknown cost table costs nothing", .hearts = 50,
         .prepare = [this] { Model().SetSkillLv(21003, 1); }, .key = 21003,
         .shown = {2, 99, 0, true}, .stock = 50},
        {.what = "a level the server raised since the last repaint costs the current level's price", .hearts = 1000,
         .items = {LevelItem(30001, 3)},
         .prepare = [this] {
             // Changes the server behind the model's back: the home request brings level 5 into
             // the store while the button was last painted with level 3. The press must charge
             // 248, the price at level 5, and lead to level 6.
             Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(30001, 5)}; });
             HomeAPI home;
             ASSERT_TRUE(Await(home.GetHomeInfo()));
         },
         .key = 30001, .shown = {6, 20, 298, true}, .stock = 1000 - 248},
        {.what = "an item not owned, whatever the stock", .hearts = 1e9,
         .prepare = [this] { Model().SetCostumeLv(30002, 3); Model().AddStock(1); }, .key = 30002, .presses = 0,
         .lastResult = false, .shown = {3, 20, 172, false}, .stock = 1e9 + 1},
        {.what = "a key without a level-up row (logged)", .hearts = 1e9, .key = 12001, .lastResult = false,
         .hasButton = false, .stock = 1e9},
        {.what = "while the queue is being sent", .hearts = 100,
         .prepare = [this] {
             // Puts one paid level-up into the queue, so that there is something to send: 100 - 11
             // = 89.
             ASSERT_TRUE(Model().LvUpBase());
             // Started without waiting for it, so the case's own press falls into the sending. Had
             // that press been accepted, another 13 would be gone and the stock would be 76.
             TaskExtension::Forget(Model().LvUpItemsTask(false));
         },
         .lastResult = false, .shown = {2, 9999, 13, true}, .stock = 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes its own level, stock and items before the model starts, so nothing is
        // left over from the case before.
        Seed([&c](DevServer::GameUser& user) {
            user.Home.Level = c.level;
            user.Home.HeartCount = c.hearts;
            user.LevelItems = c.items;
            if (c.seed) c.seed(user);
        });
        ASSERT_TRUE(StartModel());
        Model().DebugAutoToZero();  // the stock moves only by the case's own steps
        if (c.prepare) c.prepare();
        bool result = false;
        // Only the last press is judged. With 24 hearts and three presses, 11 and then 13 are
        // paid, and the third finds a stock of 0. With no presses the result stays false.
        for (int i = 0; i < c.presses; ++i) result = Model().LvUpByKey(c.key);
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(Model().Stock().Value(), c.stock);
        const auto button = Button(c.key);
        if (!c.hasButton) {
            EXPECT_FALSE(button);
            EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "No level-up button for item " + std::to_string(c.key)));
        } else {
            ASSERT_TRUE(button);
            EXPECT_EQ((Shown{button->NowLv, button->MaxLv, button->NextCost, button->CanLvUp}), c.shown);
        }
        // The cases share one fixture, so the model has to go before the next one is started.
        DestroyModel();
    }
}

TEST_F(ClickerModelLvUpTest, TheStockFollowerRepaintsOnlyWhatChanged) {
    SeedHome(1, 0);
    ASSERT_TRUE(StartModel());
    std::vector<std::int32_t> repainted;
    Model().OnChangeLvUpBtn().Subscribe([&](const std::shared_ptr<LvUpButtonInfo>& b) {
        repainted.push_back(b->BtnId);
    }).AddTo(_model);
    // Subscribing has already filled the list, and those entries would hide whether AddStock
    // repaints.
    repainted.clear();  // the replayed states
    // Twice 5 makes 10, one below the first cost of 11, so no button changes between can and
    // cannot.
    Model().AddStock(5);
    Model().AddStock(5);
    EXPECT_TRUE(repainted.empty()) << "nothing flipped";
    Model().AddStock(1);
    EXPECT_EQ(repainted, (std::vector<std::int32_t>{LvUpConst::BaseLvId})) << "the base level can be pressed now";
    repainted.clear();
    ASSERT_TRUE(Model().LvUpBase());
    // Paying 11 empties the stock, which flips the button back and causes the first repaint. The
    // second comes even without a flip, since the level and the cost have changed.
    EXPECT_EQ(repainted, (std::vector<std::int32_t>{LvUpConst::BaseLvId, LvUpConst::BaseLvId}))
        << "the payment's repaint, then the forced one with the new level";
}

}  // namespace

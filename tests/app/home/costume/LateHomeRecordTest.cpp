// The costume and accessory tabs when the home record reaches the client only after the tabs' start (a start of
// Home without the title's hand-over): the first record that names a spot dresses the heroine, marks and shows
// the rows and lays out the spot's slots with their pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/state/RuntimeData.h"
#include "tests/app/home/costume/CostumeFixture.h"

namespace {

using namespace CostumeTest;

class LateHomeRecordTest : public CostumeFixture {
protected:
    static std::vector<std::int32_t> ShownAccessoryRows() {
        std::vector<std::int32_t> shown;
        for (const auto& row : Accessories()._accessoryItems)
            if (row->GetGameObject().ActiveSelf()) shown.push_back(row->Id());
        return shown;
    }
};

TEST_F(LateHomeRecordTest, TheFirstHomeRecordAfterTheStartDressesTheHeroineAndFillsBothTabs) {
    PlayRecord().SetCostumeVariation(Uniform, 1);
    SeedDressing(SpotSchool,
                 {LevelItem(SpotSchool, 1), LevelItem(Uniform, 1, 3), LevelItem(Onepiece, 1), LevelItem(Mic, 1),
                  LevelItem(Vase, 1), LevelItem(Plush, 1)},
                 {Placement(SpotSchool, 0, Uniform, 0), Placement(SpotSchool, 1000, Mic, 0),
                  Placement(SpotSchool, 2000, Vase, 1)},
                 false);
    ASSERT_EQ(RuntimeData::Instance().SelectSpot(), 0) << "the client holds no home record before Home";
    EnterHomeWithRows();  // the tapping game's start-up fetches the home record
    ASSERT_EQ(RuntimeData::Instance().SelectCostume(), Uniform);

    // The heroine in the worn costume's saved look, with the spot's shoes and the hand accessory; no curtain and
    // no call to the server.
    EXPECT_EQ(Skin(), "uniform2");
    EXPECT_EQ(Shoes(), (std::vector<std::string>{"uwabaki_L", "uwabaki_R", "uwabaki_Lb", "uwabaki_Rb"}));
    EXPECT_EQ(Attachment(AccessoryConst::BoneAccessory), "mic");
    EXPECT_EQ(Playing(*Costumes()._anmCurtain), "");
    EXPECT_TRUE(Bodies<M::SetLayoutRequest>("/home/set_layout", _enteredAt).empty());

    // The costume rows: the owned ones shown, the worn one marked.
    EXPECT_TRUE(CostumeRow(Uniform).GetGameObject().ActiveSelf());
    EXPECT_TRUE(CostumeRow(Onepiece).GetGameObject().ActiveSelf());
    EXPECT_FALSE(CostumeRow(Stage).GetGameObject().ActiveSelf()) << "not owned";
    EXPECT_TRUE(CostumeRow(Uniform)._objEquip->ActiveSelf());
    EXPECT_FALSE(CostumeRow(Onepiece)._objEquip->ActiveSelf());

    // The accessory tab: the hand category's owned rows, the states of the placements, the spot's slots.
    EXPECT_EQ(ShownAccessoryRows(), (std::vector<std::int32_t>{Mic}));
    EXPECT_EQ(AccessoryRow(Mic).AccState(), AccessoryConst::AccStatePutHand);
    EXPECT_EQ(AccessoryRow(Vase).AccState(), AccessoryConst::AccStatePutSpot);
    EXPECT_EQ(AccessoryRow(Plush).AccState(), AccessoryConst::AccStateStandby);
    EXPECT_EQ(AccessoryModel().SpotId(), SpotSchool);
    EXPECT_EQ(Accessories()._accDropArea1->PlacementType(), AccessoryConst::AccF);
    EXPECT_EQ(Accessories()._accDropArea2->PlacementType(), AccessoryConst::AccW);
    EXPECT_EQ(Accessories()._mesAccSlot1->GetTransform().LocalPosition(), (Engine::Vector3{-2.0f, -0.35f, -0.1f}));
    ASSERT_TRUE(Accessories()._mesAccSlot1->Sprite());
    EXPECT_EQ(Accessories()._mesAccSlot1->Sprite()->Name(), std::string(MasterManager::Instance().Text().GetItemName(Vase).View()));
    EXPECT_FALSE(Accessories()._mesAccSlot2->Sprite());
    AccessoryTab()->SetTabActive(true);
    Accessories()._btnAccF->Press();
    Step(2);
    EXPECT_EQ(ShownAccessoryRows(), (std::vector<std::int32_t>{Vase}));
}

TEST_F(LateHomeRecordTest, LaterHomeRecordsDoNotRedressTheHeroine) {
    SeedDressing(SpotSchool, {LevelItem(SpotSchool, 1), LevelItem(Uniform, 1), LevelItem(Onepiece, 1)},
                 {Placement(SpotSchool, 0, Onepiece, 0)}, false);
    EnterHomeWithRows();
    EXPECT_EQ(Skin(), "onepiece");
    // A record with another costume that does not come from the tab: the heroine keeps what she wears.
    Seed([](DevServer::GameUser& user) { user.Placements = {Placement(SpotSchool, 0, Uniform, 0)}; });
    HomeAPI api;
    ASSERT_TRUE(Await(api.GetHomeInfo()));
    Step(2);
    EXPECT_EQ(Skin(), "onepiece");
}

}  // namespace

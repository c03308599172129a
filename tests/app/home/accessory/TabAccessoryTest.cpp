// The accessory tab and the two row kinds in the Home scene against the local game server: the row states, the
// start on the hand category with the spot's placed pictures, drops by injected pointers (distance, inactive and
// overlapping areas, an occupied slot, the hand), a removal in another spot, a spot change, a drag picture that
// loads after its drag ended, the drop area's test, and the costume row's look button.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/home/accessory/AccDropArea.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "platform/engine/Input.h"
#include "tests/app/home/costume/CostumeFixture.h"

namespace {

using namespace CostumeTest;
using P = std::tuple<int, int, int, int>;

// Lamp shares placement type 2000 with the vase but has scale 0.5 against 0.8, so a test can swap
// one floor accessory for another in the same slot and see the swap in the slot's scale.
constexpr std::int32_t Lamp = 40004;  // a second floor accessory, only in these tests' tables

// Seeds a player and the server's placements, enters Home, then works the tab through injected
// pointers or direct button presses. The tests compare three places that must agree: the row's
// state, the pictures in the slots, and what the local server recorded. The first two change at
// once; the server's part is only valid after RunUntilLayouts.
class AccessoryTabTest : public CostumeFixture {
protected:
    // Only the accessories table is replaced; the other tables stay as the costume fixture has
    // them. Placement type 1000 goes in the hand, 2000 on a floor and 3000 on a wall. The scales
    // all differ, so a slot's scale tells which accessory it shows.
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(CostumeFixture::MasterTables(), MasterTest::Table("accessories", R"({"list":[
            {"id": 40001, "growth_type_id": 303, "icon_file": "Item/icon_acc_40001", "placement_type": 1000, "scale": 1.0, "attach_name": "mic", "attach_fingerA": "00_finger_mic_A", "attach_fingerB": "00_finger_mic_B"},
            {"id": 40002, "growth_type_id": 303, "icon_file": "Item/icon_acc_40002", "placement_type": 2000, "drag_file": "Accessory/drag_40002", "scale": 0.8},
            {"id": 40003, "growth_type_id": 303, "icon_file": "Item/icon_acc_40003", "placement_type": 3000, "drag_file": "Accessory/drag_40003", "scale": 0.6},
            {"id": 40004, "growth_type_id": 303, "icon_file": "Item/icon_acc_40004", "placement_type": 2000, "drag_file": "Accessory/drag_40003", "scale": 0.5}]})"));
    }
    // Every spot and accessory used here is owned at level 1, so a state 0 in these tests comes
    // from the spot's slots and not from a missing item. Owning places nothing: the placements are
    // seeded separately.
    std::vector<M::UserLevelItem> Everything() {
        return {LevelItem(SpotSchool, 1), LevelItem(SpotOut, 1), LevelItem(SpotRoom, 1), LevelItem(Uniform, 1),
                LevelItem(Mic, 1),        LevelItem(Vase, 1),    LevelItem(Plush, 1),    LevelItem(Lamp, 1)};
    }
    // Must return void, since ASSERT_EQ returns from the function it stands in. A failure there
    // ends this helper, not the calling test.
    void OpenCategory(std::int32_t category) {
        AccessoryTab()->SetTabActive(true);
        Step();
        // The button of the selected category is not interactable, so it is pressed only when
        // another category is open.
        if (Accessories().SelectedTab() != category) Accessories()._btnAccTubs.at(category)->Press();
        Step(2);
        ASSERT_EQ(Accessories().SelectedTab(), category);
    }
    // The screen point of a world point seen by the home camera.
    Engine::Vector2 Screen(Engine::Vector3 world) { return Presenter()._camera->WorldToScreenPoint(world).XY(); }
    // Slot 0 is the hand, 1 and 2 are the spot's slots. The position is read at the time of the
    // call, so a value taken before a slot is moved keeps the old place.
    Engine::Vector3 AreaPosition(std::int32_t slot) { return Accessories()._accDropAreas.at(slot)->GetTransform().Position(); }
    // A drag from the row's icon to the screen point, a few frames per move, released there.
    void DragTo(AccessoryItem& row, Engine::Vector2 target) {
        const Engine::Vector2 from = ScreenCentre(*row._btnIcon);
        Engine::Input::InjectPress(0, from);
        Step();
        // Quarter steps: t is 0.25, 0.5, 0.75 and 1, so the last move already stands on the target
        // and the release adds no further motion.
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            Engine::Input::InjectMove(0, {from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t});
            Step(2);
        }
        Engine::Input::InjectRelease(0, target);
        Step(2);
    }
    // 0 cannot be placed in this spot, 1 can be placed and dragged, 2 is placed in some spot, 3 is
    // held in the hand.
    std::int32_t State(std::int32_t id) { return AccessoryRow(id).AccState(); }
    static bool SlotShows(std::int32_t slot) { return Accessories()._mesAccSlots.at(slot)->Sprite() != nullptr; }
};

TEST_F(AccessoryTabTest, TheStateFollowsPlacementTypePlacementAndTheSpotsSlots) {
    SeedDressing(SpotSchool, Everything(), {Placement(SpotSchool, 0, Uniform, 0)});
    EnterHomeWithRows();
    struct Case {
        std::int32_t spot, accessory;
        bool put;
        std::int32_t state;
    };
    // School has floor and wall slots, SpotOut walls only, SpotRoom floors only. The slots matter
    // only while an accessory is not put: the vase is 0 in SpotOut, but 2 there once put. The mic
    // needs no slot, so it is 1 when free and 3 when put.
    const Case cases[] = {
        {SpotSchool, Mic, false, 1},  {SpotSchool, Mic, true, 3},  {SpotSchool, Vase, false, 1},
        {SpotSchool, Vase, true, 2},  {SpotSchool, Plush, false, 1}, {SpotOut, Vase, false, 0},  // walls only
        {SpotOut, Plush, false, 1},   {SpotOut, Vase, true, 2},    {SpotRoom, Plush, false, 0},  // floors only
        {SpotRoom, Vase, false, 1},   {SpotRoom, Mic, false, 1},
    };
    for (const auto& c : cases) {
        // AccState takes no spot, so the spot's states must be loaded before each question.
        AccessoryModel().LoadAccessoryStateAll(c.spot);
        EXPECT_EQ(AccessoryModel().AccState(c.accessory, c.put), c.state) << c.spot << " " << c.accessory << " " << c.put;
    }
}

TEST_F(AccessoryTabTest, TheTabStartsOnTheHandCategoryWithTheSpotsPlacedPictures) {
    // The lamp is placed in SpotOut, not in the shown spot: its row must still read 2, while the
    // school's slots show only the vase and the plush.
    SeedDressing(SpotSchool, Everything(),
                 {Placement(SpotSchool, 0, Uniform, 0), Placement(SpotSchool, 2000, Vase, 1),
                  Placement(SpotSchool, 3000, Plush, 2), Placement(SpotOut, 2000, Lamp, 1)});
    EnterHomeWithRows();
    EXPECT_EQ(Accessories().SelectedTab(), AccessoryConst::AccH);
    EXPECT_FALSE(Accessories()._btnAccH->Interactable());
    EXPECT_TRUE(Accessories()._btnAccF->Interactable());
    EXPECT_EQ(Accessories()._btnAccH->BaseTxt()->GetText(), std::string(MasterManager::Instance().Text().GetTextByKey("ACC_TAB1").View()));
    std::vector<std::int32_t> shown;
    // Rows of the other categories exist but are inactive, so only active ones count as shown.
    for (const auto& row : Accessories()._accessoryItems)
        if (row->GetGameObject().ActiveSelf()) shown.push_back(row->Id());
    EXPECT_EQ(shown, (std::vector<std::int32_t>{Mic}));
    EXPECT_EQ((std::vector<std::int32_t>{State(Mic), State(Vase), State(Plush), State(Lamp)}),
              (std::vector<std::int32_t>{1, 2, 2, 2}));
    const MeshSprite& slot1 = *Accessories()._mesAccSlot1;
    ASSERT_TRUE(slot1.Sprite());
    EXPECT_EQ(slot1.Sprite()->Name(), std::string(MasterManager::Instance().Text().GetItemName(Vase).View()));
    EXPECT_FLOAT_EQ(slot1.GetTransform().LocalScale().x, 1.0f * 0.8f) << "slot scale times item scale";
    EXPECT_EQ(slot1.GetTransform().LocalPosition(), (Engine::Vector3{-2.0f, -0.35f, -0.1f}));
    ASSERT_TRUE(SlotShows(2));
    // Each area takes its type from the spot's slot: at school slot 1 is floor and slot 2 is wall.
    EXPECT_EQ(Accessories()._accDropArea1->PlacementType(), 2000);
    EXPECT_EQ(Accessories()._accDropArea2->PlacementType(), 3000);
}

TEST_F(AccessoryTabTest, ADropHitsTheFirstActiveAreaCloserThanOneAndAHalfUnits) {
    SeedDressing(SpotSchool, Everything(), {Placement(SpotSchool, 0, Uniform, 0)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccF);
    const Engine::Vector3 area1 = AreaPosition(1);
    // 1.51 units to the side is just over the limit of 1.5, so the drop misses and the vase stays
    // free.
    DragTo(AccessoryRow(Vase), Screen({area1.x + 1.51f, area1.y, 0}));
    EXPECT_EQ(State(Vase), 1) << "just too far";
    EXPECT_FALSE(Accessories().IsDragAcc);
    EXPECT_FALSE(Accessories()._renDragSprite->GetGameObject().ActiveSelf());
    const Engine::Vector3 area2 = AreaPosition(2);
    // Aimed at the middle of area 2, so distance cannot be the cause of the miss: the area is
    // inactive while a floor accessory is dragged.
    DragTo(AccessoryRow(Vase), Screen({area2.x, area2.y, 0}));
    EXPECT_EQ(State(Vase), 1) << "the wall slot is not shown for a floor accessory";
    EXPECT_FALSE(Accessories()._accDropArea2->GetGameObject().ActiveSelf());
    // 1.49 units below the centre is just inside the limit. Together with the miss at 1.51 this
    // brackets 1.5, once on each axis.
    DragTo(AccessoryRow(Vase), Screen({area1.x, area1.y - 1.49f, 0}));
    EXPECT_EQ(State(Vase), 2);
    EXPECT_TRUE(SlotShows(1)) << "drawn before the server answers";
    EXPECT_FALSE(Accessories()._accDropArea1->GetGameObject().ActiveSelf()) << "the areas hide again";
    RunUntilLayouts(1);
    ASSERT_EQ(Layouts().size(), 1u);
    EXPECT_EQ(Layouts()[0].TargetItemId, Vase);
    EXPECT_EQ(Layouts()[0].Slot, 1);
    EXPECT_FALSE(Layouts()[0].IsRemove);
    // Each tuple is spot, placement type, item and slot. The costume's record under type 0 must
    // survive the new floor placement.
    EXPECT_EQ(ServerPlacements(), (std::vector<P>{{SpotSchool, 0, Uniform, 0}, {SpotSchool, 2000, Vase, 1}}));
}

TEST_F(AccessoryTabTest, OverlappingAreasGiveTheLowerSlotAndTheOccupantFallsBack) {
    SeedDressing(SpotRoom, Everything(), {Placement(SpotRoom, 0, Uniform, 0), Placement(SpotRoom, 2000, Vase, 1)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccF);
    // Slot 2 moved onto slot 1.
    const Engine::Vector3 area1 = AreaPosition(1);
    // Both slots of this spot take floor accessories, so both areas are active during the drag.
    // Half a unit apart, they overlap almost wholly.
    Accessories()._mesAccSlot2->GetTransform().SetLocalPosition(Accessories()._mesAccSlot1->GetTransform().LocalPosition() +
                                                                Engine::Vector3{0.5f, 0, 0});
    // The drop lies 0.25 from either centre, inside both areas, so the order of the slots decides
    // and not the distance.
    DragTo(AccessoryRow(Lamp), Screen({area1.x + 0.25f, area1.y, 0}));
    EXPECT_EQ(State(Lamp), 2);
    EXPECT_EQ(State(Vase), 1) << "the slot's previous accessory falls back";
    EXPECT_FLOAT_EQ(Accessories()._mesAccSlot1->GetTransform().LocalScale().x, 0.5f) << "the new accessory's scale";
    RunUntilLayouts(1);
    EXPECT_EQ(Layouts()[0].Slot, 1);
    // The lamp takes over the vase's record in slot 1; the server keeps no second floor accessory
    // there.
    EXPECT_EQ(ServerPlacements(), (std::vector<P>{{SpotRoom, 0, Uniform, 0}, {SpotRoom, 2000, Lamp, 1}}));
}

TEST_F(AccessoryTabTest, TheHandAccessoryGoesOnTheHeroineAndBesideTheWornCostumeOnTheServer) {
    SeedDressing(SpotSchool, Everything(), {Placement(SpotSchool, 0, Uniform, 0)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccH);
    EXPECT_EQ(Attachment("00_mic"), "");
    // The hand's area is slot 0.
    DragTo(AccessoryRow(Mic), Screen(AreaPosition(0)));
    EXPECT_EQ(State(Mic), 3);
    EXPECT_EQ(Attachment("00_mic"), "mic") << "the costume tab puts it in her hand at once";
    EXPECT_EQ(Attachment("00_lumora_hand_L4"), "00_finger_mic_A");
    // A held accessory is neither taken off by a tap nor dragged again.
    AccessoryRow(Mic)._btnIcon->Press();
    RunUntilLayouts(1);
    // Waits past the first request, so that a second one sent by the tap above would have arrived
    // and would break the count of one.
    StepSeconds(0.2);
    ASSERT_EQ(Layouts().size(), 1u);
    EXPECT_EQ(Layouts()[0].Slot, 0);
    // Costume and hand accessory both use slot 0 and differ in placement type, 0 and 1000, so
    // neither replaces the other.
    EXPECT_EQ(ServerPlacements(), (std::vector<P>{{SpotSchool, 0, Uniform, 0}, {SpotSchool, 1000, Mic, 0}}));
    EXPECT_EQ(Store().SelectCostume(), Uniform);
    EXPECT_EQ(Store().HandAccessory(), Mic);
}

TEST_F(AccessoryTabTest, ATapTakesOffAnAccessoryOfAnotherSpotAndLeavesTheShownSlots) {
    // The plush hangs in slot 1 of SpotOut and the vase stands in slot 1 of the shown school.
    // Clearing by slot number alone would wipe the vase's picture.
    SeedDressing(SpotSchool, Everything(),
                 {Placement(SpotSchool, 0, Uniform, 0), Placement(SpotSchool, 2000, Vase, 1),
                  Placement(SpotOut, 3000, Plush, 1)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccW);
    ASSERT_EQ(State(Plush), 2);
    ASSERT_TRUE(SlotShows(1));
    const auto shownBefore = Accessories()._mesAccSlot1->Sprite();
    Press(ScreenCentre(*AccessoryRow(Plush)._btnIcon));
    EXPECT_EQ(State(Plush), 1);
    EXPECT_EQ(Accessories()._mesAccSlot1->Sprite(), shownBefore);
    RunUntilLayouts(1);
    ASSERT_EQ(Layouts().size(), 1u);
    EXPECT_EQ(Layouts()[0].TargetItemId, Plush);
    // The slot number belongs to SpotOut, where the plush was placed, not to the shown spot.
    EXPECT_EQ(Layouts()[0].Slot, 1);
    EXPECT_TRUE(Layouts()[0].IsRemove);
    EXPECT_EQ(ServerPlacements(), (std::vector<P>{{SpotSchool, 0, Uniform, 0}, {SpotSchool, 2000, Vase, 1}}));
}

TEST_F(AccessoryTabTest, ASpotChangeRedrawsTheSlotsForTheNewSpot) {
    SeedDressing(SpotSchool, Everything(),
                 {Placement(SpotSchool, 0, Uniform, 0), Placement(SpotSchool, 2000, Vase, 1),
                  Placement(SpotOut, 3000, Plush, 2)});
    EnterHomeWithRows();
    ASSERT_TRUE(SlotShows(1));
    auto spots = Orvane::Events::GetReference<TabSpotPresenter>();
    spots->SetTabActive(true);
    Step();
    for (const auto& row : spots->_view->_spotItems)
        if (row->Id() == SpotOut) row->_btnChange->Press();
    // Checked before any frame runs, so the old spot's picture is gone before the new spot's
    // pictures are drawn.
    EXPECT_FALSE(SlotShows(1)) << "emptied at once";
    Step(3);
    EXPECT_FALSE(SlotShows(1));
    EXPECT_TRUE(SlotShows(2));
    EXPECT_EQ(Accessories()._mesAccSlot2->GetTransform().LocalPosition(), (Engine::Vector3{1.6f, 0.7f, -0.1f}));
    // Slot 1 was a floor slot at school and is a wall slot here, so the area's type must follow
    // the spot.
    EXPECT_EQ(Accessories()._accDropArea1->PlacementType(), 3000);
    // The vase stays 2 because it is still placed at school. The lamp is placed nowhere and
    // SpotOut has no floor slot, so it drops to 0.
    EXPECT_EQ((std::vector<std::int32_t>{State(Mic), State(Vase), State(Plush), State(Lamp)}),
              (std::vector<std::int32_t>{1, 2, 2, 0})) << "an unplaced floor accessory cannot go on walls";
    EXPECT_EQ(Shoes()[0], "loafer_L") << "the costume tab changed her shoes for outdoors";
}

// A quick flick: the drag picture finishes loading after the release, and shows nothing.
TEST_F(AccessoryTabTest, ADragPictureThatLoadsAfterTheReleaseShowsNothing) {
    SeedDressing(SpotSchool, Everything(), {Placement(SpotSchool, 0, Uniform, 0)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccF);
    const Engine::Vector2 from = ScreenCentre(*AccessoryRow(Vase)._btnIcon);
    // Press, move and release get one frame each, which leaves the picture no time to load before
    // the drag ends.
    Engine::Input::InjectPress(0, from);
    Step();
    Engine::Input::InjectMove(0, {from.x, from.y + 200});
    Step();
    Engine::Input::InjectRelease(0, {from.x, from.y + 200});
    // Frames for the late load to finish; the checks below would prove nothing if it were still
    // running.
    Step(4);
    EXPECT_FALSE(Accessories().IsDragAcc);
    EXPECT_FALSE(Presenter().IsAccessoryDrag()) << "bonus hearts can be tapped";
    EXPECT_FALSE(Accessories()._renDragSprite->GetGameObject().ActiveSelf());
    // The next drag shows its picture while it runs.
    Engine::Input::InjectPress(0, from);
    Step();
    Engine::Input::InjectMove(0, {from.x, from.y + 200});
    // No release yet: the picture gets its frames to load while the drag still runs.
    Step(3);
    EXPECT_TRUE(Presenter().IsAccessoryDrag());
    EXPECT_TRUE(Accessories()._renDragSprite->GetGameObject().ActiveSelf());
    const Engine::Vector3 at = Accessories()._renDragSprite->GetTransform().LocalPosition();
    EXPECT_EQ(at.z, TabAccessoryView::DragDepth);
    Engine::Input::InjectRelease(0, {from.x, from.y + 200});
    Step();
    EXPECT_FALSE(Presenter().IsAccessoryDrag());
}

TEST_F(AccessoryTabTest, EachRowStateHasItsLabelTintTapAndDrag) {
    SeedDressing(SpotSchool, Everything(), {Placement(SpotSchool, 0, Uniform, 0)});
    EnterHomeWithRows();
    OpenCategory(AccessoryConst::AccW);
    AccessoryItem& row = AccessoryRow(Plush);
    int taps = 0, drags = 0, ends = 0;
    // The tab's own subscription comes first and sets the row's state again on a removal: the taps are
    // counted where the view forwards them.
    Accessories().OnRemoveAccessory().Subscribe([&](const std::int32_t&) { ++taps; });
    row.OnDragAccessory().Subscribe([&](const AccessoryItem::DragEvent&) { ++drags; });
    row.OnEndDragAccessory().Subscribe([&](const AccessoryItem::DragEvent&) { ++ends; });
    // The drag events are sent straight to the trigger, so the row's own filter by state is tested
    // without pointer distance or drop areas.
    auto trigger = row._btnIcon->GetComponent<CommonButtonDragTrigger>();
    ASSERT_TRUE(trigger);
    struct Case {
        std::int32_t state;
        const char* label;
        bool grey, tap, drag;
    };
    const Case cases[] = {
        {0, "配置不可", true, false, false},
        {1, "", false, false, true},
        {2, "配置中", false, true, false},
        {3, "使用中", false, false, false},
    };
    for (const auto& c : cases) {
        // Set by hand, without any placement behind it, so all four states can be tried on one
        // row.
        row.SetState(c.state);
        EXPECT_EQ(row._txtEquip->GetText(), c.label) << c.state;
        EXPECT_EQ(row._objEquip->ActiveSelf(), *c.label != '\0') << c.state;
        EXPECT_EQ(row._btnIcon->BaseImg()->GetColor() == LmrConst::ColorDisableBtn, c.grey) << c.state;
        taps = drags = ends = 0;
        Engine::PointerEventData data;
        trigger->OnDrag(data);
        trigger->OnEndDrag(data);
        // Last: a tap in state 2 takes the accessory off, which sets the row's state again.
        row._btnIcon->Press();
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.state;
        EXPECT_EQ(drags, c.drag ? 1 : 0) << c.state;
        // Unlike the drag events, the end is forwarded in every state, so a row whose state
        // changes in the middle of a drag still reports its end.
        EXPECT_EQ(ends, 1) << "every end of a drag, state " << c.state;
    }
}

class AccDropAreaTest : public CostumeFixture {};

TEST_F(AccDropAreaTest, ADropHitsAnActiveAreaStrictlyCloserThanOneAndAHalfUnits) {
    auto object = Engine::GameObject::Create("Area");
    // The depth of 7 must not count: the test points have only x and y.
    object->GetTransform().SetPosition({1, 2, 7});
    auto area = object->AddComponent<AccDropArea>();
    EXPECT_EQ(area->PlacementType(), AccessoryConst::AccH);
    struct Case {
        Engine::Vector2 at;
        bool hit;
    };
    // Exactly 1.5 away, as at x 2.5 or y 0.5, is a miss. The point 2.1, 3.1 is 1.1 off on each
    // axis but about 1.56 away, so the area is a circle and not a square.
    const Case cases[] = {{{2.49f, 2}, true}, {{2.5f, 2}, false}, {{1, 0.51f}, true}, {{1, 0.5f}, false},
                          {{2.1f, 3.1f}, false}, {{1, 2}, true}};
    for (const auto& c : cases) EXPECT_EQ(area->InArea(c.at), c.hit) << c.at.x << ", " << c.at.y;
    object->SetActive(false);
    // The centre itself misses once the object is inactive.
    EXPECT_FALSE(area->InArea({1, 2}));
    Engine::Object::Destroy(object.Get());
}

class CostumeRowTest : public CostumeFixture {
protected:
    static std::string Name(bool second) { return std::string(MasterManager::Instance().Text().GetCostumeName(Uniform, second).View()); }
};

TEST_F(CostumeRowTest, TheLookButtonCyclesTheWornCostumesLooksAndItsName) {
    // The uniform at limit-over 3 has two looks unlocked; the onepiece has one look; the stage is not owned.
    SeedDressing(SpotSchool, {LevelItem(SpotSchool, 1), LevelItem(Uniform, 1, 3), LevelItem(Onepiece, 1, 10)},
                 {Placement(SpotSchool, 0, Onepiece, 0)});
    EnterHomeWithRows();
    CostumeItem& uniform = CostumeRow(Uniform);
    EXPECT_TRUE(uniform._btnVariation->GetGameObject().ActiveSelf());
    EXPECT_FALSE(uniform._btnVariation->Interactable()) << "only while worn";
    EXPECT_FALSE(CostumeRow(Onepiece)._btnVariation->GetGameObject().ActiveSelf()) << "one look";
    EXPECT_FALSE(CostumeRow(Stage).GetGameObject().ActiveSelf()) << "not owned";
    CostumeTab()->SetTabActive(true);
    Step();
    // No frame runs between this press and the check: wearing the costume enables its look button
    // at once.
    uniform._btnChange->Press();
    EXPECT_TRUE(uniform._btnVariation->Interactable());
    EXPECT_EQ(uniform._txtCostumeName->GetText(), Name(false));
    uniform._btnVariation->Press();
    EXPECT_EQ(PlayRecord().GetCostumeVariation(Uniform), 1);
    EXPECT_EQ(uniform._txtCostumeName->GetText(), Name(true));
    // With two looks the second press wraps from 1 back to 0.
    uniform._btnVariation->Press();
    EXPECT_EQ(PlayRecord().GetCostumeVariation(Uniform), 0);
    EXPECT_EQ(uniform._txtCostumeName->GetText(), Name(false));
    SetFrameStep(0.05);
    // The presses came without a frame between them, so the costume changes are still to be worked
    // through in order.
    StepSeconds(4);
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    // Subscribed after the changes and compared without another frame, so the list is filled by
    // the subscription itself, which replays the earlier changes.
    Costumes().OnChangeCostume().Subscribe([&](const std::pair<std::int32_t, std::int32_t>& c) { changes.push_back(c); });
    EXPECT_EQ(changes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{Uniform, 0}, {Uniform, 1}, {Uniform, 0}}))
        << "the three changes were applied in turn";
    EXPECT_EQ(Skin(), "uniform");
}

}  // namespace

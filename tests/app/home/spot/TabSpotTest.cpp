// The spots tab in the Home scene as the program builds it, against the local game server: the chosen spot's
// background and grading at start, the rows (owned first, marked, painted from the tapping game's streams),
// choosing a spot (shown at once, sent as a layout change, kept when the call fails), holding the level-up
// button, the level-cap widget's repaint rule, and the faults of the master data and the scene set-up.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/common/state/LmrConst.h"
#include "app/home/clicker/LvUpConst.h"
#include "app/home/spot/SpotItem.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "app/home/spot/TabSpotView.h"
#include "framework/Events.h"
#include "platform/core/Format.h"
#include "platform/engine/Input.h"
#include "platform/engine/PostProcess.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using namespace ClickerTest;
namespace M = ::Server::Models;

constexpr std::int32_t SpotA = 50001;  // look-up 0
constexpr std::int32_t SpotB = 50002;  // look-up 2
constexpr std::int32_t Costume = 30001;

class SpotsTabTest : public HomeFixture {
protected:
    // The sample's first two spots, which these tests are about.
    static std::string TwoSpots() {
        std::string spots = SampleSource("spots.json");
        const std::size_t third = spots.find(",\n    {\"id\": 50003");
        if (third != std::string::npos) spots.erase(third, spots.find('\n', third + 2) - third);
        return spots;
    }
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(HomeFixture::MasterTables(), MasterTest::Table("spots", TwoSpots()));
    }
    // A player at base level 10 with plenty of hearts, standing on `place`, holding these level items, and
    // wearing the costume on the first spot; the client holds that home record.
    void SeedSpots(std::int32_t place, std::vector<M::UserLevelItem> items, bool fetched = true) {
        Seed([&](DevServer::GameUser& user) {
            user.Home.Level = 10;
            user.Home.HeartCount = 1e12;
            user.Home.PlaceItemId = place;
            user.LevelItems = items;
            M::UserPlacement worn;
            worn.SpotItemId = SpotA;
            worn.PlacementType = 0;
            worn.PlaceItemId = Costume;
            user.Placements = {worn};
        });
        if (!fetched) return;
        // The client holds the home record before it enters Home.
        HomeAPI api;
        ASSERT_TRUE(Await(api.GetHomeInfo()));
    }
    // Home entered and every row filled.
    void EnterHomeWithRows() {
        EnterHome();
        RunUntil([&] {
            if (Spots()._spotItems.size() != 2) return false;
            for (const auto& row : Spots()._spotItems)
                if (row->_txtName->GetText().empty()) return false;
            return true;
        });
        ASSERT_EQ(Spots()._spotItems.size(), 2u) << "one row per master spot";
    }
    static Engine::Ref<TabSpotPresenter> Tab() { return Orvane::Events::GetReference<TabSpotPresenter>(); }
    static TabSpotView& Spots() { return *Tab()->_view; }
    static SpotItem& Row(std::int32_t id) {
        for (const auto& row : Spots()._spotItems)
            if (row->Id() == id) return *row;
        throw std::runtime_error("no row");
    }
    static std::string Background() {
        const auto& sprite = Spots()._renSpot->GetSprite();
        return sprite ? sprite->Name() : std::string();
    }
    static Engine::SpritePtr LookUp() { return Spots()._colorLookup ? Spots()._colorLookup->texture : nullptr; }
    static Engine::SpritePtr LookUpTexture(std::size_t i) { return Spots()._texColorLookup.at(i); }
    void OpenTab() {
        Tab()->SetTabActive(true);
        Step(2);
    }
    int Posted(const std::string& path) const {
        int n = 0;
        for (const auto& p : PathsSinceEnter()) n += p == path;
        return n;
    }
    void RunUntilPosted(const std::string& path) {
        RunUntil([&] { return Posted(path) >= 1 && Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        ASSERT_GE(Posted(path), 1) << ::testing::PrintToString(PathsSinceEnter());
    }
    // What the row shows: (shown, change clickable, marked, panel white).
    static std::vector<bool> Look(SpotItem& row) {
        return {row.GetGameObject().ActiveSelf(), row._btnChange->Interactable(), row._objEquip->ActiveSelf(),
                row._imgPanel->GetColor() == Engine::Color::White()};
    }
};

TEST_F(SpotsTabTest, AtStartTheChosenSpotIsTheBackgroundWithItsGradingAndItsRowIsMarked) {
    SeedSpots(SpotB, {LevelItem(SpotA, 1), LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    EXPECT_FALSE(Spots()._canvas->ActiveSelf()) << "the tab starts hidden";
    EXPECT_EQ(Background(), "Spot/bg_50002") << "its picture is not in the sample content: the named placeholder";
    ASSERT_TRUE(Spots()._volume);
    EXPECT_EQ(LookUp(), LookUpTexture(2));
    EXPECT_FALSE(Log().Contains("■Volume取得失敗"));
    EXPECT_EQ(Row(SpotB)._txtName->GetText(), std::string(MasterManager::Instance().Text().GetItemName(SpotB).View()));
    EXPECT_EQ(Look(Row(SpotB)), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(Look(Row(SpotA)), (std::vector<bool>{true, true, false, true}));
    // The tapping game's spot states reached the rows.
    EXPECT_EQ(Row(SpotA)._btnLvUp->_txtLv->GetText().rfind("Lv1 / ", 0), 0u);
    EXPECT_FALSE(Row(SpotA)._txtDescription->GetText().empty());
}

TEST_F(SpotsTabTest, AHomeRecordThatArrivesAfterTheTabsStartIsDrawnOnce) {
    SeedSpots(SpotB, {LevelItem(SpotA, 1), LevelItem(SpotB, 1)}, false);
    EnterHomeWithRows();  // the tapping game's start-up fetches the home record
    EXPECT_EQ(Background(), "Spot/bg_50002");
    EXPECT_EQ(LookUp(), LookUpTexture(2));
    EXPECT_TRUE(Row(SpotB)._objEquip->ActiveSelf());
    EXPECT_FALSE(Log().Contains("0：指定したid"));
    // Later home records are a change that does not come from the tab: the background stays.
    Seed([](DevServer::GameUser& user) { user.Home.PlaceItemId = SpotA; });
    HomeAPI api;
    ASSERT_TRUE(Await(api.GetHomeInfo()));
    Step(2);
    EXPECT_EQ(Background(), "Spot/bg_50002");
}

TEST_F(SpotsTabTest, APlayerWithoutASpotHasNoBackgroundAndNoRows) {
    SeedSpots(0, {});
    EnterHomeWithRows();
    EXPECT_EQ(Background(), "");
    EXPECT_FALSE(Log().Contains(Sys::LogType::Error, "Spotマスターデータ"));
    EXPECT_FALSE(Row(SpotA).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Row(SpotB).GetGameObject().ActiveSelf());
}

TEST_F(SpotsTabTest, TheRowLooksFollowOwnershipAndChoice) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1)});
    EnterHomeWithRows();
    struct Case {
        std::int32_t id;
        bool chosen;
        std::vector<bool> look;  // shown, change clickable, marked, panel white
    };
    const std::vector<Case> cases = {
        {SpotA, true, {true, false, true, true}},
        {SpotA, false, {true, true, false, true}},
        {SpotB, false, {false, false, false, false}},
        {SpotB, true, {false, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Sys::Format("spot {0} chosen {1}", c.id, c.chosen));
        Row(c.id).Select(c.chosen);
        EXPECT_EQ(Look(Row(c.id)), c.look);
    }
    EXPECT_EQ(Row(SpotB)._imgPanel->GetColor(), LmrConst::ColorDisableBtn);
}

TEST_F(SpotsTabTest, ChoosingAnotherSpotShowsItAtOnceAndMovesTheSpotOnTheServerKeepingTheCostume) {
    SeedSpots(SpotA, {LevelItem(Costume, 1), LevelItem(SpotA, 1), LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    EXPECT_EQ(LookUp(), LookUpTexture(0)) << "look-up 0 is the first texture";
    OpenTab();
    // At the moment the tab publishes the choice, everything is already redrawn.
    std::vector<std::string> seen;
    Tab()->OnChangeSpot()
        .Subscribe([&](const std::int32_t& id) {
            seen.push_back(Sys::Format("{0} {1} {2} {3} {4}", id, Background(), int(LookUp() == LookUpTexture(2)),
                                       int(Row(SpotB)._objEquip->ActiveSelf()), int(Row(SpotA)._objEquip->ActiveSelf())));
        })
        .AddTo(Tab().Get());
    const std::size_t from = ReceivedCount();
    Press(ScreenCentre(*Row(SpotB)._btnChange));
    EXPECT_EQ(seen, (std::vector<std::string>{"50002 Spot/bg_50002 1 1 0"}));
    EXPECT_FALSE(Row(SpotB)._btnChange->Interactable());
    EXPECT_TRUE(Row(SpotA)._btnChange->Interactable());
    // A second press on the chosen row does nothing.
    Press(ScreenCentre(*Row(SpotB)._btnChange));
    EXPECT_EQ(seen.size(), 1u);

    RunUntilPosted("/home/set_layout");
    const auto bodies = Bodies<M::SetLayoutRequest>("/home/set_layout", from);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].TargetItemId, SpotB);
    EXPECT_EQ(bodies[0].IsRemove, 0);
    EXPECT_EQ(bodies[0].Slot, 0);
    EXPECT_EQ(Store().SelectSpot(), SpotB);
    const auto server = ServerUser();
    EXPECT_EQ(server->Home.PlaceItemId, SpotB);
    ASSERT_EQ(server->Placements.size(), 1u);
    EXPECT_EQ(server->Placements[0].PlaceItemId, Costume) << "the costume is still worn";
    EXPECT_EQ(Orvane::Events::GetReference<HomePresenter>()->PriorityTalks().front(), 9007) << "the spot's sample talk";
}

TEST_F(SpotsTabTest, AFailedLayoutCallLeavesTheChosenSpotShown) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1), LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    OpenTab();
    FailNext(3000);
    Press(ScreenCentre(*Row(SpotB)._btnChange));
    RunUntilPosted("/home/set_layout");
    StepSeconds(0.5);
    EXPECT_EQ(ServerUser()->Home.PlaceItemId, SpotA) << "the server refused";
    EXPECT_EQ(Background(), "Spot/bg_50002");
    EXPECT_EQ(LookUp(), LookUpTexture(2));
    EXPECT_TRUE(Row(SpotB)._objEquip->ActiveSelf());
    EXPECT_FALSE(Row(SpotA)._objEquip->ActiveSelf());
}

TEST_F(SpotsTabTest, HoldingTheLevelUpButtonRaisesTheSpotRepeatedlyAndTheRowRepaints) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1)});
    EnterHomeWithRows();
    OpenTab();
    const Engine::Vector2 point = ScreenCentre(*Row(SpotA)._btnLvUp);
    Engine::Input::InjectPress(0, point);
    StepSeconds(1.0);  // one after 0.5 s, then one every 0.1 s
    Engine::Input::InjectRelease(0, point);
    Step(2);
    const std::int32_t lv = Model().GetSpotLv(SpotA);
    EXPECT_GE(lv, 5);
    EXPECT_LE(lv, 7);
    EXPECT_EQ(Row(SpotA)._btnLvUp->_txtLv->GetText().rfind(Sys::Format("Lv{0} / ", lv), 0), 0u);
    EXPECT_EQ(Row(SpotA)._txtDescription->GetText(), std::string(LvUpConst::GetItemGrowthDesc(SpotA, lv).View()));
}

TEST_F(SpotsTabTest, TheLevelCapWidgetRepaintsOnlyWhenTheLimitOverCountChanges) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1, 0)});
    EnterHomeWithRows();
    GradeImageSetter& grade = *Row(SpotA)._gradeImageSetter;
    EXPECT_TRUE(grade._objGrade[0]->ActiveSelf()) << "the first description painted it";
    EXPECT_EQ(grade._txtStep->GetText(), "上限解放まで1");
    EXPECT_TRUE(grade._btnShowStep->Enabled());
    // The server's level items again, with the same count: the descriptions come again, the widget stays.
    grade._txtStep->SetText("painted before");
    HomeAPI api;
    ASSERT_TRUE(Await(api.GetHomeInfo()));
    Step(2);
    EXPECT_EQ(grade._txtStep->GetText(), "painted before");
    // Count 4 is grade 2, one step of three in.
    Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(SpotA, 1, 4)}; });
    ASSERT_TRUE(Await(api.GetHomeInfo()));
    Step(2);
    EXPECT_TRUE(grade._objGrade[2]->ActiveSelf());
    EXPECT_FALSE(grade._objGrade[0]->ActiveSelf());
    EXPECT_EQ(grade._sldGrade[2]->Value(), 1);
    EXPECT_EQ(grade._sldGrade[2]->MaxValue(), 3);
    EXPECT_EQ(grade._txtStep->GetText(), "上限解放まで2");
}

TEST_F(SpotsTabTest, RowsOfSpotsNotOwnedAreHiddenAndSitAfterTheOwnedOnes) {
    SeedSpots(SpotB, {LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    OpenTab();
    Engine::Transform& list = Spots()._itemParent->GetTransform();
    ASSERT_EQ(list.ChildCount(), 2);
    EXPECT_EQ(&list.GetChild(0).GetGameObject(), &Row(SpotB).GetGameObject());
    EXPECT_EQ(&list.GetChild(1).GetGameObject(), &Row(SpotA).GetGameObject());
    EXPECT_FALSE(Row(SpotA).GetGameObject().ActiveSelf());
    EXPECT_EQ(Row(SpotA).GetTransform().LocalScale(), (Engine::Vector3{1, 1, 1}));
    // The master order stays in the view's list.
    EXPECT_EQ(Spots()._spotItems.front()->Id(), SpotA);
}

class BadLookUpTest : public SpotsTabTest {
protected:
    // The second spot asks for look-up 3, one past the three look-up textures.
    MasterDataTest::Tables MasterTables() override {
        std::string spots = TwoSpots();
        const std::string from = "\"color_loolup\": 2";
        spots.replace(spots.find(from), from.size(), "\"color_loolup\": 3");
        return MasterTest::Replace(SpotsTabTest::MasterTables(), MasterTest::Table("spots", spots));
    }
};

TEST_F(BadLookUpTest, ALookUpNumberOutsideTheTexturesIsLoggedTheGradingStaysAndTheBackgroundIsDrawn) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1), LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    ASSERT_EQ(Spots()._texColorLookup.size(), 3u);
    OpenTab();
    Press(ScreenCentre(*Row(SpotB)._btnChange));
    EXPECT_EQ(Background(), "Spot/bg_50002");
    EXPECT_EQ(LookUp(), LookUpTexture(0)) << "the grading of the spot before";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "colour look-up 3 is not one of the 3 look-up textures"));
    RunUntilPosted("/home/set_layout");
}

TEST_F(SpotsTabTest, WithoutAVolumeOrItsLookUpEffectTheTabLogsOnceAndStillDrawsTheBackground) {
    SeedSpots(SpotA, {LevelItem(SpotA, 1), LevelItem(SpotB, 1)});
    EnterHomeWithRows();
    TabSpotView& view = Spots();
    // A post-processing object without a volume.
    view._volume.Reset();
    view._colorLookup.reset();
    view._objPostProcess = Engine::GameObject::Create("NoVolume");
    view.GetVolume();
    EXPECT_EQ(Log().Count("■Volume取得失敗"), 1);
    // A volume whose profile has no colour look-up effect.
    view._objPostProcess->AddComponent<Engine::Volume>()->profile = std::make_shared<Engine::VolumeProfile>();
    view.GetVolume();
    EXPECT_EQ(Log().Count("■ColorLookup取得失敗"), 1);
    view.GetVolume();
    EXPECT_EQ(Log().Count("■ColorLookup取得失敗"), 1) << "once the volume is taken it is kept";
    view.Select(SpotB);
    EXPECT_EQ(Background(), "Spot/bg_50002");
    EXPECT_FALSE(view._colorLookup);
}

}  // namespace

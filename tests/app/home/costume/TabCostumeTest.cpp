// The costume tab in the Home scene against the local game server, on the manual clock: the heroine's start in
// her saved costume, a choice behind the curtain and what reaches the server, quick choices, a curtain shorter
// than the change's waits, the skin, shoe and hand rules, the fever and song streams and the mouth rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/common/sound/SoundManager.h"
#include "app/home/clicker/ClickerModel.h"
#include "app/home/costume/CostumeConst.h"
#include "app/home/costume/CurtainSkeleton.h"
#include "platform/rx/Subject.h"
#include "tests/app/home/costume/CostumeFixture.h"

namespace {

using namespace CostumeTest;

class CostumeTabTest : public CostumeFixture {
protected:
    // Wearing the onepiece on the outdoor spot; every costume owned, the uniform with its two looks unlocked.
    void SeedWardrobe(std::int32_t spot = SpotOut, std::int32_t worn = Onepiece) {
        SeedDressing(spot, {LevelItem(SpotOut, 1), LevelItem(SpotSchool, 1), LevelItem(Uniform, 1, 3), LevelItem(Onepiece, 1), LevelItem(Stage, 1), LevelItem(Mic, 1)},
                     {Placement(spot, 0, worn, 0)});
    }
    int Posted(const std::string& path) const {
        int n = 0;
        for (const auto& p : PathsSinceEnter()) n += p == path;
        return n;
    }
    void Choose(std::int32_t costumeId) { CostumeRow(costumeId)._btnChange->Press(); }
    Skeleton::SkeletonAnimation& Curtain() { return *Costumes()._anmCurtain; }
};

TEST_F(CostumeTabTest, AtStartTheHeroineStandsInTheSavedLookWithoutCurtainOrServerCall) {
    SeedWardrobe(SpotOut, Uniform);
    PlayRecord().SetCostumeVariation(Uniform, 1);
    EnterHomeWithRows();
    EXPECT_EQ(Skin(), "uniform2");
    EXPECT_EQ(Shoes(), (std::vector<std::string>{"loafer_L", "loafer_R", "loafer_Lb", "loafer_Rb"}))
        << "outdoors, the second look without its own shoes keeps the first's";
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_A1");
    EXPECT_EQ(Playing(Curtain()), "") << "no curtain at start";
    EXPECT_EQ(Posted("/home/set_layout"), 0);
    EXPECT_FALSE(Costumes()._canvas->ActiveSelf()) << "the tab starts hidden";
    EXPECT_TRUE(CostumeRow(Uniform)._objEquip->ActiveSelf());
    EXPECT_FALSE(CostumeRow(Onepiece)._objEquip->ActiveSelf());
    EXPECT_EQ(CostumeRow(Uniform)._txtCostumeName->GetText(),
              std::string(MasterManager::Instance().Text().GetCostumeName(Uniform, true).View()))
        << "the second look's name";
}

TEST_F(CostumeTabTest, AChoiceMarksTheRowsAtOnceAndDressesBehindTheCurtainThenTellsTheServer) {
    SeedWardrobe();
    EnterHomeWithRows();
    CostumeTab()->SetTabActive(true);
    Step();
    std::vector<std::pair<std::int32_t, std::int32_t>> published;
    Costumes().OnChangeCostume().Subscribe([&](const std::pair<std::int32_t, std::int32_t>& c) { published.push_back(c); });
    SetFrameStep(0.05);
    Choose(Uniform);
    EXPECT_TRUE(CostumeRow(Uniform)._objEquip->ActiveSelf()) << "the mark moves at once";
    EXPECT_FALSE(CostumeRow(Onepiece)._objEquip->ActiveSelf());
    Step();
    EXPECT_EQ(Playing(Curtain()), "change_start");
    EXPECT_EQ(Skin(), "onepiece");
    StepSeconds(0.3);
    EXPECT_EQ(Skin(), "onepiece") << "still behind the closing curtain";
    StepSeconds(0.25);
    EXPECT_EQ(Skin(), "uniform");
    EXPECT_EQ(Playing(Curtain()), "change_end");
    EXPECT_EQ(Shoes()[0], "loafer_L");
    EXPECT_EQ(published, (std::vector<std::pair<std::int32_t, std::int32_t>>{{Uniform, 0}}));
    EXPECT_EQ(Costumes().ChangeRequests().size(), 1u) << "the request stays first until its change ends";
    StepSeconds(0.5);
    EXPECT_TRUE(Costumes().ChangeRequests().empty());
    EXPECT_FALSE(Costumes().IsShowCurtain());
    RunUntilLayouts(1);
    ASSERT_EQ(Layouts().size(), 1u);
    EXPECT_EQ(Layouts()[0].TargetItemId, Uniform);
    EXPECT_EQ(Store().SelectCostume(), Uniform);
    EXPECT_EQ(PlayRecord().GetCostumeVariation(Uniform), 0);
}

TEST_F(CostumeTabTest, QuickChoicesAreAppliedOneAfterAnotherEachBehindItsOwnCurtain) {
    SeedWardrobe();
    EnterHomeWithRows();
    std::vector<std::string> skins;
    Costumes().OnChangeCostume().Subscribe([&](const std::pair<std::int32_t, std::int32_t>&) { skins.push_back(Skin()); });
    SetFrameStep(0.05);
    Costumes().Select(Uniform, 0, true);
    Step();
    Costumes().Select(Stage, 2, true);
    Costumes().Select(Onepiece, 0, true);
    EXPECT_EQ(Costumes().ChangeRequests().size(), 3u);
    StepSeconds(0.55);
    EXPECT_EQ(skins, (std::vector<std::string>{"uniform"}));
    StepSeconds(1.1);
    EXPECT_EQ(skins, (std::vector<std::string>{"uniform", "stage2"}));
    StepSeconds(1.1);
    EXPECT_EQ(skins, (std::vector<std::string>{"uniform", "stage2", "onepiece"}));
    StepSeconds(0.5);
    EXPECT_TRUE(Costumes().ChangeRequests().empty());
    RunUntilLayouts(2);
    StepSeconds(0.5);
    std::vector<std::int32_t> targets;
    for (const auto& body : Layouts()) targets.push_back(body.TargetItemId);
    // The third goes out too unless the server's answers to the first two had not come back yet: the tapping
    // game sends nothing for the costume its store still names as worn (the onepiece).
    if (targets.size() == 3) {
        EXPECT_EQ(targets.back(), Onepiece);
    }
    targets.resize(2);
    EXPECT_EQ(targets, (std::vector<std::int32_t>{Uniform, Stage}));
    EXPECT_EQ(PlayRecord().GetCostumeVariation(Stage), 2);
}

// A curtain whose two animations end before the change's second wait: the change is still applied and published
// once, so the tapping game sends one layout change.
TEST_F(CostumeTabTest, ACurtainShorterThanTheWaitsStartsNoSecondChange) {
    SeedWardrobe();
    EnterHomeWithRows();
    Skeleton::SkeletonData quick = CurtainSkeleton::Data(0.1f, 0.1f);
    quick.name = "curtain_quick";
    Skeleton::SkeletonData::Register(quick);
    ASSERT_TRUE(Curtain().SetSkeletonData("curtain_quick"));
    int published = 0;
    Costumes().OnChangeCostume().Subscribe([&](const std::pair<std::int32_t, std::int32_t>&) { ++published; });
    SetFrameStep(0.05);
    Costumes().Select(Uniform, 0, true);
    StepSeconds(0.6);
    EXPECT_FALSE(Costumes().IsShowCurtain()) << "the curtain has opened before the change's end";
    EXPECT_EQ(Costumes().ChangeRequests().size(), 1u);
    StepSeconds(2);
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(Costumes().ChangeRequests().empty());
    RunUntilLayouts(1);
    StepSeconds(0.5);
    EXPECT_EQ(Posted("/home/set_layout"), 1);
}

TEST_F(CostumeTabTest, TheSkinFollowsTheCostumesLooks) {
    SeedWardrobe();
    EnterHomeWithRows();
    struct Case {
        std::int32_t costume, look;
        const char* skin;
    };
    const Case cases[] = {
        {Onepiece, 1, "onepiece"},  // one look: the first whatever is asked
        {Uniform, 0, "uniform"},
        {Uniform, 1, "uniform2"},
        {Stage, 2, "stage2"},  // any look but the first is the second skin
    };
    for (const auto& c : cases) {
        Costumes().Select(c.costume, c.look, false);
        Step();
        EXPECT_EQ(Skin(), c.skin) << c.costume << " look " << c.look;
    }
    EXPECT_EQ(Playing(Curtain()), "") << "without the curtain";
}

TEST_F(CostumeTabTest, TheShoesFollowTheSpotsShoeTypeAndTheLook) {
    SeedWardrobe();
    EnterHomeWithRows();
    using S = std::vector<std::string>;
    struct Case {
        std::int32_t costume, look, spot;
        S shoes;
    };
    const Case cases[] = {
        {Onepiece, 0, SpotOut, {"sandal_L", "sandal_R", "sandal_Lb", "sandal_Rb"}},
        {Uniform, 1, SpotOut, {"loafer_L", "loafer_R", "loafer_Lb", "loafer_Rb"}},  // no second shoes: the first
        {Stage, 1, SpotSchool, {"boots_L", "boots_R", "boots_Lb", "boots_Rb"}},     // indoor shoes, any look
        {Onepiece, 0, SpotSchool, {"slipper_L", "slipper_R", "slipper_Lb", "slipper_Rb"}},
        {Onepiece, 0, SpotRoom, {"", "", "", ""}},  // at home: no shoes
    };
    for (const auto& c : cases) {
        Costumes().ChangeShoes(c.costume, c.look, c.spot);
        EXPECT_EQ(Shoes(), c.shoes) << c.costume << " look " << c.look << " on " << c.spot;
    }
    // A costume of one look keeps its first pair even when its second pair and look are asked for.
    Costumes().ChangeShoes(Onepiece, 1, SpotOut);
    EXPECT_EQ(Shoes(), (S{"sandal_L", "sandal_R", "sandal_Lb", "sandal_Rb"}));
}

TEST_F(CostumeTabTest, TheHandAccessoryTakesTheCostumesFingersAndPalm) {
    SeedWardrobe();
    EnterHomeWithRows();
    struct Case {
        std::int32_t accessory, costume;
        const char *mic, *fingerA, *fingerB, *palm;
    };
    const Case cases[] = {
        {Mic, Onepiece, "mic", "01_finger_mic_A", "01_finger_mic_B", "hand_L2_onepiece"},  // "00" replaced by "01"
        {Mic, Uniform, "mic", "00_finger_mic_A", "00_finger_mic_B", "hand_L2_onepiece"},   // palm as left before
        {Vase, Onepiece, "mic", "00_finger_mic_A", "00_finger_mic_B", "hand_L2_onepiece"}, // not a hand accessory
    };
    for (const auto& c : cases) {
        Costumes().ChangeHandAccessory(c.accessory, c.costume);
        EXPECT_EQ(Attachment("00_mic"), c.mic) << c.accessory << " " << c.costume;
        EXPECT_EQ(Attachment("00_lumora_hand_L4"), c.fingerA) << c.accessory << " " << c.costume;
        EXPECT_EQ(Attachment("00_lumora_hand_L3"), c.fingerB) << c.accessory << " " << c.costume;
        EXPECT_EQ(Attachment("00_lumora_hand_L2"), c.palm) << c.accessory << " " << c.costume;
    }
}

TEST_F(CostumeTabTest, TheSongsAnimationsSkipTheFirstAndAnIdOutsideTheTableIsLogged) {
    SeedWardrobe();
    EnterHomeWithRows();
    Rx::Subject<std::int32_t> mouth;
    Rx::Subject<std::pair<std::int32_t, float>> anime;
    Rx::Subject<float> speed;
    CostumeTab()->BindSongStreams(mouth, anime, speed);
    int ends = 0;
    CostumeTab()->OnEndAnimation().Subscribe([&] { ++ends; });
    anime.OnNext({CostumeConst::ANM_B1, 0});
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_A1") << "the first value is skipped";
    anime.OnNext({CostumeConst::ANM_AtoB, 0.7f});
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_AtoB");
    EXPECT_EQ(Costumes()._anmLumora->AnimationState().GetCurrent(0)->TrackTime(), 0) << "from its start";
    speed.OnNext(2);
    EXPECT_EQ(Costumes()._anmLumora->AnimationState().TimeScale(), 2);
    SetFrameStep(0.05);
    StepSeconds(1.05);  // the 2-second transition at double speed
    EXPECT_EQ(ends, 1);
    // (The transition's end also let the songs tab start its first song, whose dance now leads her.)
    const std::string playing = Playing(*Costumes()._anmLumora);
    anime.OnNext({999, 0});
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "999"));
    EXPECT_EQ(Playing(*Costumes()._anmLumora), playing) << "nothing else plays";
}

TEST_F(CostumeTabTest, TheFeverDanceReplacesTheSongsAnimationsWhileItRuns) {
    SeedWardrobe();
    SeedSkillRunning(ClickerModel::FeverSkillId, 3);
    EnterHomeWithRows();
    ASSERT_TRUE(Model().IsFeverTime());
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_F");
    Rx::Subject<std::int32_t> mouth;
    Rx::Subject<std::pair<std::int32_t, float>> anime;
    Rx::Subject<float> speed;
    CostumeTab()->BindSongStreams(mouth, anime, speed);
    anime.OnNext({CostumeConst::ANM_B1, 0});
    anime.OnNext({CostumeConst::ANM_B2, 0});
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_F") << "dropped during the fever";
    Play(4);
    ASSERT_FALSE(Model().IsFeverTime());
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_F") << "until the next song animation";
    anime.OnNext({CostumeConst::ANM_C1, 0});
    EXPECT_EQ(Playing(*Costumes()._anmLumora), "animation_C1");
}

TEST_F(CostumeTabTest, ASingingMouthEndsTheVoicesLipSync) {
    SeedWardrobe();
    EnterHomeWithRows();
    auto sound = SoundManager::Instance();
    sound->IsTalkLipSync = true;
    CostumeTab()->OnSongMouthLv(0);
    EXPECT_TRUE(sound->IsTalkLipSync) << "a closed singing mouth leaves the voice's";
    EXPECT_EQ(Attachment("lumora_mouth"), "lumora_mouth0");
    CostumeTab()->OnSongMouthLv(3);
    EXPECT_EQ(Attachment("lumora_mouth"), "lumora_mouth3");
    EXPECT_FALSE(sound->IsTalkLipSync);
}

}  // namespace

#include "app/home/clicker/EffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectScene.h"
#include "app/home/clicker/EffectTemplates.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector3;

namespace {

// The home scene as far as the effects need it: its root with the three effect texts.
void BuildHome(Engine::Scene&) {
    auto root = GameObject::Create("EffectHome");
    auto scene = root->AddComponent<EffectScene>();
    auto canvas = Engine::UI::MakeCanvas("EffectTexts", 0, root.Get());
    for (int i = 0; i < 3; ++i)
        scene->_txtEffects[static_cast<std::size_t>(i)] =
            Engine::UI::MakeText(canvas, "Text" + std::to_string(i), Engine::UI::Place::Center(100, 40), "", 30);
    canvas->GetGameObject().SetActive(false);
}

Ref<GameObject> RootNamed(const std::string& name) {
    for (auto& root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->Name() == name) return root;
    return {};
}

}  // namespace

class EffectManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        EngineTest::SetUp();
        EffectTemplates::Register();
        Engine::SceneManager::RegisterScene("EffectHome", BuildHome);
        Boot("EffectHome");
        SetFrameStep(0.25);  // a step that adds up without rounding
        Step();  // the scene root started and handed its texts over
        _manager = EffectManager::Instance();
        ASSERT_TRUE(_manager);
        InitializeAsHome();
    }

    // What the home presenter does: empty the pools at scene start, build them when the scene is ready.
    void InitializeAsHome() {
        _manager->Clear();
        _manager->Initialize(EffectConst::ParticleList, EffectConst::LoopList, EffectConst::AnimeList,
                             EffectConst::AnimeNum);
    }
    bool LoopOn(const std::string& name) const { return _manager->LoopEffect(name)->GetGameObject().ActiveSelf(); }

    Ref<EffectManager> _manager;
};

TEST_F(EffectManagerTest, InitializeBuildsTheThreePoolsOnTheEffectLayer) {
    auto particles = RootNamed("ParticleSystem"), loops = RootNamed("LoopEffect");
    auto animes = RootNamed("AnimationEffect");
    ASSERT_TRUE(particles && loops && animes);
    for (const auto& c : {particles, loops, animes}) EXPECT_EQ(c->Layer(), EffectManager::EffectLayer);
    EXPECT_EQ(_manager->ParticleParent(), particles);

    for (const std::string& name : EffectConst::ParticleList) {
        auto ps = _manager->ParticleEffect(name);
        ASSERT_TRUE(ps) << name;
        EXPECT_EQ(ps->GetGameObject().Parent(), particles.Get());
        EXPECT_EQ(ps->GetGameObject().Layer(), 8);
        EXPECT_EQ(ps->GetTransform().LocalPosition(), Vector3::Zero());
        EXPECT_TRUE(ps->GetGameObject().ActiveInHierarchy());
    }
    for (const std::string& name : EffectConst::LoopList) {
        auto ps = _manager->LoopEffect(name);
        ASSERT_TRUE(ps) << name;
        EXPECT_EQ(ps->GetGameObject().Parent(), loops.Get());
        EXPECT_FALSE(ps->GetGameObject().ActiveSelf()) << name;
    }
    // A loop effect keeps its template's own local position (the confetti falls from the top).
    EXPECT_EQ(_manager->LoopEffect(EffectConst::FeverConfetti)->GetTransform().LocalPosition(), Vector3(0, 5, 0));

    for (int k = 0; k < 14; ++k) {
        auto anime = _manager->AnimeEffect("PrefLevelUp" + std::to_string(k));
        ASSERT_TRUE(anime) << k;
        EXPECT_FALSE(anime->GetGameObject().ActiveSelf());
        EXPECT_EQ(anime->GetGameObject().Parent(), animes.Get());
        for (GameObject* child : anime->GetGameObject().Children()) EXPECT_EQ(child->Layer(), 8);
    }
    EXPECT_FALSE(_manager->AnimeEffect("PrefLevelUp14"));
    EXPECT_TRUE(_manager->AnimeEffect("PrefFeverTime0"));
    EXPECT_FALSE(_manager->AnimeEffect("PrefFeverTime1"));
}

TEST_F(EffectManagerTest, BurstsMoveTheOneEmitterOfTheirNameAndUnknownNamesDoNothing) {
    auto tap = _manager->ParticleEffect(EffectConst::Tap);
    _manager->AddEffect(EffectConst::Tap, {1, 2, 0}, 3);
    EXPECT_EQ(tap->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_EQ(tap->EmittedCount(), 3);
    _manager->AddEffect(EffectConst::Tap, {-1, 0, 0}, 2);
    EXPECT_EQ(tap->EmittedCount(), 5);
    Step();
    const auto live = tap->LiveParticles();
    ASSERT_EQ(live.size(), 5u);
    // The first burst keeps flying around where it was emitted.
    EXPECT_NEAR(live[0].position.x, 1, 0.5f);
    EXPECT_NEAR(live[4].position.x, -1, 0.5f);

    _manager->AddEffect("prefUnknown", {0, 0, 0}, 4);
    _manager->AddEffect(EffectConst::FeverLight, {0, 0, 0}, 4);  // a loop effect is no burst
    for (const std::string& name : EffectConst::ParticleList)
        if (name != EffectConst::Tap) {
            EXPECT_EQ(_manager->ParticleEffect(name)->EmittedCount(), 0) << name;
        }
    EXPECT_FALSE(LoopOn(EffectConst::FeverLight));
}

TEST_F(EffectManagerTest, HidingAllEffectsHidesTheParticlesButLeavesAnActiveFeverLightOn) {
    _manager->ShowLoopEffect(EffectConst::FeverLight, true, 0);
    _manager->ShowAllEffect(false);
    EXPECT_FALSE(_manager->ParticleEffect(EffectConst::Sparkle)->IsActiveAndEnabled());
    EXPECT_TRUE(_manager->LoopEffect(EffectConst::FeverLight)->IsActiveAndEnabled());
    StepSeconds(1);
    EXPECT_GT(_manager->LoopEffect(EffectConst::FeverLight)->ParticleCount(), 0);  // the light keeps glowing
    _manager->ShowAllEffect(true);
    EXPECT_TRUE(_manager->ParticleEffect(EffectConst::Sparkle)->IsActiveAndEnabled());
}

TEST_F(EffectManagerTest, AutoOffTimersAreNeverCancelledOrExtended) {
    const std::string& skill = EffectConst::Skill1Start;
    _manager->ShowLoopEffect(skill, true, 5);  // at 0 s
    StepSeconds(3);
    _manager->ShowLoopEffect(skill, true, 5);  // at 3 s: the first timer still switches it off at 5 s
    StepSeconds(1.75);
    EXPECT_TRUE(LoopOn(skill));
    StepSeconds(0.25);
    EXPECT_FALSE(LoopOn(skill));
    StepSeconds(1);
    _manager->ShowLoopEffect(skill, true, 0);  // at 6 s, without a delay: the second timer fires at 8 s
    StepSeconds(1.75);
    EXPECT_TRUE(LoopOn(skill));
    StepSeconds(0.25);
    EXPECT_FALSE(LoopOn(skill));

    _manager->ShowLoopEffect("Prf_Unknown", true, 1);  // unknown: nothing, no timer
    _manager->ShowLoopEffect(EffectConst::Skill2Start, true, -1);  // a negative delay is none
    StepSeconds(2);
    EXPECT_TRUE(LoopOn(EffectConst::Skill2Start));
}

TEST_F(EffectManagerTest, AnAnimationEffectCompletesWhenItHasPlayedAndHidesItself) {
    auto task = _manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, EffectConst::PosLevelUp);
    auto instance = _manager->AnimeEffect("PrefLevelUp0");
    EXPECT_TRUE(instance->GetGameObject().ActiveSelf());
    EXPECT_EQ(instance->GetTransform().Position(), EffectConst::PosLevelUp);
    StepSeconds(EffectTemplates::LevelUpSeconds - 0.2);
    EXPECT_FALSE(task.IsCompleted());
    StepSeconds(0.4);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(instance->GetGameObject().ActiveSelf());

    // The fever start has its one instance and its own length.
    auto fever = _manager->ShowAnimeEffect(EffectConst::AnimeFeverTime, EffectConst::PosFeverTime);
    StepSeconds(EffectTemplates::FeverTimeSeconds - 0.2);
    EXPECT_FALSE(fever.IsCompleted());
    StepSeconds(0.4);
    EXPECT_TRUE(fever.IsCompleted());
}

TEST_F(EffectManagerTest, TheFifteenthLevelUpWithinOneAnimationRestartsInstanceZero) {
    std::vector<Tasks::Task<void>> tasks;
    tasks.push_back(_manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, -1}));
    StepSeconds(0.75);
    for (int i = 1; i < 14; ++i) tasks.push_back(_manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, -1}));
    auto first = _manager->AnimeEffect("PrefLevelUp0");
    EXPECT_GE(first->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    tasks.push_back(_manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {2, 3, -1}));
    EXPECT_EQ(first->GetTransform().Position(), Vector3(2, 3, -1));
    Step();
    EXPECT_LE(first->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);  // played from its beginning again
    for (int k = 0; k < 14; ++k)
        EXPECT_TRUE(_manager->AnimeEffect("PrefLevelUp" + std::to_string(k))->GetGameObject().ActiveSelf()) << k;
    StepSeconds(1.2);
    for (const auto& t : tasks) EXPECT_TRUE(t.IsCompleted());
}

TEST_F(EffectManagerTest, AnimationsWithoutInstancesEndAtOnceWithoutEffect) {
    EXPECT_TRUE(_manager->ShowAnimeEffect("PrefNeverRegistered", {0, 0, 0}).IsCompleted());
    // Registered with no instances, or with a count missing from the counts: no modulo by zero, no instance.
    _manager->Initialize({}, {}, {"PrefLevelUp", "PrefFeverTime"}, {0});
    EXPECT_TRUE(_manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, 0}).IsCompleted());
    EXPECT_TRUE(_manager->ShowAnimeEffect(EffectConst::AnimeFeverTime, {0, 0, 0}).IsCompleted());
    // A template that does not exist leaves the name without instances.
    _manager->Initialize({"prefMissing"}, {"prf_missing"}, {"PrefMissing"}, {3});
    EXPECT_TRUE(_manager->ShowAnimeEffect("PrefMissing", {0, 0, 0}).IsCompleted());
    EXPECT_FALSE(_manager->ParticleEffect("prefMissing"));
}

TEST_F(EffectManagerTest, AfterTheHomeSceneWentTheOldPoolsPlayNothingUntilTheNextInitialize) {
    auto playing = _manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, 0});
    _manager->ShowLoopEffect(EffectConst::Skill3Start, true, 5);
    _manager->Clear();  // the home scene starts again
    Engine::SceneManager::LoadScene("EffectHome");
    Step(2);
    EXPECT_TRUE(playing.IsCompleted());  // its instance went with the old scene
    EXPECT_FALSE(playing.IsFaulted());
    // Between Clear and Initialize: the animation keys still name the old, destroyed instances.
    EXPECT_TRUE(_manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, 0}).IsCompleted());
    _manager->AddEffect(EffectConst::Tap, {0, 0, 0}, 1);
    _manager->ShowLoopEffect(EffectConst::FeverLight, true, 0);
    _manager->ShowAllEffect(false);
    StepSeconds(5);  // the old timer fires into an empty loop map

    InitializeAsHome();
    auto again = _manager->ShowAnimeEffect(EffectConst::AnimeLevelUp, {0, 0, 0});
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_TRUE(_manager->AnimeEffect("PrefLevelUp0")->GetGameObject().ActiveSelf());  // the round robin starts over
    StepSeconds(1.2);
    EXPECT_TRUE(again.IsCompleted());
}

TEST_F(EffectManagerTest, TheEffectTextsOfTheHomeSceneAreWhatTheNumberParticlesShow) {
    auto home = RootNamed("EffectHome")->GetComponent<EffectScene>();
    ASSERT_TRUE(home);
    _manager->SetEffectText(EffectConst::TextEffectBonus, "+12");
    EXPECT_EQ(home->_txtEffects[1]->GetText(), "+12");
    EXPECT_EQ(home->_txtEffects[0]->GetText(), "");
    EXPECT_EQ(_manager->ParticleEffect(EffectConst::PowerNum)->TextSource(), home->_txtEffects[0]);
    EXPECT_EQ(_manager->ParticleEffect(EffectConst::BonusNum)->TextSource(), home->_txtEffects[1]);
    EXPECT_EQ(_manager->ParticleEffect(EffectConst::AutoNum)->TextSource(), home->_txtEffects[2]);
    EXPECT_FALSE(_manager->ParticleEffect(EffectConst::Tap)->TextSource());
    _manager->SetEffectText(3, "out of range");
    _manager->SetEffectText(-1, "out of range");

    // Texts handed over after the pools were built reach the number particles too; before any hand-over a
    // text goes nowhere.
    _manager->AssignEffectTexts({});
    _manager->SetEffectText(EffectConst::TextEffectPower, "ignored");
    EXPECT_EQ(home->_txtEffects[0]->GetText(), "");
    EXPECT_FALSE(_manager->ParticleEffect(EffectConst::PowerNum)->TextSource());
    _manager->AssignEffectTexts({home->_txtEffects.begin(), home->_txtEffects.end()});
    EXPECT_EQ(_manager->ParticleEffect(EffectConst::PowerNum)->TextSource(), home->_txtEffects[0]);
}

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

class ParticleSystemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
    }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeForItsDurationAndStops) {
    auto go = GameObject::Create("fireworks");
    go->SetActive(false);
    auto ps = go->AddComponent<ParticleSystem>();
    ps->SetDuration(1.0f);
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);  // showing the object plays it
    EXPECT_TRUE(ps->IsPlaying());
    Step(9);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0.9f, 1e-4f);
    Step();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
    // Scaled time: a paused game holds the run.
    ps->Play();
    Time::SetTimeScale(0);
    Step(20);
    EXPECT_TRUE(ps->IsPlaying());
    Time::SetTimeScale(1);
    // Hiding stops it; showing again starts a new run.
    Step(5);
    go->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);
    Step(5);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingNeverStopsAndPlayOnAwakeCanBeOff) {
    auto ps = GameObject::Create("loop")->AddComponent<ParticleSystem>();
    ps->SetLoop(true);
    ps->SetDuration(0.5f);
    Step(30);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0.0f, 1e-3f);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());

    auto go = GameObject::Create("quiet");
    go->SetActive(false);
    auto quiet = go->AddComponent<ParticleSystem>();
    quiet->SetPlayOnAwake(false);
    go->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
    quiet->Play();
    quiet->Play();  // goes on with the run
    Step(10);
    EXPECT_TRUE(quiet->IsPlaying());
}

TEST_F(ParticleSystemTest, EmitCountsParticlesPlayingOrNot) {
    auto ps = GameObject::Create("taps")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Emit(3);
    ps->Emit(0);
    ps->Emit(-4);
    ps->Emit(2);
    EXPECT_EQ(ps->EmittedCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->EmittedCount(), 0);
}

TEST_F(ParticleSystemTest, EmittedParticlesDriftFromWhereTheSystemStoodAndFadeOverTheirLifetime) {
    auto go = GameObject::Create("sparks");
    go->GetTransform().SetPosition({1, 2, 0});
    auto ps = go->AddComponent<ParticleSystem>();
    ps->SetStartLifetime(1.0f);
    ps->SetStartSpeed(2.0f);
    ps->SetDirection({0, 1});
    ps->SetStartColor({1, 0, 0, 1});
    ps->Emit(1);
    go->GetTransform().SetPosition({5, 5, 0});  // a later burst moves the emitter; this particle stays on its way
    ps->Emit(1);
    Step(5);  // 0.5 s
    auto live = ps->LiveParticles();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NEAR(live[0].position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(live[0].position.y, 3.0f, 1e-4f);
    EXPECT_NEAR(live[1].position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(live[1].position.y, 6.0f, 1e-4f);
    EXPECT_NEAR(live[0].color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(live[0].age, 0.5f, 1e-4f);
    Step(5);  // the lifetime is over
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(ps->EmittedCount(), 2);  // the count stays until Clear

    // The spread turns each particle by its own share of the angle, the same way in every run.
    ps->SetSpreadAngle(90);
    ps->Emit(8);
    Step();
    live = ps->LiveParticles();
    ASSERT_EQ(live.size(), 8u);
    for (const Particle& p : live) {
        const float dx = p.position.x - 5, dy = p.position.y - 5;
        EXPECT_GT(dy, 0);
        EXPECT_LE(std::fabs(std::atan2(dx, dy)), 45.0f * 3.1416f / 180.0f + 1e-4f);
    }
    EXPECT_NE(live[0].position.x, live[1].position.x);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(ps->EmittedCount(), 0);
}

TEST_F(ParticleSystemTest, RateEmissionRunsWhilePlayingAndTheLiveListIsBounded) {
    auto go = GameObject::Create("confetti");
    go->SetActive(false);
    auto ps = go->AddComponent<ParticleSystem>();
    ps->SetLoop(true);
    ps->SetRateOverTime(5);  // one every 0.2 s at frames of 0.1 s
    ps->SetStartLifetime(0.45f);
    go->SetActive(true);
    Step(10);
    EXPECT_EQ(ps->EmittedCount(), 5);
    EXPECT_LE(ps->ParticleCount(), 3);
    go->SetActive(false);  // hidden: stopped, nothing more comes
    Step(10);
    EXPECT_EQ(ps->EmittedCount(), 5);

    // A burst beyond MaxParticles is counted but only the room left is shown.
    auto capped = GameObject::Create("capped")->AddComponent<ParticleSystem>();
    capped->SetMaxParticles(3);
    capped->Emit(2);
    capped->Emit(5);
    EXPECT_EQ(capped->EmittedCount(), 7);
    EXPECT_EQ(capped->ParticleCount(), 3);
    // Nonsense settings count as 0: no life, nothing shown.
    capped->SetStartLifetime(-1);
    capped->Stop(true);
    capped->Emit(4);
    EXPECT_EQ(capped->EmittedCount(), 4);
    EXPECT_EQ(capped->ParticleCount(), 0);
}

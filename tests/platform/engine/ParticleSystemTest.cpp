#include <gtest/gtest.h>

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

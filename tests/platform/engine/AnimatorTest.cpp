/*
 * Plays a five-state controller at a frame step of 0.1 s and checks which state the animator is in
 * and how far it has run. The fixture registers the controller first, because the animator then
 * picks it by name. The tests set parameters or call Play, advance frames with Step and read the
 * state of layer 0. A parameter is acted on in a later frame, while Play shows at once.
 */
#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

AnimatorController Balloon() {
    AnimatorController c;
    c.name = "balloon";
    // The numbers are length in seconds, looping and speed: Wave lasts 1 s but plays at speed 2,
    // so it runs through in 0.5 s.
    c.states = {{"Open", 0.5f, false, 1}, {"Idle", 1.0f, true, 1}, {"Close", 0.25f, false, 1},
                {"Wave", 1.0f, true, 2}, {"Hidden", 1.0f, false, 1}};
    c.defaultState = "Open";
    c.parameters = {{"TalkBalloonClose", AnimatorParameterType::Trigger, 0},
                    {"mood", AnimatorParameterType::Int, 1},
                    {"hidden", AnimatorParameterType::Bool, 0},
                    {"weight", AnimatorParameterType::Float, 0.5f}};
    // The last two values are whether an exit time applies and where it lies, in plays of the
    // state. An empty source name matches from any state. Where a transition lists two conditions,
    // both must hold.
    c.transitions = {
        {"Open", "Idle", {}, true, 1.0f},
        {"", "Close", {{AnimatorConditionMode::If, "TalkBalloonClose", 0}}, false, 1},
        {"Idle", "Wave", {{AnimatorConditionMode::Equals, "mood", 2}}, false, 1},
        {"Idle", "Hidden", {{AnimatorConditionMode::If, "hidden", 0}, {AnimatorConditionMode::Greater, "weight", 0.75f}},
         false, 1},
        {"Wave", "Idle", {{AnimatorConditionMode::NotEqual, "mood", 2}}, true, 0.5f},
        {"Close", "Open", {}, false, 1},  // neither conditions nor exit time: dropped
    };
    return c;
}

class AnimatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
        AnimatorController::Register(Balloon());
        go = GameObject::Create("balloon");
        animator = go->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("balloon"));
    }
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }
    Ref<GameObject> go;
    Ref<Animator> animator;
};

}  // namespace

TEST_F(AnimatorTest, TheDefaultStatePlaysAndLeavesAtItsExitTime) {
    EXPECT_TRUE(Info().IsName("Open"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    // Two frames are 0.2 s of a 0.5 s state, hence 0.4.
    Step(2);
    EXPECT_NEAR(Info().normalizedTime, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(Info().length, 0.5f);
    // The fifth frame completes 0.5 s, reaching exit time 1.0, and Idle starts from zero.
    Step(3);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    Step(25);  // a looping state counts its plays in the integer part
    EXPECT_NEAR(Info().normalizedTime, 2.5f, 1e-4f);
    EXPECT_TRUE(Info().loop);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "has neither conditions nor exit time"));
}

TEST_F(AnimatorTest, TriggersFireOneTransitionAndAreConsumed) {
    animator->SetTrigger("TalkBalloonClose");
    EXPECT_TRUE(Info().IsName("Open"));  // taken in the frame's animation step
    Step();
    EXPECT_TRUE(Info().IsName("Close"));
    // Ten frames are 1 s, four times Close's 0.25 s: the count runs past 1 although the state does
    // not loop.
    Step(10);
    EXPECT_TRUE(Info().IsName("Close"));  // stays: not re-entered, the dropped transition never runs
    EXPECT_NEAR(Info().normalizedTime, 4.0f, 1e-3f);
    // Were the trigger still set, the transition from any state would take Idle to Close again.
    animator->Play("Idle");
    Step(3);
    EXPECT_TRUE(Info().IsName("Idle"));  // the trigger was consumed by the first transition
    animator->SetTrigger("TalkBalloonClose");
    animator->ResetTrigger("TalkBalloonClose");
    Step();
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, IntBoolAndFloatConditions) {
    animator->Play("Idle", 0, 0.5f);
    EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-5f);
    animator->SetBool("hidden", true);
    Step();
    EXPECT_TRUE(Info().IsName("Idle"));  // weight 0.5 is not above 0.75
    // With hidden off again, raising the weight cannot lead to Hidden, so mood alone decides.
    animator->SetBool("hidden", false);
    animator->SetFloat("weight", 1.0f);
    animator->SetInteger("mood", 2);
    EXPECT_EQ(animator->GetInteger("mood"), 2);
    Step();
    ASSERT_TRUE(Info().IsName("Wave"));
    // A mood of 3 meets the condition at once, but the exit time must be reached too: 0.4 after
    // two frames, 0.6 after three.
    animator->SetInteger("mood", 3);
    Step(2);  // Wave runs at speed 2: exit time 0.5 after 0.25 s
    EXPECT_TRUE(Info().IsName("Wave"));
    Step();
    EXPECT_TRUE(Info().IsName("Idle"));
    // The weight is still 1.0 and mood is not 2, so Hidden is the one way out of Idle.
    animator->SetBool("hidden", true);
    Step();
    EXPECT_TRUE(Info().IsName("Hidden"));
    EXPECT_TRUE(animator->GetBool("hidden"));
    EXPECT_FLOAT_EQ(animator->GetFloat("weight"), 1.0f);
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateWithDefaultParameters) {
    animator->Play("Idle");
    animator->SetInteger("mood", 5);
    Step(3);
    go->SetActive(false);
    Step(3);
    // The restart is visible without a frame in between, and mood is back from 5 to 1.
    go->SetActive(true);
    EXPECT_TRUE(Info().IsName("Open"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    EXPECT_EQ(animator->GetInteger("mood"), 1);
    // Half speed turns 0.2 s into 0.1 s, a fifth of Open's length.
    animator->SetSpeed(0.5f);
    Step(2);
    EXPECT_NEAR(Info().normalizedTime, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    animator->Play("Fly");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "state \"Fly\" not found in controller \"balloon\""));
    EXPECT_TRUE(Info().IsName("Open"));
    EXPECT_FALSE(animator->HasState("Fly"));
    EXPECT_TRUE(animator->HasState("Close"));
    animator->SetTrigger("nope");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "parameter \"nope\" does not exist"));
    animator->SetBool("mood", true);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "parameter \"mood\" is not a bool"));
    EXPECT_EQ(animator->GetInteger("mood"), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).name.empty());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "layer 1 does not exist"));
    EXPECT_FALSE(animator->SetController("missing"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "controller \"missing\" is not registered"));

    // An animator that was given no controller must take these calls and still be able to step.
    auto bare = GameObject::Create("bare")->AddComponent<Animator>();
    bare->SetTrigger("x");
    bare->Play("x");
    Step(2);
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("x"));
}

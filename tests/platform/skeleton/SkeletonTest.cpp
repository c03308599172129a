/*
 * Plays one small made-up skeleton with frames of 0.1 s, so a number of steps reads directly as
 * playing time: ten steps are one second. The fixture registers the data and puts a
 * SkeletonAnimation on an object; the tests then change skins and attachments through its skeleton
 * and play tracks through its animation state. Record hooks an entry's callbacks into one shared
 * list, which lets a test compare the order of events across several entries. An entry must be
 * recorded before the frames whose events matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/Skeleton.h"
#include "tests/support/EngineFixture.h"

using namespace Skeleton;

namespace {

// A slot lists its name, its default attachment and the attachments it owns; an animation its
// name, its length in seconds, then its events. "idle" lasts 1 s with an event at 0.5 s, and
// "blink" has no length at all.
SkeletonData Heroine() {
    SkeletonData d;
    d.name = "heroine";
    d.slots = {
        {"mouth", "mouth0", {"mouth0", "mouth1", "mouth2"}},
        {"shoes_L", "", {"boots_L"}},
        {"mic", "", {"mic_gold"}},
    };
    // Only "school2" has a mouth of its own, so switching between the skins shows when a slot
    // falls back to its default. The loafer appears in no slot's own list and can come only from a
    // skin.
    d.skins = {{"school", {{"shoes_L", "loafer_L"}}}, {"school2", {{"shoes_L", "loafer_L"}, {"mouth", "mouth2"}}}};
    d.animations = {
        {"idle", 1.0f, {{"step", 0.5f, 0, 0, ""}}},
        {"wave", 0.5f, {}},
        {"change_start", 0.3f, {}},
        {"change_end", 0.2f, {}},
        {"blink", 0.0f, {}},
    };
    return d;
}

class SkeletonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the component exists, so each of its frames lasts 0.1 s: "idle" reaches its
        // event after 5 steps and its loop end after 10.
        SetFrameStep(0.1);
        SkeletonData::Register(Heroine());
        auto go = Engine::GameObject::Create("heroine");
        anim = go->AddComponent<SkeletonAnimation>();
        ASSERT_TRUE(anim->SetSkeletonData("heroine"));
    }
    AnimationState& State() { return anim->AnimationState(); }
    // Records "<animation>.<event>" lines of an entry.
    void Record(const TrackEntryPtr& e) {
        // Fails the test on a null entry before it is used, but leaves only this method; the
        // calling test runs on.
        ASSERT_TRUE(e);
        e->Complete.Add([this](TrackEntry& t) { calls.push_back(t.AnimationName() + ".complete"); });
        e->End.Add([this](TrackEntry& t) { calls.push_back(t.AnimationName() + ".end"); });
        e->Event.Add([this](TrackEntry& t, const EventData& ev) { calls.push_back(t.AnimationName() + "." + ev.name); });
    }
    Engine::Ref<SkeletonAnimation> anim;
    std::vector<std::string> calls;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(SkeletonTest, SkinsSetupPoseAndAttachments) {
    SkeletonInstance& sk = anim->Skeleton();
    EXPECT_EQ(sk.GetAttachment("mouth"), "mouth0");
    EXPECT_EQ(sk.GetAttachment("shoes_L"), "");
    ASSERT_TRUE(sk.SetSkin("school2"));
    sk.SetSlotsToSetupPose();
    // The slot has no default, so the loafer shows that the setup pose looks into the skin.
    EXPECT_EQ(sk.GetAttachment("shoes_L"), "loafer_L");
    // The skin's entry wins over the slot's default "mouth0".
    EXPECT_EQ(sk.GetAttachment("mouth"), "mouth2");
    EXPECT_TRUE(sk.SetAttachment("mouth", "mouth1"));
    EXPECT_EQ(sk.FindSlot("mouth")->Attachment(), "mouth1");
    EXPECT_TRUE(sk.SetAttachment("mic", "mic_gold"));
    EXPECT_TRUE(sk.SetAttachment("mic", ""));  // an empty name clears
    EXPECT_EQ(sk.GetAttachment("mic"), "");
    // Switching to a skin without a mouth entry: the setup pose falls back to the slot's default.
    ASSERT_TRUE(sk.SetSkin("school"));
    sk.SetSlotsToSetupPose();
    // Neither the "mouth1" set by hand nor the "mouth2" of the earlier skin survives the return to
    // the setup pose.
    EXPECT_EQ(sk.GetAttachment("mouth"), "mouth0");
    EXPECT_EQ(sk.Skin()->name, "school");
}

TEST_F(SkeletonTest, UnknownNamesAreLoggedAndChangeNothing) {
    SkeletonInstance& sk = anim->Skeleton();
    EXPECT_FALSE(sk.SetSkin("pyjamas"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "skin \"pyjamas\" not found in skeleton \"heroine\""));
    EXPECT_FALSE(sk.SetAttachment("tail", "x"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "slot \"tail\" not found"));
    EXPECT_FALSE(sk.SetAttachment("mouth", "mouth99"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "attachment \"mouth99\" not found for slot \"mouth\""));
    // The refused attachment left the old one in place; the slot was not cleared.
    EXPECT_EQ(sk.GetAttachment("mouth"), "mouth0");
    EXPECT_EQ(sk.FindSlot("tail"), nullptr);

    EXPECT_EQ(State().SetAnimation(0, "fly", true), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "animation \"fly\" not found in skeleton \"heroine\""));
    EXPECT_EQ(State().AddAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(State().SetAnimation(-1, "idle", true), nullptr);
    // Tracks run from 0 to MaxTracks - 1, so MaxTracks itself is the first index past the end.
    EXPECT_EQ(State().SetAnimation(AnimationState::MaxTracks, "idle", true), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "track index -1 is out of range"));
    // None of the refused calls left an entry behind on track 0.
    EXPECT_EQ(State().GetCurrent(0), nullptr);

    auto other = Engine::GameObject::Create("other")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(other->SetSkeletonData("nobody"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "skeleton data \"nobody\" is not registered"));
    EXPECT_EQ(other->AnimationState().SetAnimation(0, "idle", true), nullptr);  // no data: logged, no crash
    // A component without data must also get through its frames.
    Step(3);
}

TEST_F(SkeletonTest, ALoopingEntryCompletesAtEveryLoopEndWithItsEvents) {
    auto e = State().SetAnimation(0, "idle", true);
    Record(e);
    Step(5);
    EXPECT_EQ(calls, (Lines{"idle.step"}));
    Step(5);
    EXPECT_EQ(calls, (Lines{"idle.step", "idle.complete"}));
    Step(20);
    // Thirty steps in all make 3.0 s, which is three loops with one event and one completion each.
    EXPECT_EQ(calls, (Lines{"idle.step", "idle.complete", "idle.step", "idle.complete", "idle.step", "idle.complete"}));
    // At 3.0 s of playing the position within the animation is back at its start. The tolerance
    // takes up the rounding of thirty added frames.
    EXPECT_NEAR(e->AnimationTime(), 0.0f, 1e-4f);
    EXPECT_TRUE(e->IsCurrent());
}

TEST_F(SkeletonTest, ANonLoopingEntryCompletesOnceAndStaysUntilReplaced) {
    auto wave = State().SetAnimation(0, "wave", false);
    Record(wave);
    Step(20);
    // 2 s have passed, four times the length of "wave", yet it completed once.
    EXPECT_EQ(calls, (Lines{"wave.complete"}));
    EXPECT_TRUE(wave->IsComplete());
    EXPECT_EQ(State().GetCurrent(0), wave);
    // The position stops at the animation's length, so the last pose is held.
    EXPECT_FLOAT_EQ(wave->AnimationTime(), 0.5f);
    auto idle = State().SetAnimation(0, "idle", true);
    // The end is raised inside SetAnimation, before any further frame.
    EXPECT_EQ(calls, (Lines{"wave.complete", "wave.end"}));
    EXPECT_TRUE(wave->HasEnded());
    EXPECT_EQ(State().GetCurrent(0), idle);
}

TEST_F(SkeletonTest, QueuedAnimationsFollowTheCurrentOne) {
    // On an empty track: the curtain plays "change_start" then "change_end", both once.
    auto start = State().AddAnimation(1, "change_start", false, 0);
    // A delay of 0 means "when the previous entry is done", here after the 0.3 s of
    // "change_start".
    auto end = State().AddAnimation(1, "change_end", false, 0);
    Record(start);
    Record(end);
    // With nothing playing on the track, the first queued entry becomes current at once.
    EXPECT_EQ(State().GetCurrent(1), start);
    EXPECT_FLOAT_EQ(end->Delay(), 0.3f);
    Step(3);
    EXPECT_EQ(calls, (Lines{"change_start.complete", "change_start.end"}));
    EXPECT_EQ(State().GetCurrent(1), end);
    Step(2);
    // "change_end" has completed but not ended: nothing followed it, so it stays on its track.
    EXPECT_EQ(calls, (Lines{"change_start.complete", "change_start.end", "change_end.complete"}));

    // After a looping entry: at the end of its current loop.
    calls.clear();
    auto idle = State().SetAnimation(0, "idle", true);
    Record(idle);
    Step(15);  // 1.5 s: into the second loop
    auto wave = State().AddAnimation(0, "wave", false, 0);
    Record(wave);
    // The delay is rounded up to the next loop end: 1.5 s into a 1 s loop gives 2.0 s, counted
    // from the start of "idle".
    EXPECT_FLOAT_EQ(wave->Delay(), 2.0f);
    Step(4);
    // 1.9 s: the loop is not finished, so "idle" still plays.
    EXPECT_EQ(State().GetCurrent(0), idle);
    Step(1);
    EXPECT_EQ(State().GetCurrent(0), wave);
    EXPECT_EQ(calls, (Lines{"idle.step", "idle.complete", "idle.step", "idle.complete", "idle.end"}));

    // A positive delay counts from the start of the previous entry; a replace drops the queue.
    auto blink = State().AddAnimation(0, "blink", false, 0.2f);
    Record(blink);
    State().SetAnimation(0, "idle", true);
    // 0.5 s is well past the 0.2 s at which "blink" was due, so it would have started by now if
    // the replacement had left it queued.
    Step(5);
    // An entry dropped from the queue counts as ended though it never played, so an end does not
    // imply a completion.
    EXPECT_TRUE(blink->HasEnded());
    EXPECT_FALSE(blink->IsComplete());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "blink.complete"), 0);
}

TEST_F(SkeletonTest, TimeScalesMultiply) {
    auto e = State().SetAnimation(0, "idle", true);
    Record(e);
    State().SetTimeScale(2);
    e->SetTimeScale(0.25f);
    Step(10);  // 1 s x 0.5
    // The two scales give 2 x 0.25 = 0.5, so one second of frames moves the track by 0.5 s, just
    // onto the event.
    EXPECT_NEAR(e->TrackTime(), 0.5f, 1e-4f);
    EXPECT_EQ(calls, (Lines{"idle.step"}));
    e->SetTimeScale(1);
    Step(3);  // 0.6 s more
    // 0.3 s at a scale of 2 adds 0.6 s to the earlier 0.5 s. That passes the loop end at 1.0 s,
    // hence the completion.
    EXPECT_NEAR(e->TrackTime(), 1.1f, 1e-4f);
    EXPECT_EQ(calls, (Lines{"idle.step", "idle.complete"}));
    Engine::Time::SetTimeScale(0);  // the component plays on scaled game time
    Step(5);
    EXPECT_NEAR(e->TrackTime(), 1.1f, 1e-4f);
    // The game's time scale is shared by the whole engine, so it is put back.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SkeletonTest, HandlersMayReplaceOrClearWhileTheStateRuns) {
    auto wave = State().SetAnimation(0, "wave", false);
    Record(wave);
    // Added after Record's own handler, so "wave.complete" is already in the list when the
    // replacement brings "wave.end".
    wave->Complete.Add([this](TrackEntry&) { Record(State().SetAnimation(0, "idle", true)); });
    Step(5);
    EXPECT_EQ(calls, (Lines{"wave.complete", "wave.end"}));
    ASSERT_TRUE(State().GetCurrent(0));
    EXPECT_EQ(State().GetCurrent(0)->AnimationName(), "idle");
    Step(5);
    // The new entry started from zero when it replaced "wave": five more steps bring it to its
    // event at 0.5 s.
    EXPECT_EQ(calls.back(), "idle.step");

    // A looping entry whose Complete clears the track reports no further loops.
    auto idle = State().GetCurrent(0);
    idle->Complete.Add([this](TrackEntry&) { State().ClearTracks(); });
    // Enough time for three more loop ends. The first one clears the track, so the completion is
    // counted once and the end is the last line.
    Step(30);
    EXPECT_EQ(State().GetCurrent(0), nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "idle.complete"), 1);
    EXPECT_EQ(calls.back(), "idle.end");
}

TEST_F(SkeletonTest, ZeroLengthAnimationsAndHugeFramesAreBounded) {
    auto blink = State().SetAnimation(0, "blink", false);
    Record(blink);
    Step();
    Step();
    // The second frame adds nothing: a zero-length entry that does not loop completes once, not on
    // each frame.
    EXPECT_EQ(calls, (Lines{"blink.complete"}));

    // A frame far longer than the animation reports each loop end it passed.
    calls.clear();
    auto wave = State().SetAnimation(0, "wave", true);
    Record(wave);
    // Calls the state directly to pass a time that no 0.1 s frame would give: 2.0 s over a length
    // of 0.5 s is four loop ends in one update.
    State().Update(2.0f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "wave.complete"), 4);
    State().Update(-1.0f);  // ignored
    // Reporting each loop end would mean about 2e30 callbacks. The test asks only that the call
    // returns and the entry is still current, not how many it reported.
    State().Update(1e30f);  // bounded work
    EXPECT_TRUE(wave->IsCurrent());
}

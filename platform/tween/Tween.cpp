/*
 * Plays tweens. A PreLateUpdate runner adds the frame time to registered tweens, and Goto turns
 * the elapsed time into a loop and a local position for ApplyLoop. A sequence is itself such a
 * tween, but it drives its members by absolute position, so the runner leaves them alone. Tweens
 * normally end through Finish, which raises the handlers. The runner's list shares ownership of
 * the Core with the handles, so dropping a handle does not stop a tween.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Tween {
namespace detail {
namespace {

// Frame times summed in floating point fall a hair short of round durations; this much counts as reached.
constexpr double EndTolerance = 1e-5;

struct Runner {
    std::vector<std::shared_ptr<Core>> tweens;
    bool hooked = false;
};

Runner& R() {
    static Runner runner;
    return runner;
}

void Finish(Core& core, bool complete);

// Runs user code of a tween; an error is logged and kills the tween so that it does not repeat every frame.
template <class F>
bool Guarded(Core& core, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    } catch (...) {
        Sys::Debug::LogError("A tween callback threw a non-standard exception.");
    }
    // The user code may have ended the tween itself before it threw.
    if (core.active) Finish(core, false);
    return false;
}

void RaiseGuarded(const Sys::Event<>& event) {
    try {
        event.Raise();
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    } catch (...) {
        Sys::Debug::LogError("A tween callback threw a non-standard exception.");
    }
}

// Marks the tween ended; a completion runs the on-complete handlers first.
void Finish(Core& core, bool complete) {
    // active is cleared before the handlers run, so a Kill from inside one finds nothing to do.
    // OnFinish comes first so that a sequence ends its members before its own handlers hear of it.
    // onEnded follows both completions and kills.
    if (!core.active) return;
    core.active = false;
    auto keep = core.shared_from_this();  // handlers may drop the last handle
    core.OnFinish();
    if (complete) {
        core.completed = true;
        RaiseGuarded(core.onComplete);
    } else {
        core.killed = true;
    }
    RaiseGuarded(core.onEnded);
}

void Advance(Core& core, double dt) {
    // Tested before paused, so a paused tween whose target has died is ended too.
    if (core.TargetDead()) {
        Finish(core, false);
        return;
    }
    if (core.paused) return;
    core.elapsed += dt;
    bool ended = false;
    if (!Guarded(core, [&] { ended = core.Goto(core.elapsed); })) return;
    // A callback inside Goto may have killed the tween, and then Finish has already run.
    if (ended && core.active) Finish(core, true);
}

void RunPass() {
    auto& list = R().tweens;
    // Tweens made during this pass (by callbacks) first move in the next one.
    const std::size_t count = list.size();
    // Indexing and a copied pointer are needed because callbacks can append to the list and move
    // its storage, or empty it.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<Core> core = list[i];
        if (!core->active || core->inSequence) continue;
        Advance(*core, core->unscaled ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime());
    }
    // Tweens that have joined a sequence leave the list here as well. Clearing registered lets
    // Restart put a finished tween back.
    std::erase_if(list, [](const std::shared_ptr<Core>& c) {
        if (c->active && !c->inSequence) return false;
        c->registered = false;
        return true;
    });
}

// Handlers are dropped without being called, and killed makes Restart refuse these tweens.
void ResetAll() {
    auto list = std::move(R().tweens);
    R().tweens.clear();
    for (auto& c : list) {
        c->active = false;
        c->killed = true;
        c->registered = false;
        c->onComplete.Clear();
        c->onEnded.Clear();
    }
}

}  // namespace

void Register(const std::shared_ptr<Core>& core) {
    if (!R().hooked) {
        R().hooked = true;
        Engine::PlayerLoop::AddRunner(Engine::LoopTiming::PreLateUpdate, RunPass);
        Engine::PlayerLoop::AddResetHandler(ResetAll);
    }
    // A second entry in the list would advance the tween twice per frame.
    if (core->registered) return;
    core->registered = true;
    R().tweens.push_back(core);
}

// Returns true once the end has been applied. With delay 0.5, duration 2, Yoyo and three loops,
// position 3 gives t = 2.5, loop 1 and local 0.5; odd loops run backwards, so 1.5 is applied.
// OnStart is held back until the delay is over.
bool Core::Goto(double position) {
    if (position < delay) {
        if (!started) return false;
        position = delay;  // rewound into the delay (a restarting sequence): hold the start
    }
    if (!started) {
        started = true;
        OnStart();
    }
    const double t = position - delay;
    const bool finite = loops >= 0;
    const double total = static_cast<double>(duration) * (loops > 0 ? loops : 1);
    // A zero duration ends at once even with endless loops, which also keeps it out of the
    // division below.
    if (duration <= 0 || (finite && t >= total - EndTolerance)) {
        GotoEnd();
        return true;
    }
    int loop = static_cast<int>(std::floor(t / duration));
    double local = t - static_cast<double>(loop) * duration;
    if (finite && loop >= loops) {  // guarded above; kept for rounding at the very end
        GotoEnd();
        return true;
    }
    const bool reversed = loopType == LoopType::Yoyo && loop % 2 == 1;
    const float l = static_cast<float>(local);
    ApplyLoop(reversed ? duration - l : l, loop, !reversed);
    return false;
}

// Also reached by a completing Kill before the start, hence the OnStart here. Endless loops count
// as one. With Yoyo, two loops finish back at 0 and three finish at duration.
void Core::GotoEnd() {
    if (!started) {
        started = true;
        OnStart();
    }
    const int n = loops > 0 ? loops : 1;
    const bool backAtStart = loopType == LoopType::Yoyo && n % 2 == 0;
    ApplyLoop(backAtStart ? 0.0f : duration, n - 1, !backAtStart);
}

namespace {

struct SequenceItem {
    float start = 0;
    std::shared_ptr<Core> tween;  // or
    std::function<void()> callback;
};

struct SequenceCore final : Core {
    std::vector<SequenceItem> items;
    float lastStart = 0;  // start of the item added last, for Join
    int lastLoop = 0;
    float lastLocal = -1;  // before the start of the loop

    // Member lengths are read when items are added; a member made longer afterwards does not
    // extend the sequence until another add.
    void Recompute() {
        float end = 0;
        for (auto& item : items) end = std::max(end, item.start + (item.tween ? item.tween->FullDuration() : 0.0f));
        duration = end;
    }

    // The range excludes after and includes upTo, so a callback at 0.6 fires in the step from 0.4
    // to 0.6 and not again in the next. active is tested per item, so a callback that kills the
    // sequence silences the rest. An exception travels up to the Guarded call around Goto and
    // kills the sequence.
    void FireCallbacks(float after, float upTo) {
        for (auto& item : items)
            if (active && item.callback && item.start > after && item.start <= upTo) item.callback();
    }

    void ApplyLoop(float local, int loop, bool forward) override {
        // Without Yoyo and with duration 2, a step from 1.9 to 0.1 of the next loop first fires
        // callbacks after 1.9 up to 2. Those from 0 to 0.1 follow once the members have moved.
        if (loop != lastLoop) {
            if (forward && lastLocal < duration) FireCallbacks(lastLocal, duration);  // the rest of the old loop
            lastLoop = loop;
            lastLocal = -1;
        }
        for (auto& item : items) {
            if (!item.tween) continue;
            Core& child = *item.tween;
            if (!child.active) continue;
            if (child.TargetDead()) {
                Finish(child, false);
                continue;
            }
            const float pos = local - item.start;
            // A member whose turn has not come is left untouched, so its OnStart waits; one
            // already started is held at its start after a rewind. A member at 1 with length 2
            // gets position 1 at local 2, and 2 at local 4.
            if (pos < 0 && !child.started) continue;
            const float clamped = std::clamp(pos, 0.0f, child.FullDuration());
            child.elapsed = clamped;
            bool ended = false;
            // An error here kills this member, and the sequence goes on with the others.
            if (!Guarded(child, [&] { ended = child.Goto(clamped); })) continue;
            if (ended && !child.completed) {
                child.completed = true;  // once; the child stays drivable for later loops of the sequence
                RaiseGuarded(child.onComplete);
            }
        }
        if (forward) FireCallbacks(lastLocal, local);
        lastLocal = local;
    }

    // Recurses into nested sequences. Resetting lastLocal to -1 lets callbacks at 0 fire again.
    void OnRestart() override {
        lastLoop = 0;
        lastLocal = -1;
        for (auto& item : items) {  // members play again with their sequence
            if (!item.tween) continue;
            item.tween->active = true;
            item.tween->completed = false;
            item.tween->killed = false;
            item.tween->OnRestart();
        }
    }

    // Members stay active after completing, so their onEnded is raised here, when the sequence
    // ends. Those that had not completed are marked killed.
    void OnFinish() override {
        for (auto& item : items) {
            if (!item.tween || !item.tween->active) continue;
            Core& child = *item.tween;
            child.active = false;
            if (!child.completed) child.killed = true;
            RaiseGuarded(child.onEnded);
        }
    }
};

bool CanAdd(Core* seq, const char* what) {
    if (!seq) return false;
    // Freezing the items at the start also keeps the loops over them valid while callbacks run.
    if (seq->started || seq->elapsed > 0 || !seq->active) {
        Sys::Debug::LogError(std::string("Sequence: cannot ") + what + " after the sequence has started or ended.");
        return false;
    }
    return true;
}

bool CanNest(SequenceCore& seq, const Handle& tween) {
    const auto& c = tween.CorePtr();
    if (!c) {
        Sys::Debug::LogError("Sequence: cannot add an empty tween.");
        return false;
    }
    if (c.get() == &seq || c->inSequence || c->started || c->elapsed > 0 || !c->active) {
        Sys::Debug::LogError("Sequence: a tween can join one sequence only, before it has started.");
        return false;
    }
    // This is a warning, not a refusal: the tween is still added.
    if (c->loops < 0) Sys::Debug::LogWarning("Sequence: an infinitely looping tween plays once inside a sequence.");
    return true;
}

}  // namespace
}  // namespace detail

using detail::Core;

Handle& Handle::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Handle& Handle::SetDelay(float seconds) {
    // Ignored after the start, because Goto measures the tween's time from the end of the delay.
    if (_core && !_core->started) _core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Handle& Handle::SetLoops(int count, LoopType type) {
    if (_core) {
        // Negative counts become -1, which Goto reads as endless, and 0 becomes 1.
        _core->loops = count < 0 ? -1 : std::max(count, 1);
        _core->loopType = type;
    }
    return *this;
}

Handle& Handle::SetUnscaled(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Handle& Handle::BindLife(std::shared_ptr<Engine::ObjectLife> life) {
    if (_core) {
        // KillTweensOf finds a target's tweens through these two fields.
        _core->hasTarget = true;
        _core->targetLife = std::move(life);
    }
    return *this;
}

Handle& Handle::OnComplete(std::function<void()> handler) {
    AddOnComplete(std::move(handler));
    return *this;
}

CallbackToken Handle::AddOnComplete(std::function<void()> handler) {
    // A token of 0 tells the caller that no handler was added.
    if (!_core || !handler) return 0;
    return _core->onComplete.Add(std::move(handler));
}

bool Handle::RemoveOnComplete(CallbackToken token) { return _core && _core->onComplete.Remove(token); }

void Handle::Pause() {
    if (_core) _core->paused = true;
}

void Handle::Play() {
    if (_core) _core->paused = false;
}

void Handle::Restart() {
    // A completed tween can be restarted, a killed one cannot, and a member restarts with its
    // sequence.
    if (!_core || _core->killed || _core->inSequence) return;
    _core->elapsed = 0;
    _core->completed = false;
    _core->active = true;
    _core->paused = false;
    _core->OnRestart();
    bool ended = false;
    detail::Guarded(*_core, [&] { ended = _core->Goto(0); });  // back to the start value (unless delayed)
    // A finished tween has left the runner's list and would stand still without this.
    detail::Register(_core);
    if (ended && _core->active) detail::Finish(*_core, true);
}

void Handle::Kill(bool complete) {
    if (!_core || !_core->active) return;
    if (_core->inSequence) {
        Sys::Debug::LogWarning("Tween: a tween inside a sequence is killed through its sequence.");
        return;
    }
    // Callbacks may clear this handle, so the Core is held separately.
    auto keep = _core;
    // With a dead target a completing kill becomes a plain one, because GotoEnd would write a
    // value to it.
    if (complete && !_core->TargetDead()) {
        if (!detail::Guarded(*keep, [&] { keep->GotoEnd(); })) return;
        detail::Finish(*keep, true);
    } else {
        detail::Finish(*keep, false);
    }
}

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Registered while still empty, so items have to be added before a pass advances it; CanAdd
    // refuses them afterwards.
    detail::Register(core);
    return Sequence(core);
}

namespace {
// The cast is unchecked: core must be one made by NewSequence, or null.
detail::SequenceCore* Seq(const std::shared_ptr<Core>& core) { return static_cast<detail::SequenceCore*>(core.get()); }
}  // namespace

// Starts at the current end: after a 1 s tween, a 2 s one goes to 1 and the length becomes 3.
// Joining a 0.5 s tween then places it at 1 as well and leaves the length at 3.
Sequence& Sequence::Append(const Handle& tween) { return Insert(_core ? _core->duration : 0.0f, tween); }

// lastStart is set by Insert alone, so intervals and callbacks added in between do not move the
// joining point.
Sequence& Sequence::Join(const Handle& tween) { return Insert(_core ? Seq(_core)->lastStart : 0.0f, tween); }

Sequence& Sequence::Insert(float atSeconds, const Handle& tween) {
    // CanAdd has to come first: it rejects an empty sequence, which CanNest would dereference.
    if (!detail::CanAdd(_core.get(), "add a tween") || !detail::CanNest(*Seq(_core), tween)) return *this;
    auto* seq = Seq(_core);
    const float at = atSeconds > 0 ? atSeconds : 0;
    // From here on the runner skips the tween and drops it from its list.
    tween.CorePtr()->inSequence = true;
    seq->items.push_back({at, tween.CorePtr(), {}});
    seq->lastStart = at;
    seq->Recompute();
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!detail::CanAdd(_core.get(), "add an interval") || seconds <= 0) return *this;
    // An empty marker at the interval's end keeps the timeline's length.
    auto* seq = Seq(_core);
    seq->items.push_back({seq->duration + seconds, nullptr, {}});
    seq->Recompute();
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(_core ? _core->duration : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (!detail::CanAdd(_core.get(), "add a callback") || !callback) return *this;
    auto* seq = Seq(_core);
    seq->items.push_back({atSeconds > 0 ? atSeconds : 0, nullptr, std::move(callback)});
    // A callback placed past the current end lengthens the sequence.
    seq->Recompute();
    return *this;
}

Handle MoveLocal(Engine::Transform& transform, Engine::Vector3 end, float duration) {
    // The lambdas hold this raw pointer, so SetTarget is essential: it ties the tween to the
    // transform, whose death ends the tween before the setter is called again.
    Engine::Transform* t = &transform;
    return To<Engine::Vector3>([t] { return t->LocalPosition(); }, [t](Engine::Vector3 v) { t->SetLocalPosition(v); },
                               end, duration)
        .SetTarget(transform);
}

Handle Move(Engine::Transform& transform, Engine::Vector3 end, float duration) {
    Engine::Transform* t = &transform;
    return To<Engine::Vector3>([t] { return t->Position(); }, [t](Engine::Vector3 v) { t->SetPosition(v); }, end,
                               duration)
        .SetTarget(transform);
}

Handle Scale(Engine::Transform& transform, Engine::Vector3 end, float duration) {
    Engine::Transform* t = &transform;
    return To<Engine::Vector3>([t] { return t->LocalScale(); }, [t](Engine::Vector3 v) { t->SetLocalScale(v); }, end,
                               duration)
        .SetTarget(transform);
}

Handle Scale(Engine::Transform& transform, float end, float duration) {
    return Scale(transform, Engine::Vector3{end, end, end}, duration);
}

int KillTweensOf(const Engine::Object& target, bool complete) {
    // Matches are gathered first because Kill runs handlers that may add tweens to the list being
    // walked.
    std::vector<std::shared_ptr<Core>> matches;
    for (auto& c : detail::R().tweens)
        if (c->active && !c->inSequence && c->hasTarget && c->targetLife == target.Life()) matches.push_back(c);
    for (auto& c : matches) Handle(c).Kill(complete);
    return static_cast<int>(matches.size());
}

// Paused and delayed tweens count too, and a sequence counts as one.
int ActiveCount() {
    int n = 0;
    for (auto& c : detail::R().tweens)
        if (c->active && !c->inSequence) ++n;
    return n;
}

// The task succeeds on a kill just as on a completion, and at once for a tween that has already
// ended. A reset clears the handlers, so a task waiting at that time stays pending.
Tasks::Task<void> AsTask(const Handle& tween) {
    const auto& core = tween.CorePtr();
    if (!core || !core->active) return Tasks::CompletedTask();
    Tasks::TaskCompletionSource<void> source;
    struct Tokens {
        CallbackToken complete = 0, ended = 0;
    };
    // The handler needs tokens that exist only after Add returns, so it reads them through shared
    // storage.
    auto tokens = std::make_shared<Tokens>();
    // The Core owns the handler, so a strong pointer here would form a cycle and keep both alive.
    std::weak_ptr<Core> weak = core;
    auto done = [weak, tokens, source]() mutable {
        if (auto c = weak.lock()) {
            c->onComplete.Remove(tokens->complete);
            c->onEnded.Remove(tokens->ended);
        }
        source.TrySetResult();
    };
    tokens->complete = core->onComplete.Add(done);
    tokens->ended = core->onEnded.Add(done);  // a kill
    return source.GetTask();
}

}  // namespace Tween

#pragma once
// Tweens: values moved from a start to an end over a duration of engine time, on the main loop.
//
// - A tween reads its start value through the getter when it starts (after its delay), or uses the start given
//   to FromTo, and writes each frame through the setter. The ease is DefaultEase (OutQuad) unless set.
// - All tweens are advanced by one runner in the PreLateUpdate timing, by Time::DeltaTime (scaled) or, after
//   SetUnscaled(), by Time::UnscaledDeltaTime. The runner joins the loop with the first tween ever made (a runner
//   added during a frame first runs in the next one). A tween counts the frame time of every pass from the first pass
//   after its creation, so settings made right after creation (ease, delay, loops, callbacks) always apply.
// - A zero-duration tween writes its end value and completes in its first pass (the frame it was made in, when
//   made before the PreLateUpdate timing); Complete() does the same at once.
// - Loops: SetLoops(n) plays n times (-1: forever); Restart jumps back to the start, Yoyo plays back and forth.
// - Complete: the end value is written, the on-complete handlers run in the order they were added, the tween
//   becomes inactive. Kill() stops without writing anything or running them; Kill(true) completes first.
// - A tween bound to an engine object (SetTarget; the Transform helpers bind their transform) is killed, without
//   completing, once the object is destroyed; its setter is never called after that.
// - An engine reset (PlayerLoop::Shutdown) forgets every tween without running callbacks.
// - A handle is a cheap copyable reference; a default handle is empty and every call on it does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

namespace Engine {
class Transform;
}

namespace Tween {

enum class LoopType { Restart, Yoyo };

using CallbackToken = Sys::EventToken;

namespace detail {

struct Core : std::enable_shared_from_this<Core> {
    virtual ~Core() = default;

    float duration = 0;  // one loop, without the delay
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    bool unscaled = false;

    double elapsed = 0;  // seconds since creation, delay included
    bool started = false;  // the delay has passed and the start value is known
    bool active = true;    // neither completed nor killed
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool inSequence = false;
    bool registered = false;  // in the runner's list

    bool hasTarget = false;
    std::shared_ptr<Engine::ObjectLife> targetLife;

    Sys::Event<> onComplete;
    Sys::Event<> onEnded;  // after completion or a kill; used by awaiters

    bool TargetDead() const { return hasTarget && (!targetLife || !targetLife->alive); }
    // The whole time the tween takes from its start (delay included); infinite loops count once.
    float FullDuration() const { return delay + duration * static_cast<float>(loops > 0 ? loops : 1); }

    // Moves to a position of the tween's own time (delay included) and writes the value there. Returns true
    // when the position is at or past the end.
    bool Goto(double position);
    // Writes the end value, as reached after the last loop.
    void GotoEnd();

    // Subclass hooks: the start (capture the start value) and one loop's position (0..duration).
    virtual void OnStart() {}
    virtual void ApplyLoop(float local, int loop, bool forward) = 0;
    virtual void OnRestart() {}
    // The tween ended (completed or killed); a sequence ends its members here.
    virtual void OnFinish() {}
};

// The linear mix used by tweens; t may leave 0..1 for overshooting eases.
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline double Mix(double a, double b, float t) { return a + (b - a) * t; }
inline Engine::Vector2 Mix(Engine::Vector2 a, Engine::Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
inline Engine::Vector3 Mix(Engine::Vector3 a, Engine::Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

template <class T>
struct ValueCore final : Core {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{};
    T to{};
    bool hasFrom = false;

    void OnStart() override {
        if (!hasFrom && getter) from = getter();
    }
    void ApplyLoop(float local, int, bool) override {
        float t = duration > 0 ? local / duration : 1.0f;
        setter(Mix(from, to, Evaluate(ease, t)));
    }
};

// Puts a new tween into the runner's list (registering the runner on first use).
void Register(const std::shared_ptr<Core>& core);

}  // namespace detail

class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<detail::Core> core) : _core(std::move(core)) {}

    bool IsValid() const { return _core != nullptr; }
    // Neither completed nor killed.
    bool IsActive() const { return _core && _core->active; }
    // Active and not paused (waiting out the delay counts as playing).
    bool IsPlaying() const { return IsActive() && !_core->paused; }
    bool IsComplete() const { return _core && _core->completed; }
    float Duration() const { return _core ? _core->duration : 0.0f; }
    float Delay() const { return _core ? _core->delay : 0.0f; }
    int Loops() const { return _core ? _core->loops : 0; }
    Ease GetEase() const { return _core ? _core->ease : DefaultEase; }
    // Seconds of its own time the tween has run, delay included.
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.0f; }

    Handle& SetEase(Ease ease);
    Handle& SetDelay(float seconds);
    // count: how many times to play (-1 forever; 0 counts as 1).
    Handle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Moves by unscaled frame time (menus that run while the game is paused).
    Handle& SetUnscaled(bool unscaled = true);
    // Binds the tween to an object: it is killed when the object is destroyed.
    template <class T>
    Handle& SetTarget(const Engine::Ref<T>& target) {
        return BindLife(target.RawLife() ? target.RawLife() : std::make_shared<Engine::ObjectLife>(Engine::ObjectLife{false}));
    }
    Handle& SetTarget(const Engine::Object& target) { return BindLife(target.Life()); }

    // Appends an on-complete handler after those already there.
    Handle& OnComplete(std::function<void()> handler);
    CallbackToken AddOnComplete(std::function<void()> handler);
    bool RemoveOnComplete(CallbackToken token);

    void Pause();
    void Play();
    // Plays again from the start (also after completion; a killed tween stays dead).
    void Restart();
    // Stops the tween; with complete = true it first writes the end value and runs the on-complete handlers.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    const std::shared_ptr<detail::Core>& CorePtr() const { return _core; }
    friend bool operator==(const Handle& a, const Handle& b) { return a._core == b._core; }

private:
    Handle& BindLife(std::shared_ptr<Engine::ObjectLife> life);

protected:
    std::shared_ptr<detail::Core> _core;
};

// A timeline of tweens, intervals and callbacks played as one tween. Items can be added until the sequence
// starts (its first pass). A tween put into a sequence is driven by it only (its own delay and loops still
// apply, infinite loops count once; its ease and time mode are its own, the sequence's time mode governs).
// Callbacks run when the timeline passes their time going forwards.
class Sequence : public Handle {
public:
    Sequence() = default;
    // Adds at the end of the timeline.
    Sequence& Append(const Handle& tween);
    // Adds at the start time of the item added last (Append or Insert), so both run together.
    Sequence& Join(const Handle& tween);
    // Adds at a given time of the timeline.
    Sequence& Insert(float atSeconds, const Handle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend Sequence NewSequence();
    explicit Sequence(std::shared_ptr<detail::Core> core) : Handle(std::move(core)) {}
};

Sequence NewSequence();

// A tween of any value type with a Mix (float, double, Vector2, Vector3, Color) from the getter's value at the
// start to `end`.
template <class T>
Handle To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
          T end, float duration) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = end;
    core->duration = duration > 0 ? duration : 0;
    detail::Register(core);
    return Handle(core);
}

// A tween from a given start to `end`; the start is written in the first pass.
template <class T>
Handle FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T end, float duration) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->setter = std::move(setter);
    core->from = from;
    core->hasFrom = true;
    core->to = end;
    core->duration = duration > 0 ? duration : 0;
    detail::Register(core);
    return Handle(core);
}

// Transform helpers, bound to the transform (killed when it is destroyed).
Handle MoveLocal(Engine::Transform& transform, Engine::Vector3 end, float duration);
Handle Move(Engine::Transform& transform, Engine::Vector3 end, float duration);  // world position
Handle Scale(Engine::Transform& transform, Engine::Vector3 end, float duration);
Handle Scale(Engine::Transform& transform, float end, float duration);  // all three axes

// Kills every tween bound to the object; returns how many.
int KillTweensOf(const Engine::Object& target, bool complete = false);
// Tweens that are active (sequence members not counted).
int ActiveCount();

// A task that completes when the tween completes or is killed (at once for an empty or inactive handle). Its
// handler is appended after the on-complete handlers already there and removes itself, so a later completion
// after a restart does not complete it again.
Tasks::Task<void> AsTask(const Handle& tween);
inline Tasks::Task<void>::Awaiter operator co_await(const Handle& tween) { return AsTask(tween).operator co_await(); }

}  // namespace Tween

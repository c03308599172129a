/*
 * Runs a state machine described by a controller: named states with a length and speed, typed
 * parameters, and transitions between states. Controllers are cleaned and stored by name in a
 * process-wide registry, then shared read-only among animators. Each animator keeps its own
 * parameter values, current state and time in it. Callers change parameters or call Play();
 * LateUpdate() then advances the time and takes at most one transition. The current state and the
 * values point into the controller, so every change of controller must go through Restart().
 */
#include "platform/engine/Animator.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

namespace Engine {
namespace {

// The transparent comparator allows lookups by string_view. The hooked flag survives a reset,
// which clears only the map, so the handler is added once.
struct ControllerRegistry {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    bool hooked = false;
};

ControllerRegistry& Controllers() {
    static ControllerRegistry registry;
    return registry;
}

std::string Quoted(std::string_view s) {
    std::string quoted(1, '"');  // appended, not prefixed: g++ 12 warns falsely at -O3 for "..." + string
    quoted.append(s).push_back('"');
    return quoted;
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

float Sane(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// With duplicate names the first one wins. The pointer refers to the controller's own vector and
// is valid only while that controller lives.
const AnimatorStateData* AnimatorController::FindState(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

void AnimatorController::Register(AnimatorController controller) {
    auto& reg = Controllers();
    if (!reg.hooked) {
        reg.hooked = true;
        PlayerLoop::AddResetHandler([] { Controllers().controllers.clear(); });
    }
    for (auto& s : controller.states) {
        // Zero, negative and non-finite lengths all become 0, which the time calculations treat as
        // a state that is already finished.
        s.length = Sane(s.length, 0) > 0 ? s.length : 0;
        s.speed = Sane(s.speed, 1);
    }
    // Holds() would accept such a transition on every frame, since nothing in it could fail.
    std::erase_if(controller.transitions, [&](const AnimatorTransition& t) {
        if (t.conditions.empty() && !t.hasExitTime) {
            Sys::Debug::LogError("Animator: controller " + Quoted(controller.name) + ": the transition to " +
                                 Quoted(t.to) + " has neither conditions nor exit time; dropped.");
            return true;
        }
        return false;
    });
    // Copied first, because the right-hand side below is evaluated before the index and moves the
    // controller away.
    std::string name = controller.name;
    // Registering a name again replaces the entry; animators already using the old controller keep
    // it alive through their own pointer.
    reg.controllers[name] = std::make_shared<const AnimatorController>(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view name) {
    auto& controllers = Controllers().controllers;
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

// An unknown name leaves the current controller and its state as they are.
bool Animator::SetController(std::string_view name) {
    auto controller = AnimatorController::Find(name);
    if (!controller) {
        Sys::Debug::LogError("Animator: controller " + Quoted(name) + " is not registered.");
        return false;
    }
    SetController(std::move(controller));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Restart();
}

// Drops every pointer into the previous controller, then rebuilds values from the defaults and
// enters the starting state.
void Animator::Restart() {
    _values.clear();
    _state = nullptr;
    _time = 0;
    if (!_controller) return;
    for (const auto& p : _controller->parameters) {
        float v = Sane(p.defaultValue, 0);
        // All types share one float: a whole number for Int (2.6 becomes 3), 0 or 1 for Bool and
        // Trigger. A trigger starts unset whatever its default says.
        if (p.type == AnimatorParameterType::Int) v = std::round(v);
        if (p.type == AnimatorParameterType::Bool) v = v != 0 ? 1.0f : 0.0f;
        if (p.type == AnimatorParameterType::Trigger) v = 0;
        _values.push_back({&p, v});
    }
    // An empty default name quietly selects the first state, while an unknown one logs an error
    // and then does the same. A controller without states leaves _state null, and LateUpdate()
    // does nothing.
    const AnimatorStateData* start = _controller->defaultState.empty() ? nullptr : _controller->FindState(_controller->defaultState);
    if (!start && !_controller->defaultState.empty())
        Sys::Debug::LogError("Animator: default state " + Quoted(_controller->defaultState) + " not found in controller " +
                             Quoted(_controller->name) + ".");
    if (!start && !_controller->states.empty()) start = &_controller->states.front();
    Enter(start, 0);
}

// Turns a fraction of the state's length into time: 0.25 of a state of length 2 starts at 0.5.
void Animator::Enter(const AnimatorStateData* state, float normalizedTime) {
    _state = state;
    _time = state ? static_cast<double>(Sane(normalizedTime, 0)) * state->length : 0.0;
}

// Jumps at once without looking at transitions, and restarts the state if it is already current. A
// bad layer or unknown state leaves the current one running.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) {
        Sys::Debug::LogError("Animator: layer " + std::to_string(layer) + " does not exist.");
        return;
    }
    const AnimatorStateData* found = _controller ? _controller->FindState(state) : nullptr;
    if (!found) {
        Sys::Debug::LogWarning("Animator: state " + Quoted(state) + " not found in controller " +
                               Quoted(_controller ? _controller->name : std::string()) + ".");
        return;
    }
    Enter(found, normalizedTime);
}

bool Animator::HasState(std::string_view state) const { return _controller && _controller->FindState(state); }

// Used by the setters, which write only to a value of the matching type. The search ends at the
// first parameter with that name, whether or not its type fits.
Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type, bool log) {
    for (auto& v : _values) {
        if (v.parameter->name != name) continue;
        if (v.parameter->type == type) return &v;
        if (log)
            Sys::Debug::LogWarning("Animator: parameter " + Quoted(name) + " is not a " + TypeName(type) + ".");
        return nullptr;
    }
    if (log) Sys::Debug::LogWarning("Animator: parameter " + Quoted(name) + " does not exist.");
    return nullptr;
}

// The silent form for the getters, which answer false or 0 when it returns null.
const Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type) const {
    for (const auto& v : _values)
        if (v.parameter->name == name && v.parameter->type == type) return &v;
    return nullptr;
}

// The trigger stays set across frames until Take() consumes it, ResetTrigger() clears it or the
// animator restarts.
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = FindValue(name, AnimatorParameterType::Trigger, true)) v->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = FindValue(name, AnimatorParameterType::Trigger, true)) v->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Bool, true)) v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* v = FindValue(name, AnimatorParameterType::Bool);
    return v && v->value != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Int, true)) v->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const auto* v = FindValue(name, AnimatorParameterType::Int);
    return v ? static_cast<int>(v->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Float, true)) v->value = Sane(value, 0);
}
float Animator::GetFloat(std::string_view name) const {
    const auto* v = FindValue(name, AnimatorParameterType::Float);
    return v ? v->value : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) {
        Sys::Debug::LogError("Animator: layer " + std::to_string(layer) + " does not exist.");
        return info;
    }
    if (!_state) return info;
    info.name = _state->name;
    info.length = _state->length;
    info.loop = _state->loop;
    // Not wrapped for looping states: time 5 in a state of length 2 gives 2.5, two full rounds and
    // a half. A state without length reports 1.
    info.normalizedTime = _state->length > 0 ? static_cast<float>(_time / _state->length) : 1.0f;
    return info;
}

// Enabling the animator again therefore discards parameter values set earlier and returns to the
// starting state.
void Animator::OnEnable() { Restart(); }

// The exit time, if there is one, and all conditions must be met together. Nothing is changed
// here; triggers are consumed in Take().
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        if (!_state) return false;
        const double normalized = _state->length > 0 ? _time / _state->length : 1.0;
        // The small tolerance absorbs rounding in the summed frame times, so 0.9999995 counts as
        // having reached 1. As the time is not wrapped, a loop that has passed its exit time still
        // qualifies in later rounds.
        if (normalized + 1e-6 < t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        const Value* v = nullptr;
        for (const auto& candidate : _values)
            if (candidate.parameter->name == c.parameter) v = &candidate;
        // A condition on an undeclared parameter blocks the transition.
        if (!v) return false;
        switch (c.mode) {
            case AnimatorConditionMode::If: if (v->value == 0) return false; break;
            case AnimatorConditionMode::IfNot: if (v->value != 0) return false; break;
            // The negated form makes a NaN threshold fail the condition, as any comparison with
            // NaN is false.
            case AnimatorConditionMode::Greater: if (!(v->value > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(v->value < c.threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (v->value != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (v->value == c.threshold) return false; break;
        }
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    // Only triggers named in this transition's conditions are consumed; others stay set. It
    // happens before the target lookup, so a missing target uses up the trigger too, and an If
    // condition on it does not bring the same error back on the next frame.
    for (const auto& c : t.conditions)
        for (auto& v : _values)
            if (v.parameter->name == c.parameter && v.parameter->type == AnimatorParameterType::Trigger) v.value = 0;
    const AnimatorStateData* target = _controller->FindState(t.to);
    if (!target) {
        Sys::Debug::LogError("Animator: transition target " + Quoted(t.to) + " not found in controller " +
                             Quoted(_controller->name) + ".");
        return;
    }
    // The new state starts at 0, so time by which the old one overshot its exit point is not
    // carried over.
    Enter(target, 0);
}

void Animator::LateUpdate() {
    if (!_controller || !_state) return;
    // The animator's and the state's speeds multiply: a frame of 0.02 at speeds 1.5 and 2 adds
    // 0.06. With a negative product the state runs backwards and stops at 0.
    _time += static_cast<double>(Time::DeltaTime()) * _speed * _state->speed;
    if (_time < 0) _time = 0;
    // Transitions with an empty source apply in any state and go before the current state's own;
    // within each group the controller's order decides. Those leading to the current state are
    // skipped, otherwise a bool that stays true would restart it every frame. A transition naming
    // the same state as source and target is still allowed by the second loop.
    for (const auto& t : _controller->transitions)
        if (t.from.empty() && t.to != _state->name && Holds(t)) return Take(t);
    for (const auto& t : _controller->transitions)
        if (t.from == _state->name && Holds(t)) return Take(t);
}

}  // namespace Engine

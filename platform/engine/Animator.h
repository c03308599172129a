#pragma once
// The state-machine animator, headless: a controller (registered by name) lists states with their lengths,
// a default state, parameters and transitions on triggers, bools, ints and floats. The animator tracks the
// current state of layer 0 and its normalized time; nothing is drawn.
//
// - The state machine advances in LateUpdate, after every Update of the frame, by Time::DeltaTime × Speed ×
//   the state's speed, then takes at most one transition (any-state transitions first, then those of the
//   current state, each list in order). A transition taken consumes the triggers its conditions use.
// - Play(state) switches at once. Enabling the component (object activation included) restarts the default
//   state and resets the parameters to their defaults.
// - Unknown controllers, states, parameters and layers are logged and change nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // Float and Int (rounded) values; Bool: not 0 is true
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never to the state that plays)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state at which the transition may be taken
};

struct AnimatorStateData {
    std::string name;
    float length = 1;  // seconds of one play at speed 1
    bool loop = false;
    float speed = 1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorStateData> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateData* FindState(std::string_view state) const;
    const AnimatorParameter* FindParameter(std::string_view parameter) const;

    // Controllers by name (cleared by an engine reset); registering a name again replaces it. A transition
    // without conditions and without exit time would be taken every frame: it is logged and dropped.
    static void Register(AnimatorController controller);
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
};

struct AnimatorStateInfo {
    std::string name;  // empty when there is no state
    float length = 0;
    bool loop = false;
    // Plays completed plus the fraction of the current one: 0.5 halfway through the first, 2.25 a quarter
    // into the third (also past 1 for a state that does not loop).
    float normalizedTime = 0;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

class Animator : public Component {
public:
    // Takes the registered controller of that name and enters its default state; logged and false when unknown.
    bool SetController(std::string_view name);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Switches to a state at once, at the given normalized time.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    bool HasState(std::string_view state) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Layer 0 only; another layer is logged and answers an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Value {
        const AnimatorParameter* parameter;
        float value;
    };
    Value* FindValue(std::string_view name, AnimatorParameterType type, bool log);
    const Value* FindValue(std::string_view name, AnimatorParameterType type) const;
    void Restart();
    void Enter(const AnimatorStateData* state, float normalizedTime);
    bool Holds(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> _controller;
    const AnimatorStateData* _state = nullptr;
    double _time = 0;  // seconds into the current state (speeds applied)
    float _speed = 1;
    std::vector<Value> _values;
};

}  // namespace Engine

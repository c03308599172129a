#pragma once
// The flying heart of the fever battle: launched from a point, it bursts out in a random direction for about
// half a second while its homing speed grows with its age, then curves into its target and deactivates itself
// (ready to be launched again) once closer than DistGoal.

#include "framework/ComponentBase.h"
#include "platform/engine/Math.h"

class BattleHurro : public Orvane::ComponentBase {
public:
    static constexpr float SpeedMove = 5;
    static constexpr float DistGoal = 0.4f;

    // World points; activates the heart.
    void Set(Engine::Vector2 from, Engine::Vector2 to);

protected:
    void Start() override;

private:
    void Move();

    Engine::Vector2 _pos, _go2, _pow;
    float _speed = 0;
    float _power = 0;
};

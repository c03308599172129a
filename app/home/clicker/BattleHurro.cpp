/*
 * Moves a heart by adding a fading random push to a homing pull that gains speed. Set resets both,
 * and Move applies them each frame until the target is near.
 */
#include "app/home/clicker/BattleHurro.h"

#include <algorithm>

#include "app/common/ext/Utils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void BattleHurro::Set(Engine::Vector2 from, Engine::Vector2 to) {
    _pos = from;
    _go2 = to;
    _speed = 0;
    _power = static_cast<float>(Utils::Random(50, 60)) * 0.01f;
    const float x = static_cast<float>(Utils::Random(-100, 100)) * 0.01f;
    const float y = static_cast<float>(Utils::Random(-100, 100)) * 0.01f;
    _pow = Engine::Vector2{x, y}.Normalized();  // a zero vector stays zero
    GetTransform().SetPosition({_pos.x, _pos.y, 0});
    GetGameObject().SetActive(true);
}

void BattleHurro::Start() {
    Orvane::ComponentBase::Start();
    Rx::EveryUpdate().Subscribe([this] { Move(); }).AddTo(this);
}

void BattleHurro::Move() {
    // The subscription outlives a landing, so an idle heart skips its frames until Set activates
    // it again.
    if (!GetGameObject().ActiveInHierarchy()) return;
    const float dt = Engine::Time::DeltaTime();
    // A power of 0.5 starts at 5 units per second and fades out after half a second.
    _pos += _pow * (_power * SpeedMove * 2 * dt);
    _pos = Engine::Vector2::MoveTowards(_pos, _go2, SpeedMove * _speed * dt);
    _speed += dt;
    _power = std::max(0.0f, _power - dt);
    GetTransform().SetPosition({_pos.x, _pos.y, 0});
    if (Engine::Vector2::Distance(_pos, _go2) < DistGoal) GetGameObject().SetActive(false);
}

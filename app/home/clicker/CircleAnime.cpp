/*
 * Advances the angle by frame time, wrapping at 360 so it stays small.
 */
#include "app/home/clicker/CircleAnime.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void CircleAnime::Update() {
    _rot = std::fmod(_rot + RotSpeed * Engine::Time::DeltaTime(), 360.0f);
    GetTransform().SetLocalEulerAngles({0, 0, -_rot});
}

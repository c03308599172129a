/*
 * Tests drops against an active area: offsets of 1 in x and y give about 1.41, a hit.
 */
#include "app/home/accessory/AccDropArea.h"

#include <cmath>

#include "platform/engine/GameObject.h"

bool AccDropArea::InArea(Engine::Vector2 position) const {
    if (!GetGameObject().ActiveSelf()) return false;
    const Engine::Vector3 centre = GetTransform().Position();
    return std::hypot(centre.x - position.x, centre.y - position.y) < HitDistance;
}

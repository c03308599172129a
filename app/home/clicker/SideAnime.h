#pragma once
// Sways its object along a direction: local position = start position + direction x sin(t x cycle) x distance,
// where t is the game time stored in the previous frame.

#include "framework/ComponentBase.h"
#include "platform/engine/Math.h"

class SideAnime : public Orvane::ComponentBase {
public:
    // Authored by the scene builder.
    Engine::Vector2 _moveDir{1, 1};
    float _moveCycle = 2;
    float _moveDist = 10;

protected:
    void Start() override;

private:
    Engine::Vector2 _posDefault;
    float _updateCnt = 0;
};

#pragma once
// A clockwise spin of 300 degrees per second while its object is active.

#include "platform/engine/Component.h"

class CircleAnime : public Engine::Component {
public:
    static constexpr float RotSpeed = 300;

protected:
    void Update() override;

private:
    float _rot = 0;
};

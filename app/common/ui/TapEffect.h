#pragma once
// A tap effect played where the screen is touched: on every frame in which the primary pointer went down, the
// animation's object is shown at the camera's world point of the pointer (10 units in front of the camera) and
// the animation plays once on track 0; it hides itself when the animation completes. Survives scene changes.

#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/skeleton/Skeleton.h"

namespace Orvane {

class TapEffect : public Engine::Component {
public:
    // Authored by the scene builder.
    Engine::Ref<Skeleton::SkeletonAnimation> _tapEffectAnimation;
    std::string _animationName;
    Engine::Ref<Engine::Camera> _camera;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Orvane

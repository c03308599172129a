#pragma once
// Plays a default animation looping on track 0, and one-shot animations that return to it when they complete.

#include <string>

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/skeleton/Skeleton.h"

namespace Orvane {

class SkeletalAnimationController : public Engine::Component {
public:
    void PlayOneShot(const std::string& animationName);
    void RevertDefaultAnimation(Skeleton::TrackEntry& finished);

    // Authored by the scene builder (the animation is looked up on this object when not set).
    Engine::Ref<Skeleton::SkeletonAnimation> _animation;
    std::string _defaultAnimationName;

protected:
    void Start() override;

private:
    void Detach();
    Skeleton::TrackEntryPtr _oneShot;
    Sys::EventToken _completeToken{};
    bool _attached = false;
};

}  // namespace Orvane

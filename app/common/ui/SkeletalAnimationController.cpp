/*
 * Track 0 holds either the looping default or a one-shot whose completion handler brings the
 * default back. PlayOneShot and RevertDefaultAnimation both pass through Detach first, so at most
 * one completion handler is attached at a time.
 */
#include "app/common/ui/SkeletalAnimationController.h"

#include "platform/core/Debug.h"
#include "platform/engine/GameObject.h"

namespace Orvane {

void SkeletalAnimationController::Start() {
    if (!_animation) _animation = GetComponent<Skeleton::SkeletonAnimation>();
    if (_animation) {
        _animation->AnimationState().SetAnimation(0, _defaultAnimationName, true);
    } else {
        Sys::Debug::LogError("SkeletalAnimationController: the skeleton animation component is missing on '" +
                             Name() + "'.");
    }
}

void SkeletalAnimationController::Detach() {
    if (_attached && _oneShot) _oneShot->Complete.Remove(_completeToken);
    _attached = false;
    _oneShot.reset();
}

void SkeletalAnimationController::PlayOneShot(const std::string& animationName) {
    if (!_animation) return;
    // Drops the handler of a one-shot still running, so its completion cannot cut the new one
    // short with the default.
    Detach();
    _oneShot = _animation->AnimationState().SetAnimation(0, animationName, false);
    if (!_oneShot) return;
    // The handler tests this reference before using it, in case the component is gone when the
    // animation completes.
    Engine::Ref<SkeletalAnimationController> self(this);
    _completeToken = _oneShot->Complete.Add([self](Skeleton::TrackEntry& entry) {
        if (self) self->RevertDefaultAnimation(entry);
    });
    _attached = true;
}

void SkeletalAnimationController::RevertDefaultAnimation(Skeleton::TrackEntry&) {
    if (!_animation) return;
    Detach();
    _animation->AnimationState().SetAnimation(0, _defaultAnimationName, true);
}

}  // namespace Orvane

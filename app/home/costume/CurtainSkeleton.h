#pragma once
// The curtain that covers the heroine while she changes: skeleton data "curtain" with its two animations,
// "change_start" (it closes) and "change_end" (it opens), and the component that shows the curtain's cloth while
// one of them plays.

#include "platform/engine/Component.h"
#include "platform/skeleton/Skeleton.h"

namespace CurtainSkeleton {

inline constexpr const char* DataName = "curtain";
inline constexpr const char* SlotCloth = "curtain_cloth";
inline constexpr const char* Cloth = "curtain_cloth";
// The lengths of the two animations in seconds.
inline constexpr float StartSeconds = 0.5f;
inline constexpr float EndSeconds = 0.5f;

// The data with these lengths (a test may register shorter ones).
Skeleton::SkeletonData Data(float startSeconds = StartSeconds, float endSeconds = EndSeconds);
// Registers the data unless registered.
void Register();

// Shows the cloth while track 0 plays an animation that has not completed.
class Cover final : public Engine::Component {
public:
    Engine::Ref<Skeleton::SkeletonAnimation> _anmCurtain;

protected:
    void LateUpdate() override;
};

}  // namespace CurtainSkeleton

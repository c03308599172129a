#pragma once
// The costume tab's view, so far the owner of the heroine: it creates her from her template under the heroine's
// root, plays her animations (every completion of an animation on track 0 reaches OnEndAnimation) and dresses
// her in a costume: the costume's skin (its second look for a variation other than 0), the setup pose, and the
// shoes the current spot asks for. The costume rows and the curtain come with the tab's own screen.

#include <cstdint>
#include <string>

#include "app/home/TabView.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tasks/Task.h"

class TabCostumeView final : public TabView {
public:
    void Initialize() override { TabView::Initialize(); }
    // Creates the heroine: "prefLumoraStart" in the tutorial, else "prefLumora", at the root's origin, playing
    // ANM_A1. Without her template she stays absent (logged).
    Tasks::Task<void> InitializeAsync();
    // Dresses her at once, without the curtain.
    void Select(std::int32_t costumeId, std::int32_t variation, bool isNotify);
    void SetCostume(std::int32_t costumeId, std::int32_t variation);
    void ChangeShoes(std::int32_t costumeId, std::int32_t variation, std::int32_t spotId);
    // Plays the animation on track 0, looping when its record says so; nothing before the heroine exists.
    void SetAnimation(std::int32_t animeType, float offset);
    Rx::Observable<Rx::Unit> OnEndAnimation() const { return _subEndAnimation; }

    // Set in the scene.
    Engine::Ref<Engine::GameObject> _charParent;
    // Created at start.
    Engine::Ref<Skeleton::SkeletonAnimation> _anmLumora;

private:
    Rx::Subject<Rx::Unit> _subEndAnimation;
};

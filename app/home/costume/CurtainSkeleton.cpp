/*
 * Builds the curtain's skeleton data in code and shows its cloth during playback. The two
 * animations carry a name and a length but no content of their own, so the visible change comes
 * from Cover, which sets or clears the slot's attachment.
 */
#include "app/home/costume/CurtainSkeleton.h"

#include "app/home/costume/TabCostumeView.h"

namespace CurtainSkeleton {

Skeleton::SkeletonData Data(float startSeconds, float endSeconds) {
    Skeleton::SkeletonData data;
    data.name = DataName;
    data.slots = {{SlotCloth, "", {Cloth}}};
    Skeleton::AttachmentPlacement cloth;
    cloth.x = 0;
    cloth.y = 0.2f;
    cloth.width = 2.4f;
    cloth.height = 4.2f;
    cloth.color = Engine::Color::FromBytes(196, 40, 72);
    data.placements[Cloth] = cloth;
    data.animations = {{TabCostumeView::CurtainStart, startSeconds, {}}, {TabCostumeView::CurtainEnd, endSeconds, {}}};
    return data;
}

void Register() {
    // Data registered earlier under this name, such as a test's shorter curtain, is kept.
    if (!Skeleton::SkeletonData::Find(DataName)) Skeleton::SkeletonData::Register(Data());
}

void Cover::LateUpdate() {
    if (!_anmCurtain || !_anmCurtain->HasData()) return;
    const Skeleton::TrackEntryPtr entry = _anmCurtain->AnimationState().GetCurrent(0);
    const bool playing = entry && !entry->IsComplete();
    Skeleton::SkeletonInstance& skeleton = _anmCurtain->Skeleton();
    // The attachment is touched only when it differs from what playback calls for. An empty track
    // counts as not playing, so the cloth is cleared.
    if ((skeleton.GetAttachment(SlotCloth) == Cloth) != playing) skeleton.SetAttachment(SlotCloth, playing ? Cloth : "");
}

}  // namespace CurtainSkeleton

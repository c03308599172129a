#pragma once
// The heroine's skeleton data ("lumora") and her two templates, loadable by address through the resource
// table: "prefLumora" and "prefLumoraStart" (the tutorial's). The data hold a skin per sample costume and its
// second look ("2"), the slots the costume, accessory and song tabs set (mouth, the four shoe slots, the object
// in the hand and the hand's three parts) around her head, body and legs, the attachments those slots show, the
// thirteen animations with their lengths and her three numbered motions ("animation_1" to "animation_3", which
// the mouth and dance test cycles), and a placement for every attachment, so the window draws her dressed as
// coloured, labelled parts.

#include <string>

#include "platform/skeleton/Skeleton.h"

namespace LumoraSkeleton {

inline constexpr const char* DataName = "lumora";
inline constexpr const char* TemplatePath = "prefLumora";
inline constexpr const char* StartTemplatePath = "prefLumoraStart";

inline constexpr const char* SlotMouth = "lumora_mouth";
inline constexpr const char* SlotBody = "lumora_body";
inline constexpr const char* SlotHead = "lumora_head";
inline constexpr const char* SlotLegs = "lumora_legs";

// The data as registered.
Skeleton::SkeletonData Data();
// Registers the data and the two templates (again after an engine reset).
void Register();

}  // namespace LumoraSkeleton

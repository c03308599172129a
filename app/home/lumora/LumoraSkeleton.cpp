/*
 * Builds the heroine's skeleton data from tables of colours and sizes and registers it with the
 * two templates that show it. Data adds each slot's attachment names and their placements side by
 * side, then puts the slots in drawing order and appends the animations. Placements are keyed by
 * attachment name alone, across all slots, so a name used twice would overwrite the earlier box,
 * and an attachment added to a slot needs its own entry there.
 */
#include "app/home/lumora/LumoraSkeleton.h"

#include <utility>
#include <vector>

#include "app/home/costume/CostumeConst.h"
#include "platform/engine/Resources.h"

namespace LumoraSkeleton {

namespace {

using Engine::Color;

constexpr Color SkinTone = Color::FromBytes(255, 224, 200);

// The looks of the sample costumes: the skin's name and the body's colour.
const std::vector<std::pair<std::string, Color>>& Looks() {
    static const std::vector<std::pair<std::string, Color>> looks{
        {"uniform", Color::FromBytes(62, 72, 132)},    {"uniform2", Color::FromBytes(96, 118, 178)},
        {"onepiece", Color::FromBytes(240, 150, 182)}, {"onepiece2", Color::FromBytes(200, 122, 220)},
        {"stage", Color::FromBytes(250, 200, 64)},     {"stage2", Color::FromBytes(255, 142, 64)},
    };
    return looks;
}

// The sample costumes' shoes ("<name>L", "<name>R", "<name>Lb", "<name>Rb") and their colours.
const std::vector<std::pair<std::string, Color>>& Shoes() {
    static const std::vector<std::pair<std::string, Color>> shoes{
        {"loafer_", Color::FromBytes(110, 70, 50)},  {"uwabaki_", Color::FromBytes(245, 245, 245)},
        {"sandal_", Color::FromBytes(230, 180, 120)}, {"sandal2_", Color::FromBytes(200, 140, 90)},
        {"slipper_", Color::FromBytes(170, 210, 240)}, {"boots_", Color::FromBytes(80, 60, 90)},
    };
    return shoes;
}

// Her parts are laid out on a figure 3.7 units tall and drawn at this share of it.
constexpr float Size = 0.8f;

// Applies Size to position and extent alike, so the parts keep fitting together: the head's 0.95 x
// 0.95 at height 1.45 becomes 0.76 x 0.76 at 1.16.
Skeleton::AttachmentPlacement At(float x, float y, float w, float h, Color color) {
    Skeleton::AttachmentPlacement placement;
    placement.x = x * Size;
    placement.y = y * Size;
    placement.width = w * Size;
    placement.height = h * Size;
    placement.color = color;
    return placement;
}

// Leaves alpha as it is; the loafers' (110, 70, 50) becomes (77, 49, 35).
Color Darker(Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a}; }

}  // namespace

Skeleton::SkeletonData Data() {
    Skeleton::SkeletonData data;
    data.name = DataName;
    // The figure's box is one unit across, centred on her root: she stands from about 1.4 below to 1.6 above.
    Skeleton::SlotData shoesLBack{"00_lumora_shoes_L_back", "", {}}, shoesRBack{"00_lumora_shoes_R_back", "", {}};
    Skeleton::SlotData shoesL{"00_lumora_shoes_L", "", {}}, shoesR{"00_lumora_shoes_R", "", {}};
    for (const auto& [name, color] : Shoes()) {
        shoesLBack.attachments.push_back(name + "Lb");
        shoesRBack.attachments.push_back(name + "Rb");
        shoesL.attachments.push_back(name + "L");
        shoesR.attachments.push_back(name + "R");
        // The back piece is wider (0.34 against 0.3) and sits 0.1 lower than the front one, so its
        // darker edge shows beneath the shoe. The names are the prefix plus the side: "loafer_Lb"
        // behind "loafer_L".
        data.placements[name + "Lb"] = At(-0.17f, -1.62f, 0.34f, 0.1f, Darker(color));
        data.placements[name + "Rb"] = At(0.17f, -1.62f, 0.34f, 0.1f, Darker(color));
        data.placements[name + "L"] = At(-0.17f, -1.52f, 0.3f, 0.16f, color);
        data.placements[name + "R"] = At(0.17f, -1.52f, 0.3f, 0.16f, color);
    }
    Skeleton::SlotData legs{SlotLegs, "legs", {"legs"}};
    data.placements["legs"] = At(0, -0.95f, 0.56f, 1.1f, SkinTone);
    Skeleton::SlotData body{SlotBody, "", {}};
    // One look gives three entries that must spell the name alike: for "stage2" the attachment and
    // the placement "stage2_body", and a skin that puts it in the body slot. These skins set
    // nothing but the body.
    for (const auto& [skin, color] : Looks()) {
        body.attachments.push_back(skin + "_body");
        data.placements[skin + "_body"] = At(0, 0.3f, 1.1f, 1.4f, color);
        data.skins.push_back({skin, {{SlotBody, skin + "_body"}}});
    }
    Skeleton::SlotData palm{"00_lumora_hand_L2", "hand_L2", {"hand_L2", "hand_L2_onepiece"}};
    data.placements["hand_L2"] = At(0.62f, 0.05f, 0.2f, 0.18f, SkinTone);
    data.placements["hand_L2_onepiece"] = At(0.62f, 0.05f, 0.2f, 0.18f, Color::FromBytes(255, 205, 215));
    Skeleton::SlotData mic{"00_mic", "", {"mic"}};
    data.placements["mic"] = At(0.62f, 0.3f, 0.12f, 0.4f, Color::FromBytes(150, 150, 160));
    // The fingers come after the microphone in the slot order, so they are drawn over its lower
    // part: it spans heights 0.1 to 0.5, and the fingers lie at 0.16 and 0.1. Slot L4 holds the A
    // pair and L3 the B pair.
    Skeleton::SlotData fingersA{"00_lumora_hand_L4", "", {"00_finger_mic_A", "01_finger_mic_A"}};
    Skeleton::SlotData fingersB{"00_lumora_hand_L3", "", {"00_finger_mic_B", "01_finger_mic_B"}};
    for (const char* finger : {"00_finger_mic_A", "01_finger_mic_A"})
        data.placements[finger] = At(0.62f, 0.16f, 0.16f, 0.06f, SkinTone);
    for (const char* finger : {"00_finger_mic_B", "01_finger_mic_B"})
        data.placements[finger] = At(0.62f, 0.1f, 0.16f, 0.06f, SkinTone);
    Skeleton::SlotData head{SlotHead, "head", {"head"}};
    data.placements["head"] = At(0, 1.45f, 0.95f, 0.95f, SkinTone);
    Skeleton::SlotData mouth{SlotMouth, "lumora_mouth0", {}};
    // The mouth widens by 0.03 and opens by 0.04 a level: 0.16 x 0.05 at level 0, 0.28 x 0.21 at
    // level 4, before Size is applied.
    for (int level = 0; level <= 4; ++level) {
        const std::string name = "lumora_mouth" + std::to_string(level);
        mouth.attachments.push_back(name);
        data.placements[name] =
            At(0, 1.2f, 0.16f + 0.03f * static_cast<float>(level), 0.05f + 0.04f * static_cast<float>(level),
               Color::FromBytes(214, 80, 110));
    }
    // Drawn in this order.
    data.slots = {shoesLBack, shoesRBack, legs, shoesL, shoesR, body, palm, mic, fingersA, fingersB, head, mouth};
    for (const auto& [id, info] : CostumeConst::LumoraAnimeMaster()) data.animations.push_back({info.AnimeName, info.Time, {}});
    // Her three numbered motions, which the mouth and dance test cycles.
    for (const char* motion : {"animation_1", "animation_2", "animation_3"}) data.animations.push_back({motion, 3, {}});
    return data;
}

void Register() {
    Skeleton::SkeletonData::Register(Data());
    auto build = [](Engine::GameObject& root) {
        // The data may have been dropped since the template was registered, so they are put back
        // before the component is given their name.
        if (!Skeleton::SkeletonData::Find(DataName)) Skeleton::SkeletonData::Register(Data());
        root.AddComponent<Skeleton::SkeletonAnimation>()->SetSkeletonData(DataName);
    };
    Engine::Resources::RegisterTemplate(TemplatePath, build);
    Engine::Resources::RegisterTemplate(StartTemplatePath, build);
}

}  // namespace LumoraSkeleton

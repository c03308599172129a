#pragma once
// The accessories' numbers: placement types (also the accessory tab's categories), slot numbers, the row states,
// the state labels and the heroine's skeleton slots that show a held accessory.

#include <array>
#include <cstdint>
#include <string_view>

struct AccessoryConst {
    // Placement types: in the hand, on the floor, on the wall.
    static constexpr std::int32_t AccH = 1000;
    static constexpr std::int32_t AccF = 2000;
    static constexpr std::int32_t AccW = 3000;
    // Slots: the hand, and the two slots of a spot.
    static constexpr std::int32_t AccSlotH = 0;
    static constexpr std::int32_t AccSlot1 = 1;
    static constexpr std::int32_t AccSlot2 = 2;
    // Row states: cannot be placed in the current spot; can be placed (the only state a drag starts from); placed
    // in a slot of a spot (a tap takes it off); held in the hand.
    static constexpr std::int32_t AccStateDisable = 0;
    static constexpr std::int32_t AccStateStandby = 1;
    static constexpr std::int32_t AccStatePutSpot = 2;
    static constexpr std::int32_t AccStatePutHand = 3;
    // The state label of each state; empty: no label.
    static constexpr std::array<std::string_view, 4> TblButtonGuide{"配置不可", "", "配置中", "使用中"};
    // The label of a state; empty for a state outside the table.
    static std::string_view ButtonGuide(std::int32_t state) {
        return state >= 0 && static_cast<std::size_t>(state) < TblButtonGuide.size()
                   ? TblButtonGuide[static_cast<std::size_t>(state)]
                   : std::string_view();
    }
    // The heroine's skeleton slots: the object in the hand, the fingers over it, the palm.
    static constexpr const char* BoneAccessory = "00_mic";
    static constexpr const char* BoneHandL4 = "00_lumora_hand_L4";
    static constexpr const char* BoneHandL3 = "00_lumora_hand_L3";
    static constexpr const char* BoneHandL2 = "00_lumora_hand_L2";
};

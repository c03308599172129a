/*
 * Turns master data and the runtime store's placements into streams of rows, row states, slot
 * pictures and hand changes. LoadAccessoryStateAll takes the spot's two slot types first, because
 * AccState reads them to decide whether an unplaced accessory fits. PutAccessory and
 * RemoveAccessory publish the expected result of a player's action without writing to the store,
 * so they must run while the store still holds the earlier placement.
 */
#include "app/home/accessory/TabAccessoryModel.h"

#include <optional>

#include "app/common/state/RuntimeData.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/master/MasterManager.h"

void TabAccessoryModel::Initialize() {
    if (const auto& accessories = MasterManager::Instance().Accessory().AccessoryList())
        for (const MasterData::Accessory& accessory : *accessories) _subAddAccessoryItem.OnNext(accessory);
    SetIsInitialized(true);
}

// Gives 0 for an id of zero or below and for one the master table lacks; AccState then treats the
// accessory as neither hand, floor nor wall.
std::int32_t TabAccessoryModel::PlacementTypeOf(std::int32_t accessoryId) const {
    if (accessoryId <= 0) return 0;
    const std::optional<MasterData::Accessory> row = MasterManager::Instance().Accessory().GetAccessoryById(accessoryId);
    return row ? row->PlacementType() : 0;
}

bool TabAccessoryModel::IsUseAccF() const {
    return _accDropArea1PlacementType == AccessoryConst::AccF || _accDropArea2PlacementType == AccessoryConst::AccF;
}

bool TabAccessoryModel::IsUseAccW() const {
    return _accDropArea1PlacementType == AccessoryConst::AccW || _accDropArea2PlacementType == AccessoryConst::AccW;
}

// With slot types 3000 and 0, an unplaced floor accessory (2000) gives 0, and an unplaced wall
// accessory (3000) gives 1. An unplaced hand accessory gives 1 whatever the spot, as the hand does
// not depend on slots.
std::int32_t TabAccessoryModel::AccState(std::int32_t accessoryId, bool isPut) const {
    const std::int32_t type = PlacementTypeOf(accessoryId);
    if (isPut) return type == AccessoryConst::AccH ? AccessoryConst::AccStatePutHand : AccessoryConst::AccStatePutSpot;
    if (type == AccessoryConst::AccF && !IsUseAccF()) return AccessoryConst::AccStateDisable;
    if (type == AccessoryConst::AccW && !IsUseAccW()) return AccessoryConst::AccStateDisable;
    return AccessoryConst::AccStateStandby;
}

void TabAccessoryModel::LoadAccessoryStateAll(std::int32_t spotId) {
    _spotId = spotId;
    const std::optional<MasterData::Spot> spot =
        spotId > 0 ? MasterManager::Instance().Spot().GetItemById(spotId) : std::nullopt;
    // Both types must be set before the loop below, or the states would be worked out for the spot
    // before. No spot leaves both at 0, which disables unplaced floor and wall accessories.
    _accDropArea1PlacementType = spot ? spot->Slot1Type() : 0;
    _accDropArea2PlacementType = spot ? spot->Slot2Type() : 0;
    if (const auto& accessories = MasterManager::Instance().Accessory().AccessoryList())
        for (const MasterData::Accessory& accessory : *accessories)
            LoadAccessoryState(accessory.Id(), accessory.DragFile().Value(), accessory.Scale(), spotId);
}

void TabAccessoryModel::LoadAccessoryState(std::int32_t accessoryId, const std::string& dragFileName, float itemScale,
                                           std::int32_t spotId) {
    RuntimeData& store = RuntimeData::Instance();
    const std::int32_t state = AccState(accessoryId, store.IsPutAccessory(accessoryId));
    if (state == AccessoryConst::AccStatePutSpot) {
        const auto [spot, slot] = store.GetAccSlotAtAccessory(accessoryId);
        // An accessory placed in another spot still gets its placed state, but its picture is not
        // published for this one.
        if (spot == spotId) _subPutSlot.OnNext({slot, dragFileName, itemScale});
    }
    _subSetAccessoryState.OnNext({accessoryId, state});
}

void TabAccessoryModel::PutAccessory(std::int32_t accessoryId, std::int32_t accSlot) {
    RuntimeData& store = RuntimeData::Instance();
    std::int32_t previous = 0;
    if (accSlot == AccessoryConst::AccSlot1 || accSlot == AccessoryConst::AccSlot2) {
        const std::optional<MasterData::Accessory> row =
            accessoryId > 0 ? MasterManager::Instance().Accessory().GetAccessoryById(accessoryId) : std::nullopt;
        // An accessory missing from the master table publishes an empty file name, which clears
        // the slot.
        _subPutSlot.OnNext({accSlot, row ? row->DragFile().Value() : std::string(), row ? row->Scale() : 1.0f});
        previous = store.GetAccessoryInAccSlot(_spotId, accSlot);
    } else if (accSlot == AccessoryConst::AccSlotH) {
        previous = store.HandAccessory();
        _subPutHand.OnNext(accessoryId);
    }
    // The replaced accessory goes first. When an accessory is dropped on the slot it already
    // fills, both ids are the same, and the second item puts its placed state back.
    if (previous != 0) _subSetAccessoryState.OnNext({previous, AccState(previous, false)});
    _subSetAccessoryState.OnNext({accessoryId, AccState(accessoryId, true)});
}

std::int32_t TabAccessoryModel::RemoveAccessory(std::int32_t accessoryId) {
    RuntimeData& store = RuntimeData::Instance();
    // The slot is looked up in the store, so the store must still hold the placement; the caller
    // passes the returned slot on.
    const auto [spot, slot] = store.GetAccSlotAtAccessory(accessoryId);
    if (spot == store.SelectSpot()) _subPutSlot.OnNext({slot, std::string(), 1.0f});
    _subSetAccessoryState.OnNext({accessoryId, AccState(accessoryId, false)});
    return slot;
}

#pragma once
// The accessory tab's model: the chosen category, the master accessory rows, and what the tab draws from the
// placements (the runtime store's): each accessory's row state, the pictures of the current spot's two slots and
// the accessory put into the heroine's hand. Its streams replay every earlier item to a new subscriber.
//
// The states are computed, never stored: a placed accessory is 3 in the hand (placement type 1000) and 2
// elsewhere; an unplaced floor (2000) or wall (3000) accessory is 0 while the current spot has no slot of its
// type; every other unplaced one is 1. A placement the player makes is drawn at once, while the runtime store
// still holds the old one (it changes when the server answers).

#include <cstdint>
#include <string>
#include <utility>

#include "MasterData/Tables.h"
#include "framework/ModelBase.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

class TabAccessoryModel final : public Orvane::ModelBase {
public:
    // A picture for a slot of the spot: an empty address clears it.
    struct SlotPicture {
        std::int32_t Slot = 0;
        std::string DragFile;
        float ItemScale = 1;
    };

    // Publishes every master accessory row (none without an accessory table).
    void Initialize() override;
    void ChangeAccessoryTab(std::int32_t tabId) { _selectTab.SetValue(tabId); }
    // Takes the spot's slot types, then publishes every accessory's state (and the spot's slot pictures).
    void LoadAccessoryStateAll(std::int32_t spotId);
    void LoadAccessoryState(std::int32_t accessoryId, const std::string& dragFileName, float itemScale, std::int32_t spotId);
    std::int32_t AccState(std::int32_t accessoryId, bool isPut) const;
    // Clears the picture when the accessory stands in the current spot and publishes its new state; the slot it
    // stood in.
    std::int32_t RemoveAccessory(std::int32_t accessoryId);
    // Draws the accessory in the slot (0: the hand) and publishes the new states of it and of the one it replaces.
    void PutAccessory(std::int32_t accessoryId, std::int32_t accSlot);
    bool IsUseAccF() const;
    bool IsUseAccW() const;
    std::int32_t SpotId() const { return _spotId; }

    Rx::ReadOnlyReactiveProperty<std::int32_t> SelectTab() const { return _selectTab; }
    Rx::Observable<MasterData::Accessory> OnAddAccessoryItem() const { return _subAddAccessoryItem; }
    Rx::Observable<SlotPicture> OnPutSlot() const { return _subPutSlot; }
    Rx::Observable<std::pair<std::int32_t, std::int32_t>> OnSetAccessoryState() const { return _subSetAccessoryState; }
    Rx::Observable<std::int32_t> OnPutHand() const { return _subPutHand; }

private:
    std::int32_t PlacementTypeOf(std::int32_t accessoryId) const;

    Rx::ReactiveProperty<std::int32_t> _selectTab{0};
    Rx::ReplaySubject<MasterData::Accessory> _subAddAccessoryItem;
    Rx::ReplaySubject<SlotPicture> _subPutSlot;
    Rx::ReplaySubject<std::pair<std::int32_t, std::int32_t>> _subSetAccessoryState;
    Rx::ReplaySubject<std::int32_t> _subPutHand;
    std::int32_t _spotId = 0;
    std::int32_t _accDropArea1PlacementType = 0;
    std::int32_t _accDropArea2PlacementType = 0;
};

#pragma once
// A place an accessory can be dropped on: the heroine's hand or a slot of the spot. Its placement type says which
// accessories it takes (the hand's stays 1000; the accessory tab sets the spot slots' from the current spot).

#include <cstdint>

#include "app/home/accessory/AccessoryConst.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class AccDropArea final : public Engine::Component {
public:
    // The distance in the x-y plane from the area's world position below which a drop hits it.
    static constexpr float HitDistance = 1.5f;

    std::int32_t SlotId() const { return _slotId; }
    void SetSlotId(std::int32_t slotId) { _slotId = slotId; }
    std::int32_t PlacementType() const { return _placementType; }
    void SetPlacementType(std::int32_t placementType) { _placementType = placementType; }

    // True when the area's own object is active and the world point lies strictly closer than HitDistance to
    // the area's world position, measured in x and y only.
    bool InArea(Engine::Vector2 position) const;

private:
    std::int32_t _slotId = 0;
    std::int32_t _placementType = AccessoryConst::AccH;
};

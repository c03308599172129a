#pragma once
// Keeps a panel anchored to the device's safe area: every frame, when the safe area differs from the last one
// seen, the panel's anchors follow it (no scaling; a device without cut-outs gets (0, 0) to (1, 1) at once).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"

namespace Orvane {

class SetCanvasBounds : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> _panel;

protected:
    void Update() override;

private:
    Engine::Rect _lastSafeArea{};
};

}  // namespace Orvane

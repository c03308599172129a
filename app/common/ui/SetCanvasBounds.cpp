/*
 * Turns a changed safe area into panel anchors.
 */
#include "app/common/ui/SetCanvasBounds.h"

#include "app/common/ui/SafeAreaBounds.h"
#include "platform/engine/Screen.h"

namespace Orvane {

void SetCanvasBounds::Update() {
    const Engine::Rect area = Engine::Screen::SafeArea();
    if (area == _lastSafeArea) return;
    if (_panel) {
        const auto [min, max] = SafeAreaMath::Anchors(area, Engine::Screen::Width(), Engine::Screen::Height());
        _panel->SetAnchors(min, max);
    }
    // Stored even without a panel, so a panel assigned later waits for the next change of the
    // area.
    _lastSafeArea = area;
}

}  // namespace Orvane

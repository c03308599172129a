/*
 * Formats the rate and switches the overlay's root, skipping whichever part is absent.
 */
#include "framework/DebugMenuView.h"

#include <cmath>
#include <cstdio>

namespace Orvane {

std::string DebugMenuView::FormatRate(float value) {
    if (!std::isfinite(value)) value = 0;
    // The largest float has 39 integer digits; with sign, point, decimals and terminator that is
    // 44 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

void DebugMenuView::SetFrameRate(float value) {
    if (_fpsValue) _fpsValue->SetText(FormatRate(value));
}

bool DebugMenuView::FrameRateEnable() const { return _fpsRoot && _fpsRoot->ActiveSelf(); }

void DebugMenuView::SetFrameRateEnable(bool enable) {
    if (_fpsRoot) _fpsRoot->SetActive(enable);
}

}  // namespace Orvane

#pragma once
// The framework's frame-rate overlay, its view: a root object and the text that shows the measured frames per
// second. Both are authored by whoever places the overlay and may be absent; the root's visibility stays as the
// scene sets it until FrameRateEnable is written.

#include <string>

#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiGraphics.h"

namespace Orvane {

class DebugMenuView : public ViewBase<> {
public:
    // The value in the format "0.00" (two decimals, at least one digit before the point), when the text exists.
    void SetFrameRate(float value);
    // Whether the root is active; false without a root.
    bool FrameRateEnable() const;
    // Activates or deactivates the root when there is one.
    void SetFrameRateEnable(bool enable);

    // The value in the format "0.00"; a value that is not finite shows as "0.00".
    static std::string FormatRate(float value);

    // Authored by the overlay's builder.
    Engine::Ref<Engine::GameObject> _fpsRoot;
    Engine::Ref<Engine::UI::Text> _fpsValue;
};

}  // namespace Orvane

#pragma once
// Safe-area fitting of a panel.
//
// SafeAreaBounds (at the scene's start, once): only a device whose safe area starts above or right of the
// screen's lower-left corner is touched. The panel is anchored to the safe area, then shown at 90 % (scale
// AdjustPanelScaleSize) with its lower and upper offsets moved out by d = (h - 0.9 h) / 0.9 / 2 (h the anchored
// height), so that its scaled height still equals the safe area's height.
// SafeAreaBoundsEditor: a desk-top simulator of phone safe areas, derived from the screen's aspect ratio.
// SafeAreaView: a placeholder view; its load completes at once with no view.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "framework/ComponentBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/tasks/Task.h"

namespace SafeAreaMath {
// The anchors (minimum, maximum) of a rectangle fitted to area on a screen of width x height pixels.
std::pair<Engine::Vector2, Engine::Vector2> Anchors(Engine::Rect area, int width, int height);
}  // namespace SafeAreaMath

class SafeAreaBounds : public Orvane::ComponentBase {
public:
    static constexpr Engine::Vector3 AdjustPanelScaleSize{0.9f, 0.9f, 1.0f};
    Engine::Ref<Engine::RectTransform> _panel;

protected:
    void Start() override;
};

class SafeAreaBoundsEditor : public Orvane::ComponentBase {
public:
    struct Ratio {
        int w, h;
        bool operator<(const Ratio& o) const { return w != o.w ? w < o.w : h < o.h; }
    };
    // Side and bottom margins as fractions of the screen, per reduced aspect ratio (width:height).
    static const std::map<Ratio, Engine::Vector2>& SafeAreaMagnificationDic();

    Engine::Ref<Engine::RectTransform> _panel;
    std::function<void(Engine::Rect)> _applySafeArea;

protected:
    void Update() override;

private:
    Engine::Rect _lastSafeArea{};
};

class SafeAreaView : public Orvane::ComponentBase {
public:
    static constexpr const char* TemplatePath = "Prefabs/SafeArea/SafeAreaView";
    static Tasks::Task<Engine::Ref<SafeAreaView>> Load();

protected:
    void Start() override;
};

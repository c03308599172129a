/*
 * Fits a panel to a safe area by moving its anchors. SafeAreaBounds does it once from the area the
 * screen reports, while SafeAreaBoundsEditor works out an area of its own each frame, resets its
 * panel to full size and hands the area to a callback when it changes. The two share no state.
 */
#include "app/common/ui/SafeAreaBounds.h"

#include <numeric>

#include "platform/core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace SafeAreaMath {
std::pair<Engine::Vector2, Engine::Vector2> Anchors(Engine::Rect area, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (w <= 0 || h <= 0) return {{0, 0}, {1, 1}};  // no screen yet: a full-screen fit instead of dividing by 0
    // An area from (0, 100), 1000 x 1800, on a 1000 x 2000 screen gives anchors (0, 0.05) and (1,
    // 0.95).
    return {{area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h}};
}
}  // namespace SafeAreaMath

void SafeAreaBounds::Start() {
    ComponentBase::Start();
    if (!_panel) return;
    const Engine::Rect area = Engine::Screen::SafeArea();
    // A margin only at the top or right leaves x and y at 0, so the panel stays as authored.
    if (!(area.x > 0 || area.y > 0)) return;
    const auto [min, max] = SafeAreaMath::Anchors(area, Engine::Screen::Width(), Engine::Screen::Height());
    _panel->SetAnchors(min, max);
    // Read after the anchors are set, since they change the height, and before the offsets move.
    const float h = _panel->Height();
    _panel->SetLocalScale(AdjustPanelScaleSize);
    // For h = 900, d = (900 - 810) / 0.9 / 2 = 50: the panel grows to 1000 and shows at 900.
    const float d = (h - h * AdjustPanelScaleSize.y) / AdjustPanelScaleSize.y * 0.5f;
    const Engine::Vector2 offsetMin = _panel->OffsetMin();
    const Engine::Vector2 offsetMax = _panel->OffsetMax();
    _panel->SetOffsetMin({offsetMin.x, offsetMin.y - d});
    _panel->SetOffsetMax({offsetMax.x, offsetMax.y + d});
}

const std::map<SafeAreaBoundsEditor::Ratio, Engine::Vector2>& SafeAreaBoundsEditor::SafeAreaMagnificationDic() {
    static const std::map<Ratio, Engine::Vector2> dic{
        {{812, 375}, {0.054187194f, 0.056f}},
        {{448, 207}, {0.04910714f, 0.050724637f}},
        {{683, 512}, {0.0f, 0.01953125f}},
    };
    return dic;
}

void SafeAreaBoundsEditor::Update() {
    ComponentBase::Update();
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    if (width <= 0 || height <= 0) return;
    // Reduces the size to its ratio: 1624 x 750 has divisor 2 and finds 812:375. A ratio not in
    // the table keeps the full screen.
    const int gcd = std::gcd(width, height);
    Engine::Rect area{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const auto& dic = SafeAreaMagnificationDic();
    if (auto it = dic.find(Ratio{width / gcd, height / gcd}); it != dic.end()) {
        const float side = it->second.x, bottom = it->second.y;
        // Margins on both sides but only at the bottom: 1624 x 750 gives about (88, 42) and 1448 x
        // 708.
        area = {width * side, height * bottom, width * (1 - side * 2), height * (1 - bottom)};
    }
    if (area == _lastSafeArea) return;
    _lastSafeArea = area;
    if (_panel) {
        _panel->SetAnchors({0, 0}, {1, 1});
        _panel->SetLocalScale(Engine::Vector3::One());
        _panel->SetOffsetMin({0, 0});
        _panel->SetOffsetMax({0, 0});
    }
    if (_applySafeArea) _applySafeArea(area);
}

Tasks::Task<Engine::Ref<SafeAreaView>> SafeAreaView::Load() { return Tasks::FromResult(Engine::Ref<SafeAreaView>()); }

void SafeAreaView::Start() {
    ComponentBase::Start();
    Sys::Debug::Log("Created SafeAreaView.");
}

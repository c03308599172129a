#pragma once
// Small layout helpers of the home screen's builders: a one-colour picture, a labelled button, a rectangle
// centred on an anchor point, and the screen's colours.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonButton.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuild.h"

namespace HomeLayout {

namespace UI = Engine::UI;
using Engine::Color;

inline constexpr Color Pink = LmrConst::ColorEnableBtn;
inline constexpr Color Cream = Color::FromBytes(255, 246, 228);
inline constexpr Color TextBrown = LmrConst::ColorFontNormal;

inline Engine::SpritePtr Solid(const std::string& name, Color color) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(name, 2, 2, std::move(pixels));
}

// A button: its picture and a centred label, with a canvas group, so the tutorial's input lock reaches it.
template <class T = CommonButton>
Engine::Ref<T> Button(UI::Parent parent, const std::string& name, const UI::Place& place, const std::string& label,
                      Color color = Pink, int fontSize = 30, Color ink = Color::White()) {
    auto image = UI::MakeImage(parent, name, place, color);
    UI::MakeText(image, "Label", UI::Place::Fill(4), label, fontSize, ink)->SetRaycastTarget(false);
    image->GetGameObject().AddComponent<Engine::CanvasGroup>();
    return image->GetGameObject().AddComponent<T>();
}

// A fixed-size rectangle centred on the parent's anchor point, moved by x, y.
inline UI::Place At(Engine::Vector2 anchor, float w, float h, float x = 0, float y = 0) {
    UI::Place p = UI::Place::Anchored(anchor, w, h, x, y);
    p.Pivot({0.5f, 0.5f});
    return p;
}

}  // namespace HomeLayout

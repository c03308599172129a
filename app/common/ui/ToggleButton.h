#pragma once
// A button with an on and an off look: the target image's sprite and the target label's font material (the
// engine draws labels with one font, so the material is a name kept on the button for the renderer and
// tests). Clickable in both looks.

#include <string>

#include "app/common/ui/CommonButton.h"

class ToggleButton : public CommonButton {
public:
    void Toggle(bool value);
    // The font material last chosen for the target label; empty before the first Toggle.
    const std::string& TextMaterial() const { return _textMaterial; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Image> _targetImage;
    Engine::SpritePtr _toggleOnSprite, _toggleOffSprite;
    Engine::Ref<Engine::UI::Text> _targetText;
    std::string _toggleOnTextMaterial, _toggleOffTextMaterial;

private:
    std::string _textMaterial;
};

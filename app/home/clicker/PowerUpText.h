#pragma once
// A power-up banner that slides in from the left when shown and out again when hidden; it deactivates itself
// once fully hidden. Showing a banner that is showing (or hiding one that is hidden) does not restart a slide. A
// banner starts hidden, unless it was told to show before its start.

#include <cstdint>
#include <string>

#include "framework/ComponentBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/UiGraphics.h"

enum class PowerUpTextState : std::int32_t { Hide = 0, Go2Hide = 1, Go2Show = 2, Show = 3 };

class PowerUpText : public Orvane::ComponentBase {
public:
    static constexpr float MoveX = 280;
    static constexpr float SpeedX = 2;
    static constexpr float BannerW = 260;

    // The seconds are not shown by the banner itself.
    void Set(bool isShow, int sec, std::string text);
    void SetColor(Engine::Color color);
    PowerUpTextState State() const { return _state; }

    // Authored by the view's builder: the sliding child, the banner's picture and its text.
    Engine::Ref<Engine::GameObject> _objOffset;
    Engine::Ref<Engine::UI::Image> _imgBase;
    Engine::Ref<Engine::UI::Text> _txtPowerUp;

protected:
    void Start() override;

private:
    void Slide();

    PowerUpTextState _state = PowerUpTextState::Hide;
};

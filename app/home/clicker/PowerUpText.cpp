/*
 * Runs the banner as a small state machine: Set picks a direction, and Slide, called each frame,
 * moves the offset child between -MoveX and 0 and settles the state at either end.
 */
#include "app/home/clicker/PowerUpText.h"

#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

namespace {
void SetOffsetX(Engine::GameObject& offset, float x) { offset.GetTransform().SetLocalPosition({x, 0, 0}); }
}  // namespace

void PowerUpText::Start() {
    Orvane::ComponentBase::Start();
    // Start from the hidden end, whichever state Set has already chosen.
    if (_objOffset) SetOffsetX(*_objOffset, -MoveX);
    // A banner told to show before its start (in the frame it was made) slides in from there.
    if (_state == PowerUpTextState::Hide) GetGameObject().SetActive(false);
    Rx::EveryUpdate().Subscribe([this] { Slide(); }).AddTo(this);
}

void PowerUpText::Set(bool isShow, int /*sec*/, std::string text) {
    // A call during the opposite slide just turns the banner round where it is; x is not reset.
    if (isShow && _state != PowerUpTextState::Show) {
        GetGameObject().SetActive(true);
        _state = PowerUpTextState::Go2Show;
    } else if (!isShow && _state != PowerUpTextState::Hide) {
        _state = PowerUpTextState::Go2Hide;
    }
    // The text is replaced on hiding too, while the banner is still sliding out.
    if (_txtPowerUp) _txtPowerUp->SetText(std::move(text));
}

void PowerUpText::SetColor(Engine::Color color) {
    if (_imgBase) _imgBase->SetColor(color);
}

void PowerUpText::Slide() {
    if (!_objOffset || (_state != PowerUpTextState::Go2Show && _state != PowerUpTextState::Go2Hide)) return;
    // 280 x 2 = 560 units a second, so a full slide takes half a second at any frame rate.
    const float step = MoveX * SpeedX * Engine::Time::DeltaTime();
    float x = _objOffset->GetTransform().LocalPosition().x;
    if (_state == PowerUpTextState::Go2Show) {
        x += step;
        // Clamps the overshoot of the last step, so the banner rests exactly at 0.
        if (x > 0) {
            x = 0;
            _state = PowerUpTextState::Show;
        }
        SetOffsetX(*_objOffset, x);
    } else {
        x -= step;
        if (x < -MoveX) {
            x = -MoveX;
            _state = PowerUpTextState::Hide;
        }
        SetOffsetX(*_objOffset, x);
        if (_state == PowerUpTextState::Hide) GetGameObject().SetActive(false);
    }
}

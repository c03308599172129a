#pragma once
// The logo screen's view: the logo panel, the caution panel with its text, a full-screen fill above both whose
// alpha is the fade level (1 hides the panels, 0 shows them) and a full-screen button above everything that
// takes the touches.

#include <string>

#include "app/common/ui/CommonButton.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"

class LogoView final : public Orvane::ViewBase<> {
public:
    // Builds the screen's canvas under root; the view sits on the canvas.
    static Engine::Ref<LogoView> Build(Engine::GameObject& root);

    // The fill opaque black, the screen button silent, the logo panel shown.
    void Initialize();
    void SetCautionText(const std::string& text);
    // The fill colour's alpha, applied with the rest of the colour.
    void SetFillAlpha(float alpha);
    void ShowLogo(bool isShow);
    void ShowCaution(bool isShow);
    Rx::Observable<Rx::Unit> OnTouchScreen();

    // Authored by the builder.
    Engine::Ref<Engine::UI::Image> _imgFill;
    Engine::Ref<Engine::GameObject> _objLogo;
    Engine::Ref<Engine::GameObject> _objCaution;
    Engine::Ref<Engine::UI::Text> _txtCaution;
    Engine::Ref<CommonButton> _btnScreen;
    Engine::Color _colFill = Engine::Color::Black();
};

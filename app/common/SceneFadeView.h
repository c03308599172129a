#pragma once
// The black cover around scene changes. Its opacity moves toward the target at 5 per second of frame time
// (a full fade takes 0.2 s at any frame rate) and never jumps. The fill is shown while the opacity is above 0,
// the animation object only while it is fully opaque.

#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/UiGraphics.h"

class SceneFadeView final : public Orvane::ViewBase<> {
public:
    // Target 1 and everything shown when showFade, else target 0 and everything hidden; then the opacity
    // starts following the target and the cover follows the opacity (at once for its current value).
    void Initialize(bool showFade);
    void SetFade(float alpha) { _alphaTarget = alpha; }

    float Alpha() const { return _alpha; }
    float AlphaTarget() const { return _alphaTarget; }

    // Authored by the scene builder.
    Engine::Ref<Engine::UI::Image> _imgFill;
    Engine::Ref<Engine::GameObject> _objAnimation;
    Engine::Color _color = Engine::Color::Black();
    float _alphaTarget = 0;

protected:
    void Update() override;

private:
    void SetAlpha(float alpha);
    void OnAlpha(float alpha);

    float _alpha = 0;
    bool _following = false;
};

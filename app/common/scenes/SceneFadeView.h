#pragma once
// The black cover around scene changes. Its opacity moves toward the target at 5 per second of frame time
// (a full fade takes 0.2 s at any frame rate) and never jumps. The fill is shown while the opacity is above 0,
// the animation object only while it is fully opaque.

#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/ReactiveProperty.h"

class SceneFadeView final : public Orvane::ViewBase<> {
public:
    // Target 1 and everything shown when showFade, else target 0 and everything hidden; then the opacity
    // follows the target every frame and the cover follows the opacity (at once for its current value). Both
    // subscriptions end with the view.
    void Initialize(bool showFade);
    void SetFade(float alpha) { _alphaTarget = alpha; }

    float Alpha() const { return _alpha.Value(); }
    Rx::ReadOnlyReactiveProperty<float> AlphaProperty() const { return _alpha; }
    float AlphaTarget() const { return _alphaTarget; }

    // Authored by the scene builder.
    Engine::Ref<Engine::UI::Image> _imgFill;
    Engine::Ref<Engine::GameObject> _objAnimation;
    Engine::Color _color = Engine::Color::Black();
    float _alphaTarget = 0;

private:
    void OnAlpha(float alpha);

    Rx::ReactiveProperty<float> _alpha{0.0f};
};

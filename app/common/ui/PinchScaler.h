#pragma once
// A two-finger zoom of a grid. While two fingers are down the zoom is their distance over the distance at zoom 1,
// clamped into _rangeScale; after release it eases back into _rangeLimitedScale by the fraction
// frame time / _tweenSecond of the remaining gap per frame. Applying zoom s sets the grid's cell size to the
// zoom-1 size x s, the content's local position to _center x s and the wrapper's scale to (s, s, 1).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiLayout.h"

namespace Orvane {

class PinchScaler : public Engine::Component {
public:
    struct Range {
        Range() = default;
        Range(float min, float max) : Min(min), Max(max) {}
        float Min = 1;
        float Max = 1;
        float Clamp(float v) const {
            if (v > Max) v = Max;
            if (v < Min) v = Min;
            return v;
        }
    };

    // Stores the value clamped into _rangeScale without laying out again.
    void SetNewScale(float scale) { _scale = _rangeScale.Clamp(scale); }
    void SetCenter(Engine::Vector2 center) { _center = {center.x, center.y, 0}; }
    float Scale() const { return _scale; }
    bool IsPinch() const { return _isPinch; }

    // Authored by the scene builder.
    Engine::Ref<Engine::UI::GridLayoutGroup> _content;
    Engine::Ref<Engine::Transform> _wrapper;
    float _scale = 1;
    Range _rangeScale{0.5f, 3};
    Range _rangeLimitedScale{1, 2};
    float _tweenSecond = 0.2f;

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(float s);
    void EaseStep();

    bool _isPinch = false;
    Engine::Vector3 _center{};
    Engine::Vector2 _defauldCellSize{};
    float _maxDistance = 0;
    Engine::Ref<Engine::RectTransform> _contentRect;
};

}  // namespace Orvane

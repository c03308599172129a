#pragma once
// Easing curves: each maps the linear progress t (0..1) of a tween to the eased progress. Every curve gives 0 at
// t = 0 and 1 at t = 1; the Back and Elastic curves overshoot in between.

namespace Tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease of every tween that does not set one.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress; t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace Tween

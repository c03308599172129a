#pragma once
// The scale curve, the move curve and the duration of a banner slide, copied from the screen's settings when a
// slide starts. A curve maps the slide's normalised time (0..1) to its value.

#include <functional>

struct BannerAnimationParameter {
    using AnimationCurve = std::function<float(float)>;
    AnimationCurve Scale;
    AnimationCurve Move;
    float AnimationTime = 0;
};

/*
 * Turns steady-clock readings into the frame's real and game times. The loop passes a clock
 * source's elapsed seconds to BeginFrame, which updates the static values.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

namespace {
long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

WallClock::WallClock() : _last(NowNanoseconds()) {}

double WallClock::ElapsedSeconds() {
    long long now = NowNanoseconds();
    double seconds = static_cast<double>(now - _last) / 1e9;
    _last = now;
    return seconds;
}

void Time::BeginFrame(double realElapsed) {
    if (realElapsed < 0) realElapsed = 0;
    _unscaledDelta = realElapsed;
    _unscaledTime += realElapsed;
    // The cut comes before the scale: at scale 2 with the default maximum, a 2 s frame adds 2/3 s.
    _delta = std::min(realElapsed, static_cast<double>(_maxDelta)) * _timeScale;
    _time += _delta;
    ++_frameCount;
}

void Time::Reset() {
    _time = _delta = _unscaledTime = _unscaledDelta = 0;
    _timeScale = 1;
    _maxDelta = 1.0f / 3.0f;
    _frameCount = 0;
}

}  // namespace Engine

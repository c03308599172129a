#pragma once
// The engine clock. The loop owns it: each frame it reads the real time that passed from the clock source (a
// manual one in tests, the wall clock in a run), scales it by TimeScale and publishes the frame's values.
// Values are constant within a frame.

#include <memory>

namespace Engine {

class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Real seconds since the previous call (the first call answers the time since creation).
    virtual double ElapsedSeconds() = 0;
};

// A clock that moves only when told: each frame takes the step that was set (default 1/60 s).
class ManualClock final : public IClockSource {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : _step(step) {}
    void SetStep(double seconds) { _step = seconds; }
    double Step() const { return _step; }
    double ElapsedSeconds() override { return _step; }

private:
    double _step;
};

class WallClock final : public IClockSource {
public:
    WallClock();
    double ElapsedSeconds() override;

private:
    long long _last;
};

class Time {
public:
    static float GameTime() { return static_cast<float>(_time); }  // scaled seconds since start
    static double TimeAsDouble() { return _time; }
    static float DeltaTime() { return static_cast<float>(_delta); }  // scaled seconds of this frame
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(_unscaledDelta); }
    static float RealtimeSinceStartup() { return static_cast<float>(_unscaledTime); }
    static double RealtimeAsDouble() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static int FrameCount() { return _frameCount; }
    // Frames longer than this are cut to it in game time (real time is not cut).
    static float MaximumDeltaTime() { return _maxDelta; }
    static void SetMaximumDeltaTime(float seconds) { _maxDelta = seconds; }

    // Used by the loop.
    static void BeginFrame(double realElapsed);
    static void Reset();

private:
    static inline double _time = 0, _delta = 0, _unscaledTime = 0, _unscaledDelta = 0;
    static inline float _timeScale = 1, _maxDelta = 1.0f / 3.0f;
    static inline int _frameCount = 0;
};

}  // namespace Engine

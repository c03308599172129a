#pragma once
// The frame-rate meter of the framework object. It applies the target frame rate at start and measures the
// frames per second over spans of at least half a second of real time. The first span starts at time 0 (the
// start of the app), so the first measurement divides the frames counted since the meter started by the whole
// time since app start; it reads 0 before that.

#include "platform/engine/Component.h"

class FrameRate : public Engine::Component {
public:
    float Current() const { return _current; }
    // Stores the rate as the default and makes it the engine's target frame rate.
    void SetFrameRate(int frameRate);

    int _defaultFrameRate = 60;  // authorable

protected:
    void Start() override;
    void Update() override;

private:
    int _frameCount = 0;
    float _prevTime = 0;
    float _current = 0;
};

#include "framework/FrameRate.h"

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

void FrameRate::SetFrameRate(int frameRate) {
    _defaultFrameRate = frameRate;
    // Frames are paced by the target rate alone: this engine has no vertical sync to turn off.
    Engine::Application::SetTargetFrameRate(frameRate);
}

void FrameRate::Start() {
    SetFrameRate(_defaultFrameRate);
    _current = 0;
    _frameCount = 0;
    _prevTime = 0;
}

void FrameRate::Update() {
    ++_frameCount;
    const float elapsed = Engine::Time::RealtimeSinceStartup() - _prevTime;
    if (elapsed >= 0.5f) {
        _current = static_cast<float>(_frameCount) / elapsed;
        _frameCount = 0;
        _prevTime = Engine::Time::RealtimeSinceStartup();
    }
}

#pragma once
// Boots the engine headless with a manual clock of 0.1 s per frame; shuts it down after each test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/rx/Observable.h"

class RxEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});
        Engine::PlayerLoop::SetClock(std::make_shared<Engine::ManualClock>(0.1));
        Engine::PlayerLoop::Boot("Test");
    }
    void TearDown() override { Engine::PlayerLoop::Shutdown(); }
    static void Frames(int count) { Engine::PlayerLoop::RunFrames(count); }
};

// Records what a stream delivered.
template <class T>
struct Recorder {
    std::vector<T> values;
    int completed = 0;
    int errors = 0;

    auto OnNext() {
        return [this](const T& v) { values.push_back(v); };
    }
    auto OnError() {
        return [this](std::exception_ptr) { ++errors; };
    }
    auto OnCompleted() {
        return [this] { ++completed; };
    }
};

// Subscribes the recorder to every signal of the stream.
template <class T>
Rx::Subscription Record(const Rx::Observable<T>& stream, Recorder<T>& recorder) {
    return stream.Subscribe(recorder.OnNext(), recorder.OnError(), recorder.OnCompleted());
}

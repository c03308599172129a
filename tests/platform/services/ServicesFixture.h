#pragma once
// The services' tests: a headless engine whose frames give the stand-ins' threads real time to call back.

#include <chrono>
#include <thread>

#include "tests/support/EngineFixture.h"

class ServicesTest : public TestSupport::EngineTest {
protected:
    // Frames (with a short sleep each) until the condition holds or `seconds` of wall time have passed.
    template <class F>
    bool RunUntil(F done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Frames until the thread has nothing left to run, then one more to deliver what it posted.
    template <class Thread>
    void Drain(Thread& thread) {
        EXPECT_TRUE(RunUntil([&] { return thread.Pending() == 0; }));
        Step();
    }
};

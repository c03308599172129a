#pragma once
// The services' tests: a headless engine whose frames give the stand-ins' threads real time to call back.

#include <chrono>
#include <thread>

#include "tests/support/EngineFixture.h"

class ServicesTest : public TestSupport::EngineTest {
protected:
    // Frames until the thread has nothing left to run, then one more to deliver what it posted.
    template <class Thread>
    void Drain(Thread& thread) {
        EXPECT_TRUE(RunUntil([&] { return thread.Pending() == 0; }));
        Step();
    }
};

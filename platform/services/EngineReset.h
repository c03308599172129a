#pragma once
// The service slots go back to their defaults when the engine resets, so that a run or a test that installed a
// stand-in of its own leaves nothing behind for the next boot.

#include <functional>

namespace Services::detail {

// Registers `reset` with the engine once per call site (call it from a function-local static).
bool OnEngineReset(std::function<void()> reset);

}  // namespace Services::detail

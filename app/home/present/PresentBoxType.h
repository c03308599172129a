#pragma once
// The present box's tabs: the deliveries waiting to be received, and those already received.

#include <cstdint>

enum class PresentBoxType : std::int32_t { Unreceived = 0, Received = 1 };

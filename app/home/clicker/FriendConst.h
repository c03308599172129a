#pragma once
// The states of a classmate power-up.

#include <cstdint>

class FriendConst {
public:
    // Stop: resting during the cool time.
    enum class FriendState : std::int32_t { Open = 0, Run = 1, Stop = 2 };
};

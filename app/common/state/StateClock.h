#pragma once
// The server-synchronised clock as the client state reads it: the network layer's server clock
// (Orvane::Network::ServerDateTime), which the user record's arrival resets, behind one name with a test override.

#include <functional>

#include "platform/core/DateTime.h"

class StateClock {
public:
    // The server's now (the device's local time before any server time arrived).
    static Sys::DateTime Now();
    // Takes the time of a server answer: the whole client's server clock follows it.
    static void UpdateServerTime(Sys::DateTime serverTime);
    // Tests: a fixed now for the client state only (an empty function returns to the server clock).
    static void SetNowOverride(std::function<Sys::DateTime()> now);
    // Drops the override and returns the server clock to the device clock.
    static void Reset();
};

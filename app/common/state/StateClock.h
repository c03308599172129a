#pragma once
// The server-synchronised clock as the client state reads it. A small settable stand-in with the shape of the
// network layer's server clock (UpdateServerTime with an answer's time, Now), kept behind one name so that the
// real clock can replace it in one place.

#include <functional>

#include "platform/core/DateTime.h"

class StateClock {
public:
    // The server's now: the last server time plus the device time elapsed since it arrived; the device's local
    // time before any server time arrived.
    static Sys::DateTime Now();
    // Takes the time of a server answer.
    static void UpdateServerTime(Sys::DateTime serverTime);
    // Tests: a fixed now (an empty function returns to the normal rule).
    static void SetNowOverride(std::function<Sys::DateTime()> now);
    static void Reset();
};

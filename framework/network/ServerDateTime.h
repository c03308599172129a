#pragma once
// The server-synchronised clock: the last server time received plus the engine's real (unscaled) time elapsed
// since. Before any server time has arrived it is the device's local time. Main loop only.

#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace Orvane::Network {

class ServerDateTime {
public:
    static Sys::DateTime ServerTime() { return _serverTime; }
    static void SetServerTime(Sys::DateTime value);
    static void UpdateServerTime(Sys::DateTime serverTime) { SetServerTime(serverTime); }
    static Sys::DateTime Now();
    static Sys::TimeSpan GetRemainTime(Sys::DateTime endAt) { return endAt - Now(); }
    static Sys::TimeSpan GetElapsedTime(Sys::DateTime startAt) { return Now() - startAt; }
    // Same calendar date as Now ("yyyy/MM/dd"); false without a value.
    static bool EqualsDay(std::optional<Sys::DateTime> target);
    // Back to the device clock (tests, engine reset).
    static void Reset();

private:
    static inline Sys::DateTime _serverTime;
    static inline float _prevLocalTime = 0;
    static inline bool _hasServerTime = false;
};

}  // namespace Orvane::Network

#include "app/common/state/StateClock.h"

#include <optional>

#include "platform/core/Exception.h"

namespace {

struct ClockState {
    std::optional<Sys::DateTime> serverTime;
    Sys::DateTime deviceAt;
    std::function<Sys::DateTime()> override;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

Sys::DateTime StateClock::Now() {
    ClockState& s = State();
    if (s.override) return s.override();
    if (!s.serverTime) return Sys::DateTime::Now();
    try {
        return *s.serverTime + (Sys::DateTime::UtcNow() - s.deviceAt);
    } catch (const Sys::ArgumentOutOfRangeException&) {
        return *s.serverTime;  // a server time at the end of the calendar
    }
}

void StateClock::UpdateServerTime(Sys::DateTime serverTime) {
    ClockState& s = State();
    s.serverTime = serverTime;
    s.deviceAt = Sys::DateTime::UtcNow();
}

void StateClock::SetNowOverride(std::function<Sys::DateTime()> now) { State().override = std::move(now); }

void StateClock::Reset() { State() = ClockState{}; }

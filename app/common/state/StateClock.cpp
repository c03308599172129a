/*
 * Answers the current time from the override when one is set, otherwise from the network layer's
 * server clock.
 */
#include "app/common/state/StateClock.h"

#include "framework/network/ServerDateTime.h"

namespace {

std::function<Sys::DateTime()>& Override() {
    static std::function<Sys::DateTime()> now;
    return now;
}

}  // namespace

Sys::DateTime StateClock::Now() {
    if (const auto& now = Override()) return now();
    return Orvane::Network::ServerDateTime::Now();
}

void StateClock::UpdateServerTime(Sys::DateTime serverTime) {
    // Reaches the server clock even while an override is set; Now shows the effect once the
    // override is gone.
    Orvane::Network::ServerDateTime::UpdateServerTime(serverTime);
}

void StateClock::SetNowOverride(std::function<Sys::DateTime()> now) { Override() = std::move(now); }

void StateClock::Reset() {
    Override() = nullptr;
    Orvane::Network::ServerDateTime::Reset();
}

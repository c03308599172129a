#include "framework/network/ServerDateTime.h"

#include "platform/core/Exception.h"
#include "platform/engine/Time.h"

namespace Orvane::Network {

void ServerDateTime::SetServerTime(Sys::DateTime value) {
    _serverTime = value;
    _prevLocalTime = Engine::Time::RealtimeSinceStartup();
    // A time stored before the first frame (real time 0) counts as well.
    _hasServerTime = true;
}

Sys::DateTime ServerDateTime::Now() {
    if (!_hasServerTime) return Sys::DateTime::Now();
    const float elapsed = Engine::Time::RealtimeSinceStartup() - _prevLocalTime;
    try {
        return _serverTime.AddSeconds(static_cast<double>(elapsed));
    } catch (const Sys::ArgumentOutOfRangeException&) {
        return _serverTime;  // a server time at the end of the calendar stays there
    }
}

bool ServerDateTime::EqualsDay(std::optional<Sys::DateTime> target) {
    if (!target) return false;
    return Now().ToString("yyyy/MM/dd") == target->ToString("yyyy/MM/dd");
}

void ServerDateTime::Reset() {
    _serverTime = Sys::DateTime();
    _prevLocalTime = 0;
    _hasServerTime = false;
}

}  // namespace Orvane::Network

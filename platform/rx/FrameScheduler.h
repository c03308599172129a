#pragma once
// The one per-frame runner behind every timed stream. It is registered with the player loop on first use, runs in
// the AfterUpdate timing, and forgets every ticker when the engine resets.

#include <cstdint>
#include <functional>

namespace Rx {

// Which engine clock a timed stream follows: game time (scaled, stops while the time scale is 0) or real time.
enum class TimeKind { Scaled, Unscaled };

namespace detail {

using TickerId = std::uint64_t;

// Frame values are accumulated doubles; a due time this close counts as reached.
inline constexpr double kTimeEpsilon = 1e-7;

// The current frame's time on the given clock (the last frame's outside a frame).
double Now(TimeKind kind);

// Calls tick once per AfterUpdate pass, starting with the first pass that begins after this call, until tick
// returns false or the ticker is removed. An exception from tick is logged and removes the ticker.
TickerId AddTicker(std::function<bool()> tick);
void RemoveTicker(TickerId id);
// False once the ticker ended (returned false, removed, or forgotten by an engine reset).
bool IsTicking(TickerId id);
int TickerCount();

// Throws ArgumentOutOfRangeException for a negative or non-finite duration.
void CheckDuration(double seconds, const char* what);

}  // namespace detail
}  // namespace Rx

#pragma once
// Streams on the engine clock. They are driven by one runner in the AfterUpdate timing of each frame (after the
// components' Update), main thread only, and they end when the engine resets. A stream subscribed at any moment
// is first checked in the next AfterUpdate pass that begins after the subscription. Durations are engine seconds,
// game time (scaled) unless TimeKind::Unscaled is given; a negative or non-finite duration throws
// ArgumentOutOfRangeException.

#include <cstdint>

#include "platform/rx/Observable.h"

namespace Rx {

// One Unit per frame, in the AfterUpdate timing. Never completes: end it with Dispose or AddTo.
Observable<Unit> EveryUpdate();

// One value (0) in the first frame whose time reached `seconds` after the subscription, then completion.
Observable<std::int64_t> Timer(double seconds, TimeKind kind = TimeKind::Scaled);

// 0, 1, 2, ... one period apart: the first tick one period after the subscription. Ticks sit on that grid and
// come at most once per frame; ticks a long frame skipped are dropped, not bunched. A period of 0 ticks every
// frame.
Observable<std::int64_t> Interval(double period, TimeKind kind = TimeKind::Scaled);

// One value (0) in the frame `frames` frames after the frame of the subscription, then completion.
Observable<std::int64_t> TimerFrame(int frames);

}  // namespace Rx

/*
 * Builds time and frame streams out of ticker functions polled by the scheduler. Each factory
 * checks its argument when called, but reads the clock only in the subscribe function, so delays
 * count from the subscription. A tick returns true to be polled again and false when it is
 * finished; disposing the subscription removes its ticker by id.
 */
#include "platform/rx/Timers.h"

#include <string>

#include "platform/engine/Time.h"

namespace Rx {

namespace {

// Delivers one value; a subscriber that throws loses its subscription (the scheduler logs the exception).
template <class T>
void Deliver(const Observer<T>& down, const T& value) {
    try {
        down.OnNext(value);
    } catch (...) {
        down.Dispose();
        throw;
    }
}

Subscription Schedule(std::function<bool()> tick) {
    const detail::TickerId id = detail::AddTicker(std::move(tick));
    return Subscription::Create([id] { detail::RemoveTicker(id); });
}

}  // namespace

Observable<Unit> EveryUpdate() {
    return Observable<Unit>([](const Observer<Unit>& down) {
        return Schedule([down] {
            Deliver(down, Unit{});
            // Asked after the delivery, since the subscriber may have ended the stream while
            // handling the value.
            return !down.IsStopped();
        });
    });
}

Observable<std::int64_t> Timer(double seconds, TimeKind kind) {
    detail::CheckDuration(seconds, "Timer");
    return Observable<std::int64_t>([seconds, kind](const Observer<std::int64_t>& down) {
        const double due = detail::Now(kind) + seconds;
        return Schedule([down, due, kind] {
            if (detail::Now(kind) + detail::kTimeEpsilon < due) return true;
            Deliver(down, std::int64_t{0});
            down.OnCompleted();
            return false;
        });
    });
}

Observable<std::int64_t> Interval(double period, TimeKind kind) {
    detail::CheckDuration(period, "Interval");
    return Observable<std::int64_t>([period, kind](const Observer<std::int64_t>& down) {
        // The lambda is mutable because the next due time and the count live inside it, separately
        // for each subscription.
        return Schedule([down, period, kind, due = detail::Now(kind) + period, count = std::int64_t{0}]() mutable {
            const double now = detail::Now(kind);
            if (now + detail::kTimeEpsilon < due) return true;
            // With period 1 and a subscription at 10, due is 11. A frame at 13.5 moves it to 14
            // and delivers one value. A period of 0 would never leave the loop, hence the other
            // branch.
            if (period > 0) {
                while (due <= now + detail::kTimeEpsilon) due += period;
            } else {
                due = now;
            }
            Deliver(down, count++);
            return !down.IsStopped();
        });
    });
}

Observable<std::int64_t> TimerFrame(int frames) {
    if (frames < 0) throw Sys::ArgumentOutOfRangeException("TimerFrame: the frame count must not be negative.");
    return Observable<std::int64_t>([frames](const Observer<std::int64_t>& down) {
        // Subscribed in frame 100 with 3 frames, it fires in frame 103.
        const int due = Engine::Time::FrameCount() + frames;
        return Schedule([down, due] {
            if (Engine::Time::FrameCount() < due) return true;
            Deliver(down, std::int64_t{0});
            down.OnCompleted();
            return false;
        });
    });
}

}  // namespace Rx

/*
 * Keeps a list of callbacks and runs them in each AfterUpdate pass until they return false, throw
 * or are removed. AddTicker hooks Pass into the player loop on first use. Pass walks a copy of the
 * list, so a tick may add or remove tickers freely. The state has no lock.
 */
#include "platform/rx/FrameScheduler.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

namespace Rx::detail {

namespace {

// Shared between the list and a pass's copy, so setting removed also stops a ticker that the
// running pass has yet to reach.
struct Ticker {
    TickerId id;
    std::function<bool()> tick;
    bool removed = false;
};

struct SchedulerState {
    std::vector<std::shared_ptr<Ticker>> tickers;
    // Not set back by a reset, so an id from before it cannot match a later ticker.
    TickerId nextId = 1;
    bool registered = false;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

void Pass() {
    // Tickers added during the pass wait for the next one; removed ones are skipped.
    const std::vector<std::shared_ptr<Ticker>> snapshot = State().tickers;
    for (const auto& ticker : snapshot) {
        if (ticker->removed) continue;
        // Stays false when tick throws, so the ticker is removed after the exception is logged.
        bool keep = false;
        try {
            keep = ticker->tick();
        } catch (const std::exception& e) {
            Sys::Debug::LogException(e);
        } catch (...) {
            Sys::Debug::LogError("Unknown exception in a timed stream");
        }
        if (!keep) RemoveTicker(ticker->id);
    }
}

void EnsureRegistered() {
    SchedulerState& state = State();
    if (state.registered) return;
    state.registered = true;
    // The runner and the reset handler stay for the whole process; a reset only forgets the tickers.
    Engine::PlayerLoop::AddRunner(Engine::LoopTiming::AfterUpdate, Pass);
    Engine::PlayerLoop::AddResetHandler([] {
        std::vector<std::shared_ptr<Ticker>> dropped;
        // Empties the list before any closure is destroyed, so a closure that removes tickers as
        // it dies finds nothing to change.
        dropped.swap(State().tickers);
        for (auto& t : dropped) t->removed = true;
    });
}

}  // namespace

double Now(TimeKind kind) {
    return kind == TimeKind::Scaled ? Engine::Time::TimeAsDouble() : Engine::Time::RealtimeAsDouble();
}

TickerId AddTicker(std::function<bool()> tick) {
    EnsureRegistered();
    SchedulerState& state = State();
    const TickerId id = state.nextId++;
    state.tickers.push_back(std::make_shared<Ticker>(Ticker{id, std::move(tick)}));
    return id;
}

void RemoveTicker(TickerId id) {
    auto& tickers = State().tickers;
    for (auto it = tickers.begin(); it != tickers.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            // Released after the erase: destroying the closure may end other subscriptions that remove tickers.
            std::shared_ptr<Ticker> keep = std::move(*it);
            tickers.erase(it);
            return;
        }
    }
}

bool IsTicking(TickerId id) {
    for (const auto& t : State().tickers)
        if (t->id == id) return true;
    return false;
}

int TickerCount() { return static_cast<int>(State().tickers.size()); }

void CheckDuration(double seconds, const char* what) {
    // The finiteness test is needed for NaN, which is not below 0 either. A duration of 0 is
    // accepted.
    if (!std::isfinite(seconds) || seconds < 0) {
        throw Sys::ArgumentOutOfRangeException(std::string(what) + ": the duration must be a finite number of seconds "
                                               "not below 0.");
    }
}

}  // namespace Rx::detail

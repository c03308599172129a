/*
 * Routes attribution calls to a replaceable backend, created on first use when the slot is empty.
 * Start rewrites the configuration before the backend sees it, replacing each delegate with one
 * that posts to the main loop. Tracking calls go straight through.
 */
#include "platform/services/Attribution.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessAttribution.h"

namespace Services {

namespace {

std::shared_ptr<IAttributionBackend>& Slot() {
    static std::shared_ptr<IAttributionBackend> slot;
    // The static initializer registers the handler only once, however often the slot is asked for.
    static const bool reset = detail::OnEngineReset([] { slot.reset(); });
    (void)reset;
    return slot;
}

// The callback, called from any thread, runs on the main loop with copies of its arguments.
template <class Arg>
std::function<void(const Arg&)> OnMainLoop(std::function<void(const Arg&)> callback) {
    // An empty delegate stays empty, so the backend can still tell that it was not set. A wrapper
    // around it would look callable and throw on the main loop.
    if (!callback) return {};
    auto shared = std::make_shared<const std::function<void(const Arg&)>>(std::move(callback));
    // The argument is captured by value because the posted call runs later, when the backend's
    // reference may no longer be valid.
    return [shared](const Arg& arg) { Engine::PlayerLoop::Post([shared, arg] { (*shared)(arg); }); };
}

}  // namespace

void Attribution::SetBackend(std::shared_ptr<IAttributionBackend> backend) { Slot() = std::move(backend); }

std::shared_ptr<IAttributionBackend> Attribution::Backend() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<HeadlessAttribution>();
    return slot;
}

void Attribution::Start(AttributionConfig config) {
    config.LogDelegate = OnMainLoop(std::move(config.LogDelegate));
    config.AttributionChangedDelegate = OnMainLoop(std::move(config.AttributionChangedDelegate));
    config.EventSuccessDelegate = OnMainLoop(std::move(config.EventSuccessDelegate));
    config.EventFailureDelegate = OnMainLoop(std::move(config.EventFailureDelegate));
    config.SessionSuccessDelegate = OnMainLoop(std::move(config.SessionSuccessDelegate));
    config.SessionFailureDelegate = OnMainLoop(std::move(config.SessionFailureDelegate));
    config.DeferredDeeplinkDelegate = OnMainLoop(std::move(config.DeferredDeeplinkDelegate));
    Backend()->Start(config);
}

void Attribution::TrackEvent(const std::string& eventToken) { Backend()->TrackEvent(eventToken); }

void Attribution::TrackAdRevenue(const AdRevenue& revenue) { Backend()->TrackAdRevenue(revenue); }

}  // namespace Services

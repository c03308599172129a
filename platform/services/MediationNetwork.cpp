/*
 * Passes the application id and the start call to a replaceable backend, which is made on first
 * use and dropped by an engine reset. The start answer is posted to the main loop before the
 * caller's callback runs.
 */
#include "platform/services/MediationNetwork.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessMediationNetwork.h"

namespace Services {

namespace {

std::shared_ptr<IMediationBackend>& Slot() {
    static std::shared_ptr<IMediationBackend> slot;
    static const bool reset = detail::OnEngineReset([] { slot.reset(); });
    (void)reset;
    return slot;
}

}  // namespace

void MediationNetwork::SetBackend(std::shared_ptr<IMediationBackend> backend) { Slot() = std::move(backend); }

std::shared_ptr<IMediationBackend> MediationNetwork::Backend() {
    auto& slot = Slot();
    // SetBackend(nullptr) and an engine reset both leave the slot empty, and the next call that
    // needs a backend fills it here.
    if (!slot) slot = std::make_shared<HeadlessMediationNetwork>();
    return slot;
}

void MediationNetwork::SetApplicationId(const std::string& applicationId) { Backend()->SetApplicationId(applicationId); }

void MediationNetwork::Start(std::function<void(bool success, const std::string& message)> onStarted) {
    auto shared = std::make_shared<const std::function<void(bool, const std::string&)>>(std::move(onStarted));
    Backend()->Start([shared](bool success, std::string message) {
        Engine::PlayerLoop::Post([shared, success, message = std::move(message)] {
            if (*shared) (*shared)(success, message);
        });
    });
}

}  // namespace Services

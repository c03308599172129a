/*
 * Keeps the current ad backend in one slot and moves its start callback onto the main loop. The
 * slot may be empty; Backend fills it with the headless default on demand, which is how both a
 * null SetBackend and an engine reset restore the default.
 */
#include "platform/services/AdNetwork.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessAdNetwork.h"

namespace Services {

namespace {

std::shared_ptr<IAdNetworkBackend>& Slot() {
    static std::shared_ptr<IAdNetworkBackend> slot;
    static const bool reset = detail::OnEngineReset([] { slot.reset(); });
    (void)reset;
    return slot;
}

}  // namespace

void AdNetwork::SetBackend(std::shared_ptr<IAdNetworkBackend> backend) { Slot() = std::move(backend); }

std::shared_ptr<IAdNetworkBackend> AdNetwork::Backend() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<HeadlessAdNetwork>();
    return slot;
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
    // Shared, so the copies made on the way to the main loop all refer to one function.
    auto shared = std::make_shared<const std::function<void()>>(std::move(onComplete));
    Backend()->Start([shared] {
        Engine::PlayerLoop::Post([shared] {
            if (*shared) (*shared)();
        });
    });
}

}  // namespace Services

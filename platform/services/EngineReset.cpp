/*
 * Forwards a reset handler to the player loop, returning true so a static can be initialized with
 * it.
 */
#include "platform/services/EngineReset.h"

#include "platform/engine/PlayerLoop.h"

namespace Services::detail {

bool OnEngineReset(std::function<void()> reset) {
    Engine::PlayerLoop::AddResetHandler(std::move(reset));
    return true;
}

}  // namespace Services::detail

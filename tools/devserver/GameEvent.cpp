// Events: the running event, its buffs and reward steps.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::EventData(const Request&) { return Bad("not served"); }

Answer GameState::EventReward(const Request&) { return Bad("not served"); }

}  // namespace DevServer

// Ad rewards: the placements of the master advertisement table, their view counts and rewards.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::ReceiveAdReward(const Request&) { return Bad("not served"); }

Answer GameState::AdViewStart(const Request&) { return Bad("not served"); }

}  // namespace DevServer

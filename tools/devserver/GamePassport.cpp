// The season pass: its rewards by points, the premium ticket and the point charge.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::PassportData(const Request&) { return Bad("not served"); }

Answer GameState::PassportReward(const Request&) { return Bad("not served"); }

Answer GameState::PassportTicket(const Request&) { return Bad("not served"); }

Answer GameState::PassportCharge(const Request&) { return Bad("not served"); }

}  // namespace DevServer

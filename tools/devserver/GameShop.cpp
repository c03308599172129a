// The shop exchange: the listings of the master shop tables, paid in points or items.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::ShopList(const Request&) { return Bad("not served"); }

Answer GameState::ShopBuy(const Request&) { return Bad("not served"); }

}  // namespace DevServer

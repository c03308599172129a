// The present box: deliveries waiting, their history and their receipt.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::DeliveryItems(const Request&) { return Bad("not served"); }

Answer GameState::DeliveryLogs(const Request&) { return Bad("not served"); }

Answer GameState::ReceiveDeliveries(const Request&) { return Bad("not served"); }

}  // namespace DevServer

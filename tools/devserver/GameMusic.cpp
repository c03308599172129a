// Songs: the download reports and the user's songs.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::StartDownload(const Request&) { return Bad("not served"); }

Answer GameState::EndDownload(const Request&) { return Bad("not served"); }

Answer GameState::UserMusics(const Request&) { return Bad("not served"); }

}  // namespace DevServer

// Stories: the list of the master story table, the reading approval and the stories read.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

Answer GameState::StoryList(const Request&) { return Bad("not served"); }

Answer GameState::StoryApproval(const Request&) { return Bad("not served"); }

Answer GameState::BrowsedStory(const Request&) { return Bad("not served"); }

}  // namespace DevServer

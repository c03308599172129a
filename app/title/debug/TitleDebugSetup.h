#pragma once
// The title debug panel in the title scene: a canvas of its own above the title screen with the panel root (the
// drop-down of server names, the change-server button and the reset button), its view, and the presenter with
// its model, the presenter's profiles taken from the framework settings' named profiles. The view hides the
// panel when the presenter starts; nothing shows it.

#include "platform/engine/GameObject.h"

namespace TitleDebugSetup {

// Above the title screen, under the title's menu and the standard dialogs.
inline constexpr int SortingOrder = 100;

void PlaceInTitle(Engine::GameObject& root);

}  // namespace TitleDebugSetup

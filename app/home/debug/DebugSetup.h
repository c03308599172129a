#pragma once
// The home debug menu in the Home scene: a canvas of its own above the home screen with the menu root (the
// version label and the numbered buttons 0 to 18 in hierarchy order, in two columns) and the dance-log
// panel (built inactive), its view, and the presenter with its model. The view hides the menu when the
// presenter starts; nothing shows it.

#include "platform/engine/GameObject.h"

namespace DebugSetup {

// The canvas's sorting order: above the home screen's canvases, under the dialogs' and the fade.
inline constexpr int SortingOrder = 200;
// The number of buttons of the menu (every id of the menu's table has its button).
inline constexpr int ButtonCount = 19;

void PlaceInHome(Engine::GameObject& root);

}  // namespace DebugSetup

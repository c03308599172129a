#pragma once
// The home screen in the Home scene: its templates (the heroine's, the banner's and page dot's, the heroine tab's
// rows) and its developer openers (Register), and its content under the scene's root (PlaceInHome): the home
// canvas on its overlay camera with the home buttons, the gem count, the banner area, the tab area with the six
// tab panels, the bottom bar, the full view's back button and the song download's panel, and the home presenter,
// model and view and the bottom bar's presenter, wired to the tapping view they stand around.

#include "app/home/clicker/ClickerView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace HomeScreenSetup {

inline constexpr const char* BannerTemplatePath = "Prefabs/Home/prefHomeBanner";
inline constexpr const char* PageTemplatePath = "Prefabs/Home/prefPage";

void Register();
void PlaceInHome(Engine::GameObject& root, ClickerView& clickerView);

}  // namespace HomeScreenSetup

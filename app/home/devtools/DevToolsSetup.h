#pragma once
// The developer tools of the Home area: the "CutInEdit" and "MouthTest" scenes' builders (in place of their
// empty screens), registered by the program's start-up; and the framework's frame-rate overlay as both scenes
// carry it. The scenes are entered only from the hidden home debug menu (and the program's --scenes).

#include "framework/DebugMenuPresenter.h"
#include "platform/engine/GameObject.h"

class DevToolsSetup {
public:
    static void Register();
    // The frame-rate overlay on its own canvas under root, shown: a small panel at the top right with the
    // measured frames per second, its view and its presenter.
    static Engine::Ref<Orvane::DebugMenuPresenter> PlaceFrameRateOverlay(Engine::GameObject& root);
    // Sorting order of the overlay's canvas: above the scenes' dialogs, below the scene fade.
    static constexpr int FrameRateSortingOrder = 5000;
};

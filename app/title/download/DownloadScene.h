#pragma once
// The download overlay's objects: its model, its view on a canvas of its own above everything else of the scene,
// and its presenter. The title scene's builder places it.

#include "app/title/download/DownloadScenePresenter.h"
#include "platform/engine/GameObject.h"

namespace DownloadScene {
Engine::Ref<DownloadScenePresenter> Build(Engine::GameObject& parent);
}

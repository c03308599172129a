/*
 * Assembles the overlay: the view brings its own canvas, while model and presenter share a
 * separate "Download" object under the same parent.
 */
#include "app/title/download/DownloadScene.h"

Engine::Ref<DownloadScenePresenter> DownloadScene::Build(Engine::GameObject& parent) {
    auto view = DownloadSceneView::Build(parent);
    auto screen = Engine::GameObject::Create("Download", &parent);
    auto model = screen->AddComponent<DownloadSceneModel>();
    auto presenter = screen->AddComponent<DownloadScenePresenter>();
    // The presenter's start-up uses both references unchecked, so they are set before it is handed
    // out.
    presenter->_downloadSceneView = view;
    presenter->_downloadSceneModel = model;
    return presenter;
}

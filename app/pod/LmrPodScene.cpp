/*
 * Builds the scene's objects and hands the presenter the model and view references that its
 * Initialize uses without checking.
 */
#include "app/pod/LmrPodScene.h"

#include "app/pod/LmrPodPresenter.h"

void LmrPodScene::Build(Engine::GameObject& root) {
    auto view = LmrPodView::Build(root);
    auto screen = Engine::GameObject::Create("LmrPod", &root);
    auto model = screen->AddComponent<LmrPodModel>();
    auto presenter = screen->AddComponent<LmrPodPresenter>();
    presenter->_model = model;
    presenter->_view = view;
}

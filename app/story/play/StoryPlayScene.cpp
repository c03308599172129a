/*
 * Builds the view on its own canvas, puts the model and the presenter together on a second object,
 * and links the three.
 */
#include "app/story/play/StoryPlayScene.h"

#include "app/story/play/StoryPlayPresenter.h"

void StoryPlayScene::Build(Engine::GameObject& root) {
    auto view = StoryPlayView::Build(root);
    auto screen = Engine::GameObject::Create("StoryPlay", &root);
    auto model = screen->AddComponent<StoryPlayModel>();
    auto presenter = screen->AddComponent<StoryPlayPresenter>();
    presenter->_model = model;
    presenter->_view = view;
}

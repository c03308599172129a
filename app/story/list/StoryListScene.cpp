#include "app/story/list/StoryListScene.h"

#include "app/story/list/StoryListPresenter.h"
#include "platform/engine/EventSystem.h"

void StoryListScene::Build(Engine::GameObject& root) {
    // The scene brings its own event system: the one of the scene before goes when that scene is unloaded.
    root.AddComponent<Engine::EventSystem>();
    auto view = StoryListView::Build(root);
    auto screen = Engine::GameObject::Create("StoryList", &root);
    auto model = screen->AddComponent<StoryListModel>();
    auto presenter = screen->AddComponent<StoryListPresenter>();
    presenter->_model = model;
    presenter->_view = view;
}

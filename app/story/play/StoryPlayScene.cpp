#include "app/story/play/StoryPlayScene.h"

#include "app/story/play/StoryPlayPresenter.h"
#include "platform/engine/EventSystem.h"

void StoryPlayScene::Build(Engine::GameObject& root) {
    // The scene brings its own event system: the one of the scene before goes when that scene is unloaded.
    root.AddComponent<Engine::EventSystem>();
    auto view = StoryPlayView::Build(root);
    auto screen = Engine::GameObject::Create("StoryPlay", &root);
    auto model = screen->AddComponent<StoryPlayModel>();
    auto presenter = screen->AddComponent<StoryPlayPresenter>();
    presenter->_model = model;
    presenter->_view = view;
}

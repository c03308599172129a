/*
 * Puts the story list together: the view builds its own canvas, while the model and the presenter
 * share a separate object.
 */
#include "app/story/list/StoryListScene.h"

#include "app/story/list/StoryListPresenter.h"

void StoryListScene::Build(Engine::GameObject& root) {
    auto view = StoryListView::Build(root);
    auto screen = Engine::GameObject::Create("StoryList", &root);
    auto model = screen->AddComponent<StoryListModel>();
    auto presenter = screen->AddComponent<StoryListPresenter>();
    // Both references must be set before the presenter's Initialize runs, which uses them without
    // a test.
    presenter->_model = model;
    presenter->_view = view;
}

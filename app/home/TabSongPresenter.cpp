/*
 * Places the songs tab as an empty panel, its own object being the view's canvas, and links its
 * presenter.
 */
#include "app/home/TabSongPresenter.h"

#include "app/home/HomeTabs.h"

void HomeTabs::PlaceSong(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = MakeEmptyPanel(tabArea, "TabSong")->AddComponent<TabView>();
    view->_canvas = Engine::Ref<Engine::GameObject>(view->GetGameObject());
    presenters.AddComponent<TabSongPresenter>()->_baseView = view;
}

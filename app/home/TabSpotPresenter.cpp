/*
 * Places the spots tab as an empty panel and gives its presenter the view that shows or hides it.
 */
#include "app/home/TabSpotPresenter.h"

#include "app/home/HomeTabs.h"

void HomeTabs::PlaceSpot(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = MakeEmptyPanel(tabArea, "TabSpot")->AddComponent<TabView>();
    view->_canvas = Engine::Ref<Engine::GameObject>(view->GetGameObject());
    presenters.AddComponent<TabSpotPresenter>()->_baseView = view;
}

/*
 * Places the accessories tab as an empty panel, whose own object serves as the view's canvas, and
 * its presenter.
 */
#include "app/home/TabAccessoryPresenter.h"

#include "app/home/HomeTabs.h"

void HomeTabs::PlaceAccessory(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = MakeEmptyPanel(tabArea, "TabAccessory")->AddComponent<TabView>();
    view->_canvas = Engine::Ref<Engine::GameObject>(view->GetGameObject());
    presenters.AddComponent<TabAccessoryPresenter>()->_baseView = view;
}

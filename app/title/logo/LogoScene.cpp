/*
 * Builds the view's canvas under the scene root first, then joins model, view and presenter on one
 * "Logo" object.
 */
#include "app/title/logo/LogoScene.h"

#include "app/title/logo/LogoPresenter.h"

void LogoScene::Build(Engine::GameObject& root) {
    auto view = LogoView::Build(root);
    auto screen = Engine::GameObject::Create("Logo", &root);
    auto model = screen->AddComponent<LogoModel>();
    auto presenter = screen->AddComponent<LogoPresenter>();
    presenter->_model = model;
    presenter->_view = view;
}

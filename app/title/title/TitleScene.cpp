#include "app/title/title/TitleScene.h"

#include "app/title/download/DownloadScene.h"
#include "app/title/title/TitlePresenter.h"

void TitleScene::Build(Engine::GameObject& root) {
    auto view = TitleView::Build(root);
    auto screen = Engine::GameObject::Create("Title", &root);
    auto model = screen->AddComponent<TitleModel>();
    auto presenter = screen->AddComponent<TitlePresenter>();
    presenter->_model = model;
    presenter->_view = view;
    DownloadScene::Build(root);
}

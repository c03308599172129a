#include "app/title/title/TitleScene.h"

#include "app/common/scenes/EmptyScenePresenter.h"
#include "app/title/download/DownloadScene.h"
#include "app/title/title/TitleDownloadStandIn.h"

void TitleScene::Build(Engine::GameObject& root) {
    root.AddComponent<EmptyScenePresenter>()->_scene = SceneConst::Scene::Title;
    DownloadScene::Build(root);
    Engine::GameObject::Create("TitleDownloadStandIn", &root)->AddComponent<TitleDownloadStandIn>();
}

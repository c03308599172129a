/*
 * Reports the scene to the manager before marking itself initialized, then lifts the fade cover
 * once the scene is ready.
 */
#include "app/common/scenes/EmptyScenePresenter.h"

#include "app/common/scenes/SceneManager.h"

void EmptyScenePresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), _scene);
    SetIsInitialized(true);
}

void EmptyScenePresenter::OnInitializedScene() { SceneManager::FadeIn(); }

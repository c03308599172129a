/*
 * Makes the enclosing scene current before reporting itself initialized; the fade-in follows in
 * OnInitializedScene.
 */
#include "app/common/EmptyScenePresenter.h"

#include "app/common/SceneManager.h"

void EmptyScenePresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), _scene);
    SetIsInitialized(true);
}

void EmptyScenePresenter::OnInitializedScene() { SceneManager::FadeIn(); }

/*
 * Brings the Home scene up in two steps: Initialize registers the scene and empties the effect
 * pools, then OnInitializedScene fills them and reveals the screen.
 */
#include "app/clicker/HomeStandIns.h"

#include "app/clicker/EffectConst.h"
#include "app/clicker/EffectManager.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "framework/SceneBase.h"

void HomePresenter::Initialize() {
    if (auto manager = SceneManager::Instance())
        manager->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Home);
    if (auto effects = EffectManager::Instance()) effects->Clear();
    // Set even when a manager is absent, so the presenter still reports itself ready.
    SetIsInitialized(true);
}

void HomePresenter::OnInitializedScene() {
    if (auto effects = EffectManager::Instance())
        effects->Initialize(EffectConst::ParticleList, EffectConst::LoopList, EffectConst::AnimeList,
                            EffectConst::AnimeNum);
    // Outside the check above, so the screen is revealed even without an effect manager.
    SceneManager::FadeIn();
}

Tasks::Task<void> HomePresenter::DownloadSong(std::int32_t songId) {
    _downloadedSongs.push_back(songId);
    // Nothing is awaited, so the task finishes as soon as the id is recorded.
    co_return;
}

void PlaceHomeStandIns(Engine::GameObject& root) {
    auto object = Engine::GameObject::Create("HomePresenters", &root);
    object->AddComponent<HomePresenter>();
    object->AddComponent<BottomBarPresenter>();
    object->AddComponent<DebugPresenter>();
}

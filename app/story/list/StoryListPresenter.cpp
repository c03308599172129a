/*
 * Joins the story list's model and view and decides when the scene is shown or left. Initialize
 * subscribes to both, then starts Load without waiting; rows and the normal reveal arrive through
 * the model's signals, so Load itself acts only on a failure. A story click runs OpenStory, which
 * waits for the model's approval and passes the id on through the play record.
 */
#include "app/story/list/StoryListPresenter.h"

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"

using Scene = SceneConst::Scene;

void StoryListPresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), Scene::StoryList);
    _view->Initialize(RuntimeData::Instance().UserHome.Level);
    Engine::Ref<StoryListView> view = _view;
    _model->OnAddStoryItem()
        .Subscribe([view](const std::shared_ptr<Server::Models::Story>& story) { view->AddStoryItem(story); })
        .AddTo(this);
    _model->OnEndInitialize().Subscribe([] { SceneManager::FadeIn(); }).AddTo(this);
    _view->OnBackClick().Subscribe([] { SceneManager::Instance()->ChangeScene(Scene::Home, true); }).AddTo(this);
    _view->OnStoryClick().Subscribe([this](const std::int32_t& id) { OpenStory(id).Forget(); }).AddTo(this);
    // Started after the subscriptions, so that rows sent during the load find their listener.
    Load().Forget();
    SetIsInitialized(true);
}

Tasks::Task<void> StoryListPresenter::Load() {
    Engine::Ref<StoryListPresenter> self(this);
    const bool loaded = co_await _model->InitializeAsync();
    // Success needs nothing more here: the OnEndInitialize subscription does the fade-in. The
    // reference is tested first because the presenter may be destroyed during the wait.
    if (!self || loaded) co_return;
    Sys::Debug::LogError("The story list could not be loaded");
    // Only while the error dialog left the player here: a scene change it started keeps its cover.
    auto manager = SceneManager::Instance();
    if (manager && manager->CurrentScene() == Scene::StoryList && !Orvane::SceneBase::IsSceneChanging())
        SceneManager::FadeIn();
}

Tasks::Task<void> StoryListPresenter::OpenStory(std::int32_t storyId) {
    Engine::Ref<StoryListPresenter> self(this);
    const bool approved = co_await _model->ReadStoryApproval(storyId);
    if (!self || !approved) co_return;
    // The player may have left meanwhile (the back button): the answer then opens nothing.
    auto manager = SceneManager::Instance();
    if (!manager || manager->CurrentScene() != Scene::StoryList) co_return;
    // Written before the scene change, because the story player takes its story from SelectStory
    // when it starts.
    RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectStory = storyId;
    manager->ChangeScene(Scene::StoryPlay, true);
}

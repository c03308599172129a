/*
 * Binds the story player's model to its view in both directions and handles entering and leaving
 * the scene. Model properties flow into view setters, and view clicks become model calls.
 * StartPlay loads the story named by the play record and reveals the scene; the model's end
 * signal, whether from a finished, skipped or failed play, leads to Leave, the one place that
 * changes the scene.
 */
#include "app/story/play/StoryPlayPresenter.h"

#include <functional>

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Cancellation.h"

using Scene = SceneConst::Scene;

void StoryPlayPresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), Scene::StoryPlay);
    // Must precede the ShowTopButtonsObj call below, because this is where the model works out
    // whether it is a tutorial.
    _model->Initialize();
    _view->Initialize();
    BindModelToView();
    BindViewToModel();
    // Started after the bindings: a story without a script can end at once, and the end signal
    // must already have its listener.
    StartPlay().Forget();
    _view->ShowTopButtonsObj(!_model->IsTutorial());
    SetIsInitialized(true);
}

void StoryPlayPresenter::BindModelToView() {
    Engine::Ref<StoryPlayView> view = _view;
    _model->Title().Subscribe([view](const std::string& title) { view->SetTitle(title); }).AddTo(this);
    _model->ImgBg().Subscribe([view](const Engine::SpritePtr& sprite) { view->SetBg(sprite); }).AddTo(this);
    _model->TxtName().Subscribe([view](const std::string& name) { view->SetName(name); }).AddTo(this);
    _model->TxtTyping().Subscribe([view](const std::string& text) { view->SetTyping(text); }).AddTo(this);
    _model->IsAuto().Subscribe([view](const bool& isAuto) { view->SetAutoToggle(isAuto); }).AddTo(this);
    _model->State()
        .Subscribe([view](const StoryPlayModel::PlayState& state) {
            view->ShowNextArrow(state == StoryPlayModel::PlayState::InputWait);
        })
        .AddTo(this);
    _model->IsShowName().Subscribe([view](const bool& show) { view->ShowNamePlate(show); }).AddTo(this);
    _model->FrameMode().Subscribe([view](const int& mode) { view->SetFrameMode(mode); }).AddTo(this);
    _model->OnAddLog()
        .Subscribe([view](const StoryPlayModel::LogEntry& entry) { view->AddLog(entry.Name, entry.Text, entry.FrameMode); })
        .AddTo(this);
    _model->FadeAlpha().Subscribe([view](const float& alpha) { view->SetFadeAlpha(alpha); }).AddTo(this);
    _model->OnEndScript()
        .Subscribe([this] {
            _view->DestroyAllLogItems();
            Leave().Forget();
        })
        .AddTo(this);
}

void StoryPlayPresenter::BindViewToModel() {
    Engine::Ref<StoryPlayModel> model = _model;
    _view->OnNextClick().Subscribe([model] { model->Next(); }).AddTo(this);
    _view->OnAutoClick().Subscribe([model] { model->SwitchAuto(); }).AddTo(this);
    _view->OnSkipClick().Subscribe([model] { model->Complete().Forget(); }).AddTo(this);
    _view->OnShowLog()
        .Subscribe([model](const bool& open) {
            if (auto sound = SoundManager::Instance())
                sound->PlaySe(std::string(open ? SoundConst::SeOk01 : SoundConst::SeCancel01));
            // While this is set the model skips its frame work, so the story pauses behind the
            // open log and resumes when it closes.
            model->SetIsShowLog(open);
        })
        .AddTo(this);
}

Tasks::Task<void> StoryPlayPresenter::StartPlay() {
    Engine::Ref<StoryPlayPresenter> self(this);
    // Copied before InitStory, which overwrites SelectStory for a negative id; the error line
    // below then names the id that was asked for.
    const std::int32_t storyId = RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectStory;
    const bool ready = co_await _model->InitStory(storyId);
    if (!self) co_return;
    _view->SetAutoToggle(_model->IsAuto().Value());
    // Done for a failed start as well, before the play is ended and Leave takes over.
    SceneManager::FadeIn();
    if (!ready) {
        Sys::Debug::LogError("The story cannot be played: " + std::to_string(storyId));
        _model->EndWithoutReport();
    }
}

Tasks::Task<void> StoryPlayPresenter::Leave() {
    Engine::Ref<StoryPlayPresenter> self(this);
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    std::function<bool()> settled = [] { return !Orvane::SceneBase::IsSceneChanging(); };
    // The end can come while a scene change is still running, for example when the start fails at
    // once, so the next change waits for that one. The token ties the wait to this presenter's
    // life.
    co_await Tasks::WaitUntil(settled, token);
    if (!self) co_return;
    auto manager = SceneManager::Instance();
    if (!manager) co_return;
    // A player who came straight from the title goes to the home screen; everyone else returns to
    // the story list.
    manager->ChangeScene(manager->PrevScene() == Scene::Title ? Scene::Home : Scene::StoryList, true);
}

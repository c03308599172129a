/*
 * Drives the editor scene from loading to playback. Once the model answers ready, the view is
 * initialised, its buttons are bound and the presenter marks itself initialised, in that order.
 * Each click on a play button brings the record read from the form, which goes on to the cut-in
 * dialog; that dialog is looked up anew for each play.
 */
#include "app/home/devtools/CutInEditPresenter.h"

#include <optional>
#include <string>
#include <utility>

#include "app/common/ext/TaskExtension.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/home/clicker/CutInDialogView.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"

namespace {

void PlayJingle(std::string_view cue) {
    if (auto sound = SoundManager::Instance()) sound->PlayJgl(std::string(cue));
}

// May return null after logging; both callers then stop before any jingle.
Engine::Ref<CutInDialogView> CutInDialog() {
    Engine::Ref<CutInDialogView> dialog = Orvane::Events::GetReference<CutInDialogView>();
    if (!dialog) Sys::Debug::LogError("カットインダイアログがありません");
    return dialog;
}

}  // namespace

void CutInEditPresenter::Initialize() {
    // Reported before loading starts, since the load runs on after this method has returned.
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::CutInEdit);
    TaskExtension::Forget(InitializeAsync());
}

Tasks::Task<void> CutInEditPresenter::InitializeAsync() {
    const Engine::Ref<CutInEditPresenter> self(this);
    const Engine::Ref<CutInEditModel> model = _model;
    if (!model) {
        Sys::Debug::LogError("初期化失敗");
        co_return;
    }
    const bool ready = co_await model->InitializeAsync();
    if (!self) co_return;
    if (!ready) {
        Sys::Debug::LogError("初期化失敗");
        SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, true);
        co_return;
    }
    // The view fills its dropdowns from the master data, so it must not be initialised before the
    // model is ready.
    if (_view) _view->Initialize();
    BindViewEvents();
    SetIsInitialized(true);
}

void CutInEditPresenter::OnInitializedScene() { SceneManager::FadeIn(); }

void CutInEditPresenter::BindViewEvents() {
    if (!_view) return;
    _view->OnBackClick()
        .Subscribe([](Rx::Unit) { SceneManager::Instance()->ChangeScene(SceneConst::Scene::Home, true); })
        .AddTo(this);
    // The handlers hold a checked reference, so a click arriving after destruction does nothing.
    const Engine::Ref<CutInEditPresenter> self(this);
    _view->OnPlayFullClick()
        .Subscribe([self](const CutInData& cutIn) {
            if (self) TaskExtension::Forget(self->PlayFull(cutIn));
        })
        .AddTo(this);
    _view->OnPlayAfterClick()
        .Subscribe([self](const CutInData& cutIn) {
            if (self) self->PlayAfter(cutIn);
        })
        .AddTo(this);
}

// Takes the record by value: the coroutine outlives the click handler, whose reference would be
// gone after the first await.
Tasks::Task<void> CutInEditPresenter::PlayFull(CutInData cutIn) {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const Engine::Ref<CutInDialogView> dialog = CutInDialog();
    if (!dialog) co_return;
    PlayJingle(SoundConst::JglCutInStart);
    // A separate copy is given away here because the fever end needs the same record again.
    std::optional<CutInData> forced = cutIn;
    const bool shown = co_await dialog->ShowCutInDialogBefore(std::move(forced));
    co_await Tasks::Delay(PlayFullPauseSec, destroyed);
    // The dialog is tested a second time, as it may have been destroyed during the awaits.
    if (!shown || !dialog) co_return;
    PlayJingle(SoundConst::JglCutInWin);
    TaskExtension::Forget(dialog->ShowCutInDialogAfter(true, cutIn, false, {}));
}

void CutInEditPresenter::PlayAfter(const CutInData& cutIn) {
    const Engine::Ref<CutInDialogView> dialog = CutInDialog();
    if (!dialog) return;
    PlayJingle(SoundConst::JglCutInWin);
    // The third argument is true here and false in PlayFull; the rest of the call is the same.
    TaskExtension::Forget(dialog->ShowCutInDialogAfter(true, cutIn, true, {}));
}

/*
 * Connects the player's model and view through subscriptions that are tied to the presenter. Model
 * values flow into the view's setters and the view's taps and drags come back as calls on the
 * model, while requests to show or hide a panel go from the view through here straight back to the
 * view. Both sides are initialised before they are bound, because binding at once delivers the
 * model's current values and its stored playlist rows to a view that must be ready for them.
 */
#include "app/pod/LmrPodPresenter.h"

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "framework/SceneBase.h"

void LmrPodPresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::LmrPod);
    _model->Initialize();
    // Has to precede BindModel: it fills the table that SetModeBtnColor walks and destroys
    // existing rows, so a later run would leave the mode button uncoloured and remove the replayed
    // playlist.
    _view->Initialize();
    BindModel();
    BindView();
    _model->CheckEntryCnt();
    SceneManager::FadeIn();
    SetIsInitialized(true);
}

void LmrPodPresenter::BindModel() {
    Engine::Ref<LmrPodView> view = _view;
    // With fewer than two entered songs the switched-on rows are locked: a count of 1 holds the
    // one remaining entry, and a count of 2 frees both again.
    _model->EntryCnt().Subscribe([view](int count) { if (view) view->EntryToggleLock(count < 2); }).AddTo(this);
    _model->OnAddPodItem()
        .Subscribe([view](const LmrPodSong& song) { if (view) view->AddLmrPodItem(song.IsEntry, song.SongId, song.SongTitle); })
        .AddTo(this);
    _model->IsPlay().Subscribe([view](bool isPlay) { if (view) view->SetPlayBtnState(isPlay); }).AddTo(this);
    _model->SongTitle().Subscribe([view](const std::string& title) { if (view) view->SetSongTitle(title); }).AddTo(this);
    _model->CoverArt().Subscribe([view](const std::string& coverArt) { if (view) view->SetCoverArt(coverArt).Forget(); }).AddTo(this);
    // Bound before the position, so that the seek bar has its range when the first position
    // arrives.
    _model->SongMaxSec().Subscribe([view](float sec) { if (view) view->SetSongMaxSec(sec); }).AddTo(this);
    _model->SongPlaySec().Subscribe([view](float sec) { if (view) view->SetSongPlaySec(sec); }).AddTo(this);
    _model->Volume().Subscribe([view](float volume) { if (view) view->SetSongVolume(volume); }).AddTo(this);
    _model->PlayMode().Subscribe([view](int mode) { if (view) view->SetModeBtnColor(mode); }).AddTo(this);
    _model->Clock().Subscribe([view](Sys::DateTime time) { if (view) view->SetClock(time); }).AddTo(this);
    _model->Battery().Subscribe([view](float level) { if (view) view->SetBattery(level); }).AddTo(this);
}

void LmrPodPresenter::BindView() {
    Engine::Ref<LmrPodModel> model = _model;
    Engine::Ref<LmrPodView> view = _view;
    _view->OnPlay().Subscribe([model] { if (model) model->PlayPause(); }).AddTo(this);
    _view->OnPlayRestart().Subscribe([model] { if (model) model->RestartSong(); }).AddTo(this);
    _view->OnPlayNextSong().Subscribe([model] { if (model) model->NextSong(true); }).AddTo(this);
    _view->ChangeSeek()
        .Subscribe([model, view](float sec) {
            if (!model || !view) return;
            // Updates the time label during the drag itself; this setter does not notify, so it
            // cannot start another seek.
            view->SetSongPlaySec(sec);
            model->Seek(sec);
        })
        .AddTo(this);
    _view->ChangeVolume()
        .Subscribe([model, view](float volume) {
            if (!model || !view) return;
            view->ResetShowVolumeTime();
            model->SetVolume(volume);
        })
        .AddTo(this);
    _view->OnChangeMode().Subscribe([model](int mode) { if (model) model->ChangePlayMode(mode); }).AddTo(this);
    _view->OnOpenList().Subscribe([view] { if (view) view->ShowPlayList(true); }).AddTo(this);
    _view->OnCloseList().Subscribe([view] { if (view) view->ShowPlayList(false); }).AddTo(this);
    _view->OnChangeEntry().Subscribe([model](const LmrPodEntry& entry) { if (model) model->ChangeEntry(entry.IsEntry, entry.SongId); }).AddTo(this);
    _view->OnGo2Home()
        .Subscribe([model] {
            if (model) model->PlaySong(false);
            SceneManager::Instance()->ChangeScene(SceneConst::Scene::Home, true);
        })
        .AddTo(this);
    _view->OnShowMusicVolume().Subscribe([view](bool isShow) { if (view) view->ShowMusicVolume(isShow); }).AddTo(this);
}

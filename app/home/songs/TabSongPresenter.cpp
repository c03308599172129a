/*
 * Wires the songs tab together. PlaceSong puts the presenter and model on the presenters' object
 * and builds the view in the tab area; Initialize starts both, and OnInitializedScene then binds
 * them. From there the model's streams paint rows and buttons, while the view's streams carry
 * presses back to the model.
 */
#include "app/home/songs/TabSongPresenter.h"

#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/songs/SongItem.h"
#include "app/home/tabs/HomeTabs.h"
#include "framework/Events.h"
#include "platform/engine/Resources.h"
#include "platform/rx/Timers.h"

// Both fields have to be filled before Initialize, which takes its view from _baseView and starts
// _model.
void HomeTabs::PlaceSong(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = TabSongView::Build(tabArea);
    auto presenter = presenters.AddComponent<TabSongPresenter>();
    presenter->_baseView = view;
    presenter->_model = presenters.AddComponent<TabSongModel>();
}

void TabSongPresenter::Initialize() {
    // The base holds the view under its general type. A view of another class casts to null, and
    // then OnInitializedScene binds nothing.
    _view = Engine::Ref<TabSongView>(dynamic_cast<TabSongView*>(_baseView.Get()));
    SetTabActive(false);
    if (_model) _model->Initialize();
    if (_view) _view->Initialize();
    SetIsInitialized(true);
}

void TabSongPresenter::OnInitializedScene() {
    // The flag is set only after the null checks pass, so a call made too early leaves a later one
    // free to bind. Once bound, further calls return here, which prevents doubled subscriptions.
    if (_isInitEvens || !_model || !_view) return;
    _isInitEvens = true;
    _model->Play1stSong();
    BindModel();
    BindView();
}

void TabSongPresenter::BindModel() {
    Engine::Ref<TabSongView> view = _view;
    _model->OnAddSongItem().Subscribe([view](const MasterData::Song& song) { if (view) view->AddSongItem(song); }).AddTo(this);
    _model->EntryCnt().Subscribe([view](std::int32_t count) { if (view) view->EntryToggleLock(count < 2); }).AddTo(this);
    _model->PlayMode().Subscribe([view](std::int32_t mode) { if (view) view->SetModeBtnColor(mode); }).AddTo(this);
    _model->CurrentSongId().Subscribe([view](std::int32_t songId) { if (view) view->SelectPlaySong(songId); }).AddTo(this);
}

void TabSongPresenter::BindView() {
    Engine::Ref<TabSongModel> model = _model;
    Engine::Ref<TabSongView> view = _view;
    _view->OnPlayClick()
        .Subscribe([model, view](std::int32_t songId) {
            // A press on a song that IsChangeSong turns down ends here. Otherwise the preparation
            // runs as a task that is not awaited, so the row is marked at once instead of when the
            // task ends.
            if (!model || !model->IsChangeSong(songId)) return;
            model->EntryBySongId(songId).Forget();
            if (view) view->SelectPlaySong(songId);
        })
        .AddTo(this);
    _view->OnDownloadClick()
        .Subscribe([](std::int32_t songId) {
            // The home presenter is looked up at each press and not captured, so one registered
            // after the binding is still found; with none, the press is dropped.
            auto home = Orvane::Events::GetReference<HomePresenter>();
            if (home && !home->IsDownloading()) home->DownloadSong(songId).Forget();
        })
        .AddTo(this);
    _view->OnChangeMode().Subscribe([model](std::int32_t mode) { if (model) model->SetPlayMode(mode); }).AddTo(this);
    _view->OnChangeEntry()
        .Subscribe([model](const SongEntryChange& change) { if (model) model->ChangeEntry(change.IsOn, change.SongId); })
        .AddTo(this);
    // The heroine's animation end: a waiting song connects to its start.
    if (auto costume = Orvane::Events::GetReference<TabCostumePresenter>()) {
        Engine::Ref<TabSongPresenter> self(this);
        costume->OnEndAnimation().Subscribe([self] {
            if (self) self->OnCostumeAnimationEnd();
        }).AddTo(this);
    }
    // During a fever run the heroine plays the fever dance: a waiting song starts without the bridge being shown.
    Rx::EveryUpdate()
        .Subscribe([model] {
            // The standby test comes first, so frames without a waiting song skip the look-up of
            // the tapping presenter.
            if (!model || !model->IsStandbySong()) return;
            auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
            if (clicker && clicker->_model && clicker->RepFeverState().Value() == LmrConst::FeverState::Run)
                model->ConnectToStart();
        })
        .AddTo(this);
}

void TabSongPresenter::OnCostumeAnimationEnd() {
    if (_model && _model->IsStandbySong()) _model->ConnectToStart();
}

void TabSongPresenter::CheckSongItems() {
    if (_model) _model->ResetHasSongList();
    if (_view) _view->CheckSongItems();
}

void TabSongPresenter::CheckAll() {
    if (_model) _model->CheckAnime();
    CheckSongItems();
}

/*
 * Starts the home scene and then reacts to events. Initialize prepares the model and the view and
 * subscribes to the buttons; OnInitializedScene follows, connects to the other presenters, shows
 * the canvas and fades in. A tap opens a dialog, passes to a presenter looked up through
 * Orvane::Events, or leaves through LeaveFor, which has ClickerPresenter carry out the scene
 * change. A song download keeps its state in two places: _isDownloading refuses a second start,
 * and DownloadingSongId in the local save records the song on the device. Coroutines that use
 * members after a wait take a destroy token first and test it, or pass it to the wait, before they
 * go on.
 */
#include "app/home/screen/HomePresenter.h"

#include <exception>
#include <functional>

#include "app/account/TakeOverSignInDialogPresenter.h"
#include "app/common/scenes/DownloadConst.h"
#include "app/common/scenes/DownloadSceneParameters.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateClock.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/home/help/HelpListDialogPresenter.h"
#include "app/home/notice/NoticePresenter.h"
#include "app/home/present/PresentBoxPresenter.h"
#include "app/home/settings/ConfigDialogView.h"
#include "app/home/settings/CreditDialogPresenter.h"
#include "app/home/settings/SettingDialogView.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/home/tutorial/TutorialSetup.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogPresenter.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/tasks/Awaitables.h"

namespace {

// Two separate text tables: the titles and bodies of the dialogs below are read with Text, the
// close label DIALOG_CLOSE with LocalText.
std::string Text(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
std::string LocalText(std::string_view key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }
std::string SongName(std::int32_t songId) { return MasterManager::Instance().Text().GetSongName(songId).Value(); }

}  // namespace

// ---- Start -------------------------------------------------------------------------------------------------------

void HomePresenter::Initialize() {
    if (auto manager = SceneManager::Instance())
        manager->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Home);
    // Effects are only cleared here; their lists are handed over in OnInitializedScene.
    if (auto effects = EffectManager::Instance()) effects->Clear();
    RuntimeData& store = RuntimeData::Instance();
    if (_model) _model->Initialize();
    if (_view) {
        _view->Initialize(store.Gem(), store.Event.IsEventDuring());
        // The build runs beside the scene's start; it ends quietly when the view goes first.
        _view->InitializeHomeBanner(!store.IsTutorial());
    }
    // The new gem count is read from RuntimeData, as the event carries no value. AddTo(this) ends
    // the subscription with the presenter, so the captured this cannot outlive it.
    store.UserData.OnUpdateUser().Subscribe([this] {
        if (_view) _view->SetGem(RuntimeData::Instance().Gem());
    }).AddTo(this);
    BindViewEvents();
    // Set last, once the model, the view and the button subscriptions are in place.
    SetIsInitialized(true);
}

void HomePresenter::OnInitializedScene() {
    // The task is not awaited, so the scene start below goes on without waiting for the tutorial
    // to finish.
    if (RuntimeData::Instance().IsTutorial()) FastTutorial();
    if (auto effects = EffectManager::Instance())
        effects->Initialize(EffectConst::ParticleList, EffectConst::LoopList, EffectConst::AnimeList,
                            EffectConst::AnimeNum);
    SetSceneActive(true);
    // Bound here and not in Initialize because it looks up the songs tab's presenter, which must
    // already exist to be subscribed to.
    BindSceneEvents();
    SceneManager::FadeIn();
}

// Activation rechecks the notices and the songs before the canvas appears, so the player does not
// see the old state first. Hiding skips both checks.
void HomePresenter::SetSceneActive(bool isActive) {
    if (isActive) {
        if (auto notice = Orvane::Events::GetReference<NoticePresenter>()) notice->CheckAll();
        if (auto songs = Orvane::Events::GetReference<TabSongPresenter>()) songs->CheckAll();
    }
    if (_view) _view->ShowCanvas(isActive);
}

// The handlers look up the other presenters at the moment of the tap, so binding needs none of
// them to exist yet. A presenter that is not found turns the tap into a no-op.
void HomePresenter::BindViewEvents() {
    if (!_view) return;
    _view->OnMenuClick().Subscribe([this] { OpenSettingDialog(); }).AddTo(this);
    _view->OnBoxClick().Subscribe([] {
        if (auto box = Orvane::Events::GetReference<PresentBoxPresenter>()) box->OpenPresentBoxDialog();
    }).AddTo(this);
    _view->OnStoryClick().Subscribe([] { LeaveFor(SceneConst::Scene::StoryList); }).AddTo(this);
    _view->OnShopClick().Subscribe([] {
        if (auto shop = Orvane::Events::GetReference<ShopPresenter>()) shop->OpenShop(ShopConst::ShopPortal);
    }).AddTo(this);
    _view->OnAddGemClick().Subscribe([] {
        if (auto shop = Orvane::Events::GetReference<ShopPresenter>()) shop->OpenShop(ShopConst::GemMenu);
    }).AddTo(this);
    // Opens the last tab and then hides the interface, as Btn05 of the settings menu does; that
    // one also closes the menu.
    _view->OnAllClick().Subscribe([this] {
        if (auto bar = Orvane::Events::GetReference<BottomBarPresenter>()) bar->ChangeTab(LmrConst::TabOther);
        ShowUI(false);
    }).AddTo(this);
    // The event period is tested at each tap, not once at binding. A tap outside it is dropped
    // here and does not reach OnEventClick, which makes its own check against the end time.
    _view->OnEventClick()
        .Where([](const Rx::Unit&) { return RuntimeData::Instance().Event.IsEventDuring(); })
        .Subscribe([this] { OnEventClick(); })
        .AddTo(this);
    _view->OnGachaClick().Subscribe([] { LeaveFor(SceneConst::Scene::Gacha); }).AddTo(this);
    _view->OnPassportClick().Subscribe([] { LeaveFor(SceneConst::Scene::Passport); }).AddTo(this);
    _view->OnDebugClick().Subscribe([] {
        if (auto debug = Orvane::Events::GetReference<DebugPresenter>()) debug->SwitchDebugMenu();
    }).AddTo(this);
    _view->OnChangeScene()
        .Subscribe([this](const std::pair<std::string, std::int32_t>& request) {
            OnChangeScene(request.first, request.second);
        })
        .AddTo(this);
    _view->OnOpenShop()
        .Subscribe([](const std::int32_t& state) {
            if (auto shop = Orvane::Events::GetReference<ShopPresenter>()) shop->OpenShop(state);
        })
        .AddTo(this);
}

void HomePresenter::BindSceneEvents() {
    // The talk before the next song (OnMotionConnect) listens to the songs tab's bridge into the next song.
    if (auto songs = Orvane::Events::GetReference<TabSongPresenter>(); songs && songs->_model)
        songs->OnMotionConnect().Subscribe([this](const std::int32_t& nextSongId) { OnMotionConnect(nextSongId); }).AddTo(this);
    // The songs subscription above needs no view at binding time, so it comes before this exit.
    // The exits from here on skip only the download progress.
    if (!_view) return;
    auto sound = SoundManager::Instance();
    if (!sound || !sound->ResourceManager) return;
    sound->ResourceManager->FileDownloadProgress()
        .Subscribe([this](const float& progress) {
            // Progress that arrives while the panel is hidden is dropped; DownloadSong therefore
            // sets the bar itself before it opens the panel.
            if (_view && _view->IsShowDownloadUI()) _view->SetDownloadProgress(progress);
        })
        .AddTo(this);
}

void HomePresenter::SetPriorityTalk(std::int32_t itemId) {
    if (_model) _model->SetPriorityTalk(itemId);
}

const std::vector<std::int32_t>& HomePresenter::PriorityTalks() const {
    // A reference is returned, so the empty result needs an object that outlives the call; the
    // static vector provides it when there is no model.
    static const std::vector<std::int32_t> none;
    return _model ? _model->PriorityTalkIds() : none;
}

// The tutorial and the fever are ruled out before the model is asked for a talk. Without a
// ClickerPresenter the fever counts as not running. An empty text ends the call before the voice,
// so a cue without a text stays silent.
void HomePresenter::OnMotionConnect(std::int32_t nextSongId) {
    if (RuntimeData::Instance().IsTutorial()) return;
    if (auto clicker = Orvane::Events::GetReference<ClickerPresenter>())
        if (clicker->RepFeverState().Value() == LmrConst::FeverState::Run) return;
    if (!_model) return;
    const auto [text, cue] = _model->GetConditionTalk(nextSongId);
    if (text.empty()) return;
    if (auto sound = SoundManager::Instance()) sound->PlayVic(cue, true);
    if (_view) _view->ShowBalloon(text);
}

void HomePresenter::ShowUI(bool isShow) {
    if (_view) _view->ShowUI(isShow);
}

// ---- Home buttons ------------------------------------------------------------------------------------------------

Tasks::Task<void> HomePresenter::LeaveHome(SceneConst::Scene scene) {
    auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
    if (!clicker) co_return;
    co_await clicker->ChangeSceneHomeToOther(scene);
}

// Drops the task so that plain button handlers can call it. It may return before the scene has
// changed, and code placed after a call must not assume the change is complete.
void HomePresenter::LeaveFor(SceneConst::Scene scene) { LeaveHome(scene); }

void HomePresenter::OnEventClick() {
    const RuntimeData& store = RuntimeData::Instance();
    // Catches an event that ended while the home screen stayed open: with an end at 12:00:00, a
    // tap at 12:00:01 hides the button and goes nowhere, while a tap at exactly 12:00:00 still
    // enters. An event without an end time passes.
    if (store.Event.EndAt && *store.Event.EndAt < StateClock::Now()) {
        if (_view) _view->ShowEventBtn(false);
        return;
    }
    LeaveFor(SceneConst::Scene::Event);
}

// The number matters only for the gacha scene, where it is stored as the selected gacha before the
// change starts, so that the next scene can find it. For other scenes it is ignored.
void HomePresenter::OnChangeScene(const std::string& name, std::int32_t number) {
    if (name == SceneConst::Name(SceneConst::Scene::Gacha))
        RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectGachaId = number;
    LeaveFor(static_cast<SceneConst::Scene>(LmrUtils::SceneNameToScene(Sys::NullableString(name))));
}

// ---- Settings menu -----------------------------------------------------------------------------------------------

void HomePresenter::OpenSettingDialog() {
    auto param = std::make_shared<SettingDialogParameter>();
    param->Title = Text("SETTING_TITLE");
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->IsUseBtnB = false;
    // The menu may outlive the presenter by a frame (the log-out): its answer checks that the presenter is there.
    Engine::Ref<HomePresenter> self(this);
    CommonDialog::Open<SettingDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>& button) {
        if (self) self->OnSettingDialogButton(button);
    });
}

void HomePresenter::CloseSettingDialog() { CommonDialog::Close<SettingDialogView>(); }

// Decision closes the menu, Other is dispatched by its tag, and further button types are ignored,
// as is a tag not listed here. Among the tagged buttons only Btn05 and Btn13 lead to
// CloseSettingDialog; the rest make no such call, so their dialogs open without closing the menu
// from here.
void HomePresenter::OnSettingDialogButton(const Engine::Ref<Orvane::DialogButton>& button) {
    if (!button) return;
    if (button->ButtonType() == Orvane::DialogButtonType::Decision) {
        CloseSettingDialog();
        return;
    }
    if (button->ButtonType() != Orvane::DialogButtonType::Other) return;
    const std::string& tag = button->OtherButtonTag();
    if (tag == "Btn01") {
        if (auto help = Orvane::Events::GetReference<HelpListDialogPresenter>()) help->OpenHelpListDialog();
    } else if (tag == "Btn02") {
        OpenNoticeDialog();
    } else if (tag == "Btn03") {
        OpenConfigDialog();
    } else if (tag == "Btn04") {
        LeaveFor(SceneConst::Scene::LmrPod);
    } else if (tag == "Btn05") {
        if (auto bar = Orvane::Events::GetReference<BottomBarPresenter>()) bar->ChangeTab(LmrConst::TabOther);
        ShowUI(false);
        CloseSettingDialog();
    } else if (tag == "Btn06") {
        OpenTakeOverSignInDialog();
    } else if (tag == "Btn07") {
        LmrUtils::OpenSupportDialog();
    } else if (tag == "Btn08") {
        LmrUtils::OpenTermsDialog();
    } else if (tag == "Btn09") {
        LmrUtils::OpenPrivacyPolicyDialog();
    } else if (tag == "Btn10") {
        OpenRightsDialog();
    } else if (tag == "Btn11") {
        OpenSongRightsDialog();
    } else if (tag == "Btn12") {
        if (auto credit = Orvane::Events::GetReference<CreditDialogPresenter>()) credit->OpenCreditDialog();
    } else if (tag == "Btn13") {
        // The model reference is copied into a static coroutine, which has no this to reach for
        // after the log-out.
        CloseSettingsAfterLogOut(_model);
    }
}

// The menu closes after the scene change, which takes the presenter and the model with it: nothing of them is
// touched once the change has been awaited.
Tasks::Task<void> HomePresenter::CloseSettingsAfterLogOut(Engine::Ref<HomeModel> model) {
    // Without a model there is nothing to log out from, and the menu just closes.
    if (model) co_await model->LogOut();
    CloseSettingDialog();
}

void HomePresenter::OpenRightsDialog() {
    auto param = std::make_shared<CommonDialogParameter>(Text("RIGHTS_TITLE"), Text("RIGHTS_BODY"));
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->IsUseBtnB = false;
    param->UseBackAreaClose = false;
    CommonDialog::Open<ScrollDialogView>(param);
}

// Builds the text anew at each opening, in the order of the player's songs. Each song gives its
// name, a line break, its rights and three line breaks, which leaves two blank lines before the
// next one; the last song has the same tail. Null entries are skipped, and a player without songs
// gets an empty body.
std::string HomePresenter::SongRightsBody() {
    const MasterText& texts = MasterManager::Instance().Text();
    std::string body;
    for (const auto& song : RuntimeData::Instance().UserMusics.Data()) {
        if (!song) continue;
        body += texts.GetSongName(song->MusicId).Value();
        body += "\n";
        body += texts.GetSongRights(song->MusicId).Value();
        body += "\n\n\n";
    }
    return body;
}

void HomePresenter::OpenSongRightsDialog() {
    auto param = std::make_shared<CommonDialogParameter>(Text("SONGRIGHTS_TITLE"), SongRightsBody());
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->IsUseBtnB = false;
    param->UseBackAreaClose = false;
    CommonDialog::Open<ScrollDialogView>(param);
}

void HomePresenter::OpenConfigDialog() {
    auto param = std::make_shared<ConfigDialogParameter>();
    param->Title = Text("CONFIG_TITLE");
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->SoundConfig = Text("SOUND_CONFIG");
    param->SoundDesc = Text("SOUND_DESC");
    param->PushConfig = Text("PUSH_CONFIG");
    param->PushDesc = Text("PUSH_DESC");
    param->PushLabel = Text("PUSH_LABEL");
    // Captures nothing of the presenter, so it needs no guard like the one in the settings menu's
    // handler.
    CommonDialog::Open<ConfigDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>& button) {
        if (button && button->ButtonType() == Orvane::DialogButtonType::Decision) CommonDialog::Close<ConfigDialogView>();
    });
}

void HomePresenter::OpenNoticeDialog() {
    if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
}

void HomePresenter::OpenTakeOverSignInDialog() {
    if (auto account = Orvane::Events::GetReference<TakeOverSignInDialogPresenter>()) account->OpenDialog();
}

// ---- Song download -----------------------------------------------------------------------------------------------

Tasks::Task<void> HomePresenter::DownloadSong(std::int32_t songId) {
    if (songId == Song1st) {
        Sys::Debug::LogError("Song001がこの処理に入るのは想定外");
        co_return;
    }
    // One download at a time: a second start would overwrite the song being written.
    if (_isDownloading) {
        Sys::Debug::LogWarning("楽曲ダウンロード中のため開始できません songId:" + std::to_string(songId));
        co_return;
    }
    const auto song = MasterManager::Instance().Song().GetItemById(songId);
    const std::string cueSheet = song ? song->CueSheet().Value() : std::string();
    _isDownloading = true;
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    save.LocalPlayData().DownloadingSongId = songId;
    // Saved before the first request, so the song's id is still on the device if the app stops
    // midway. Only a completed download sets it back to 0.
    save.SaveLocalPlayData();
    if (_view) {
        // Reset before the panel is shown, or the bar of the previous download would appear for a
        // moment.
        _view->SetDownloadProgress(0);
        _view->ShowDownloadUI(true);
    }
    co_await DownloadSteps(songId, cueSheet);
}

// Runs three stages in order: the start report, the file fetch and the end report. Each one that
// answers false goes through DownloadFailed and stops the rest. The cue sheet name is taken by
// value so that the coroutine holds its own copy across the waits.
Tasks::Task<void> HomePresenter::DownloadSteps(std::int32_t songId, std::string cueSheet) {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    // Starts as false, so a missing model counts as a failed report; fetched and ended below
    // follow the same pattern.
    bool started = false;
    if (_model) started = co_await _model->StartDownload(songId);
    // Throws when the presenter was destroyed during the wait. It has to come before the result is
    // handled, because DownloadFailed already touches the view and the flag.
    destroyed.ThrowIfCancellationRequested();
    if (!started) {
        DownloadFailed(songId, "■ダウンロード開始報告APIの失敗");
        co_return;
    }
    auto sound = SoundManager::Instance();
    // The shared pointer is copied so that the resource manager stays alive during the download,
    // even if the sound service goes away.
    std::shared_ptr<SoundResourceManager> resources = sound ? sound->ResourceManager : nullptr;
    bool fetched = false;
    if (resources) fetched = co_await resources->DownloadSong(cueSheet);
    destroyed.ThrowIfCancellationRequested();
    if (!fetched) {
        DownloadFailed(songId, "■FileDownloadの「失敗");
        co_return;
    }
    co_await Tasks::NextFrame(destroyed);
    bool ended = false;
    if (_model) ended = co_await _model->EndDownload(songId);
    destroyed.ThrowIfCancellationRequested();
    if (!ended) {
        DownloadFailed(songId, "■ダウンロード報告APIの失敗");
        co_return;
    }
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    save.LocalPlayData().DownloadingSongId = 0;
    // The cleared id and the song's entry go into one save, so the device does not hold one
    // without the other. Both are set before the songs tab rechecks its items below.
    save.LocalPlayData().SetEntrySong(songId, true);
    save.SaveLocalPlayData();
    if (auto songs = Orvane::Events::GetReference<TabSongPresenter>()) songs->CheckSongItems();
    if (_view) _view->ShowDownloadUI(false);
    // Cleared before the dialog is awaited, so a new download is not refused while the icon loads.
    _isDownloading = false;
    co_await OpenDownloadSuccessDialog(songId);
}

// Common end of the failed stages. It frees the flag so the player can try again, and leaves
// DownloadingSongId in the save as it was.
void HomePresenter::DownloadFailed(std::int32_t songId, const char* message) {
    if (_view) _view->ShowDownloadUI(false);
    OpenDownloadFailDialog(songId);
    Sys::Debug::Log(message);
    _isDownloading = false;
}

// Loads the icon first and opens the dialog afterwards. After the wait it uses only its own locals
// and static calls, so it takes no destroy token. Without a SpriteManager the icon stays null and
// the dialog opens all the same.
Tasks::Task<void> HomePresenter::OpenDownloadSuccessDialog(std::int32_t songId) {
    Engine::SpritePtr icon;
    if (auto sprites = SpriteManager::Instance())
        icon = co_await HomeView::LoadOrNone(sprites->GetItemIcon(songId), std::to_string(songId));
    // The five leading line breaks push the text down in the dialog that carries the icon; the
    // failure dialog sets no icon and has none.
    auto param = std::make_shared<CommonDialogParameter>(
        "楽曲獲得", Sys::Format("\n\n\n\n\n「{0}」を\n獲得しました。", SongName(songId)));
    param->SprBody = icon;
    CommonDialog::Open<CommonDialogView>(param);
}

void HomePresenter::OpenDownloadFailDialog(std::int32_t songId) {
    CommonDialog::Open<CommonDialogView>(std::make_shared<CommonDialogParameter>(
        "楽曲獲得", Sys::Format("「{0}」の\nダウンロードに\n失敗しました。", SongName(songId))));
}

// ---- First run ---------------------------------------------------------------------------------------------------

Tasks::Task<void> HomePresenter::FastTutorial() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    co_await PlayHomeTutorial();
    destroyed.ThrowIfCancellationRequested();
    OpenDownloadConfirmDialog();
}

Tasks::Task<void> HomePresenter::PlayHomeTutorial() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    if (_isTutorialPlaying) {
        Sys::Debug::LogWarning("The home tutorial is already playing");
        co_return;
    }
    if (!_tutorialPresenter) _tutorialPresenter = TutorialSetup::EnsurePresenter(_tutorialParent.Get());
    // Set before the first wait, so a second call during that frame is already refused.
    _isTutorialPlaying = true;
    co_await Tasks::NextFrame(destroyed);
    // Read again after the wait, since the presenter may have gone during that frame. The exit
    // below must reset the flag, or later starts would be refused.
    Engine::Ref<TutorialPresenter> tutorial = _tutorialPresenter;
    if (!tutorial) {
        _isTutorialPlaying = false;
        Sys::Debug::LogError("The home tutorial has no presenter");
        co_return;
    }
    // PlaceInHome fills _targetList with 3 + 1 + 1 + 6 = 11 entries: indexes 0 to 2 are the touch
    // area, 3 the bar's heroine button, 4 the level-up button, and 5 to 10 the touch area again.
    // The order has to match the tutorial's steps.
    Tasks::Task<void> play = tutorial->TutorialPlay(HomeTutorialId, _targetList);
    co_await play;
    destroyed.ThrowIfCancellationRequested();
    _isTutorialPlaying = false;
    // Tested once more because the tutorial's presenter can disappear while it plays, even though
    // this one is still there.
    if (tutorial) tutorial->TutorialEnd();
}

Tasks::Task<void> HomePresenter::OpenDownloadConfirmDialog() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    // A refresh that fails (no catalog on the device) still prompts: the title fetches the catalog anyway.
    Tasks::Task<void> refresh = Orvane::AddressableAssets::AddressablesUtility::Reinitialize();
    // The refresh is polled instead of awaited directly, so that the destroy token can end the
    // wait while the refresh is still running.
    std::function<bool()> refreshed = [refresh] { return refresh.IsCompleted(); };
    co_await Tasks::WaitUntil(refreshed, destroyed);
    try {
        // Fetches the outcome of the finished refresh, which is where its failure surfaces as an
        // exception. A cancellation is passed on and ends the flow; other errors are logged and
        // the prompt still opens.
        refresh.GetResult();
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Sys::Debug::LogWarning(std::string("コンテンツカタログの更新に失敗:") + error.what());
    }
    std::int64_t size = 0;
    if (auto parameters = DownloadSceneParameters::Instance())
        size = parameters->GetDownloadByte(DownloadConst::DownloadLabels(""));
    // Covers both a size of zero and the case without DownloadSceneParameters, where size keeps
    // its initial 0. The prompt then shows 34 × 1,048,576 = 35,651,584 bytes.
    if (size <= 0) {
        Sys::Debug::Log("■downloadByte:0");
        size = DefaultDownloadByte;
    }
    // Set before the prompt opens, so it holds whichever button the player presses.
    RuntimeData::Instance().IsDownload = true;
    auto param = std::make_shared<CommonDialogParameter>(
        "ゲームデータのダウンロード",
        Sys::Format("<color=#f580a6>{0}</color>のゲームデータを\nダウンロードします。\n\nダウンロードを開始しますか？\n"
                    "<size=22>※通信環境の良いところでダウンロードしてください。</size>",
                    DownloadSceneParameters::GetDownloadSizeString(size)));
    // The dialog outlives nothing of the presenter: its answer needs only the tapping game's way out.
    CommonDialog::Open<CommonDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>& button) {
        if (!button) return;
        const Orvane::DialogButtonType type = button->ButtonType();
        // Decision and Close take the same path: the dialog closes and the game goes to the title
        // scene, so declining does not keep the player at home. Other button types leave the
        // prompt open.
        if (type != Orvane::DialogButtonType::Decision && type != Orvane::DialogButtonType::Close) return;
        CommonDialog::Close<CommonDialogView>();
        LeaveFor(SceneConst::Scene::Title);
    });
}

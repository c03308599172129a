/*
 * Drives the title screen from start-up to the change into the story, login bonus or home scene.
 * StartUpSequence loads local data and sound, runs the pre-login, prepares the download and either
 * starts it or checks for a forced notice. A start-up download goes on to the login by itself;
 * otherwise a tap leads there through LoginOrSignUp. Login and sign-up meet in
 * GetHomeInfoAfterGoToHome. _InitializedScene lets taps and menu clicks through, and _canLogin,
 * the pre-login's answer, decides whether a tap, the news entry and the take-over entry do
 * anything.
 */
#include "app/title/title/TitlePresenter.h"

#include <functional>
#include <memory>
#include <string>

#include "app/account/TakeOverDialogPresenter.h"
#include "app/account/TakeOverExtDialogPresenter.h"
#include "app/common/ext/ScopeExit.h"
#include "app/common/ext/Utils.h"
#include "app/common/scenes/DownloadConst.h"
#include "app/common/scenes/DownloadSceneParameters.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/services/PushNotificationManager.h"
#include "app/common/services/TrackingStateManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundResourceManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogPresenter.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitleMenuDialogView.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/DateManager.h"
#include "framework/network/ResultCode.h"
#include "framework/network/ServerDateTime.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

// Reads the local table, which the model loads before any server call, so these texts do not
// depend on the master data download.
std::string LocalText(std::string_view key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }
// Reads the downloaded master data. Only the terms prompt uses it, and that is reached after a
// successful pre-login.
std::string MasterTextOf(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }

// Taps within this many seconds of an accepted one are dropped.
constexpr double StartTapWindowSec = 4.0;

constexpr const char* CashClearTitle = "キャッシュクリア";
constexpr const char* CashClearBody =
    "キャッシュクリアを行うことで\nデータを削除しアプリをインストール\nされた直後の状態に戻します。\n\nキャッシュクリアを"
    "行う際に\n再度データの取得をし直します。\nキャッシュクリアをしてよろしいですか？\n\n<color=#FF4B4B>※アプリが正常に動作"
    "しないなど支障がある\n場合のみお試しください。\n※プレイ中のゲームデータは削除されません。</color>";
constexpr const char* CashClearCompleteBody = "キャッシュクリアが完了しました";

constexpr const char* UnreadableAccountTitle = "アカウント情報エラー";
constexpr const char* UnreadableAccountBody =
    "この端末に保存されたアカウント情報を\n読み込めませんでした。\n\nリトライするか、データ引き継ぎで\nアカウントを引き継いでください。";

// The sound service reads the host's sound hash once its services name a resources host (the server
// information's). Until that read has ended the hash is unknown, and an unknown hash would read as "needs a
// download": the start-up waits for the read, unless no host is named (then the read has not started and the
// files are not asked for).
bool SoundHashSettled() {
    if (!SoundResourceManager::ServerHash().IsNull()) return true;
    const auto& host = SoundServices::Current().ResourcesHostname;
    // With no host function, or an empty host name, no hash will arrive, so waiting on would never
    // end. The function itself may be unset and is tested before it is called.
    return !host || host().IsNullOrEmpty();
}

// An unknown hash answers false here, the opposite of what the resource manager would say. The
// start-up therefore waits for SoundHashSettled before it asks.
bool IsNeedSoundDownload() {
    auto sound = SoundManager::Instance();
    return sound && sound->ResourceManager && !SoundResourceManager::ServerHash().IsNull() &&
           sound->ResourceManager->IsNecessaryToDownload();
}

bool IsMaintenance(std::int32_t code) {
    return code == Server::AppResultCode::MaintenanceAll || code == Server::AppResultCode::MaintenanceAllEmergency;
}

}  // namespace

// Connects the view's input before the start-up begins; the filters on _InitializedScene hold it
// back until the start-up has reached its end.
void TitlePresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Title);
    _view->Initialize();
    Engine::Ref<TitlePresenter> self(this);
    _view->OnScreenTouch()
        .Where([self](const Rx::Unit&) { return self && self->_InitializedScene; })
        .ThrottleFirst(StartTapWindowSec)
        .Subscribe([self] {
            if (self) self->OnTapScreen().Forget();
        })
        .AddTo(this);
    _view->OnMenuClick()
        .Where([self](const Rx::Unit&) { return self && self->_InitializedScene; })
        .Subscribe([self] {
            if (self) self->OpenTitleMenuDialog();
        })
        .AddTo(this);
    // The ID label follows every save of the user record.
    RuntimeData& store = RuntimeData::Instance();
    // The handler uses the plain this pointer; AddTo ties the subscription to the presenter's
    // life.
    store.LocalSaveData.OnUpdateUserData()
        .Subscribe([this] {
            RuntimeData& state = RuntimeData::Instance();
            _view->SetSpec(state.LocalSaveData.IdentificationId(), state.AppInfo.AppVersion());
        })
        .AddTo(this);
    SoundManager::Instance()->InitializeInternalCueName();
    SetIsInitialized(true);
}

void TitlePresenter::OnInitializedScene() { StartUpSequence().Forget(); }

// Runs the whole start-up in order, with each stage waiting for the one before. Neither a failed
// initialization nor a failed pre-login stops it: the scene still fades in, and _canLogin then
// limits what the player can do.
Tasks::Task<void> TitlePresenter::StartUpSequence() {
    // The frame may outlive the presenter: every resumption checks that it still lives.
    Engine::Ref<TitlePresenter> self(this);
    // Sets the flag on every way out, an early return or an exception included, so that
    // OpenNoticeOnceStarted is not left waiting. _InitializedScene, in contrast, is set only when
    // the last step is reached.
    ScopeExit ended([self] {
        if (self) self->_isStartUpEnded = true;
    });
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    RuntimeData& store = RuntimeData::Instance();

    Orvane::PresenterBase::OnInitializedScene();
    co_await _model->InitializeAsync();  // the answer is not examined
    if (!self) co_return;
    _view->SetSpec(_model->IdentificationId, store.AppInfo.AppVersion());
    _view->SetLocalizeText(LocalText("TITLE_NOTICE"), LocalText("TAP_TO_START"), LocalText("COPYRIGHT"));

    std::function<bool()> soundReady = [] {
        auto sound = SoundManager::Instance();
        return sound && sound->IsInitialize();
    };
    // The cue sheets can be loaded only once the sound service exists and is initialized; the
    // token ends the wait if the presenter is destroyed.
    co_await Tasks::WaitUntil(soundReady, token);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_Bgm_internal", true);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_SE_internal", false);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_Voice_internal", true);
    if (!self) co_return;

    const bool canLogin = co_await PreLoginProcess();
    if (!self) co_return;
    // Must be set before the download starts, since Download reads it to decide whether the login
    // follows.
    _canLogin = canLogin;
    SoundManager::Instance()->PlayBgm("BGM005");

    // Runs even when the login is not possible, because the branch below reads the flags this
    // set-up fills in.
    co_await DownloadSetUp();
    if (!self) co_return;
    auto parameters = DownloadSceneParameters::Instance();
    // Both conditions count: the store must ask for a download and something must be needed.
    // Download clears the store's flag when it ends, so the next title start does not repeat it
    // unless the flag is set again.
    if (store.IsDownload && (parameters->IsNeedAssetBundle || parameters->IsNeedSound)) {
        // Not awaited, so the scene fades in while the download is running.
        Download(true).Forget();
    } else if (Engine::Ref<NoticeDialogPresenter> notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) {
        const bool forced = co_await notice->IsForceDisplayNotice();
        if (!self) co_return;
        // The notice is tested again because it may have gone during the wait. A forced update
        // suppresses it, so that it does not compete with the version-up dialog.
        if (forced && !_model->IsNeedUpdate && notice) notice->OpenDialogForceDisplayNotice().Forget();
    }

    SceneManager::FadeIn();
    Rx::Timer(TitleCallDelaySec).Subscribe([this](const std::int64_t&) { PlayTitleCall(); }).AddTo(this);
    // Comes last, as it opens the filters for taps and menu clicks.
    _InitializedScene = true;
}

void TitlePresenter::PlayTitleCall() {
    // Picks one of two voice lines: 0 plays A, the other result plays B.
    const char* cue = Utils::Random(2) == 0 ? "001_Title_call_A" : "001_Title_call_B";
    if (auto sound = SoundManager::Instance()) sound->PlayVic(cue, false);
}

// Runs the pre-login and the dialogs and sound preparation that belong to it. The answer is true
// only when the model's pre-login succeeded and no update is forced.
Tasks::Task<bool> TitlePresenter::PreLoginProcess() {
    Engine::Ref<TitlePresenter> self(this);
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    auto tracking = TrackingStateManager::Instance();
    tracking->RequestIDFA();
    (void)tracking->IsTrackingOn();  // read, not used
    PushNotificationManager::Instance()->Initialize();

    _view->SetActiveTapGuard(true);
    const bool ok = co_await _model->PreLogin();
    if (!self) co_return false;
    _view->SetActiveTapGuard(false);
    // Opening this dialog does not end the method; the sound and update checks below still run.
    if (IsMaintenance(_model->PreLoginServerInfoCode())) OpenMaintenanceDialog();

    std::function<bool()> hashSettled = [] { return SoundHashSettled(); };
    // IsNeedSoundDownload takes an unknown hash for "no", so asking without this wait could miss a
    // needed download.
    co_await Tasks::WaitUntil(hashSettled, token);
    if (IsNeedSoundDownload()) {
        const bool prepared = co_await SoundManager::Instance()->ResourceManager->PrepareForDownload();
        if (!self) co_return false;
        // A failed preparation is only logged and does not change the answer.
        if (!prepared) Sys::Debug::LogWarning("■サウンドカタログの準備に失敗しました");
    }

    // The flag dates from InitializeAsync. It outranks a successful pre-login: with ok true and an
    // update forced, the answer is still false.
    if (_model->IsNeedUpdate) {
        OpenVersionUpDialog();
        co_return false;
    }
    co_return ok;
}

// Renews the content catalog, fills the shared download parameters and lets the overlay work out
// its set-up. It has to run before Download, which uses the overlay reference stored here.
Tasks::Task<void> TitlePresenter::DownloadSetUp() {
    Engine::Ref<TitlePresenter> self(this);
    co_await Orvane::AddressableAssets::AddressablesUtility::Reinitialize();
    if (!self) co_return;
    const std::vector<std::string> labels = DownloadConst::DownloadLabels("");
    const auto& bonus = RuntimeData::Instance().LoginBonus.LoginBonus;
    // An absent or empty bonus list leads to Home; a list with one entry leads to LoginBonus.
    const SceneConst::Scene next = bonus && !bonus->empty() ? SceneConst::Scene::LoginBonus : SceneConst::Scene::Home;
    DownloadSceneParameters::Instance()->Setup(IsNeedSoundDownload(), labels, next);
    _downloadScenePresenter = Orvane::Events::GetReference<DownloadScenePresenter>();
    co_await _downloadScenePresenter->Setup(labels);
}

// Runs the overlay's download under the tap guard. The start-up passes true so that the login can
// follow; the cache clear passes false and stays on the title.
Tasks::Task<void> TitlePresenter::Download(bool isLoginProcess) {
    Engine::Ref<TitlePresenter> self(this);
    _view->SetActiveTapGuard(true);
    Sys::Debug::Log("ダウンロード開始");
    co_await _downloadScenePresenter->Download();
    if (!self) co_return;
    Sys::Debug::Log("ダウンロード終了");
    // Cleared only after the download has returned with the presenter alive; a scene change in the
    // middle leaves the request standing.
    RuntimeData::Instance().IsDownload = false;
    // The login follows a download only after a sound pre-login: after a failed one (no master data, no session)
    // or on a forced update there is nothing to log in with, and the version-up dialog must stay in front.
    if (isLoginProcess && _canLogin) {
        co_await LoginProcess();
        if (!self) co_return;
    }
    _view->SetActiveTapGuard(false);
}

Tasks::Task<void> TitlePresenter::OpenNoticeOnceStarted() {
    Engine::Ref<TitlePresenter> self(this);
    // Also true once the presenter is gone, so the poll ends in either case.
    std::function<bool()> started = [self] { return !self || self->_isStartUpEnded; };
    co_await Tasks::WaitUntil(started, Tasks::GetCancellationTokenOnDestroy(*this));
    if (!self) co_return;
    // Goes straight to the notice presenter and so, unlike OpenNoticeDialog, does not ask for
    // _canLogin.
    if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
}

Tasks::Task<void> TitlePresenter::OnTapScreen() {
    // After a failed pre-login or on a forced update a tap gives neither sound nor login.
    if (!_canLogin) co_return;
    SoundManager::Instance()->PlaySe(std::string(SoundConst::SeOk01));
    co_await LoginOrSignUp();
}

// Chooses by the saved record: a user leads to the login, an unreadable record to the error
// dialog, and no record at all to the terms prompt. The middle case is kept apart so that damaged
// data is not mistaken for a new player.
Tasks::Task<void> TitlePresenter::LoginOrSignUp() {
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    bool exists = false;
    bool unreadable = false;
    // The try block covers only the reading. The login is awaited after it, so a login error is
    // not taken for an unreadable record.
    try {
        exists = save.ExistsUser();
        // Asked only when no user was found; a record that could be read settles the matter.
        unreadable = !exists && save.IsUserRecordUnreadable();
    } catch (const std::exception& e) {
        // The records could not be read this time (the files stay as they are): no sign-up over them.
        Sys::Debug::LogError(std::string("The saved account could not be read: ") + e.what());
        unreadable = true;
    }
    if (exists) {
        co_await LoginProcess();
    } else if (unreadable) {
        OpenUnreadableAccountDialog();
    } else {
        OpenAskTermsDialog();
    }
}

// Logs the saved user in under the tap guard. On success the hand-over starts; on failure only the
// code is logged and the title stays, so a later tap can try again.
Tasks::Task<void> TitlePresenter::LoginProcess() {
    Engine::Ref<TitlePresenter> self(this);
    // The day check comes before the login call and so takes place whether or not the login
    // succeeds.
    CheckNewDay();
    _view->SetActiveTapGuard(true);
    const auto [ok, code] = co_await _model->Login();
    if (!self) co_return;
    _view->SetActiveTapGuard(false);
    if (ok) {
        GetHomeInfoAfterGoToHome().Forget();
    } else {
        Sys::Debug::Log("★LogIn失敗:" + std::to_string(code));
    }
}

void TitlePresenter::CheckNewDay() {
    Orvane::Network::DateManager::Instance().SetNextDay();
    const int day = Orvane::Network::ServerDateTime::Now().Day();
    RuntimeData::Instance().LocalSaveData.CheckNewDay(day);
}

void TitlePresenter::OpenAskTermsDialog() {
    auto param = std::make_shared<AskTermsDialogParameter>();
    param->Title = MasterTextOf("ASK_TERMS_TITLE");
    param->Body = MasterTextOf("ASK_TERMS_BODY");
    param->BtnLabelA = LocalText("DIALOG_AGREE");
    param->IsUseBtnB = true;
    param->BtnLabelB = LocalText("DIALOG_DISAGREE");
    param->UseBackAreaClose = false;
    param->LabelTerms = MasterTextOf("TERMS_TITLE");
    param->LabelPolicy = MasterTextOf("POLICY_TITLE");
    Engine::Ref<TitlePresenter> self(this);
    // The dialog may still be open when the presenter goes, so the callback tests self before
    // using it; closing the dialog does not need it.
    CommonDialog::Open<AskTermsDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>& button) {
        if (!button) return;
        switch (button->ButtonType()) {
            case Orvane::DialogButtonType::Decision:
                // The prompt is closed before the sign-up starts, so after a failure the player
                // reaches it again by tapping the screen.
                CommonDialog::Close<AskTermsDialogView>();
                if (self) self->SignInProcess().Forget();
                break;
            case Orvane::DialogButtonType::Cancel:
                CommonDialog::Close<AskTermsDialogView>();
                break;
            case Orvane::DialogButtonType::Other:
                // The prompt stays open under the text, so the player can still agree or disagree
                // afterwards. A tag other than "Terms" opens the privacy policy.
                if (button->OtherButtonTag() == AskTermsDialogView::TermsTag) {
                    LmrUtils::OpenTermsDialog();
                } else {
                    LmrUtils::OpenPrivacyPolicyDialog();
                }
                break;
            case Orvane::DialogButtonType::Close:
                break;
        }
    });
}

// Mirrors LoginProcess for a new player, but without the day check: guard on, call, guard off,
// then the hand-over or a log line.
Tasks::Task<void> TitlePresenter::SignInProcess() {
    Engine::Ref<TitlePresenter> self(this);
    _view->SetActiveTapGuard(true);
    const auto [ok, code] = co_await _model->SignIn();
    if (!self) co_return;
    _view->SetActiveTapGuard(false);
    if (ok) {
        GetHomeInfoAfterGoToHome().Forget();
    } else {
        Sys::Debug::Log("★SignIn失敗:" + std::to_string(code));
    }
}

// Fetches what the next scene needs, one call after another, then leaves the title. A failed
// mission, home or event call logs, lifts the guard and stays on the title; each exit with a
// living presenter has to lift the guard itself.
Tasks::Task<void> TitlePresenter::GetHomeInfoAfterGoToHome() {
    Engine::Ref<TitlePresenter> self(this);
    RuntimeData& store = RuntimeData::Instance();
    _view->SetActiveTapGuard(true);

    const bool missions = co_await _model->GetMissions();
    if (!self) co_return;
    if (!missions) {
        Sys::Debug::Log("★MisstionData取得失敗");
        _view->SetActiveTapGuard(false);
        co_return;
    }
    const bool home = co_await _model->GetHomeInfo();
    if (!self) co_return;
    if (!home) {
        Sys::Debug::Log("★HomeInfo取得失敗");
        _view->SetActiveTapGuard(false);
        co_return;
    }
    // An event id of 0 or less skips the call and goes on as if it had succeeded.
    if (store.UserEvent.EventId > 0) {
        const bool event = co_await _model->GetEventData();
        if (!self) co_return;
        if (!event) {
            Sys::Debug::Log("★EventData取得失敗");
            _view->SetActiveTapGuard(false);
            co_return;
        }
    }

    // Level 1 goes to the first story and returns before the cue sheets are loaded; level 2 goes
    // on to the bonus or home scene.
    if (store.UserHome.Level < 2) {
        co_await _model->GetStoryList();  // the first story follows whatever it answers
        if (!self) co_return;
        StoryPlay();
        _view->SetActiveTapGuard(false);
        co_return;
    }

    auto sound = SoundManager::Instance();
    // Both groups of cue sheets are awaited before the scene change, so the next scene does not
    // start while they are loading.
    co_await sound->InitInternalCueSheets();
    co_await sound->InitExternalCueSheets();
    if (!self) co_return;
    const auto& bonus = store.LoginBonus.LoginBonus;
    // Worked out again and not taken from DownloadSetUp, because the bonus list in the store may
    // have changed with the calls made since then.
    const SceneConst::Scene next = bonus && !bonus->empty() ? SceneConst::Scene::LoginBonus : SceneConst::Scene::Home;
    SceneManager::Instance()->ChangeScene(next, true);
    _view->SetActiveTapGuard(false);
}

void TitlePresenter::StoryPlay() {
    // The selection is stored before the change, so it is in place when the story scene starts.
    RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectStory = LmrConst::Story1st;
    SceneManager::Instance()->ChangeScene(SceneConst::Scene::StoryPlay, true);
}

void TitlePresenter::OpenTitleMenuDialog() {
    auto param = std::make_shared<TitleMenuDialogParameter>();
    param->Title = LocalText("TITLE_MENU");
    param->Label1 = LocalText("INFORMATION");
    param->Label2 = LocalText("MIGRATION");
    param->Label3 = LocalText("INQUIRY");
    param->Label4 = LocalText("CLEAR_CACHE");
    param->UseBackAreaClose = true;
    Engine::Ref<TitlePresenter> self(this);
    // The menu is not closed by a click as such; OnClickTitleMenu decides for each entry whether
    // it stays open.
    CommonDialog::Open<TitleMenuDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>& button) {
        if (self) self->OnClickTitleMenu(button);
    });
}

// Acts on the record's kind first and then on its tag. Button A closes the menu, kinds other than
// Other are ignored, and an unknown tag does nothing.
void TitlePresenter::OnClickTitleMenu(const Engine::Ref<Orvane::DialogButton>& button) {
    if (!button) return;
    if (button->ButtonType() == Orvane::DialogButtonType::Decision) {
        CommonDialog::Close<TitleMenuDialogView>();
        return;
    }
    if (button->ButtonType() != Orvane::DialogButtonType::Other) return;
    const std::string& tag = button->OtherButtonTag();
    if (tag == "TitleMenu1") {
        OpenNoticeDialog();
    } else if (tag == "TitleMenu2") {
        // Take-over and cache clear close the menu before they go on, while news and support leave
        // it open behind them.
        CommonDialog::Close<TitleMenuDialogView>();
        OpenTakeOverExtDialog();
    } else if (tag == "TitleMenu3") {
        LmrUtils::OpenSupportDialog();
    } else if (tag == "TitleMenu4") {
        CommonDialog::Close<TitleMenuDialogView>();
        OpenCashClearDialog();
    }
}

void TitlePresenter::OpenNoticeDialog() {
    // The maintenance dialog calls the notice presenter directly and so is not held back by this
    // test.
    if (!_canLogin) return;
    if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
}

void TitlePresenter::OpenTakeOverExtDialog() {
    if (!_canLogin) return;
    if (auto chooser = Orvane::Events::GetReference<TakeOverExtDialogPresenter>()) chooser->OpenDialog();
}

void TitlePresenter::OpenTakeOverDialog() {
    if (!_canLogin) return;
    if (auto entry = Orvane::Events::GetReference<TakeOverDialogPresenter>()) entry->OpenDialog();
}

// Asks before anything is deleted. Whatever button is reported closes the dialog, but only the
// decision button starts the clearing.
void TitlePresenter::OpenCashClearDialog() {
    auto param = std::make_shared<CommonDialogParameter>(CashClearTitle, CashClearBody);
    param->Size = LmrConst::DialogSize::M;
    param->BtnLabelA = "はい";
    param->IsUseBtnB = true;
    param->BtnLabelB = "いいえ";
    Engine::Ref<TitlePresenter> self(this);
    CommonDialog::Open<CommonDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>& button) {
        CommonDialog::Close<CommonDialogView>();
        if (self && button && button->ButtonType() == Orvane::DialogButtonType::Decision)
            self->ProcessAfterCacheClear().Forget();
    });
}

// Deletes the stored catalog, bundles and sound files, then fetches what is needed again without
// logging in. The completion dialog comes after the download, or at once when nothing has to be
// fetched.
Tasks::Task<void> TitlePresenter::ProcessAfterCacheClear() {
    Engine::Ref<TitlePresenter> self(this);
    Orvane::AddressableAssets::AddressablesUtility::DeleteCatalogFile();
    // Bundles that cannot be removed cause a warning only; the sound cache and the new set-up
    // still follow.
    if (!Assets::Addressables::ClearCache()) Sys::Debug::LogWarning("A downloaded asset bundle could not be removed");
    auto sound = SoundManager::Instance();
    if (sound && sound->ResourceManager) sound->ResourceManager->DeleteSoundCache();
    // Asked after the deletion, so that the removed sound files count. A true answer also proves
    // that sound and its resource manager exist, which the next line relies on.
    if (IsNeedSoundDownload()) {
        const bool prepared = co_await sound->ResourceManager->PrepareForDownload();
        if (!self) co_return;
        if (!prepared) Sys::Debug::LogWarning("■サウンドカタログの準備に失敗しました");
    }
    // Also renews the catalog that was deleted above.
    co_await DownloadSetUp();
    if (!self) co_return;
    auto parameters = DownloadSceneParameters::Instance();
    // Unlike the start-up, this does not ask for the store's download flag: the player has just
    // confirmed the download.
    if (parameters->IsNeedAssetBundle || parameters->IsNeedSound) {
        // Awaited, so the completion message does not appear while files are still loading.
        co_await Download(false);
        if (!self) co_return;
    }
    OpenCashClearCompleteDialog();
}

void TitlePresenter::OpenCashClearCompleteDialog() {
    auto param = std::make_shared<CommonDialogParameter>(CashClearTitle, CashClearCompleteBody);
    param->IsUseBtnB = false;
    CommonDialog::Open<CommonDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<CommonDialogView>();
    });
}

// Shown in place of the sign-up when the saved account cannot be read. It offers another attempt
// or the take-over; a click without a record leaves it open.
void TitlePresenter::OpenUnreadableAccountDialog() {
    auto param = std::make_shared<CommonDialogParameter>(UnreadableAccountTitle, UnreadableAccountBody);
    param->Size = LmrConst::DialogSize::M;
    param->BtnLabelA = LocalText("DIALOG_RETRY");
    param->IsUseBtnB = true;
    param->BtnLabelB = LocalText("MIGRATION");
    Engine::Ref<TitlePresenter> self(this);
    CommonDialog::Open<CommonDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>& button) {
        if (!button) return;
        if (button->ButtonType() == Orvane::DialogButtonType::Decision) {
            // Closed before the retry, because another failed read opens a dialog of the same
            // type, which a later close would hit.
            CommonDialog::Close<CommonDialogView>();
            // Starts again from the saved record, so a read that works this time leads straight to
            // the login.
            if (self) self->LoginOrSignUp().Forget();
        } else if (button->ButtonType() == Orvane::DialogButtonType::Cancel) {
            CommonDialog::Close<CommonDialogView>();
            if (self) self->OpenTakeOverExtDialog();
        }
    });
}

void TitlePresenter::OpenVersionUpDialog() {
    auto param = std::make_shared<CommonDialogParameter>(LocalText("VERSIONUP_TITLE"), LocalText("VERSIONUP_BODY"));
    param->BtnLabelA = LocalText("DIALOG_YES");
    param->IsUseBtnB = false;
    const std::string url = MasterManager::Instance().GameConstant().GetString("URL_GOOGLEPLAY").Value();
    // The address is captured by value, since the callback runs after this function has returned.
    // Each click opens the address again.
    CommonDialog::Open<CommonDialogView>(param, [url](const Engine::Ref<Orvane::DialogButton>&) {
        Engine::Application::OpenURL(url);  // the dialog stays open: there is no way past it
    });
}

// Offers the news or a restart. The callback captures nothing, so it works without the presenter.
void TitlePresenter::OpenMaintenanceDialog() {
    SoundManager::Instance()->PlayVic("003_System", false);
    auto param = std::make_shared<CommonDialogParameter>(LocalText("MAINTENANCE_TITLE"), LocalText("MAINTENANCE_BODY"));
    param->BtnLabelA = LocalText("MAINTENANCE_NOTICE");
    param->IsUseBtnB = true;
    param->BtnLabelB = LocalText("DIALOG_CLOSE");
    CommonDialog::Open<CommonDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>& button) {
        if (!button) return;
        switch (button->ButtonType()) {
            case Orvane::DialogButtonType::Decision:
                // As the call queue's maintenance dialog does: it closes and the news opens (the news dialog sits
                // below the common dialog, so it could not be read behind it).
                CommonDialog::Close<CommonDialogView>();
                if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
                break;
            case Orvane::DialogButtonType::Cancel:
                CommonDialog::Close<CommonDialogView>();
                // Going back to the logo scene runs the start-up again from the beginning, which
                // asks the server anew whether maintenance is over.
                SceneManager::Instance()->ChangeScene(SceneConst::Scene::Logo, true);
                break;
            default:
                break;
        }
    });
}

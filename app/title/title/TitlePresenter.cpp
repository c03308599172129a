#include "app/title/title/TitlePresenter.h"

#include <functional>
#include <memory>
#include <string>

#include "app/common/ext/ScopeExit.h"
#include "app/common/ext/Utils.h"
#include "app/common/news/NoticeDialogPresenter.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/services/PushNotificationManager.h"
#include "app/common/services/TrackingStateManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundResourceManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/master/MasterManager.h"
#include "app/common/scenes/DownloadConst.h"
#include "app/common/scenes/DownloadSceneParameters.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/ResultCode.h"
#include "platform/core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

std::string LocalText(std::string_view key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }

// The sound service reads the host's sound hash once its services name a resources host (the server
// information's). Until that read has ended the hash is unknown, and an unknown hash would read as "needs a
// download": the start-up waits for the read, unless no host is named (then the read has not started and the
// files are not asked for).
bool SoundHashSettled() {
    if (!SoundResourceManager::ServerHash().IsNull()) return true;
    const auto& host = SoundServices::Current().ResourcesHostname;
    return !host || host().IsNullOrEmpty();
}

bool IsNeedSoundDownload() {
    auto sound = SoundManager::Instance();
    return sound && sound->ResourceManager && !SoundResourceManager::ServerHash().IsNull() &&
           sound->ResourceManager->IsNecessaryToDownload();
}

bool IsMaintenance(std::int32_t code) {
    return code == Server::AppResultCode::MaintenanceAll || code == Server::AppResultCode::MaintenanceAllEmergency;
}

}  // namespace

void TitlePresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Title);
    _view->Initialize();
    // The start tap and the menu are bound by the login road; the streams are the view's (OnScreenTouch,
    // OnMenuClick). The ID label follows every save of the user record.
    RuntimeData& store = RuntimeData::Instance();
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

Tasks::Task<void> TitlePresenter::StartUpSequence() {
    // The frame may outlive the presenter: every resumption checks that it still lives.
    Engine::Ref<TitlePresenter> self(this);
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
    co_await Tasks::WaitUntil(soundReady, token);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_Bgm_internal", true);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_SE_internal", false);
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_Voice_internal", true);
    if (!self) co_return;

    const bool canLogin = co_await PreLoginProcess();
    if (!self) co_return;
    _canLogin = canLogin;
    SoundManager::Instance()->PlayBgm("BGM005");

    co_await DownloadSetUp();
    if (!self) co_return;
    auto parameters = DownloadSceneParameters::Instance();
    if (store.IsDownload && (parameters->IsNeedAssetBundle || parameters->IsNeedSound)) {
        Download(true).Forget();
    } else if (Engine::Ref<NoticeDialogPresenter> notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) {
        const bool forced = co_await notice->IsForceDisplayNotice();
        if (!self) co_return;
        if (forced && !_model->IsNeedUpdate && notice) notice->OpenDialogForceDisplayNotice().Forget();
    }

    SceneManager::FadeIn();
    Rx::Timer(TitleCallDelaySec).Subscribe([this](const std::int64_t&) { PlayTitleCall(); }).AddTo(this);
    _InitializedScene = true;
}

void TitlePresenter::PlayTitleCall() {
    const char* cue = Utils::Random(2) == 0 ? "001_Title_call_A" : "001_Title_call_B";
    if (auto sound = SoundManager::Instance()) sound->PlayVic(cue, false);
}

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
    if (IsMaintenance(_model->PreLoginServerInfoCode())) OpenMaintenanceDialog();

    std::function<bool()> hashSettled = [] { return SoundHashSettled(); };
    co_await Tasks::WaitUntil(hashSettled, token);
    if (IsNeedSoundDownload()) {
        const bool prepared = co_await SoundManager::Instance()->ResourceManager->PrepareForDownload();
        if (!self) co_return false;
        if (!prepared) Sys::Debug::LogWarning("■サウンドカタログの準備に失敗しました");
    }

    if (_model->IsNeedUpdate) {
        OpenVersionUpDialog();
        co_return false;
    }
    co_return ok;
}

Tasks::Task<void> TitlePresenter::DownloadSetUp() {
    Engine::Ref<TitlePresenter> self(this);
    co_await Orvane::AddressableAssets::AddressablesUtility::Reinitialize();
    if (!self) co_return;
    const std::vector<std::string> labels = DownloadConst::DownloadLabels("");
    const auto& bonus = RuntimeData::Instance().LoginBonus.LoginBonus;
    const SceneConst::Scene next = bonus && !bonus->empty() ? SceneConst::Scene::LoginBonus : SceneConst::Scene::Home;
    DownloadSceneParameters::Instance()->Setup(IsNeedSoundDownload(), labels, next);
    _downloadScenePresenter = Orvane::Events::GetReference<DownloadScenePresenter>();
    co_await _downloadScenePresenter->Setup(labels);
}

Tasks::Task<void> TitlePresenter::Download(bool isLoginProcess) {
    Engine::Ref<TitlePresenter> self(this);
    _view->SetActiveTapGuard(true);
    Sys::Debug::Log("ダウンロード開始");
    co_await _downloadScenePresenter->Download();
    if (!self) co_return;
    Sys::Debug::Log("ダウンロード終了");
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
    std::function<bool()> started = [self] { return !self || self->_isStartUpEnded; };
    co_await Tasks::WaitUntil(started, Tasks::GetCancellationTokenOnDestroy(*this));
    if (!self) co_return;
    if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
}

Tasks::Task<void> TitlePresenter::LoginProcess() {
    ++_loginProcessCalls;
    Sys::Debug::Log("LoginProcess: the title's login road is still to come");
    co_return;
}

void TitlePresenter::OpenVersionUpDialog() {
    auto param = std::make_shared<CommonDialogParameter>(LocalText("VERSIONUP_TITLE"), LocalText("VERSIONUP_BODY"));
    param->BtnLabelA = LocalText("DIALOG_YES");
    param->IsUseBtnB = false;
    const std::string url = MasterManager::Instance().GameConstant().GetString("URL_GOOGLEPLAY").Value();
    CommonDialog::Open<CommonDialogView>(param, [url](const Engine::Ref<Orvane::DialogButton>&) {
        Engine::Application::OpenURL(url);  // the dialog stays open: there is no way past it
    });
}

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
                SceneManager::Instance()->ChangeScene(SceneConst::Scene::Logo, true);
                break;
            default:
                break;
        }
    });
}

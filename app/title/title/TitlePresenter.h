#pragma once
// The title screen's presenter. At the scene's start it reports the title as the current scene, initialises the
// view, keeps the ID label in step with the saved user record and registers the sound service's fixed cue names.
// Once the scene is ready it runs the start-up, strictly in this order: the model's initialisation (answer not
// examined), the version and ID labels, the three local-text labels, the sound service, the three shipped cue
// sheets, the pre-login, the title music, the download set-up, then either the download (when the home screen
// asked for one and something is to be fetched) or the forced notices, then the fade-in with the title call
// 0.5 s later, and last `_InitializedScene`. An error anywhere ends the sequence (logged as an unhandled task
// error) and leaves `_InitializedScene` false.

#include <cstdint>

#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/title/TitleModel.h"
#include "app/title/title/TitleView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class TitlePresenter final : public Orvane::PresenterBase {
public:
    static constexpr float TitleCallDelaySec = 0.5f;

    void OnInitializedScene() override;

    // Tracking permission, push service, then the model's pre-login under the tap guard; the maintenance dialog
    // when its server-information call answered a maintenance code; the sound preparation when the sound files
    // need a download (a failure is a warning); on a forced update the version-up dialog and false. Otherwise
    // the pre-login's answer.
    Tasks::Task<bool> PreLoginProcess();
    // The content catalog, the download parameters for the download labels (with the scene after a download),
    // the download overlay's presenter from the event bus and its set-up.
    Tasks::Task<void> DownloadSetUp();
    // The overlay's download under the tap guard; then the download request is cleared and, when asked for and
    // the pre-login succeeded, the login process runs. The guard is lifted at the end.
    Tasks::Task<void> Download(bool isLoginProcess);
    // The common dialog of the forced update: every press opens the store address ("URL_GOOGLEPLAY", read when
    // the dialog opens) in the browser and leaves the dialog open.
    void OpenVersionUpDialog();
    // The common dialog of a maintenance (with the system voice "003_System"): the first button closes it and opens
    // the news, the second closes it and restarts at the logo scene with fade.
    void OpenMaintenanceDialog();
    // The news dialog, once the start-up has ended (the developer opener "Notice").
    Tasks::Task<void> OpenNoticeOnceStarted();
    // The login and hand-over after a tap or a download. Stand-in until the title's login road lands: it only
    // counts its calls.
    Tasks::Task<void> LoginProcess();

    bool InitializedScene() const { return _InitializedScene; }
    bool CanLogin() const { return _canLogin; }
    // The start-up sequence has ended, to its last step or by an error.
    bool IsStartUpEnded() const { return _isStartUpEnded; }
    int LoginProcessCalls() const { return _loginProcessCalls; }

    // Authored by the scene builder.
    Engine::Ref<TitleModel> _model;
    Engine::Ref<TitleView> _view;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> StartUpSequence();
    void PlayTitleCall();

    bool _InitializedScene = false;
    bool _canLogin = false;
    Engine::Ref<DownloadScenePresenter> _downloadScenePresenter;
    bool _isStartUpEnded = false;
    int _loginProcessCalls = 0;
};

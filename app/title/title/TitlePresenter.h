#pragma once
// The title screen's presenter. At the scene's start it reports the title as the current scene, initialises the
// view, keeps the ID label in step with the saved user record and registers the sound service's fixed cue names.
// Once the scene is ready it runs the start-up, strictly in this order: the model's initialisation (answer not
// examined), the version and ID labels, the three local-text labels, the sound service, the three shipped cue
// sheets, the pre-login, the title music, the download set-up, then either the download (when the home screen
// asked for one and something is to be fetched) or the forced notices, then the fade-in with the title call
// 0.5 s later, and last `_InitializedScene`. An error anywhere ends the sequence (logged as an unhandled task
// error) and leaves `_InitializedScene` false.
//
// Input, bound at initialisation: the start tap (the screen button while the tap guard is off, once the start-up
// has ended, at most one per 4 seconds) runs the tap handler; the menu button (the same filters without the
// window) opens the title menu. The tap handler, only after a successful pre-login, plays "SE_ok001" and logs
// the saved user in, or, for a new player, asks for the terms and signs up; an account file that cannot be read
// opens a dialog with a retry and the take-over, and signs nothing up. Both roads end in the hand-over: the
// missions, the home, the event data while an event runs, then the first story during the tutorial, else Home
// (or LoginBonus when the login left bonuses), with fade.

#include <cstdint>

#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/title/TitleModel.h"
#include "app/title/title/TitleView.h"
#include "framework/DialogButton.h"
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
    // The day check, then the login under the tap guard; on success the hand-over (not awaited), else the line
    // "★LogIn失敗:<code>".
    Tasks::Task<void> LoginProcess();
    // Arms the day-change guard for the next server midnight; on a day of the month other than LastLoginDay the
    // play record takes the day, TapCountD 0 and BattleLv 1, and is saved.
    void CheckNewDay();
    // The sign-up under the tap guard; on success the hand-over (not awaited), else "★SignIn失敗:<code>".
    Tasks::Task<void> SignInProcess();
    // The hand-over under the tap guard, strictly in order: missions, home, the event data when the runtime user
    // event names an event; then during the tutorial (home level below 2) the story list (its answer not
    // examined) and StoryPlay(); otherwise the internal and external cue sheets and a change with fade to Home,
    // or to LoginBonus when the runtime store holds login bonuses. A failed call logs its line, lifts the guard
    // and stops.
    Tasks::Task<void> GetHomeInfoAfterGoToHome();
    // SelectStory 70001 in the play record (not saved) and a change to StoryPlay with fade.
    void StoryPlay();
    // The terms dialog of a new player: Decision closes it and signs up, Cancel closes it, "Terms" and any other
    // extra button open the terms-of-use or the privacy-policy text above it.
    void OpenAskTermsDialog();

    // The title menu (local texts "TITLE_MENU", "INFORMATION", "MIGRATION", "INQUIRY", "CLEAR_CACHE"; closing by a
    // tap outside): Decision closes it; "TitleMenu1" the news (the menu stays); "TitleMenu2" closes it and opens
    // the take-over chooser; "TitleMenu3" the support confirmation (the menu stays); "TitleMenu4" closes it and
    // asks for the cache clear; anything else does nothing.
    void OpenTitleMenuDialog();
    // The news dialog, the take-over chooser and the take-over by code, each only after a successful pre-login.
    void OpenNoticeDialog();
    void OpenTakeOverExtDialog();
    void OpenTakeOverDialog();
    // The cache clear's question (fixed texts, size M, "はい" / "いいえ"): any button closes it, "はい" starts
    // ProcessAfterCacheClear.
    void OpenCashClearDialog();
    // The content catalogs, the asset-bundle cache and the sound cache deleted (the song play data reset); the
    // sound preparation when the sound files now need a download; the download set-up; the download (no login)
    // when something is needed; then the completion dialog.
    Tasks::Task<void> ProcessAfterCacheClear();
    void OpenCashClearCompleteDialog();
    // The dialog of an account file that cannot be read: "リトライ" reads the records again and goes on as a tap
    // would (without its sound), "データ引き継ぎ" opens the take-over chooser.
    void OpenUnreadableAccountDialog();

    bool InitializedScene() const { return _InitializedScene; }
    bool CanLogin() const { return _canLogin; }
    // The start-up sequence has ended, to its last step or by an error.
    bool IsStartUpEnded() const { return _isStartUpEnded; }

    // Authored by the scene builder.
    Engine::Ref<TitleModel> _model;
    Engine::Ref<TitleView> _view;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> StartUpSequence();
    void PlayTitleCall();
    Tasks::Task<void> OnTapScreen();
    // The tap's road after its sound: login, terms or the unreadable-account dialog.
    Tasks::Task<void> LoginOrSignUp();
    void OnClickTitleMenu(const Engine::Ref<Orvane::DialogButton>& button);

    bool _InitializedScene = false;
    bool _canLogin = false;
    Engine::Ref<DownloadScenePresenter> _downloadScenePresenter;
    bool _isStartUpEnded = false;
};

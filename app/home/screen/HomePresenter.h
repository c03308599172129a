#pragma once
// The home screen's presenter: it starts the home scene around the tapping game (the scene registered, the
// effects, the model and the view, the banner build, the gem count, the home buttons), and once every presenter
// of the scene is ready it hands a first-run player to the tutorial and the game-data download prompt, shows
// the home canvas and fades in. It runs the settings menu's dispatch, the rights and config dialogs, the full
// view and the download of one song's sound files with its panel and result dialogs.
//
// Flows that wait (a song's download, the prompt, the tutorial) end quietly when the presenter or its view has
// gone meanwhile: nothing of theirs is touched after the wait. Main loop only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common/scenes/SceneConst.h"
#include "app/home/screen/HomeModel.h"
#include "app/home/screen/HomeView.h"
#include "app/home/tutorial/TutorialPresenter.h"
#include "framework/DialogButton.h"
#include "framework/PresenterBase.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"

class HomePresenter final : public Orvane::PresenterBase {
public:
    // The song that ships with the game; the sound service always counts it as downloaded.
    static constexpr std::int32_t Song1st = 60001;
    // The home tutorial's group.
    static constexpr std::int32_t HomeTutorialId = 1001;
    // Shown when the download size cannot be told: 34 MiB.
    static constexpr std::int64_t DefaultDownloadByte = 35651584;

    void OnInitializedScene() override;

    void SetPriorityTalk(std::int32_t itemId);
    // The talks queued by item changes, the next first.
    const std::vector<std::int32_t>& PriorityTalks() const;
    // The talk before the next song, when the songs tab bridges into it: outside the tutorial and while the
    // fever is not running, a talk with a text plays its voice with lip sync and shows in the balloon.
    void OnMotionConnect(std::int32_t nextSongId);
    bool IsDownloading() const { return _isDownloading; }
    // Downloads one song's sound files between its two reports, with the panel and a result dialog. Refused
    // (logged) while another download runs and for the song that ships with the game.
    Tasks::Task<void> DownloadSong(std::int32_t songId);
    void ShowUI(bool isShow);
    void SetSceneActive(bool isActive);

    void OpenSettingDialog();
    static void CloseSettingDialog();
    // The settings menu's dispatch of one pressed button.
    void OnSettingDialogButton(const Engine::Ref<Orvane::DialogButton>& button);
    void OpenRightsDialog();
    void OpenSongRightsDialog();
    void OpenConfigDialog();
    void OpenNoticeDialog();
    void OpenTakeOverSignInDialog();
    void OpenDownloadFailDialog(std::int32_t songId);
    Tasks::Task<void> OpenDownloadSuccessDialog(std::int32_t songId);
    Tasks::Task<void> OpenDownloadConfirmDialog();
    // The first run: the home tutorial, then the game-data download prompt.
    Tasks::Task<void> FastTutorial();
    // The home tutorial (group 1001 over _targetList) and its end report; a second start while it plays is
    // refused with a warning.
    Tasks::Task<void> PlayHomeTutorial();
    // The rights dialog's body: every owned song's name and rights text.
    static std::string SongRightsBody();

    // Set in the scene.
    Engine::Ref<HomeModel> _model;
    Engine::Ref<HomeView> _view;
    Engine::Ref<Engine::GameObject> _tutorialParent;
    // The tutorial's targets in step order: the heroine's touch area for the heart steps, the bottom bar's
    // heroine button, the heroine tab's level-up button, the touch area again for the help steps.
    std::vector<Engine::Ref<Engine::GameObject>> _targetList;

protected:
    void Initialize() override;

private:
    void BindViewEvents();
    void BindSceneEvents();
    void OnEventClick();
    void OnChangeScene(const std::string& name, std::int32_t number);
    static void LeaveFor(SceneConst::Scene scene);
    static Tasks::Task<void> LeaveHome(SceneConst::Scene scene);
    static Tasks::Task<void> CloseSettingsAfterLogOut(Engine::Ref<HomeModel> model);
    Tasks::Task<void> DownloadSteps(std::int32_t songId, std::string cueSheet);
    void DownloadFailed(std::int32_t songId, const char* message);

    bool _isDownloading = false;
    // Made on the first run's first use, kept for the scene.
    Engine::Ref<TutorialPresenter> _tutorialPresenter;
    bool _isTutorialPlaying = false;
};

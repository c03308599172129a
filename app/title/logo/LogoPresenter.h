#pragma once
// The logo screen, the first scene of every run: it loads the local texts, fades a logo panel and then a caution
// panel in and out through the view's fill, plays the system voice once, asks for the tracking permission and
// changes to the title scene without fade, about 10 seconds after its start. A touch shortens the sequence.
//
// Step machine, once per frame: by the entry step it does the step's action, sets the fill alpha and, once the
// step's counter has reached the step's length, moves to the next step; the counter gathers the frame times of
// the step and starts again at 0 in a new step. A step of length 0 lasts one frame. From Wait on the fill stays
// opaque and nothing happens (the step stays at Wait).

#include "app/title/logo/LogoModel.h"
#include "app/title/logo/LogoView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class LogoPresenter final : public Orvane::PresenterBase {
public:
    enum class Step : int {
        AskTracking = 0,
        FadeInLogo = 1,
        Logo = 2,
        FadeOutLogo = 3,
        Logo2Caution = 4,
        FadeInCaution = 5,
        Caution = 6,
        FadeOutCaution = 7,
        ChangeScene = 8,
        Wait = 9,
    };

    static inline const float FadeSec = 1.0f;
    static inline const float LogoSec = 3.0f;
    static inline const float CautionSec = 3.0f;

    // The start-up sequence: the local texts, the view, the caution text of "LOGO_CAUTION", the sound service and
    // the cue sheet "CS_Voice_internal", then the step machine and the touch handler, then the scene fade-in. It
    // returns at its first wait. An error ends it (logged); the machine is then never started.
    void OnInitializedScene() override;

    // Authored by the scene builder.
    Engine::Ref<LogoModel> _model;
    Engine::Ref<LogoView> _view;

    int CurrentStep() const { return _step; }
    float UpdateCount() const { return _updateCnt; }
    bool IsMachineRunning() const { return _machineRunning; }

protected:
    // Reports the logo scene as the current scene.
    void Initialize() override;

private:
    Tasks::Task<void> StartUpSequence();
    void UpdateRx();
    void OnTouchScreen();

    int _step = 0;
    float _updateCnt = 0;
    bool _callLogoVoice = false;
    bool _machineRunning = false;
};

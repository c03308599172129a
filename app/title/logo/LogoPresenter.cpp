/*
 * Plays the logo screen: a logo, then a caution text, each faded in and out, then the change to
 * the title scene. StartUpSequence loads the texts, waits for the sound service and only then
 * subscribes UpdateRx, which advances the sequence once per frame. _step holds the current step
 * and _updateCnt the seconds spent in it; UpdateRx and OnTouchScreen both write them. What fades
 * is a fill over the screen, so alpha 1 covers the content and alpha 0 shows it.
 */
#include "app/title/logo/LogoPresenter.h"

#include <functional>

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/services/TrackingStateManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/master/MasterManager.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

// The table is indexed by step number, so its order has to match the Step enum; a number outside 0
// to 9 reads as "Wait".
const char* StepName(int step) {
    static constexpr const char* names[] = {"AskTracking", "FadeInLogo",    "Logo",           "FadeOutLogo", "Logo2Caution",
                                            "FadeInCaution", "Caution",     "FadeOutCaution", "ChangeScene", "Wait"};
    return step >= 0 && step <= 9 ? names[step] : "Wait";
}

}  // namespace

void LogoPresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Logo);
    SetIsInitialized(true);
}

void LogoPresenter::OnInitializedScene() { StartUpSequence().Forget(); }

Tasks::Task<void> LogoPresenter::StartUpSequence() {
    // The frame may outlive the presenter: every resumption checks that it still lives.
    Engine::Ref<LogoPresenter> self(this);
    // Cancelled when the component is destroyed, which ends the wait for the sound service below.
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    Orvane::PresenterBase::OnInitializedScene();
    co_await _model->InitializeAsync();  // the answer is not examined
    if (!self) co_return;
    _view->Initialize();
    // Reads from the local text table, so it has to come after the model's load.
    _view->SetCautionText(MasterManager::Instance().LocalText().GetTextByKey("LOGO_CAUTION").Value());
    // The manager itself may not exist yet, so both its presence and its readiness are polled.
    std::function<bool()> soundReady = [] {
        auto sound = SoundManager::Instance();
        return sound && sound->IsInitialize();
    };
    co_await Tasks::WaitUntil(soundReady, token);
    // The cue sheet is loaded before UpdateRx is subscribed, because the Logo step plays a voice.
    co_await SoundManager::Instance()->InitDefaultCueSheet("CS_Voice_internal", true);
    if (!self) co_return;
    Rx::EveryUpdate().Subscribe([this] { UpdateRx(); }).AddTo(this);
    _machineRunning = true;
    Sys::Debug::Log(std::string("ロゴ ステップ ") + std::to_string(_step) + " " + StepName(_step));
    // Touches are ignored during step 0, so the tracking request cannot be skipped.
    _view->OnTouchScreen()
        .Where([this](const Rx::Unit&) { return _step > 0; })
        .Subscribe([this] { OnTouchScreen(); })
        .AddTo(this);
    // The scene fades in last, when texts, sound and subscriptions are in place.
    SceneManager::FadeIn();
}

void LogoPresenter::UpdateRx() {
    // Remembered so that the end of the method can tell whether this frame changed the step.
    const int entry = _step;
    float alpha = 1;
    // Steps that leave length at 0 last a single frame, since 0 <= _updateCnt holds at once, and
    // they keep the fill at alpha 1.
    float length = 0;
    switch (static_cast<Step>(entry)) {
        case Step::AskTracking:
            // The request is not awaited; the sequence moves on in the same frame.
            TrackingStateManager::Instance()->RequestIDFA();
            break;
        case Step::FadeInLogo:
            // Falls from 1 to 0 over FadeSec: halfway through, the fill is at 0.5. The clamp
            // catches a last frame that overshoots the duration.
            alpha = Engine::Mathf::Clamp01(1 - _updateCnt / FadeSec);
            length = FadeSec;
            break;
        case Step::Logo:
            // This case runs every frame of the step; the flag keeps the voice from restarting
            // each time.
            if (!_callLogoVoice) {
                _callLogoVoice = true;
                SoundManager::Instance()->PlayVic("001_System", false);
            }
            alpha = 0;
            length = LogoSec;
            break;
        case Step::FadeOutLogo:
            alpha = Engine::Mathf::Clamp01(_updateCnt / FadeSec);
            length = FadeSec;
            break;
        case Step::Logo2Caution:
            // The swap happens while the fill is at alpha 1, so the exchange of logo and caution
            // is covered.
            _view->ShowLogo(false);
            _view->ShowCaution(true);
            break;
        case Step::FadeInCaution:
            alpha = Engine::Mathf::Clamp01(1 - _updateCnt / FadeSec);
            length = FadeSec;
            break;
        case Step::Caution:
            alpha = 0;
            length = CautionSec;
            break;
        case Step::FadeOutCaution:
            alpha = Engine::Mathf::Clamp01(_updateCnt / FadeSec);
            length = FadeSec;
            break;
        case Step::ChangeScene:
            SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, false);
            break;
        default:  // Wait and above
            break;
    }
    _view->SetFillAlpha(alpha);
    // Wait is the last step: the machine idles there instead of counting on without end.
    if (length <= _updateCnt && _step < static_cast<int>(Step::Wait)) {
        ++_step;
        _updateCnt = 0;
    }
    // Time is added only to a step that continues, so a new step begins at 0 and its first frame
    // shows the start of its fade.
    if (_step == entry) {
        _updateCnt += Engine::Time::DeltaTime();
    } else {
        _updateCnt = 0;
        Sys::Debug::Log(std::string("ロゴ ステップ ") + std::to_string(_step) + " " + StepName(_step));
    }
}

void LogoPresenter::OnTouchScreen() {
    // A touch during FadeInLogo or Logo jumps to FadeOutLogo. A touch during FadeOutLogo goes
    // straight to FadeOutCaution and so leaves out the caution, while one during Caution just ends
    // it early.
    _step = _step < static_cast<int>(Step::FadeOutLogo) ? static_cast<int>(Step::FadeOutLogo)
                                                        : static_cast<int>(Step::FadeOutCaution);
    // Ten extra seconds put any fade of at most that length at its end, so the next update shows
    // the full fill and moves on.
    _updateCnt += 10.0f;
}

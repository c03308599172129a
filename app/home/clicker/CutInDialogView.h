#pragma once
// The fever cut-in dialog: a common dialog over the home screen that plays a cut-in in two timed turns. In each
// turn one figure's balloon opens 0.4 s after the turn starts and the other's 0.4 s later; the turn holds 1.7 s
// more. Between turn 1 and turn 2 the balloons close (0.7 s). Waits run on game time, so the engine's time
// scale stretches them.
//
//   co_await view->ShowCutInDialogBefore();                        // the fever start: opening scene, draws
//   view->ShowCutInDialogAfter(won, std::nullopt, false, onWon);   // the fever end: success or failure scene
//
// The fever start draws the success cut-in and the background of this fever and saves both in the play record;
// the fever end shows the saved success scene (or the failure cut-in, row 3) over the saved background.
//
// The view joins the event bus and loads its pictures when it awakes with its scene, before its dialog
// presenter hides it, so the first open finds both. Built by CutInDialogBuilder.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/CommonDialogView.h"
#include "app/home/clicker/CutInData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

class CutInDialogView : public CommonDialogView {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/CutInDialog";
    // The two widths of a thought bubble's frame: without and with a line.
    static constexpr float RectNrwW = 163;
    static constexpr float RectWidW = 334;
    static constexpr const char* TalkBalloonClose = "TalkBalloonClose";
    static constexpr const char* ThinkBalloonClose = "ThinkBalloonClose";

    // The fever-start cut-in: the success cut-in is `forceCutIn` or drawn, the background is its BgId or drawn
    // from 1 to 5; both are saved in the play record before the dialog opens. Plays the opening cut-in (row 1 or
    // 2, by the success cut-in's Open1) and completes with true, 5.7 s of game time after the call.
    Tasks::Task<bool> ShowCutInDialogBefore(std::optional<CutInData> forceCutIn = std::nullopt);
    // The fever-end cut-in: after a won battle the success cut-in saved at the fever start (or `forceCutIn`),
    // else the failure cut-in. A forced cut-in writes its id and background into the play record (not saved).
    // `callBack` runs after a successful sequence only. `isAfterOnly` is not read. Completes with true.
    Tasks::Task<bool> ShowCutInDialogAfter(bool isSuccess, std::optional<CutInData> forceCutIn, bool isAfterOnly,
                                           std::function<void()> callBack);

    // The turn set-up; a parameter that is not a CutInDialogParameter is logged and ignored.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;
    void SetDefaultAnime();
    void OpenBalloon1st();
    void OpenBalloon2nd();
    void OpenBalloonL();
    void OpenBalloonR();
    // Plays `anmName` on track 0 when it differs from `preAnmName` (looping unless it ends in "_1"); returns it.
    std::string SetCharAnime(const Engine::Ref<Skeleton::SkeletonAnimation>& anm, const std::string& preAnmName,
                             const std::string& anmName);
    void CloseBalloon();
    CutInData GetSuccessCutIn();
    CutInData GetFailureCutIn();

    int OpenType() const { return _openType; }
    const CutInData& SuccessCutIn() const { return _successCutIn; }
    const std::string& LastAnmL() const { return _lastAnmL; }
    const std::string& LastAnmR() const { return _lastAnmR; }

    // Authored by the template builder; the L set belongs to the left figure, the R set to the right one.
    Engine::Ref<Engine::UI::Text> _txtTitle;
    Engine::Ref<Engine::UI::Image> _imgBg;
    Engine::Ref<Skeleton::SkeletonAnimation> _anmL, _anmR;
    Engine::Ref<Engine::UI::Text> _txtBalloonL, _txtBalloonR;
    Engine::Ref<Engine::UI::Text> _txtThinkL, _txtThinkR;
    Engine::Ref<Engine::GameObject> _objBalloonL, _objBalloonR;  // carry an animator with "TalkBalloonClose"
    Engine::Ref<Engine::GameObject> _objThinkL, _objThinkR;      // carry an animator with "ThinkBalloonClose"
    Engine::Ref<Engine::UI::Image> _imgBalloonL, _imgBalloonR;
    Engine::Ref<Engine::UI::Image> _imgThinkL, _imgThinkR;
    Engine::Ref<Engine::RectTransform> _rctThinkL, _rctThinkR;
    Engine::Ref<Engine::UI::Image> _imgEmoL, _imgEmoR;

protected:
    void Awake() override;
    void Start() override;

private:
    struct Side;
    Side Left();
    Side Right();
    void SetUpSide(const Side& side, const std::string& animeName, bool isTalk, const Sys::NullableString& talk,
                   int iconId, int emoId);
    void OpenSide(const Side& side);

    // Joins the bus and loads the pictures, once.
    void StartUp();
    void LoadPictures();
    void ResetColor();
    static std::int32_t BgType();
    static CutInData MasterCutIn(std::int32_t id);
    // The picture at `index`, or none for an index outside the table (logged).
    static Engine::SpritePtr PictureAt(const std::vector<Engine::SpritePtr>& table, int index, const char* what);

    Tasks::Task<void> PlayTurns(CutInData cutIn, Tasks::CancellationToken token);
    static Tasks::Task<void> PlayBalloons(Engine::Ref<CutInDialogView> dialog, Tasks::CancellationToken token);

    bool _startedUp = false;
    std::vector<Engine::SpritePtr> _sprBgs, _sprIcons, _sprEmos;
    int _openType = CutInConst::L_R;
    Engine::Ref<Engine::GameObject> _objBoundL, _objBoundR;
    Engine::Ref<Engine::Animator> _anmBoundL, _anmBoundR;
    std::string _trgBoundL, _trgBoundR;
    std::string _anmNameL, _anmNameR;
    std::string _lastAnmL, _lastAnmR;
    CutInData _successCutIn;
    std::vector<std::int32_t> _successIds;
    bool _successIdsFilled = false;
};

/*
 * Plays the cut-ins around a fever and displays their turns. ShowCutInDialogBefore chooses the
 * success cut-in, stores its id and background in the play record and plays a common opening;
 * ShowCutInDialogAfter uses that record to play the success itself, or plays the common failure.
 * Both go through PlayTurns, which opens the dialog and drives the view found on the event bus, so
 * the view running the sequence need not be the one on screen. Within a turn, SetParameters must
 * come before the two balloon openings, because it hides both sides and binds the balloons they
 * show.
 */
#include "app/home/clicker/CutInDialogView.h"

#include <exception>

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"
#include "platform/core/Utf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

using Engine::Ref;

namespace {

constexpr std::int32_t SuccessType = 3;  // the row type of the success candidates

// These folders must equal the ones CutInDialogBuilder::RegisterAssets registers under.
const char* const ImagePath = "PindleImage/";
const char* const IconPath = "PindleIcon/";
const char* const EmoPath = "PindleEmo/";

// The result has one slot per name, so a row's index fits both tables. Empty names leave a null
// slot instead of shifting the entries after them.
template <std::size_t N>
std::vector<Engine::SpritePtr> LoadTable(const char* folder, const std::array<std::string_view, N>& names) {
    std::vector<Engine::SpritePtr> sprites(N);
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].empty()) continue;  // entry 0: none
        sprites[i] = Engine::Resources::Load<Engine::Sprite>(std::string(folder) + std::string(names[i]));
    }
    return sprites;
}

// Both overloads skip a missing reference, so a view with unassigned widgets still runs. For a
// GameObject reference the compiler prefers this non-template one.
void SetActive(const Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// One side's scene references and run-time state.
struct CutInDialogView::Side {
    // The members are references into the view, so even code holding a const Side& changes the
    // view's own fields. Left() and Right() fill them by position, in this order, and a Side must
    // not outlive its view.
    Ref<Skeleton::SkeletonAnimation>& anm;
    Ref<Engine::UI::Text>& txtBalloon;
    Ref<Engine::UI::Text>& txtThink;
    Ref<Engine::GameObject>& objBalloon;
    Ref<Engine::GameObject>& objThink;
    Ref<Engine::UI::Image>& imgBalloon;
    Ref<Engine::UI::Image>& imgThink;
    Ref<Engine::RectTransform>& rctThink;
    Ref<Engine::UI::Image>& imgEmo;
    // The balloon chosen for the current turn, with its animator and close trigger; SetUpSide sets
    // the three together.
    Ref<Engine::GameObject>& objBound;
    Ref<Engine::Animator>& anmBound;
    std::string& trgBound;
    // The animation the next opening asks for, while lastAnm is the one requested last. Comparing
    // the two tells SetCharAnime whether to switch.
    std::string& anmName;
    std::string& lastAnm;
};

CutInDialogView::Side CutInDialogView::Left() {
    return {_anmL,    _txtBalloonL, _txtThinkL, _objBalloonL, _objThinkL, _imgBalloonL, _imgThinkL,
            _rctThinkL, _imgEmoL,   _objBoundL, _anmBoundL,   _trgBoundL, _anmNameL,    _lastAnmL};
}

CutInDialogView::Side CutInDialogView::Right() {
    return {_anmR,    _txtBalloonR, _txtThinkR, _objBalloonR, _objThinkR, _imgBalloonR, _imgThinkR,
            _rctThinkR, _imgEmoR,   _objBoundR, _anmBoundR,   _trgBoundR, _anmNameR,    _lastAnmR};
}

// The start-up runs when the view awakes with its scene: its dialog presenter hides the prototype when the
// presenter starts, which can come before the view's own first start, and the first opening needs the pictures
// and the bus entry.
void CutInDialogView::Awake() {
    CommonDialogView::Awake();
    StartUp();
}

void CutInDialogView::Start() {
    // The bus entry was made at awake; only the components' common start hook is left.
    Orvane::ComponentBase::Start();
    // Does nothing when Awake has already run it.
    StartUp();
}

// Reached from Awake, Start and SetParameters, in whichever order they come. The flag keeps the
// view from being added to the bus twice and the pictures from being loaded again.
void CutInDialogView::StartUp() {
    if (_startedUp) return;
    _startedUp = true;
    Orvane::Events::AddHandler(this);
    LoadPictures();
}

void CutInDialogView::LoadPictures() {
    _sprBgs = LoadTable(ImagePath, CutInConst::TblBgs);
    _sprIcons = LoadTable(IconPath, CutInConst::TblIcons);
    _sprEmos = LoadTable(EmoPath, CutInConst::TblEmos);
}

// Accepts 0 up to the table size minus one: with six backgrounds, 5 gives a picture, while 6 or -1
// is logged and gives null. Index 0 gives null without a log entry.
Engine::SpritePtr CutInDialogView::PictureAt(const std::vector<Engine::SpritePtr>& table, int index,
                                             const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        Sys::Debug::LogError(std::string("CutIn: ") + what + " index " + std::to_string(index) +
                             " is outside its table; no picture is shown.");
        return nullptr;
    }
    return table[static_cast<std::size_t>(index)];
}

void CutInDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    auto cutIn = std::dynamic_pointer_cast<CutInDialogParameter>(param);
    // A parameter of another type leaves the previous turn's state as it was.
    if (!cutIn) {
        Sys::Debug::LogError("CutInDialogView: the dialog parameter is not a CutInDialogParameter; ignored.");
        return;
    }
    StartUp();  // a view that never awoke (built under an inactive parent) still has its pictures
    // This writes to the caller's parameter object, which is shared and not copied.
    cutIn->CloseSeName.clear();
    _openType = cutIn->OpenType;
    if (_txtTitle) _txtTitle->SetText("");
    if (_imgBg) _imgBg->SetSprite(PictureAt(_sprBgs, cutIn->BgId, "background"));
    SetUpSide(Left(), cutIn->AnimeNameL, cutIn->IsTalkL, cutIn->StrTalkL, cutIn->IconIdL, cutIn->EmoIdL);
    SetUpSide(Right(), cutIn->AnimeNameR, cutIn->IsTalkR, cutIn->StrTalkR, cutIn->IconIdR, cutIn->EmoIdR);
}

// Prepares one side for a turn and leaves it hidden. The line and item go into both balloon kinds,
// and the bound references decide which one OpenSide shows. The figure keeps its current animation
// until then, as the new name is only stored.
void CutInDialogView::SetUpSide(const Side& side, const std::string& animeName, bool isTalk,
                                const Sys::NullableString& talk, int iconId, int emoId) {
    side.anmName = animeName;
    // Both kinds are hidden because the previous turn may have used the other one. It also lets
    // the next activation replay the opening.
    SetActive(side.objBalloon, false);
    SetActive(side.objThink, false);

    side.objBound = isTalk ? side.objBalloon : side.objThink;
    side.anmBound = side.objBound ? side.objBound->GetComponent<Engine::Animator>() : Ref<Engine::Animator>();
    // Must follow the same choice as objBound, since each balloon's controller has one trigger of
    // its own.
    side.trgBound = isTalk ? TalkBalloonClose : ThinkBalloonClose;

    Sys::NullableString line;
    // A caret in the master text marks a line break: "Wait^for me" is shown on two lines. An
    // absent talk leaves the line absent.
    if (talk.HasValue()) line = Sys::Trim(Sys::Replace(talk.View(), "^", "\n"));
    Engine::SpritePtr icon = PictureAt(_sprIcons, iconId, "item");

    if (side.txtBalloon) side.txtBalloon->SetText(line.Value());
    SetActive(side.imgBalloon, icon != nullptr);
    if (side.imgBalloon) side.imgBalloon->SetSprite(icon);

    SetActive(side.txtThink, !line.IsNullOrEmpty());
    if (side.txtThink) side.txtThink->SetText(line.Value());
    SetActive(side.imgThink, icon != nullptr);
    if (side.imgThink) side.imgThink->SetSprite(icon);
    if (side.rctThink) {
        // Without a line the thought bubble shrinks to fit the item alone. The height is passed
        // back unchanged.
        const float width = line.IsNullOrEmpty() ? RectNrwW : RectWidW;
        side.rctThink->SetSizeDelta({width, side.rctThink->SizeDelta().y});
    }

    if (side.imgEmo) side.imgEmo->SetSprite(PictureAt(_sprEmos, emoId, "emotion"));
    SetActive(side.imgEmo, false);
}

// Puts both figures in their looping start pose and records the names, so a turn asking for the
// same animation lets the loop run on instead of restarting it.
void CutInDialogView::SetDefaultAnime() {
    if (_anmL) _anmL->AnimationState().SetAnimation(0, CutInConst::DefaultAnimeL, true);
    if (_anmR) _anmR->AnimationState().SetAnimation(0, CutInConst::DefaultAnimeR, true);
    _lastAnmL = std::string(CutInConst::DefaultAnimeL);
    _lastAnmR = std::string(CutInConst::DefaultAnimeR);
}

void CutInDialogView::OpenBalloon1st() {
    if (_openType == CutInConst::L_R) {
        OpenBalloonL();
    } else {
        OpenBalloonR();
    }
}

// Tests the same field as OpenBalloon1st with the branches swapped, so the pair opens both sides
// once. The two calls of a turn must not be split by SetParameters, which replaces _openType.
void CutInDialogView::OpenBalloon2nd() {
    if (_openType == CutInConst::L_R) {
        OpenBalloonR();
    } else {
        OpenBalloonL();
    }
}

void CutInDialogView::OpenBalloonL() { OpenSide(Left()); }
void CutInDialogView::OpenBalloonR() { OpenSide(Right()); }

void CutInDialogView::OpenSide(const Side& side) {
    SetActive(side.objBound, true);  // its animator plays the opening
    // The sprite is null for emotion 0 or an index outside the table, and the picture then stays
    // hidden.
    if (side.imgEmo) SetActive(side.imgEmo, side.imgEmo->GetSprite() != nullptr);
    side.lastAnm = SetCharAnime(side.anm, side.lastAnm, side.anmName);
}

// Switches only when the name changes, so a play-once animation such as "mini_dorsen2_1" named by
// both turns is not played again in turn 2. The returned name becomes the side's new lastAnm.
std::string CutInDialogView::SetCharAnime(const Ref<Skeleton::SkeletonAnimation>& anm, const std::string& preAnmName,
                                          const std::string& anmName) {
    if (anmName != preAnmName && anm) anm->AnimationState().SetAnimation(0, anmName, !EndsWith(anmName, "_1"));
    return anmName;
}

// Only starts the shrinking; the objects stay active until the next SetUpSide hides them.
void CutInDialogView::CloseBalloon() {
    if (_anmBoundL) _anmBoundL->SetTrigger(_trgBoundL);
    if (_anmBoundR) _anmBoundR->SetTrigger(_trgBoundR);
}

// Replaces the black the builder gave the speech texts. The thought texts keep their own colour.
void CutInDialogView::ResetColor() {
    if (_txtBalloonL) _txtBalloonL->SetColor(LmrConst::ColorMainFont);
    if (_txtBalloonR) _txtBalloonR->SetColor(LmrConst::ColorMainFont);
}

// Read anew for each turn, so both turns, and the cut-ins before and after the fever, share the
// background in the play record.
std::int32_t CutInDialogView::BgType() { return RuntimeData::Instance().LocalSaveData.LocalPlayData().CutInBgType; }

CutInData CutInDialogView::MasterCutIn(std::int32_t id) {
    return CutInData(MasterManager::Instance().CutIn().GetById(id));
}

// Collects the candidate ids on the first call and reuses them afterwards. The flag is set before
// the list is read, so a missing list is not looked for again by this view.
CutInData CutInDialogView::GetSuccessCutIn() {
    if (!_successIdsFilled) {
        _successIdsFilled = true;
        if (const auto& list = MasterManager::Instance().CutIn().CutInList()) {
            for (const auto& row : *list)
                if (row.Type() == SuccessType) _successIds.push_back(row.Id());
        }
    }
    if (_successIds.empty()) {
        Sys::Debug::LogError("CutIn: the master data has no success cut-in (type 3); the empty cut-in plays.");
        return CutInData();
    }
    // The upper bound is excluded: three candidates give k from 0 to 2. The empty case has
    // returned above, so the range holds at least one value.
    const int k = Sys::Random::Shared().RangeInt(0, static_cast<int>(_successIds.size()));
    return MasterCutIn(_successIds[static_cast<std::size_t>(k)]);
}

CutInData CutInDialogView::GetFailureCutIn() { return MasterCutIn(CutInConst::CommonFailure); }

Tasks::Task<bool> CutInDialogView::ShowCutInDialogBefore(std::optional<CutInData> forceCutIn) {
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    ResetColor();
    // A forced cut-in skips the draw but is recorded like a drawn one.
    _successCutIn = forceCutIn ? *forceCutIn : GetSuccessCutIn();
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    LocalPlayData& play = save.LocalPlayData();
    play.SuccessCutInId = _successCutIn.Id;
    // A BgId of 0 is replaced by a random 1 to 5, the filled entries of TblBgs; another value,
    // such as 3, is stored as it is. Drawing here, once, keeps the background the same for the
    // later cut-in.
    play.CutInBgType =
        _successCutIn.BgId == CutInConst::BgRndm ? Sys::Random::Shared().RangeInt(1, 6) : _successCutIn.BgId;
    try {
        save.SaveLocalPlayData();
    } catch (const std::exception& e) {
        // The choice stays in memory for this fever's end; the fever still starts.
        Sys::Debug::LogError(std::string("CutIn: the play record could not be saved: ") + e.what());
    }
    // The success row lends the opening its first side and its background, but not its lines:
    // Open1 0 plays row 1, another value row 2.
    const std::int32_t openingId =
        _successCutIn.Open1 == CutInConst::L_R ? CutInConst::CommonCutIn_LR : CutInConst::CommonCutIn_RL;
    co_await PlayTurns(MasterCutIn(openingId), token);
    CommonDialog::Close<CutInDialogView>();
    co_return true;
}

Tasks::Task<bool> CutInDialogView::ShowCutInDialogAfter(bool isSuccess, std::optional<CutInData> forceCutIn,
                                                        bool /*isAfterOnly*/, std::function<void()> callBack) {
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    ResetColor();
    LocalPlayData& play = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    // Overrides the record in memory without saving it. This happens for a failure too, so the
    // failure cut-in then shows the forced background.
    if (forceCutIn) {
        play.SuccessCutInId = forceCutIn->Id;
        play.CutInBgType = forceCutIn->BgId;
    }
    CutInData cutIn;
    if (isSuccess) {
        // Reloaded through the recorded id, so it does not depend on this same view having played
        // the opening.
        _successCutIn = MasterCutIn(play.SuccessCutInId);
        cutIn = forceCutIn ? *forceCutIn : _successCutIn;
    } else {
        cutIn = GetFailureCutIn();
    }
    co_await PlayTurns(std::move(cutIn), token);
    CommonDialog::Close<CutInDialogView>();
    // Runs after the dialog has been closed, and not at all after a failure.
    if (isSuccess && callBack) callBack();
    co_return true;
}

Tasks::Task<void> CutInDialogView::PlayTurns(CutInData cutIn, Tasks::CancellationToken token) {
    auto first = CutInConst::GetTurn1Pram(cutIn);
    first->BgId = BgType();
    CommonDialog::Open<CutInDialogView>(first);
    // The cut-in view on the bus drives the turns; without one, this view does.
    Ref<CutInDialogView> dialog = Orvane::Events::GetReference<CutInDialogView>();
    if (!dialog) dialog = Ref<CutInDialogView>(this);
    // Has to precede the first opening, which compares its animation with the names recorded here.
    dialog->SetDefaultAnime();
    co_await PlayBalloons(dialog, token);
    // The reference is tested again after each wait, because the view can be destroyed in the
    // meantime.
    if (dialog) dialog->CloseBalloon();
    co_await Tasks::Delay(CutInConst::CloseSec, token);

    auto second = CutInConst::GetTurn2Pram(cutIn);
    second->BgId = BgType();
    // Turn 2 reuses the dialog that is already open and swaps its content while the balloons are
    // shrunk to nothing.
    if (dialog) dialog->SetParameters(second);
    co_await PlayBalloons(dialog, token);
}

// One turn takes 0.4 + 0.4 + 1.7 = 2.5 s. CutInSec is what remains of 2.5 after the two waits, so
// changing a wait shifts the openings but not the length of the turn.
Tasks::Task<void> CutInDialogView::PlayBalloons(Ref<CutInDialogView> dialog, Tasks::CancellationToken token) {
    co_await Tasks::Delay(CutInConst::WaitTalk1, token);
    if (dialog) dialog->OpenBalloon1st();
    co_await Tasks::Delay(CutInConst::WaitTalk2, token);
    if (dialog) dialog->OpenBalloon2nd();
    co_await Tasks::Delay(CutInConst::CutInSec, token);
}

/*
 * Joins the tapping model to its view, effects, sounds and dialogs. Start-up waits for the server
 * calls, binds the server record streams, initialises the model and then the view from it, and
 * only then binds the model's streams and the player's input. A tap, level-up or skill use goes
 * into the model first or alongside its effects, and the changed values come back to the view
 * through the streams. Subscriptions end with this presenter, and coroutines that go on using it
 * after a wait check the destroy token first. Leaving saves the local data, flushes the model's
 * sends and changes the scene last.
 */
#include "app/home/clicker/ClickerPresenter.h"

#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/home/screen/HomePresenter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ads/AdsConfirmDialogPresenter.h"
#include "app/api/GachaAPI.h"
#include "app/common/ext/NumberExtensions.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/CutInDialogView.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/LvUpConst.h"
#include "app/home/clicker/PowerUpConst.h"
#include "app/home/clicker/SkillConst.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/core/Debug.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Cancellation.h"

using Scene = SceneConst::Scene;

namespace {

std::string Readable(double value) { return DoubleExtensions::ToReadableString(value); }

// The sound manager is looked up at each call, and without one the cue is skipped silently, so the
// callers need no test of their own. The same holds for the helpers below.
void PlaySp(std::string_view cue) {
    if (auto sound = SoundManager::Instance()) sound->PlaySp(std::string(cue));
}
void PlaySe(std::string_view cue) {
    if (auto sound = SoundManager::Instance()) sound->PlaySe(std::string(cue));
}
void PlayJgl(std::string_view cue) {
    if (auto sound = SoundManager::Instance()) sound->PlayJgl(std::string(cue));
}
void PlayVic(const std::string& cue) {
    if (auto sound = SoundManager::Instance()) sound->PlayVic(cue, false);
}
Engine::Ref<EffectManager> Effects() { return EffectManager::Instance(); }

// The voice and the loop effect of a skill's use; none for a skill without them.
struct SkillCue {
    std::int32_t SkillId;
    const char* Voice;
    // Points at the shared constant instead of copying the name, so the constant has to live as
    // long as the static table below.
    const std::string* Effect;
};
// The returned pointer leads into a function-local static table and stays valid after the call. It
// is null for a skill that has no row here, and UseSkill then plays just the common sound.
const SkillCue* FindSkillCue(std::int32_t skillId) {
    static const SkillCue cues[] = {
        {SkillConst::SkillA_TapBuf, "001_skill_Activate", &EffectConst::Skill1Start},
        {SkillConst::SkillB_BonusBuf, "002_skill_Activate", &EffectConst::Skill2Start},
        {SkillConst::SkillC_AutoBuf, "003_skill_Activate", &EffectConst::Skill3Start},
    };
    for (const SkillCue& cue : cues)
        if (cue.SkillId == skillId) return &cue;
    return nullptr;
}

// The taps a second of the long press: the `Power` of its classmate row; 0 without the row.
std::int32_t LongPressPower() {
    for (const MasterData::Friend& row : MasterManager::Instance().Friend().FriendList())
        if (row.Id() == ClickerPresenter::LongPressFriendId) return row.Power();
    return 0;
}

}  // namespace

// ---- Start-up -------------------------------------------------------------------------------------------------

void ClickerPresenter::Initialize() { TaskExtension::Forget(InitializeAsync()); }

Tasks::Task<void> ClickerPresenter::InitializeAsync() {
    // Taken while the presenter certainly exists. The local copy lives in the coroutine, so it can
    // still be asked after the wait, when the presenter may be gone.
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    Scene previous = Scene::Logo;
    if (auto manager = SceneManager::Instance()) previous = manager->PrevScene();
    // Coming from the title or the login bonus makes the model skip its comeback bonus call; from
    // any other scene, or without a scene manager, that call is made first.
    const bool isLogin = previous == Scene::Title || previous == Scene::LoginBonus;
    // The start-up goes on when the server start fails: the screen runs on the locally known values.
    const bool connected = co_await _model->InitializeApiConnect(isLogin);
    static_cast<void>(connected);
    // Has to come before the first use of a member after the wait; it throws and so ends the
    // start-up if the presenter was destroyed meanwhile.
    destroyed.ThrowIfCancellationRequested();
    BindServerStreams();
    if (auto effects = Effects()) effects->SetCamera(_camera);
    _model->Initialize();
    const RuntimeData& store = RuntimeData::Instance();
    // The view starts from the model's values, so the model must be initialised first. The stream
    // handlers bound next write to the view and so need it ready.
    _view->Initialize(_model->Stock().Value(), _model->TapPow().Value(), _model->FeverGage().Value(),
                      _model->IsEventDuring(), store.LocalSaveData.EventTapCount);
    BindModelStreams();
    BindViewEvents();
    BindBattleStreams();
    // Set last, when the streams and the input are bound, so that whoever waits for this flag does
    // not meet a half-bound screen.
    SetIsInitialized(true);
}

void ClickerPresenter::OnInitializedScene() {
    // The flag set at the end turns a repeated call into a no-op.
    if (_isInitEvens) return;
    PresenterBase::OnInitializedScene();
    if (auto effects = Effects()) {
        effects->SetEffectText(EffectConst::TextEffectPower, Readable(_model->TapPow().Value()));
        effects->SetEffectText(EffectConst::TextEffectAuto, Readable(_model->AutoPow().Value()));
    }
    // Without a bottom bar the hearts keep the model's own bottom edge.
    if (auto bottomBar = Orvane::Events::GetReference<BottomBarPresenter>())
        _model->SetBottomY(bottomBar->PosBottomBar().y);
    // Until this point the reference is empty, and taps or wins made earlier add nothing to the
    // missions.
    _tabMissionPresenter = Orvane::Events::GetReference<TabMissionPresenter>();
    _tabAccessoryPresenter = Orvane::Events::GetReference<TabAccessoryPresenter>();
    _isInitEvens = true;
}

// The store is a singleton that outlives the scene, so the handlers hold a checked reference to
// the model. They also do nothing once IsInHomeScene is false, which WaitScheduledApi causes on
// leaving: answers that arrive during the last flush no longer change the model.
void ClickerPresenter::BindServerStreams() {
    const Engine::Ref<ClickerModel> model = _model;
    RuntimeData& store = RuntimeData::Instance();
    store.OnUpdateUserHome().Subscribe([model] {
        if (model && model->IsInHomeScene()) model->UpdateUserHome();
    }).AddTo(this);
    store.OnUpdateUserSkills().Subscribe([model] {
        if (model && model->IsInHomeScene()) model->UpdateSkillState();
    }).AddTo(this);
    // Classmates are refreshed on item changes too, because their notification carries the item
    // level and whether they can be used, and both come from GetItemLv.
    store.OnUpdateUserItems().Subscribe([model] {
        if (model && model->IsInHomeScene()) model->UpdateFriendState();
    }).AddTo(this);
    store.OnUpdateUserClassmates().Subscribe([model] {
        if (model && model->IsInHomeScene()) model->UpdateFriendState();
    }).AddTo(this);
    store.OnUpdateUserLevelItems().Subscribe([model] {
        if (!model || !model->IsInHomeScene()) return;
        model->UpdateItemLv();
        model->UpdateFriendState();
    }).AddTo(this);
    store.OnUpdateUserMusics().Subscribe([model] {
        if (!model || !model->IsInHomeScene()) return;
        // Without a true result neither the save nor the song tab is touched, which spares a write
        // of the local data at each music update.
        if (!model->UpdateHasSongs()) return;
        RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
        if (auto songs = Orvane::Events::GetReference<TabSongPresenter>()) songs->CheckSongItems();
    }).AddTo(this);
}

void ClickerPresenter::BindModelStreams() {
    ClickerModel& model = *_model;
    model.Stock().Subscribe([this](double v) { _view->SetStock(v); }).AddTo(this);
    model.Diff().Subscribe([this](double v) { _view->SetDiff(v); }).AddTo(this);
    model.EventPoint().Subscribe([this](std::int32_t v) { _view->SetEventPoint(v); }).AddTo(this);
    // The value goes to two places: the view's own display and the text of the number effect that
    // OnTap starts. Missing the second would let taps float an outdated number.
    model.TapPow().Subscribe([this](double v) {
        _view->SetPower(v);
        if (auto effects = Effects()) effects->SetEffectText(EffectConst::TextEffectPower, Readable(v));
    }).AddTo(this);
    model.AutoPow().Subscribe([this](double v) {
        _view->SetAutoPow(v);
        if (auto effects = Effects()) effects->SetEffectText(EffectConst::TextEffectAuto, Readable(v));
    }).AddTo(this);
    model.AutoCharge().Subscribe([this](float v) { _view->SetAutoCharge(v); }).AddTo(this);
    model.FeverGage().Subscribe([this](std::int32_t v) { _view->SetFeverGage(static_cast<float>(v), false); }).AddTo(this);
    // The gauge animation follows each state, and End also opens the closing cut-in through
    // EndFever.
    model.RepFeverState().Subscribe([this](LmrConst::FeverState state) {
        _view->SetFeverGageAnime(state);
        if (state == LmrConst::FeverState::End) EndFever();
    }).AddTo(this);
    model.OnWinBonus().Subscribe([this](Rx::Unit) {
        if (auto effects = Effects()) effects->ShowLoopEffect(EffectConst::FeverConfetti, true, WinConfettiSec);
        _model->FeverAfterBonus();
    }).AddTo(this);
    model.OnSendWinCount().Subscribe([this](Rx::Unit) {
        if (_tabMissionPresenter) _tabMissionPresenter->AddCondition(TabMissionPresenter::ConditionWin, 1);
    }).AddTo(this);
    // The power number is tied to the model's tap stream and not to ScreenTap, so it appears when
    // the model reports a tap.
    model.OnTap().Subscribe([this](Rx::Unit) {
        if (auto effects = Effects()) effects->AddEffect(EffectConst::PowerNum, _view->PosPowerNum(), 1);
    }).AddTo(this);
    model.OnAutoAdd().Subscribe([this](Rx::Unit) {
        if (auto effects = Effects()) effects->AddEffect(EffectConst::AutoNum, _view->PosPowerNum(), 1);
    }).AddTo(this);
    model.ShowBonus().Subscribe([this](const ClickerModel::SlotShow& s) { _view->ShowBonus(s.Slot, s.IsShow); }).AddTo(this);
    model.PosBonus().Subscribe([this](const ClickerModel::SlotPos& p) { _view->SetBonusPos(p.Slot, p.Lv, p.Pos); }).AddTo(this);
    model.ShowFluffyAds().Subscribe([this](const ClickerModel::SlotShow& s) { _view->ShowFluffyAds(s.Slot, s.IsShow); }).AddTo(this);
    model.PosFluffyAds().Subscribe([this](const ClickerModel::SlotPos& p) { _view->SetFluffyAdsPos(p.Slot, p.Lv, p.Pos); }).AddTo(this);
    model.ItemFluffyAds().Subscribe([this](std::int32_t item) { TaskExtension::Forget(_view->ItemFluffyAds(item)); }).AddTo(this);
    // The view made one banner per entry of the banner table at its start-up, so the colour index is not used. A
    // classmate power-up type the table lacks has no banner (the model logs its missing text once).
    model.OnPowerUp().Subscribe([this](const ClickerModel::PowerUpState& p) {
        if (!PowerUpConst::Find(p.Id)) return;
        _view->ShowPowerUp(p.Id, p.IsActive, p.Value, p.Text, -1);
    }).AddTo(this);
}

void ClickerPresenter::BindBattleStreams() {
    // Only the start of a battle sets up the gauge anew for the level; any other state draws the
    // level together with the stored gauge value.
    _model->RepBattleState().Subscribe([this](BattleConst::BattleState state) {
        if (state == BattleConst::BattleState::Battling) {
            _view->InitBattleGage(_model->BattleLv());
        } else {
            _view->SetBattleGage(_model->BattleLv(), RuntimeData::Instance().LocalSaveData.LocalPlayData().BattleGage.Value());
        }
        _view->SetBattleState(state);
    }).AddTo(this);
    // Gauge changes come straight from the saved play data and not through a model stream, so
    // whatever writes that value also moves the bar.
    RuntimeData::Instance().LocalSaveData.LocalPlayData().BattleGage.Subscribe([this](double value) {
        _view->SetBattleGage(value);
    }).AddTo(this);
    _model->BattleSec().Subscribe([this](float seconds) { _view->SetBattleSec(seconds); }).AddTo(this);
    _model->OnOverkill().Subscribe([this](Rx::Unit) { _view->ChangeFace(); }).AddTo(this);
}

void ClickerPresenter::BindViewEvents() {
    // A classmate row without a positive power repeats nothing.
    const std::int32_t power = LongPressPower();
    // A power of 5 gives a period of 0.2 seconds. A period of 0 is the off switch that
    // UpdateLongPress tests first, and it also avoids a division by zero.
    _longPressPeriod = power > 0 ? 1.0f / static_cast<float>(power) : 0.0f;
    _view->OnTapScreen().Subscribe([this](Engine::Vector2 point) { ScreenTap(point); }).AddTo(this);
    Rx::EveryUpdate().Subscribe([this](Rx::Unit) { UpdateLongPress(); }).AddTo(this);
    _view->OnTapBonus().Subscribe([this](const ClickerView::BonusTap& hit) {
        // The touch that drags an accessory across a bonus must not collect it.
        if (IsAccessoryDrag()) return;
        TapBonus(hit.Slot, hit.Position);
    }).AddTo(this);
    _view->OnTapFluffyAds().Subscribe([this](const ClickerView::BonusTap&) { TapFluffyAds(); }).AddTo(this);
    _view->OnFeverClick().Subscribe([this](Rx::Unit) { OnFeverClick(); }).AddTo(this);
}

// ---- Taps -----------------------------------------------------------------------------------------------------

Engine::Vector3 ClickerPresenter::ToWorld(Engine::Vector2 screenPoint) const {
    const Engine::Vector3 screen{screenPoint.x, screenPoint.y, 0.0f};
    // Falls back from the assigned camera to the main one and then to the unchanged screen point,
    // so a tap still counts without a camera and only its effects may be misplaced.
    if (_camera) return _camera->ScreenToWorldPoint(screen);
    if (Engine::Camera* main = Engine::Camera::Main()) return main->ScreenToWorldPoint(screen);
    return screen;
}

// Finger taps and the repeated taps of UpdateLongPress both come through here, so a repeated tap
// counts for the model, the missions and the fever effects just like a real one.
void ClickerPresenter::ScreenTap(Engine::Vector2 screenPoint) {
    const Engine::Vector3 world = ToWorld(screenPoint);
    if (auto effects = Effects()) {
        // Only the look of the tap depends on the running skill here; the amount earned is left to
        // the model's Tap.
        effects->AddEffect(_model->IsRunSkill(SkillConst::SkillA_TapBuf) ? EffectConst::TapN : EffectConst::Tap, world, 1);
        effects->AddEffect(EffectConst::CircleHeart, world, 3);
        if (_model->IsEventDuring())
            effects->AddEffect(EffectConst::CircleNote, world, RuntimeData::Instance().UserEvent.BuffRate());
    }
    _model->Tap();
    // The single-shot track: a new tap cuts the previous tap sound.
    PlaySp(SoundConst::SeTap);
    if (_model->IsFeverTime()) _view->AddHurro(world);
    AddMissionTaps(1);
}

// One tap advances three separate mission conditions by the same count. A bonus tap passes 2 and
// so counts as two taps.
void ClickerPresenter::AddMissionTaps(std::int32_t count) {
    if (!_tabMissionPresenter) return;
    _tabMissionPresenter->AddCondition(TabMissionPresenter::ConditionTapD, count);
    _tabMissionPresenter->AddCondition(TabMissionPresenter::ConditionTapF, count);
    _tabMissionPresenter->AddCondition(TabMissionPresenter::ConditionTapE, count);
}

// One repeated tap at the held finger's current point while the classmate's power-up runs, then none for the
// period (game time, so it rounds up to whole frames).
void ClickerPresenter::UpdateLongPress() {
    if (_longPressPeriod <= 0) return;
    if (!_model->IsFriendPowerUp(LongPressFriendId)) return;
    const std::shared_ptr<Engine::PointerEventData> held = _view->ScreenEventData();
    // Null means that no finger is held, and the next allowed time is left as it is. Lifting and
    // pressing again therefore cannot repeat faster than the period.
    if (!held) return;
    const float now = Engine::Time::GameTime();
    if (now < _nextLongPressTime) return;
    // Counted from the current time and not from the time that was due. With a period of 0.2, a
    // repeat that comes late at 10.35 allows the next at 10.55, so a long frame is not followed by
    // a burst of catch-up taps.
    _nextLongPressTime = now + _longPressPeriod;
    ScreenTap(held->position);
}

void ClickerPresenter::TapBonus(std::int32_t slot, Engine::Vector2 screenPoint) {
    PlaySe(SoundConst::SeHeart);
    const Engine::Vector3 world = ToWorld(screenPoint);
    // Read before the model takes the tap, so the number of hearts belongs to the bonus that was
    // hit even if collecting it changes the slot.
    const std::int32_t level = _model->BonusLv(slot);
    const double gain = _model->TapBonus(slot);
    if (auto effects = Effects()) {
        // The text has to be set before the effect is added, so that the number shown is the gain
        // of this tap and not of the one before.
        effects->SetEffectText(EffectConst::TextEffectBonus, Readable(gain));
        effects->AddEffect(EffectConst::BonusNum, _view->PosPowerNum(), 1);
        // A bonus of level 3 throws 2 * 3 = 6 hearts. They keep the tapped x and y but get a fixed
        // depth of -5.
        effects->AddEffect(EffectConst::CircleHeart, Engine::Vector3{world.x, world.y, -5.0f}, 2 * level);
    }
    if (_model->IsFeverTime()) {
        _view->AddHurro(world);
        _view->AddHurro(world);
    }
    AddMissionTaps(2);
}

void ClickerPresenter::TapFluffyAds() {
    PlaySe(SoundConst::SeTap);
    // The model handles the tap before ChooseId is read for the dialog, and it does so even when
    // the scene has no dialog to open.
    _model->TapFluffyAds();
    // The dialog's number is the drawn position in the balloon's reward list, not an item id.
    if (auto dialog = Orvane::Events::GetReference<AdsConfirmDialogPresenter>())
        dialog->OpenAdsConfirmDialog(ClickerModel::FluffyAdsAdvertisementId, _model->ChooseId());
}

// ---- Fever ----------------------------------------------------------------------------------------------------

void ClickerPresenter::OnFeverClick() {
    // The gauge stays full until the server has started the fever: one sequence at a time.
    if (_isFeverStarting) return;
    TaskExtension::Forget(RunFeverStart());
}

Tasks::Task<void> ClickerPresenter::RunFeverStart() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    // Set before the first wait, so a second click during the jingle or the cut-in is already
    // turned away by OnFeverClick.
    _isFeverStarting = true;
    try {
        co_await FeverStartSteps(destroyed);
    } catch (...) {
        // A presenter that went is not touched again.
        if (!destroyed.IsCancellationRequested()) _isFeverStarting = false;
        // Passed on after the flag is cleared, so a failure is not mistaken for a finished start
        // and still reaches the task that was let go.
        throw;
    }
    // Also reached when the steps stop early, without a cut-in or when it was not shown, so the
    // player can click again. The steps check the token after each of their waits, so the
    // presenter still exists here.
    _isFeverStarting = false;
}

// The jingle, the opening cut-in, then (when it was shown) the sound, the fever-time effect and the server start
// of the fever, which empties the gauge.
Tasks::Task<void> ClickerPresenter::FeverStartSteps(Tasks::CancellationToken destroyed) {
    const Engine::Ref<CutInDialogView> cutIn = Orvane::Events::GetReference<CutInDialogView>();
    if (!cutIn) {
        Sys::Debug::LogError("ClickerPresenter: no cut-in dialog in the scene, the fever does not start");
        co_return;
    }
    PlayJgl(SoundConst::JglCutInStart);
    const bool shown = co_await cutIn->ShowCutInDialogBefore(std::nullopt);
    destroyed.ThrowIfCancellationRequested();
    // The model has not been asked yet at this point, so stopping here leaves the fever unstarted
    // and the gauge as it was.
    if (!shown) co_return;
    PlaySe(SoundConst::SeOk02);
    if (auto effects = Effects())
        TaskExtension::Forget(effects->ShowAnimeEffect(EffectConst::AnimeFeverTime, EffectConst::PosFeverTime));
    // Waited for, so that _isFeverStarting stays set until the model's start has ended and clicks
    // on the still full gauge are ignored.
    co_await _model->RunFeverTime();
    destroyed.ThrowIfCancellationRequested();
}

void ClickerPresenter::EndFever() {
    const Engine::Ref<CutInDialogView> cutIn = Orvane::Events::GetReference<CutInDialogView>();
    if (!cutIn) {
        // The won bonus then comes at the next start-up.
        Sys::Debug::LogError("ClickerPresenter: no cut-in dialog for the fever's end");
        return;
    }
    // Read once before the dialog opens, so the jingle and the cut-in agree on the result even if
    // the battle state moves on.
    const bool isWin = _model->IsBattleWin();
    PlayJgl(isWin ? SoundConst::JglCutInWin : SoundConst::JglCutInLose);
    const Engine::Ref<ClickerModel> model = _model;
    // Holds the model by a checked reference instead of this presenter, because the dialog may
    // call it after the scene has gone. It is handed over for a win and a loss alike.
    std::function<void()> grant = [model] {
        if (model) model->RequestWinBonus();
    };
    TaskExtension::Forget(cutIn->ShowCutInDialogAfter(isWin, std::nullopt, false, std::move(grant)));
}

// ---- Level-ups ------------------------------------------------------------------------------------------------

void ClickerPresenter::LvUpBase() { LvUpByKey(LvUpConst::BaseLvId); }
// The kind of item is dropped here: skill, costume, accessory and spot ids share one key space
// with BaseLvId. Ids of two kinds must not coincide, or the model could not tell them apart.
void ClickerPresenter::LvUpSkill(std::int32_t skillId) { LvUpByKey(skillId); }
void ClickerPresenter::LvUpCostume(std::int32_t costumeId) { LvUpByKey(costumeId); }
void ClickerPresenter::LvUpAccessory(std::int32_t accessoryId) { LvUpByKey(accessoryId); }
void ClickerPresenter::LvUpSpot(std::int32_t spotId) { LvUpByKey(spotId); }

void ClickerPresenter::LvUpByKey(std::int32_t key) {
    // A level-up that the model refuses stays silent, so the sound and the animation appear only
    // for a level that was really raised.
    if (!_model->LvUpByKey(key)) return;
    PlayLvUpSE();
    if (auto effects = Effects()) TaskExtension::Forget(effects->ShowAnimeEffect(EffectConst::AnimeLevelUp, EffectConst::PosLevelUp));
}

void ClickerPresenter::PlayLvUpSE() {
    const float now = Engine::Time::GameTime();
    // A skipped sound does not move the stored time. With an interval of 0.1, for example, calls
    // at 1.00, 1.05 and 1.12 sound at 1.00 and 1.12, so a fast series keeps sounding instead of
    // being muted throughout.
    if (now - _timeLastLvUpSE < LvUpSoundInterval) return;
    PlaySe(SoundConst::SeOk02);
    _timeLastLvUpSE = now;
}

// ---- Skills, classmates and layout ----------------------------------------------------------------------------

void ClickerPresenter::UseSkill(std::int32_t skillId) {
    // The model accepts only an open skill. The voice and the loop effect start at once and do not
    // wait for the server's answer.
    if (!_model->UseSkill(skillId)) return;
    if (const SkillCue* cue = FindSkillCue(skillId)) {
        PlayVic(cue->Voice);
        if (auto effects = Effects()) effects->ShowLoopEffect(*cue->Effect, true, SkillEffectSec);
    }
    PlaySe(SoundConst::SeOk02);
}

void ClickerPresenter::UseFriend(std::int32_t friendId) {
    // Refused while an earlier use is unanswered, without a positive item level, or when the
    // classmate is running or resting; nothing is played then.
    if (!_model->UseFriend(friendId)) return;
    // A finger already resting on the screen does not start repeating.
    if (friendId == LongPressFriendId) _view->ClearScreenEvent();
    PlaySe(SoundConst::SeOk02);
}

namespace {
// Does nothing when the scene has no home presenter, so the layout change itself does not depend
// on the talk.
void SetPriorityTalk(std::int32_t itemId) {
    if (auto home = Orvane::Events::GetReference<HomePresenter>()) home->SetPriorityTalk(itemId);
}
}  // namespace

void ClickerPresenter::ChangeCostume(std::int32_t costumeId) {
    // Set before the request and without regard to its result. It also applies when the chosen
    // costume is already worn, a case in which the model sends nothing.
    SetPriorityTalk(costumeId);
    TaskExtension::Forget(_model->ChangeCostume(costumeId));
}

void ClickerPresenter::ChangeSpot(std::int32_t spotId) {
    SetPriorityTalk(spotId);
    TaskExtension::Forget(_model->ChangeSpot(spotId));
}

void ClickerPresenter::PutAccessory(std::int32_t accessoryId, std::int32_t slot) {
    SetPriorityTalk(accessoryId);
    TaskExtension::Forget(_model->PutAccessory(accessoryId, slot, false));
}

// Shares the model's call with PutAccessory, with the last argument marking the removal. The
// priority talk is left alone, as there is no new item to talk about.
void ClickerPresenter::RemoveAccessory(std::int32_t accessoryId, std::int32_t slot) {
    TaskExtension::Forget(_model->PutAccessory(accessoryId, slot, true));
}

// ---- Leaving, flushing, points --------------------------------------------------------------------------------

Tasks::Task<void> ClickerPresenter::ChangeSceneHomeToOther(Scene scene) {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    SceneManager::FadeOut();
    // Has to come before the local save is written, so that the bonus state the model hands over
    // is part of it.
    _model->SaveActiveBonus();
    RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
    // The gacha data is fetched while the home scene is still fully active. On failure the change
    // is dropped, and the model goes on sending and taking server updates as before.
    if (scene == Scene::Gacha) {
        GachaAPI gacha;
        const bool fetched = co_await gacha.GetGacha();
        destroyed.ThrowIfCancellationRequested();
        if (!fetched) {
            // The player stays on the home scene: uncover it, unless the error dialog's answer changes scene.
            if (!Orvane::Network::NetworkModelBase::IsChangingScene && !Orvane::SceneBase::IsSceneChanging())
                SceneManager::FadeIn();
            co_return;
        }
    }
    if (auto debug = Orvane::Events::GetReference<DebugPresenter>()) debug->ShowDebugMenu(false);
    // Turns off the model's home flag and with it the server handlers and send timers, so it must
    // come after the last point where leaving can be called off. Its forced send reports the
    // hearts even with an empty level-up queue, or waits for a send that is already running.
    co_await _model->WaitScheduledApi();
    destroyed.ThrowIfCancellationRequested();
    // Comes last, because the change of scene may destroy this presenter and the model whose sends
    // were awaited above.
    if (auto manager = SceneManager::Instance()) manager->ChangeScene(scene, true);
}

Tasks::Task<void> ClickerPresenter::RequestLvUpTask() {
    const Engine::Ref<ClickerModel> model = _model;
    if (!model) co_return;
    // The forced form reports the hearts even when no level-up is queued. If a send is already
    // running, it only waits for that one to end and starts none of its own.
    co_await model->LvUpItemsTask(true);
}

void ClickerPresenter::UpdateEventPoint(bool isEventDuring) {
    // The model reads the event's state from the store itself, and the argument only shows or
    // hides the counter in the view. This call comes first so that the value passed on below is
    // the fresh one, which is 0 outside an event.
    _model->InitEventPoint();
    _view->SetActiveEventPoint(isEventDuring);
    _view->SetEventPoint(_model->EventPoint().Value());
}

// The tapping model's start-up, frame step, powers, growth, taps, stock, automatic income, play record and quit.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <cmath>

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/LvUpConst.h"
#include "app/home/clicker/PowerUpConst.h"
#include "app/home/clicker/SkillConst.h"
#include "app/master/MasterManager.h"
#include "platform/core/Parse.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

// The powers are worked out once here so that they hold values before the first frame step, and
// the initialized flag is set last, when the event point constants are ready too.
void ClickerModel::Initialize() {
    ModelBase::Initialize();
    InitSkill();
    InitFriend();
    LordRecord();
    _diff.SetValue(0);
    InitEventPoint();
    InitPassportRate();
    CalcPower(_baseLv.Value());
    NextBonus();
    LordActiveBonus();
    LordActiveFluffyAds();
    BindFrameSteps();
    BindLvUpEvents();
    BindBattleEvents();
    const MasterGameConstant& constants = MasterManager::Instance().GameConstant();
    _eventTapPoint = constants.GetInt("EVENT_TAP_POITNS");
    _eventHurroPoint = constants.GetInt("EVENT_HURRO_POITNS");
    SetIsInitialized(true);
}

// The send watchers of the sync, installed before the start-up, run before the frame step in every frame.
void ClickerModel::BindFrameSteps() {
    Rx::EveryUpdate().Subscribe([this] { UpdateFrame(); }).AddTo(this);
    Rx::Interval(1.0).Subscribe([this](std::int64_t) { CheckEverySecond(); }).AddTo(this);
}

// The powers come first, so the automatic payment at the end of the step uses the skills,
// classmates and fever of this same frame.
void ClickerModel::UpdateFrame() {
    CalcPower(_baseLv.Value());
    UpdateBonus();
    UpdateFluffyAds();
    UpdateAutoPow();
}

void ClickerModel::CheckEverySecond() {
    CheckFeverTime();
    CheckSkillAll(false);
    CheckFriendAll(false);
}

// Level and growth alone, without the skill, classmate and fever parts that _tapPow includes.
double ClickerModel::TapPower() const { return std::floor(_growthBufTap + _baseLv.Value()); }

double ClickerModel::BasePower(std::int32_t lv) const { return static_cast<double>(lv); }

// The floor applies to the level and growth only, before the skill buffers and the factors.
void ClickerModel::CalcPower(std::int32_t lv) {
    // Level 10 with a growth of 2.7 gives 12; a skill buffer of 1.5 makes it 13.5, and a full buff
    // of 2 makes it 27. The result can therefore keep a fraction.
    double tap = std::floor(_growthBufTap + lv);
    if (IsRunSkill(SkillConst::SkillA_TapBuf)) tap += _growthBufSkill1;
    double bonus = std::floor(2.0 * lv + _growthBufBonus);
    if (IsRunSkill(SkillConst::SkillB_BonusBuf)) bonus += _growthBufSkill2;
    double autoPow = std::floor(_growthBufAuto + lv);
    if (IsRunSkill(SkillConst::SkillC_AutoBuf)) autoPow += _growthBufSkill3;

    const double autoBuff = ActivePowerUpSum(PowerUpConst::PowerUpAutoBuff);
    const double fullBuff = ActivePowerUpSum(PowerUpConst::PowerUpFullBuff);
    // A sum of 0 means that no such power-up is active, and multiplying by it would wipe out both
    // powers.
    if (fullBuff > 0) {
        tap *= fullBuff;
        bonus *= fullBuff;
    }
    // The two classmate factors of the automatic income add up.
    const double autoFactor = autoBuff + fullBuff;
    // Sums of 2 and 3 multiply the income by 5, not 6. Below 1, which includes no power-up at all,
    // the income stays as it is.
    if (autoFactor >= 1) autoPow *= autoFactor;
    if (IsFeverTime()) {
        tap *= _growthBufFever;
        bonus *= _growthBufFever;
        autoPow *= _growthBufFever;
    }
    // Comes after every buffer and factor, so nothing can raise the income again before it is
    // published.
    if (_isDebugAutoToZero) autoPow = 0;

    _tapPow.SetValue(tap);
    _bonusPow.SetValue(bonus);
    _autoPow.SetValue(autoPow);
}

// A missing entry and one that is zero or negative both count as no power-up.
double ClickerModel::ActivePowerUpSum(std::int32_t powerUpType) const {
    const auto found = _friendPowerUpSum.find(powerUpType);
    return found != _friendPowerUpSum.end() && found->second > 0 ? found->second : 0;
}

// The tap, auto and bonus growths are running sums, so they must be cleared before the rows are
// added again, or each recalculation would count them twice.
void ClickerModel::CalcGrowthAll() {
    _growthBufTap = _growthBufAuto = _growthBufBonus = 0;
    _growthBufSkill1 = _growthBufSkill2 = _growthBufSkill3 = 0;
    _growthBufFever = FeverFactor;
    for (const MasterData::LvUp& row : LvUpRows()) CalcGrowth(row.Id());
}

void ClickerModel::CalcGrowth(std::int32_t id) {
    const auto row = MasterManager::Instance().LvUp().GetItemById(id);
    if (!row) return;
    // The integer division takes the category from the id: 20003 belongs to category 2, and 101 to
    // category 0.
    const std::int32_t level = GetCategoryLv(id / 10000, id);
    const double growth = LvUpConst::CalcGrowthNum(level, row->CalcType(), row->Ratio());
    // Done before the level check so that items still at level 0 get their description as well.
    UpdateItemDesc(id, level);
    if (level == 0) return;
    switch (row->GrowthType()) {
        // The skill buffers are assigned, while the tap, auto and bonus growths below add up over
        // several rows.
        case LvUpConst::GrowthBufSkill1: _growthBufSkill1 = growth; break;
        case LvUpConst::GrowthBufSkill2: _growthBufSkill2 = growth; break;
        case LvUpConst::GrowthBufSkill3: _growthBufSkill3 = growth; break;
        case LvUpConst::GrowthBufTap: _growthBufTap += growth; break;
        case LvUpConst::GrowthBufAuto: _growthBufAuto += growth; break;
        case LvUpConst::GrowthBufBonus: _growthBufBonus += growth; break;
        default: break;  // the base level's own row (101) adds nothing
    }
}

// Pays the power last published by CalcPower. The tap event goes out last, so its listeners see
// the stock and the gauges after this tap.
void ClickerModel::Tap() {
    AddStock(_tapPow.Value());
    AddEventClickCount(Sys::WrapMul(_eventTapPoint, RuntimeData::Instance().UserEvent.BuffRate()));
    AddPassportPointTap();
    AddFeverGage(1);
    AddBattleGage(1);
    _subTap.OnNext(Rx::Unit{});
}

void ClickerModel::AddStock(double diff) {
    _stock.SetValue(std::min(_stock.Value() + diff, LmrConst::MaxStock));
    // Counts income only: a negative diff lowers the stock but leaves this sum alone.
    if (diff > 0) _addStockNum = std::min(_addStockNum + diff, LmrConst::MaxStock);
    // Two equal taps in a row carry the same diff, so the notification is forced to let listeners
    // see both. The value is the full diff, even where the cap cut the stock.
    _diff.SetValueAndForceNotify(diff);
}

// At most one payment per frame, whatever its length. The first frame pays at once: the engine time counts from
// the start of the application.
void ClickerModel::UpdateAutoPow() {
    const float now = Engine::Time::GameTime();
    // The charge is the elapsed share of the cycle: with a cycle of 2 seconds and a last payment
    // at 10, it is 0.5 at time 11.
    _autoCharge.SetValue((now - _lastAutoPow) / _cycleAutoPow);
    if (_autoCharge.Value() < 1) return;
    AddStock(_autoPow.Value());
    // The next cycle counts from now, so time beyond the full charge is dropped: a payment at 12.1
    // instead of 12 puts the next one at 14.1.
    _lastAutoPow = now;
    _subAutoAdd.OnNext(Rx::Unit{});
}

void ClickerModel::LordRecord() {
    RuntimeData& store = RuntimeData::Instance();
    _feverGage.SetValue(store.LocalSaveData.FeverGage);
    ResetLvUpBtnAll();
    // These pointers refer to the store's own objects, not copies, and stay as they were when no
    // event is running.
    if (store.Event.IsEventDuring()) {
        _eventData = &store.Event;
        _userEventData = &store.UserEvent;
    }
}

bool ClickerModel::UpdateHasSongs() {
    RuntimeData& store = RuntimeData::Instance();
    auto& entries = store.LocalSaveData.LocalPlayData().SongEntry;
    bool isNew = false;
    for (const auto& song : store.UserMusics.Data()) {
        // Inserts only songs not yet recorded and leaves the value of known ones untouched; a
        // single new song is enough for a true result.
        if (entries.try_emplace(song->MusicId, true).second) isNew = true;
    }
    RecalcEventBuffRate();
    return isNew;
}

void ClickerModel::RecalcEventBuffRate() {
    RuntimeData& store = RuntimeData::Instance();
    // Outside an event the rate keeps its last value.
    if (store.Event.IsEventDuring()) store.UserEvent.CalcBuffRate(store.EventBuffs.Data());
}

// A toggle: the published income changes with the next CalcPower, and a second call brings it
// back.
void ClickerModel::DebugAutoToZero() { _isDebugAutoToZero = !_isDebugAutoToZero; }

void ClickerModel::OnApplicationQuit() {
    ModelBase::OnApplicationQuit();
    SaveActiveBonus();
    RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
}

// The tapping model's fever and battle: the fever gauge and its in-memory mirror, the fever state from the
// server's end of skill 20001, the start of the fever, and the battle with its gauge, time, overkill and win
// bonus.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/PowerUpConst.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/rx/Timers.h"

namespace {

using FeverState = LmrConst::FeverState;
using BattleState = BattleConst::BattleState;

Sys::DateTime ServerNow() { return Orvane::Network::ServerDateTime::Now(); }

LocalPlayData& PlayRecord() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }

// Whole seconds from now until end (fraction dropped), held within int.
std::int32_t WholeSecondsUntil(Sys::DateTime end, Sys::DateTime now) {
    const double seconds = std::floor((end - now).TotalSeconds());
    if (!(seconds > 0)) return 0;
    return seconds >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(seconds);
}

}  // namespace

// ---- The fever gauge and state --------------------------------------------------------------------------------

std::int32_t ClickerModel::BattleLv() const { return PlayRecord().BattleLv; }
double ClickerModel::BattleGageMax() const { return PlayRecord().BattleGageMax; }
bool ClickerModel::IsBattleWin() const { return PlayRecord().IsBattleWin; }

double ClickerModel::PindleFactor() const {
    const double sum = ActivePowerUpSum(PowerUpConst::PowerUpPindleBuff);
    return sum > 0 ? sum : 1;
}

void ClickerModel::AddFeverGage(std::int32_t diff) {
    if (_feverState.Value() != FeverState::Charging) return;
    // In 64 bits: the classmate powers come from the master data.
    const std::int64_t factor = static_cast<std::int64_t>(PindleFactor());
    const std::int64_t gage =
        std::min<std::int64_t>(_feverGage.Value() + diff * factor, LmrUtils::MaxFeverGage());
    SetFeverGage(static_cast<std::int32_t>(std::max<std::int64_t>(gage, std::numeric_limits<std::int32_t>::min())));
}

void ClickerModel::SetFeverGage(std::int32_t num) {
    _feverGage.SetValue(num);
    RuntimeData::Instance().LocalSaveData.FeverGage = num;
}

void ClickerModel::CheckFeverTime() {
    const FeverState before = _feverState.Value();
    const Sys::DateTime now = ServerNow();
    std::int32_t remaining = 0;
    FeverState state = FeverState::Charging;
    if (now <= _feverUseEnd) {
        state = FeverState::Run;
        remaining = WholeSecondsUntil(_feverUseEnd, now);
    } else if (_feverGage.Value() == LmrUtils::MaxFeverGage()) {
        state = FeverState::Max;
    } else if (before == FeverState::Run) {
        state = FeverState::End;
        ForceBattleEnd();
    }
    _feverState.SetValue(state);
    if (auto effects = EffectManager::Instance()) effects->ShowLoopEffect(EffectConst::FeverLight, state == FeverState::Run);
    if (state == FeverState::Run || state != before) {
        _subPowerUp.OnNext({PowerUpConst::PowerUpFever, state == FeverState::Run, remaining,
                            PowerUpDescription(PowerUpConst::PowerUpFever)});
    }
}

// A fever the server refused keeps the full gauge (the state stays Max) and starts no battle, so the player may
// try again; its end would stay in the past, and a battle started on it would be lost at once.
Tasks::Task<void> ClickerModel::RunFeverTime() {
    if (auto sound = SoundManager::Instance()) sound->StopJgl();
    const bool started = co_await UseSkillSendApi(FeverSkillId);
    if (!started) {
        Sys::Debug::Log("フィーバー開始失敗");
        CheckFeverTime();
        co_return;
    }
    SetFeverGage(0);
    CheckFeverTime();
    StartBattle();
}

// ---- The battle -----------------------------------------------------------------------------------------------

void ClickerModel::SavePlayRecord() { RuntimeData::Instance().LocalSaveData.SaveLocalPlayData(); }

void ClickerModel::StartBattle() {
    LocalPlayData& record = PlayRecord();
    record.BattleGageMax = BattleConst::CalcBattleGage(record.BattleLv);
    record.BattleGage.SetValue(0);
    _battleSec.SetValue(BattleConst::MaxBattleSec);
    _battleState.SetValue(BattleState::Battling);
    record.IsBattleWin = false;
    record.IsBattleAfterBonus = false;
    SavePlayRecord();
}

void ClickerModel::AddBattleGage(double diff) {
    if (diff < 0) return;
    diff *= PindleFactor();
    LocalPlayData& record = PlayRecord();
    switch (_battleState.Value()) {
        case BattleState::Battling: {
            double gage = record.BattleGage.Value() + diff;
            if (gage >= record.BattleGageMax) {
                gage = record.BattleGageMax;
                _battleState.SetValue(BattleState::ResultWin);
                record.IsBattleWin = true;
                record.IsBattleAfterBonus = true;
                SavePlayRecord();
                _subSendWinCount.OnNext(Rx::Unit{});
            }
            record.BattleGage.SetValue(gage);
            break;
        }
        case BattleState::ResultWin:
            // The excess over a step is not carried.
            _battleOverKillCnt += diff;
            if (_battleOverKillCnt >= OverkillStep) {
                _battleOverKillCnt = 0;
                _subOverkill.OnNext(Rx::Unit{});
            }
            break;
        default: break;
    }
}

void ClickerModel::UpdateBattle() {
    const BattleState state = _battleState.Value();
    if (state != BattleState::Battling && state != BattleState::ResultWin) return;
    double remaining = (_feverUseEnd - ServerNow()).TotalSeconds();
    if (remaining <= 0 && state == BattleState::Battling) {
        _battleState.SetValue(BattleState::ResultLose);
        remaining = 0;
    }
    _battleSec.SetValue(static_cast<float>(remaining));
}

void ClickerModel::LordBattle() {
    const double remaining = std::max(0.0, (_feverUseEnd - ServerNow()).TotalSeconds());
    if (remaining > 0) {
        _battleState.SetValue(IsBattleWin() ? BattleState::ResultWin : BattleState::Battling);
        _battleSec.SetValue(static_cast<float>(remaining));
        return;
    }
    _battleState.SetValue(BattleState::None);
    RequestWinBonus();
}

void ClickerModel::ForceBattleEnd() { _battleState.SetValue(BattleState::None); }

void ClickerModel::RequestWinBonus() {
    LocalPlayData& record = PlayRecord();
    if (!record.IsBattleAfterBonus) return;
    AddPassportPointBattleWin();
    record.IsBattleAfterBonus = false;
    record.BattleLv = Sys::WrapAdd(record.BattleLv, 1);
    SavePlayRecord();
    _subWinBonus.OnNext(Rx::Unit{});
}

// Subscribed after the frame step, so the battle step runs after it in every frame.
void ClickerModel::BindBattleEvents() {
    LordBattle();
    Rx::EveryUpdate().Subscribe([this] { UpdateBattle(); }).AddTo(this);
}

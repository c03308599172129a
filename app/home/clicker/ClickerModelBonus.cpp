// The tapping model's bonus hearts: the 64 slots, the countdown between waves, the launch, the motion, the split,
// the score of a heart that finds no free slot, the life time, and the saving and restoring of the hearts on
// screen. Moving the hearts allocates nothing: the slots are stored by value and the streams reuse their entries.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <cmath>

#include "app/common/ext/Utils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/PowerUpConst.h"
#include "platform/core/Parse.h"
#include "platform/engine/Time.h"

namespace {

constexpr std::int32_t SlotCount = LmrConst::BonusMaxNum;

bool IsSlot(std::int32_t id) { return id >= 0 && id < SlotCount; }

// The taps a whole family of a heart of this level is worth: 2 to the level, minus 1.
double QuickScoreCount(std::int32_t bonusLv) {
    switch (bonusLv) {
        case 2: return 3;
        case 3: return 7;
        case 4: return 15;
        case 5: return 31;
        default: return 1;
    }
}

}  // namespace

std::int32_t ClickerModel::RandomSide() { return Utils::Random(0, 1) == 0 ? -1 : 1; }

void ClickerModel::ShowBonusSlot(std::int32_t slot, bool isShow) { _showBonus.OnNext({slot, isShow}); }

void ClickerModel::PosBonusSlot(std::int32_t slot) {
    const Bonus& bonus = _bonus[static_cast<std::size_t>(slot)];
    _posBonus.OnNext({slot, bonus.Lv, bonus.Pos});
}

// ---- Waves ----------------------------------------------------------------------------------------------------

void ClickerModel::NextBonus() {
    float wait = LmrConst::BonusCycleSec;
    if (IsFriendPowerUp(PowerUpConst::PowerUpBonusBuff))
        wait -= static_cast<float>(ActivePowerUpSum(PowerUpConst::PowerUpBonusBuff));
    if (IsRunSkill(SkillConst::SkillB_BonusBuf)) wait -= LmrConst::SkillB_ReductionSec;
    _moveType = MoveTypeNone;
    _isInit = false;
    _bonusAddCnt = -wait;
    for (std::int32_t slot = 0; slot < SlotCount; ++slot) {
        _bonus[static_cast<std::size_t>(slot)] = Bonus{};
        ShowBonusSlot(slot, false);
    }
}

void ClickerModel::UpdateBonus() {
    if (_moveType == MoveTypeNone) {
        UpdateNone();
    } else if (_moveType == MoveTypeDivision) {
        UpdateDivision();
    }
}

// The first heart comes in the frame after the countdown passes 0.
void ClickerModel::UpdateNone() {
    _bonusAddCnt += Engine::Time::DeltaTime();
    if (_bonusAddCnt > 0) _moveType = MoveTypeDivision;
}

void ClickerModel::UpdateDivision() {
    if (!_isInit) InitDivision(0, 0);
    UpdateCommon();
}

// A heart starts just outside the side limit moving outward, so the side rule of its first frame turns it in.
void ClickerModel::InitDivision(std::int32_t side, std::int32_t dirPattern) {
    if (side == 0) side = RandomSide();
    const Engine::Vector2 pos{side == 1 ? ScreenSidX : -ScreenSidX, _screenBtmY};
    Engine::Vector2 dir{static_cast<float>(side), 0.5f};
    if (dirPattern == 2) {
        dir.x /= 2;
        dir.y = 2;
    } else if (dirPattern == 1) {
        dir.y = 1;
    }
    const std::int32_t slot = GetOpenSlot();
    if (slot == -1) {
        BonusQuickScore(5);
    } else {
        _bonus[static_cast<std::size_t>(slot)].Init(true, 5, pos, dir);
        PosBonusSlot(slot);
        ShowBonusSlot(slot, true);
    }
    _moveType = MoveTypeDivision;
    _isInit = true;
}

void ClickerModel::FeverAfterBonus() {
    InitDivision(1, 1);
    InitDivision(1, 2);
    InitDivision(-1, 1);
    InitDivision(-1, 2);
}

// The wave ends in the frame after its last heart went: a heart that ages out in this pass still counted.
void ClickerModel::UpdateCommon() {
    const float dt = Engine::Time::DeltaTime();
    bool anyShown = false;
    for (std::int32_t slot = 0; slot < SlotCount; ++slot) {
        Bonus& bonus = _bonus[static_cast<std::size_t>(slot)];
        if (!bonus.IsShow) continue;
        anyShown = true;
        bonus.Pos.x += bonus.Dir.x * dt;
        bonus.Pos.y += bonus.Dir.y * dt;
        PosBonusSlot(slot);
        if (bonus.Pos.y > ScreenTopY && bonus.Dir.y > 0) bonus.Dir.y = -static_cast<float>(Utils::Random(5, 10)) * 0.1f;
        if ((bonus.Pos.x < -SideLimit && bonus.Dir.x < 0) || (bonus.Pos.x > SideLimit && bonus.Dir.x > 0))
            bonus.Dir.x = -bonus.Dir.x;
        bonus.Dir.y += Gravity * dt;  // upward
        bonus.UpdateCnt += dt;
        if (bonus.UpdateCnt > TimeLifeCnt) {
            bonus.Lv = 0;
            bonus.IsShow = false;
            ShowBonusSlot(slot, false);
        }
    }
    if (!anyShown) NextBonus();
}

// ---- Taps -----------------------------------------------------------------------------------------------------

double ClickerModel::TapBonus(std::int32_t id) {
    if (!IsSlot(id)) return 0;
    const double gain = std::floor(_bonusPow.Value());
    AddStock(gain);
    AddBattleGage(2);
    AddBonusPoints();
    if (_moveType == MoveTypeDivision) TapDivision(id);
    return gain;
}

std::int32_t ClickerModel::BonusLv(std::int32_t id) const {
    return IsSlot(id) ? _bonus[static_cast<std::size_t>(id)].Lv : 0;
}

void ClickerModel::AddBonusPoints() {
    AddEventClickCount(Sys::WrapMul(_eventHurroPoint, RuntimeData::Instance().UserEvent.BuffRate()));
    AddPassportPointBonus();
}

// The tapped heart turns upward faster; from level 2 on it drops a level and its mirror image takes a free slot.
void ClickerModel::TapDivision(std::int32_t id) {
    if (!IsSlot(id)) return;
    Bonus& bonus = _bonus[static_cast<std::size_t>(id)];
    if (bonus.Dir.y < 0) {
        bonus.Dir.y *= -2;
    } else {
        bonus.Dir.y += 2;
    }
    if (bonus.Lv >= 2) {
        bonus.Lv -= 1;
        const std::int32_t slot = GetOpenSlot();
        if (slot == -1) {
            BonusQuickScore(bonus.Lv);
            return;
        }
        _bonus[static_cast<std::size_t>(slot)].Init(true, bonus.Lv, bonus.Pos, {-bonus.Dir.x, bonus.Dir.y});
        bonus.UpdateCnt = 0;
        PosBonusSlot(slot);
        ShowBonusSlot(slot, true);
        return;
    }
    bonus.IsShow = false;
    ShowBonusSlot(id, false);
}

void ClickerModel::BonusQuickScore(std::int32_t bonusLv) {
    const double count = QuickScoreCount(bonusLv);
    AddStock(std::floor(_bonusPow.Value() * count));
    AddBattleGage(2 * count);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count); ++i) AddBonusPoints();
}

std::int32_t ClickerModel::GetOpenSlot() const {
    for (std::int32_t slot = 0; slot < SlotCount; ++slot)
        if (!_bonus[static_cast<std::size_t>(slot)].IsShow) return slot;
    return -1;
}

// ---- Leaving and coming back ----------------------------------------------------------------------------------

void ClickerModel::SaveActiveBonus() {
    std::array<std::int32_t, 6> counts{};
    for (const Bonus& bonus : _bonus)
        if (bonus.IsShow && bonus.Lv >= 1 && bonus.Lv <= 5) ++counts[static_cast<std::size_t>(bonus.Lv)];
    LocalPlayData& record = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    record.BonusNumLv1 = counts[1];
    record.BonusNumLv2 = counts[2];
    record.BonusNumLv3 = counts[3];
    record.BonusNumLv4 = counts[4];
    record.BonusNumLv5 = counts[5];
}

// The counts come from a save file: a negative one reads as 0, and the hearts beyond the 64th are left out.
// They stay in the play record until the next save.
void ClickerModel::LordActiveBonus() {
    const LocalPlayData& record = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    const std::array<std::int32_t, 5> counts{record.BonusNumLv1, record.BonusNumLv2, record.BonusNumLv3,
                                             record.BonusNumLv4, record.BonusNumLv5};
    std::int32_t slot = 0;
    for (std::int32_t lv = 1; lv <= 5; ++lv) {
        const std::int32_t count = std::max(0, counts[static_cast<std::size_t>(lv - 1)]);
        for (std::int32_t i = 0; i < count && slot < SlotCount; ++i, ++slot) {
            const Engine::Vector2 pos = LoadRndPos();
            const Engine::Vector2 dir = LoadRndDir();
            _bonus[static_cast<std::size_t>(slot)].Init(true, lv, pos, dir);
            PosBonusSlot(slot);
            ShowBonusSlot(slot, true);
            _moveType = MoveTypeDivision;
            _isInit = true;
        }
    }
}

Engine::Vector2 ClickerModel::LoadRndPos() {
    const float x = static_cast<float>(Utils::Random(-300, 300)) * 0.01f;
    const float y = static_cast<float>(Utils::Random(-400, 250)) * 0.01f;
    return {x, y};
}

Engine::Vector2 ClickerModel::LoadRndDir() {
    const float x = static_cast<float>(Utils::Random(-100, 100)) * 0.01f;
    const float y = static_cast<float>(Utils::Random(-100, 100)) * 0.01f;
    return {x, y};
}

void ClickerModel::SetBottomY(float bottomBarY) { _screenBtmY = bottomBarY + BottomBarOffsetY; }

// The tapping model's skills and classmates: their states from the server's end times, the summed powers of the
// running classmates by power-up type, the banners, and the uses.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/common/ext/TaskExtension.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/PowerUpConst.h"
#include "app/master/MasterManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace {

using SkillState = SkillConst::SkillState;
using FriendState = FriendConst::FriendState;

Sys::DateTime ServerNow() { return Orvane::Network::ServerDateTime::Now(); }

// Whole seconds from now until end (fraction dropped), for an end at or after now; held within int.
std::int32_t WholeSecondsUntil(Sys::DateTime end, Sys::DateTime now) {
    // An end 9.9 seconds away gives 9. In its last partial second a state therefore still runs
    // while its count reads 0.
    const double seconds = std::floor((end - now).TotalSeconds());
    if (!(seconds > 0)) return 0;
    // The range is tested while the value is still a double, because casting a double that does
    // not fit an int is undefined.
    return seconds >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(seconds);
}

// The date-time a number of seconds later, held at the latest date-time (server times and master values may be
// anything).
Sys::DateTime AddSecondsHeld(Sys::DateTime time, std::int32_t seconds) {
    if (seconds <= 0) return time;
    // Compares the room left below the latest date-time instead of adding first, so AddSeconds is
    // not asked for a date past the end of the range.
    if ((Sys::DateTime::MaxValue() - time).TotalSeconds() <= seconds) return Sys::DateTime::MaxValue();
    return time.AddSeconds(seconds);
}

// Scans the table and hands back a copy of the row; an unknown id gives an empty optional, which
// callers must test before reading a type or power.
std::optional<MasterData::Friend> FriendRow(std::int32_t friendId) {
    for (const MasterData::Friend& row : MasterManager::Instance().Friend().FriendList())
        if (row.Id() == friendId) return row;
    return std::nullopt;
}

}  // namespace

// ---- Skills ---------------------------------------------------------------------------------------------------

void ClickerModel::InitSkill() {
    if (const auto& rows = MasterManager::Instance().Skill().SkillList()) {
        for (const MasterData::Skill& row : *rows) {
            const std::int32_t id = row.Id();
            // The fever skill stays out of _skillIds, so CheckSkillAll neither announces it nor
            // counts it as cooling. Its end is kept apart in _feverUseEnd.
            if (id == FeverSkillId) continue;
            _skillIds.push_back(id);
            // A placeholder that makes UseSkill refuse the skill; the forced check at the end of
            // this method replaces it with the state worked out from the end times.
            _skillState[id] = SkillState::Cool;
            // A skill the server has no record of reads both ends at the earliest date-time: open.
            _skillUseEnd.try_emplace(id, Sys::DateTime::MinValue());
            // try_emplace leaves an end that is already stored untouched, so this default cannot
            // reopen a skill whose cooldown is known.
            _skillCoolEnd.try_emplace(id, Sys::DateTime::MinValue());
        }
    }
    // The server's end times must be in place before the forced check, or skills would first be
    // announced as open and then jump to their real state.
    UpdateSkillState();
    CheckSkillAll(true);
}

// Copies the levels and end times only. Unlike UpdateFriendState it does not check or notify, so a
// new state shows at the next CheckSkill.
void ClickerModel::UpdateSkillState() {
    for (const auto& skill : RuntimeData::Instance().UserSkills.Data()) {
        if (!skill) continue;
        if (skill->SkillId == FeverSkillId) {
            _feverUseEnd = skill->BufEndAt.value_or(Sys::DateTime::MinValue());
            continue;
        }
        SetSkillLv(skill->SkillId, skill->Level);
        SetSkillTime(skill->SkillId, skill->BufEndAt, skill->NextUsableAt);
    }
}

// A missing end is stored as the earliest date-time, which lies in the past and so counts as
// already over. Both ends are overwritten together, so no old cooldown outlives a new record.
void ClickerModel::SetSkillTime(std::int32_t skillId, std::optional<Sys::DateTime> bufEndAt,
                                std::optional<Sys::DateTime> nextUsableAt) {
    _skillUseEnd[skillId] = bufEndAt.value_or(Sys::DateTime::MinValue());
    _skillCoolEnd[skillId] = nextUsableAt.value_or(Sys::DateTime::MinValue());
}

// The state is worked out from the clock at each call, with the use end tested before the cooldown
// end. With ends at 12:00:30 and 12:05:00, a check at 12:00:10 gives Run with 20 seconds, one at
// 12:01:00 gives Cool with 240, and one at 12:05:01 gives Open with 0.
void ClickerModel::CheckSkill(std::int32_t skillId, bool isForceNotify) {
    const Sys::DateTime now = ServerNow();
    const auto useEnd = _skillUseEnd.find(skillId);
    const auto coolEnd = _skillCoolEnd.find(skillId);
    SkillState state = SkillState::Open;
    std::int32_t seconds = 0;
    if (useEnd != _skillUseEnd.end() && now <= useEnd->second) {
        state = SkillState::Run;
        seconds = WholeSecondsUntil(useEnd->second, now);
    } else if (coolEnd != _skillCoolEnd.end() && now <= coolEnd->second) {
        state = SkillState::Cool;
        seconds = WholeSecondsUntil(coolEnd->second, now);
    }
    // An id without an earlier state is added here and counts as changed, so its first check is
    // announced even when it is open.
    auto [entry, added] = _skillState.try_emplace(skillId, state);
    const bool changed = added || entry->second != state;
    entry->second = state;
    // Run and Cool go out at each check because their remaining seconds move. Open has nothing to
    // count down and is sent only on a change or when forced.
    if (!isForceNotify && !changed && state != SkillState::Run && state != SkillState::Cool) return;
    _subSkillState.OnNext({skillId, state, seconds});
    // For a skill the banner's value is the remaining seconds, while for a classmate type it is
    // the summed power. During a cooldown the banner is sent as inactive although the seconds are
    // not 0.
    _subPowerUp.OnNext({skillId, state == SkillState::Run, seconds, PowerUpDescription(skillId)});
}

void ClickerModel::CheckSkillAll(bool isForceNotify) {
    std::int32_t cooling = 0;
    for (std::int32_t id : _skillIds) {
        CheckSkill(id, isForceNotify);
        if (_skillState[id] == SkillState::Cool) ++cooling;
    }
    // Set once after the loop, so subscribers do not see the half-counted numbers in between.
    _coolTimeSkillNum.SetValue(cooling);
}

// True means that the request was started, not that the server accepted it. A skill that is
// unknown, running or cooling is refused without a call.
bool ClickerModel::UseSkill(std::int32_t skillId) {
    const auto state = _skillState.find(skillId);
    if (state == _skillState.end() || state->second != SkillState::Open) return false;
    // The server decides; the skill shows Run from the first check after its answer was taken.
    TaskExtension::Forget(UseSkillSendApi(skillId));
    if (skillId == SkillConst::SkillB_BonusBuf) _bonusAddCnt = 0;
    CheckSkill(skillId, true);
    return true;
}

// Answers from the state stored by the last check and does not read the clock, so it may trail the
// real end until CheckSkill runs again.
bool ClickerModel::IsRunSkill(std::int32_t skillId) const {
    const auto state = _skillState.find(skillId);
    return state != _skillState.end() && state->second == SkillState::Run;
}

// ---- Classmates -----------------------------------------------------------------------------------------------

void ClickerModel::InitFriend() {
    for (const MasterData::Friend& row : MasterManager::Instance().Friend().FriendList()) {
        const std::int32_t id = row.Id();
        _friendIds.push_back(id);
        _friendState[id] = FriendState::Open;
        _friendUseEnd[id] = Sys::DateTime::MinValue();
    }
    UpdateFriendState();
    CheckFriendAll(true);
}

// Each record's rest is counted from the end of its run: a run ending at 12:00:00 with a cooltime
// of 600 rests until 12:10:00. A record without an end starts from the earliest date-time, so any
// ordinary cooltime is long past and the classmate is open.
void ClickerModel::UpdateFriendState() {
    const MasterClassmateItem& items = MasterManager::Instance().ClassmateItem();
    for (const auto& mate : RuntimeData::Instance().UserClassmates.Data()) {
        if (!mate) continue;
        const std::int32_t id = mate->ClassmateItemId;
        const Sys::DateTime runEnd = mate->BufEndAt.value_or(Sys::DateTime::MinValue());
        _friendUseEnd[id] = runEnd;
        _friendCoolTime[id] = AddSecondsHeld(runEnd, items.GetCooltime(id));
    }
    CheckFriendAll(true);
}

// Returns the power-up type, 0 without a master row, and the remaining run seconds, which stay 0
// for a resting or open classmate. CheckFriendAll builds its sums from this pair.
std::pair<std::int32_t, std::int32_t> ClickerModel::CheckFriend(std::int32_t friendId, bool isForceNotify) {
    const std::optional<MasterData::Friend> row = FriendRow(friendId);
    const Sys::DateTime now = ServerNow();
    const auto runEnd = _friendUseEnd.find(friendId);
    const auto restEnd = _friendCoolTime.find(friendId);
    FriendState state = FriendState::Open;
    std::int32_t seconds = 0;
    std::int32_t runSeconds = 0;
    if (runEnd != _friendUseEnd.end() && now <= runEnd->second) {
        state = FriendState::Run;
        seconds = WholeSecondsUntil(runEnd->second, now);
        runSeconds = seconds;
    } else if (restEnd != _friendCoolTime.end() && now <= restEnd->second) {
        state = FriendState::Stop;
        seconds = WholeSecondsUntil(restEnd->second, now);
    }
    auto [entry, added] = _friendState.try_emplace(friendId, state);
    const bool changed = added || entry->second != state;
    // Must be stored before the notification below, because IsUseFriend reads this entry to fill
    // the last field.
    entry->second = state;
    if (isForceNotify || changed || state == FriendState::Run || state == FriendState::Stop) {
        _subFriendState.OnNext(
            {friendId, state, seconds, RuntimeData::Instance().GetItemLv(friendId), IsUseFriend(friendId)});
    }
    return {row ? row->PowerUpType() : 0, runSeconds};
}

// Rebuilds the sums from nothing each time, so a finished classmate drops out by itself. If two
// running classmates of type 5 have powers 10 and 20 and a resting one has type 7, the sums are 30
// and 0, and type 7 is still announced so that its banner goes off.
void ClickerModel::CheckFriendAll(bool isForceNotify) {
    // Summed in 64 bits and held within int: the powers come from the master data.
    std::map<std::int32_t, std::int64_t> sums;
    _friendPowerUpOrder.clear();
    for (std::int32_t id : _friendIds) {
        const auto [type, runSeconds] = CheckFriend(id, isForceNotify);
        const std::optional<MasterData::Friend> row = FriendRow(id);
        // The power counts only while at least one whole second is left, so it ends up to a second
        // before the state leaves Run.
        const std::int64_t power = runSeconds > 0 && row ? row->Power() : 0;
        auto [entry, added] = sums.try_emplace(type, 0);
        if (added) _friendPowerUpOrder.push_back(type);
        entry->second = std::clamp<std::int64_t>(entry->second + power, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max());
    }
    // The old sums stay readable through IsFriendPowerUp during the loop above and are replaced
    // only when the new ones are complete.
    _friendPowerUpSum.clear();
    for (const auto& [type, sum] : sums) _friendPowerUpSum[type] = static_cast<std::int32_t>(sum);
    // Banners go out in the order in which the types first appear among the classmates, not in the
    // map's order by number.
    for (std::int32_t type : _friendPowerUpOrder) {
        const std::int32_t sum = _friendPowerUpSum[type];
        _subPowerUp.OnNext({type, sum > 0, sum, Sys::Format(PowerUpDescription(type), sum)});
    }
}

// A classmate whose request is still unanswered is refused first, since its stored state can still
// read Open and a second use would be sent.
bool ClickerModel::IsUseFriend(std::int32_t friendId) const {
    if (const auto wait = _friendApiWait.find(friendId); wait != _friendApiWait.end() && wait->second) return false;
    const auto state = _friendState.find(friendId);
    return RuntimeData::Instance().GetItemLv(friendId) > 0 && state != _friendState.end() &&
           state->second == FriendState::Open;
}

bool ClickerModel::UseFriend(std::int32_t friendId) {
    if (!IsUseFriend(friendId)) return false;
    // Marks the classmate as waiting for the server until the call ends.
    TaskExtension::Forget(UseFriendSendApi(friendId));
    const std::optional<MasterData::Friend> row = FriendRow(friendId);
    if (row && row->PowerUpType() == PowerUpConst::PowerUpBonusBuff) InitDivision(0, 0);
    CheckFriend(friendId, true);
    return true;
}

// Uses find, so asking about a type that no classmate has does not add an entry to the sums.
bool ClickerModel::IsFriendPowerUp(std::int32_t powerUpId) const {
    const auto sum = _friendPowerUpSum.find(powerUpId);
    return sum != _friendPowerUpSum.end() && sum->second > 0;
}

// The classmate table may name power-up types the banner table lacks: they get no text rather than failing the
// once-a-second check.
std::string ClickerModel::PowerUpDescription(std::int32_t id) {
    if (const PowerUpInfo* info = PowerUpConst::Find(id)) return info->Description;
    // The insertion succeeds only the first time an id is seen, which limits the warning to one
    // for each id despite the repeated checks.
    if (_missingPowerUpTexts.insert(id).second)
        Sys::Debug::LogWarning("パワーアップの表示テキストが無い id:" + std::to_string(id));
    return {};
}

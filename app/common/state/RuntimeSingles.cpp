/*
 * Keeps the client's current server records and derives the event buff rate, the ticket state and
 * the reward grades from them. An answer enters through SetData, which overwrites the model part
 * of the object and leaves the stream in place, so subscribers stay attached. The grade methods
 * take the threshold list from the caller and build on GetCurrentGrade.
 */
#include "app/common/state/RuntimeSingles.h"

#include <string>

#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateClock.h"
#include "platform/core/Debug.h"

namespace M = Server::Models;

void UserHomeSingle::SetData(const std::shared_ptr<M::UserHome>& data) {
    if (!data) return;
    static_cast<M::UserHome&>(*this) = *data;
    Notify();
}

void UserHomeSingle::Clear() { static_cast<M::UserHome&>(*this) = M::UserHome{}; }

void EventSingle::SetData(const std::shared_ptr<M::Event>& data) {
    if (!data) return;
    // Set ahead of Notify, so a subscriber that runs inside the signal already sees the event as
    // running.
    _isEventDuring = true;
    static_cast<M::Event&>(*this) = *data;
    Notify();
}

void EventSingle::Clear() {
    _isEventDuring = false;
    Id = 0;
    InfoImageId = 0;
    SkName = "";
    TopImage = "";
    InfoText = "";
    SkPickUp = "";
    StartAt = Sys::DateTime::MinValue();
    EndAt = Sys::DateTime::MinValue();
}

void UserEventSingle::SetData(const std::shared_ptr<M::UserEvent>& data) {
    if (!data) return;
    static_cast<M::UserEvent&>(*this) = *data;
    Notify();
}

void UserEventSingle::Clear() { static_cast<M::UserEvent&>(*this) = M::UserEvent{}; }

void UserEventSingle::CalcBuffRate(const std::vector<std::shared_ptr<M::EventBuff>>& buffs) {
    // Restarting at the default keeps repeated calls from piling up: owned buffs of 2 and 3 give 1
    // + 2 + 3 = 6 each time. No signal follows, and items gained later count only at the next
    // call.
    _buffRate = DEFAULT_RATE;
    for (const auto& buff : buffs) {
        if (!buff || !RuntimeData::Instance().HasItem(buff->ItemId)) continue;
        _buffRate = static_cast<std::int32_t>(static_cast<std::int64_t>(_buffRate) + buff->BuffValue);
        Sys::Debug::Log("_buffRate:" + std::to_string(_buffRate));
    }
}

void PassportSingle::SetData(const std::shared_ptr<M::Passport>& data) {
    if (!data) return;
    static_cast<M::Passport&>(*this) = *data;
    Notify();
}

void PassportSingle::Clear() {
    Id = 0;
    ItemId = 0;
    PassportName = nullptr;
    TopImage = nullptr;
    StartAt = Sys::DateTime::MinValue();
    EndAt = Sys::DateTime::MinValue();
}

void UserPassportSingle::SetData(const std::shared_ptr<M::UserPassport>& data) {
    if (!data) return;
    static_cast<M::UserPassport&>(*this) = *data;
    Notify();
}

void UserPassportSingle::Clear() { static_cast<M::UserPassport&>(*this) = M::UserPassport{}; }

bool UserPassportSingle::IsTrial() const {
    return UseTiket == UseTiketUseTrial && TiketExpiry && *TiketExpiry > StateClock::Now();
}

bool UserPassportSingle::IsPremium() const { return IsTrial() || UseTiket == UseTiketUsePassport; }

// endtime is written even on failure, as MinValue. A passport ticket succeeds with a past expiry
// too, since only the trial kind is checked against the clock.
bool UserPassportSingle::TryGetTicketEndTime(Sys::DateTime& endtime) const {
    endtime = Sys::DateTime::MinValue();
    if ((!IsTrial() && UseTiket != UseTiketUsePassport) || !TiketExpiry) return false;
    endtime = *TiketExpiry;
    return true;
}

// Counts the thresholds reached; meeting one exactly reaches it. With g = {100, 300, 600}, Point
// 50 gives 0, 100 gives 1, 450 gives 2 and 600 gives 3. An empty list gives 0, which IsMaxGrade
// reports as the maximum.
std::int32_t UserPassportSingle::GetCurrentGrade(const std::vector<std::int32_t>& g) const {
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (Point < g[i]) return static_cast<std::int32_t>(i);
    }
    return static_cast<std::int32_t>(g.size());
}

bool UserPassportSingle::IsMaxGrade(const std::vector<std::int32_t>& g) const {
    return GetCurrentGrade(g) == static_cast<std::int32_t>(g.size());
}

namespace {
// The span of the last grade: g[n-1] - g[n-2], or g[0] for a single grade.
std::int32_t LastSpan(const std::vector<std::int32_t>& g) {
    // g must hold at least one value; both callers return early on an empty list.
    const std::size_t n = g.size();
    if (n == 1) return g[0];
    return static_cast<std::int32_t>(static_cast<std::int64_t>(g[n - 1]) - g[n - 2]);
}
}  // namespace

std::int32_t UserPassportSingle::GetCurrentGradePoint(const std::vector<std::int32_t>& g) const {
    if (g.empty()) return 0;
    if (Point < g[0]) return Point;
    if (Point >= g.back()) return LastSpan(g);
    // The returns above leave k between 1 and n - 1, so g[k - 1] exists. For {100, 300, 600} and
    // Point 450, k is 2 and the result 150, against 300 from GetNextGradePoint.
    const std::size_t k = static_cast<std::size_t>(GetCurrentGrade(g));
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Point) - g[k - 1]);
}

std::int32_t UserPassportSingle::GetNextGradePoint(const std::vector<std::int32_t>& g) const {
    if (g.empty()) {
        Sys::Debug::LogError("gradeList No Data");
        return 0;
    }
    if (Point < g[0]) return g[0];
    if (Point >= g.back()) return LastSpan(g);
    const std::size_t k = static_cast<std::size_t>(GetCurrentGrade(g));
    return static_cast<std::int32_t>(static_cast<std::int64_t>(g[k]) - g[k - 1]);
}

void LoginBonusCollention::SetData(const std::shared_ptr<M::LoginBonusObject>& data) {
    if (!data) {
        Clear();
        return;
    }
    LoginBonus = data->LoginBonus;
    IsAddPassportBonus = data->IsAddPassportBonus;
}

void LoginBonusCollention::Clear() {
    // Empties the list itself before letting go of it, so another holder of the same list sees it
    // emptied as well.
    if (LoginBonus) LoginBonus->clear();
    LoginBonus = nullptr;
    IsAddPassportBonus = false;
}

// Ad rewards: the placements of the master advertisement table, their view counts and rewards.

#include "tools/devserver/GameInternal.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/core/Parse.h"

namespace DevServer {

namespace {

// One of these is spent when a claim arrives with StateSkipTicket; states 3 and 4 cost no ticket.
constexpr std::int32_t SkipTicketItemId = 13001;
// How a claim came about: 2 a skip ticket instead of the video, 3 no ad could be shown, 4 the video was watched.
constexpr std::int32_t StateSkipTicket = 2;
// Also the upper end of the states that ReceiveAdReward accepts, so a new state above 4 needs that
// range check changed too.
constexpr std::int32_t StateWatched = 4;
// The state of a log whose view has started and has not been claimed yet.
constexpr std::int64_t LogViewStarted = 1;
// Logs kept per user (the oldest go first).
constexpr std::size_t MaxLogs = 200;

// Appends a log and returns a reference into the vector, so that the caller can fill in state and
// times; the reference holds only until the list changes again. The id follows the newest log
// instead of the count, so ids keep rising after old logs are dropped: 200 logs ending at id 350
// give the new one 351.
M::UserAdvertisementLog& AddLog(GameUser& user, std::int32_t advertisementId) {
    M::UserAdvertisementLog log;
    log.Id = user.AdvertisementLogs.empty() ? 1 : user.AdvertisementLogs.back().Id + 1;
    log.UserId = user.User.UserId;
    log.AdvertisementId = advertisementId;
    if (user.AdvertisementLogs.size() >= MaxLogs) user.AdvertisementLogs.erase(user.AdvertisementLogs.begin());
    user.AdvertisementLogs.push_back(log);
    return user.AdvertisementLogs.back();
}

// The time of the placement's last claim, when there was one.
std::optional<Sys::DateTime> LastClaim(const GameUser& user, std::int32_t advertisementId) {
    // Logs are appended, so walking backwards meets the newest first. A log without ReceiveAt
    // comes from AdViewStart and is passed over: starting a view is not a claim.
    for (auto it = user.AdvertisementLogs.rbegin(); it != user.AdvertisementLogs.rend(); ++it)
        if (it->AdvertisementId == advertisementId && it->ReceiveAt) return it->ReceiveAt;
    return std::nullopt;
}

}  // namespace

// Existing records stay as they are, so a second call adds nothing. New ids continue from the
// highest one held: records 1, 2 and 5 are followed by 6.
void GameState::AddMissingAdvertisements(GameUser& user) const {
    std::int32_t lastId = 0;
    for (const auto& a : user.Advertisements) lastId = std::max(lastId, a.Id);
    for (const auto& row : Tables().Rows<MasterData::Advertisements>()) {
        const bool held = std::any_of(user.Advertisements.begin(), user.Advertisements.end(),
                                      [&](const M::UserAdvertisement& a) { return a.AdvertisementId == row.Id(); });
        if (held) continue;
        M::UserAdvertisement record;
        record.Id = ++lastId;
        record.UserId = user.User.UserId;
        record.AdvertisementId = row.Id();
        user.Advertisements.push_back(record);
    }
}

// Makes all its checks before it changes anything, so a refused claim costs neither a ticket nor a
// view. After them come the ticket, the reward, the counters and the log, under one lock.
Answer GameState::ReceiveAdReward(const Request& request) {
    const auto body = Read<M::ReceiveAdRewardRequest>(request);
    if (body.State < StateSkipTicket || body.State > StateWatched) return Bad("state out of range");
    const auto ad = Tables().Row<MasterData::Advertisements>(body.AdvertisementId);
    if (!ad) return Answer::Error(GameCodes::UnknownEntry, "unknown advertisement");
    // A placement with choice lists grants the chosen entry; any other its own reward.
    std::int32_t rewardItemId = ad->RewardItemId();
    std::int32_t rewardCount = ad->RewardItemNum();
    if (!ad->ChooseRewardItemIds().IsNullOrEmpty()) {
        // The two lists are parallel: the same index picks the item and its count, and an index
        // that lacks either is refused.
        const auto itemId = Sys::ListElementInt32(ad->ChooseRewardItemIds().View(), body.ChooseIndex);
        const auto count = Sys::ListElementInt32(ad->ChooseRewardItemNums().View(), body.ChooseIndex);
        if (!itemId || !count) return Bad("choose_index names no reward of the placement");
        rewardItemId = *itemId;
        rewardCount = *count;
    }

    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::Now();
    auto record =
        std::find_if(user->Advertisements.begin(), user->Advertisements.end(),
                     [&](const M::UserAdvertisement& a) { return a.AdvertisementId == body.AdvertisementId; });
    // The counters are worked out in a copy and written back after the checks, so a refused claim
    // does not store the daily reset either.
    M::UserAdvertisement next;
    if (record != user->Advertisements.end()) {
        next = *record;
    } else {
        next.Id = static_cast<std::int32_t>(user->Advertisements.size()) + 1;
        next.UserId = user->User.UserId;
        next.AdvertisementId = body.AdvertisementId;
    }
    // The views are counted per day.
    if (auto last = LastClaim(*user, body.AdvertisementId); last && last->Date() < now.Date()) next.ViewCount = 0;
    // A limit of 0 means no limit. With a limit of 3, a count of 2 passes and becomes 3, and the
    // next claim is refused. The daily reset has to come first, or yesterday's full count would
    // block today.
    if (ad->ViewCount() > 0 && next.ViewCount >= ad->ViewCount())
        return Answer::Error(GameCodes::AlreadyDone, "no views of this placement left today");
    // The cooldown runs on over midnight, as the daily reset touches the count alone. A claim at
    // exactly NextViewableAt passes.
    if (next.NextViewableAt && now < *next.NextViewableAt)
        return Answer::Error(GameCodes::AlreadyDone, "the placement is cooling down");
    // Stays null for states 3 and 4, which is why the spending step below tests the pointer and
    // not the state.
    M::UserItem* ticket = nullptr;
    if (body.State == StateSkipTicket) {
        for (auto& item : user->Items)
            if (item.ItemId == SkipTicketItemId && item.ItemCount > 0) ticket = &item;
        if (!ticket) return Answer::Error(GameCodes::NotEnoughItems, "no skip ticket");
    }

    // Spent before the grant, because the pointer refers into user->Items and would dangle if that
    // vector grew.
    if (ticket) ticket->ItemCount -= 1;
    if (rewardItemId > 0 && rewardCount > 0) Grant(*user, rewardItemId, rewardCount);
    next.ViewCount += 1;
    // A placement without a cooldown clears the old time. With a CoolTime of 300, the next claim
    // passes five minutes after this one.
    next.NextViewableAt = ad->CoolTime() > 0 ? std::optional(now.AddSeconds(ad->CoolTime())) : std::nullopt;
    // The iterator from the lookup is used again here, so nothing in between may add to or erase
    // from user->Advertisements.
    if (record != user->Advertisements.end()) {
        *record = next;
    } else {
        user->Advertisements.push_back(next);
    }
    // LastClaim finds this log at the next claim through its ReceiveAt; without it the view count
    // would not start over on a new day.
    M::UserAdvertisementLog& log = AddLog(*user, body.AdvertisementId);
    log.State = body.State;
    log.ReceiveAt = now;

    M::ReceiveAdRewardResponse answer;
    answer.User = Share(user->User);
    answer.UserHome = Share(user->Home);
    answer.UserItems = ShareList(user->Items);
    answer.UserSkills = ShareList(user->Skills);
    answer.UserAdvertisements = ShareList(user->Advertisements);
    answer.UserPassport = Share(user->Passport);
    return Answer::Ok(Write(answer));
}

// Logs the start of a view and returns that log. Limit, cooldown and reward are left to
// ReceiveAdReward, which adds a log of its own.
Answer GameState::AdViewStart(const Request& request) {
    const auto body = Read<M::AdViewStartRequest>(request);
    if (!Tables().Row<MasterData::Advertisements>(body.AdvertisementId))
        return Answer::Error(GameCodes::UnknownEntry, "unknown advertisement");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::UserAdvertisementLog& log = AddLog(*user, body.AdvertisementId);
    log.State = LogViewStarted;
    log.ViewStartAt = Sys::DateTime::Now();
    M::AdViewStartResponse answer;
    answer.UserAdvertisementLog = Share(log);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

// Events: the running event, its buffs and reward steps.
//
// The event tables have no table file in the master-data archive (the client never loads them), so the
// devserver's one sample event lives here: reward steps by the user's event points (click_count, which the
// home endpoints raise), each received once into the present box. A premium step also needs the season pass's
// premium track, as the client locks it.

#include "tools/devserver/GameInternal.h"

namespace DevServer {

namespace {

constexpr std::int32_t EventRewardReason = 4;  // the present box's reason text 1904, "Event reward"
// Answer codes of the two event endpoints: no event runs, the step was received before, or its
// points or premium pass are lacking.
constexpr std::int32_t EventNotOpen = 3000;
constexpr std::int32_t EventRewardAlreadyReceived = 3001;
constexpr std::int32_t EventRewardConditionNotFill = 3002;

// The event with everything that belongs to it. Sample() builds the one instance and hands it out
// as const, so pointers to it and into its Rewards stay valid between requests.
struct SampleEvent {
    M::Event Event;
    std::vector<M::EventBuff> Buffs;
    std::vector<M::EventReward> Rewards;
};

// The event id is fixed to that of the sample event; EventReward ignores steps whose EventId
// differs from the running one.
M::EventReward RewardStep(std::int32_t id, std::int32_t isPremium, std::int32_t points, std::int32_t itemId,
                          std::int32_t count) {
    M::EventReward step;
    step.Id = id;
    step.EventId = 1;
    step.IsPremium = isPremium;
    step.ConditionalNum = points;
    step.RewardItemId = itemId;
    step.RewardItemNum = count;
    return step;
}

// Built on the first call and shared by all later ones; C++ guarantees that a local static is
// initialised once, even with several threads.
const SampleEvent& Sample() {
    static const SampleEvent sample = [] {
        SampleEvent s;
        s.Event.Id = 1;
        s.Event.SkName = "NOTICE_TAB_EVENT";
        s.Event.TopImage = "Event/event_logo_1";
        s.Event.InfoImageId = 14001;
        s.Event.InfoText = "EVENT_INFO_TEXT";
        s.Event.SkPickUp = "";
        // Both ends are in UTC, so callers of Running pass UtcNow.
        s.Event.StartAt = Sys::DateTime(2026, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc);
        s.Event.EndAt = Sys::DateTime(2100, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc);
        M::EventBuff buff;
        buff.Id = 1;
        buff.EventId = 1;
        buff.ItemId = 30001;
        buff.SkBuffDescription = "EVENT_INFO_TEXT";
        buff.BuffType = 1;
        buff.BuffValue = 2;
        s.Buffs.push_back(buff);
        // The arguments are id, premium flag, points, item and count: step 3 gives 50 of item
        // 11002 at 500 points. Step 1 needs no points and can be received at once. Users' reward
        // logs refer to these ids, so renumbering the steps would change what counts as received.
        s.Rewards = {RewardStep(1, 0, 0, 10001, 1000), RewardStep(2, 0, 100, 12001, 1),
                     RewardStep(3, 0, 500, 11002, 50), RewardStep(4, 1, 1000, 12001, 3)};
        return s;
    }();
    return sample;
}

// The running event, or none.
const SampleEvent* Running(Sys::DateTime now) {
    const SampleEvent& s = Sample();
    // A missing start or end leaves that side open. The start belongs to the event, the end does
    // not: at EndAt itself it is over.
    if (s.Event.StartAt && *s.Event.StartAt > now) return nullptr;
    if (s.Event.EndAt && *s.Event.EndAt <= now) return nullptr;
    return &s;
}

// A value of 2 opens the track without a time limit. A value of 1 needs an expiry that lies ahead,
// so a pass without an expiry date stays closed, as does any other value.
bool PremiumOpen(const M::UserPassport& pass, Sys::DateTime now) {
    if (pass.UseTiket == 2) return true;
    return pass.UseTiket == 1 && pass.TiketExpiry && now < *pass.TiketExpiry;
}

// The user's record of the event. A record of no event yet is adopted with its points; one of another event
// starts over.
M::UserEvent& ProgressOf(GameUser& user, std::int32_t eventId) {
    // For a user already in this event nothing changes, so each request may call this.
    if (user.Event.EventId != eventId) {
        // The old id must be tested before it is overwritten below. On entering event 1, a record
        // with id 0 and 120 points keeps the 120, while one with id 7 drops to 0.
        if (user.Event.EventId != 0) {
            user.Event.ClickCount = 0;
            user.Event.ClickUpdatedAt = std::nullopt;
        }
        user.Event.Id = user.User.UserId;
        user.Event.UserId = user.User.UserId;
        user.Event.EventId = eventId;
    }
    return user.Event;
}

}  // namespace

// Returns null when the event switch is off or no event runs, so callers must test the result. It
// may write to the user, and the pointer refers into the user's data: call it and use the result
// while holding the lock.
M::UserEvent* GameState::JoinRunningEvent(GameUser& user) {
    const SampleEvent* running = EventSwitchedOn() ? Running(Sys::DateTime::UtcNow()) : nullptr;
    return running ? &ProgressOf(user, running->Event.Id) : nullptr;
}

// Reading the event also enrols the user, as ProgressOf adopts or resets the record on the way.
Answer GameState::EventData(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const SampleEvent* running = EventSwitchedOn() ? Running(Sys::DateTime::UtcNow()) : nullptr;
    if (!running) return Answer::Error(EventNotOpen, "no event is running");
    M::GetEventDataResponse answer;
    answer.Event = Share(running->Event);
    answer.EventRewards = ShareList(running->Rewards);
    answer.EventBuffs = ShareList(running->Buffs);
    answer.UserEvent = Share(ProgressOf(*user, running->Event.Id));
    // Created even if no log follows, so a user without received rewards gets an empty list.
    answer.UserEventRewardLogs = std::make_shared<std::vector<std::shared_ptr<M::UserEventRewardLog>>>();
    for (const auto& log : user->EventRewardLogs)
        if (log.EventId == running->Event.Id) answer.UserEventRewardLogs->push_back(Share(log));
    return Answer::Ok(Write(answer));
}

// Finds the step, refuses a second receipt, checks points and pass, then delivers and logs. The
// log is what marks a step as received, and it is written under the same lock as the check, so two
// simultaneous requests cannot both collect.
Answer GameState::EventReward(const Request& request) {
    const auto body = Read<M::ReceiveEventRewardRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // Taken once, so that the event window and the pass expiry are judged at the same moment.
    const Sys::DateTime now = Sys::DateTime::UtcNow();
    const SampleEvent* running = EventSwitchedOn() ? Running(now) : nullptr;
    if (!running) return Answer::Error(EventNotOpen, "no event is running");
    const M::EventReward* step = nullptr;
    for (const auto& r : running->Rewards)
        if (r.Id == body.EventRewardId && r.EventId == running->Event.Id) step = &r;
    if (!step) return Answer::Error(GameCodes::UnknownEntry, "no such reward step in the running event");
    // The event id is compared as well, since another event may use the same step ids.
    for (const auto& log : user->EventRewardLogs)
        if (log.EventRewardId == step->Id && log.EventId == step->EventId)
            return Answer::Error(EventRewardAlreadyReceived, "reward already received");
    const M::UserEvent& progress = ProgressOf(*user, running->Event.Id);
    // Points are a threshold and are not spent: 500 points open steps 1, 2 and 3 together. Step 4
    // needs 1000 points and the premium track.
    if (progress.ClickCount < step->ConditionalNum || (step->IsPremium == 1 && !PremiumOpen(user->Passport, now)))
        return Answer::Error(EventRewardConditionNotFill, "reward condition not fulfilled");

    M::ReceiveEventRewardResponse answer;
    answer.UserDeliveryItem =
        Share(Deliver(*user, step->RewardItemId, step->RewardItemNum, EventRewardReason, step->Id));
    M::UserEventRewardLog log;
    // The count serves as an id source only while logs are appended and none is removed.
    log.Id = static_cast<std::int32_t>(user->EventRewardLogs.size()) + 1;
    log.UserId = user->User.UserId;
    log.EventId = step->EventId;
    log.EventRewardId = step->Id;
    user->EventRewardLogs.push_back(log);
    answer.UserEventRewardLog = Share(log);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

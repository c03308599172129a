#pragma once
// Rewarded-ad claims: the claim of one placement's reward, the user state that comes back with it, and for the
// tapping game's floating ad balloon (placement 7) the reward-received dialog naming what was granted.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"
#include "platform/tasks/Task.h"

// What a claim made in the home scene waits for first: a handler on the event bus (the tapping presenter) that
// sends the tapping game's queued level-ups and heart totals, so the reward is granted on the flushed state.
class ILvUpTaskRequester {
public:
    virtual ~ILvUpTaskRequester() = default;
    // Completes once the queued level-ups, the heart totals and the home information have been answered, or once
    // a flush already under way has ended. Reports no outcome.
    virtual Tasks::Task<void> RequestLvUpTask() = 0;
};

class AdvertisementAPI : public Orvane::Network::NetworkModelBase {
public:
    static constexpr std::int32_t FloatingBalloonAdId = 7;

    // `state` is how the claim came about: 4 video watched, 3 no ad available, 2 skip ticket used. True when the
    // reward was granted and its answer stored; the placement-7 dialog then opens on its own time.
    Tasks::Task<bool> ReceiveAdReward(std::int32_t advertisementId, std::int32_t state, std::int32_t chooseIndex);

    // The reward dialog of placement 7 for choice `id`; nothing for any other placement or for a choice that the
    // master row's lists do not name. The task ends when the dialog has been opened (or skipped).
    static Tasks::Task<void> GetRewardItem(std::int32_t advertisementId, std::int32_t id);

private:
    static Tasks::Task<void> FlushTappingGame();
};

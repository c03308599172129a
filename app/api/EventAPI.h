#pragma once
// Time-limited events: the event data (silent when no event runs) and the receiving of one reward step.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class EventAPI : public Orvane::Network::NetworkModelBase {
public:
    // "No event open" (3000) is ignored for this call only: it gives false without a dialog.
    Tasks::Task<bool> GetEventData();
    Tasks::Task<bool> ReceiveEventReward(std::int32_t eventRewardId);
};

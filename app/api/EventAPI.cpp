/*
 * Fetches the current event and claims its reward steps, writing the answers into RuntimeData.
 * Both calls leave the held state alone on an error, and both count an answer without data as a
 * success.
 */
#include "app/api/EventAPI.h"

#include <algorithm>
#include <vector>

#include "Server/Endpoints/EventEndpoints.h"
#include "app/common/state/RuntimeData.h"
#include "framework/network/ResultCode.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> EventAPI::GetEventData() {
    ApiResponse<GetEventDataResponse> response;
    {
        // Lives only for the inner block, so other calls on this object still treat the code in
        // the usual way; the response is declared outside to outlast it.
        IgnoreResultCodesScope ignore(*this, {Server::AppResultCode::EventNotOpen});
        std::function<Tasks::Task<ApiResponse<GetEventDataResponse>>()> stub = Server::Event::EventGetEventDataPost;
        response = co_await Post<GetEventDataResponse>(std::move(stub), "EventGetEventDataPost");
    }
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    const GetEventDataResponse* data = response.Data.get();
    // An answer without "event" or "user_event" keeps that holder (and the counter) as it was; the rest is
    // stored.
    if (data) store.Event.SetData(data->Event);
    // With no data both lists are set to null, so no buffs or rewards of an earlier answer stay
    // behind.
    store.EventBuffs.SetData(data ? data->EventBuffs : nullptr);
    store.EventRewards.SetData(data ? data->EventRewards : nullptr);
    if (data) {
        store.UserEvent.SetData(data->UserEvent);
        store.UserEventRewardLogs.Update(data->UserEventRewardLogs);
        // The local tap counter is set to the server's count, not added to it.
        if (data->UserEvent) store.LocalSaveData.EventTapCount = data->UserEvent->ClickCount;
    }
    co_return true;
}

// Only the delivery item and the reward log are updated; the event record is not touched.
Tasks::Task<bool> EventAPI::ReceiveEventReward(std::int32_t eventRewardId) {
    ReceiveEventRewardRequest request;
    request.EventRewardId = eventRewardId;
    auto response = co_await Post<ReceiveEventRewardRequest, ReceiveEventRewardResponse>(
        Server::Event::EventReceiveEventRewardPost, request, "EventReceiveEventRewardPost");
    if (response.Error) co_return false;
    // An answer without the log keeps the held logs.
    if (response.Data) {
        auto& store = RuntimeData::Instance();
        store.UserDeliveryItems.Update(response.Data->UserDeliveryItem);
        store.UserEventRewardLogs.Update(response.Data->UserEventRewardLog);
    }
    co_return true;
}

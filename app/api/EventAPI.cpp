#include "app/api/EventAPI.h"

#include <algorithm>
#include <vector>

#include "Server/Endpoints/EventEndpoints.h"
#include "app/common/state/RuntimeData.h"
#include "framework/network/ResultCode.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

namespace {
// Holds one code on an ignore list for its lifetime, so that a call ending by an exception takes it off too.
class ScopedIgnore {
public:
    ScopedIgnore(std::vector<int>& codes, int code) : _codes(codes), _code(code) { _codes.push_back(code); }
    ~ScopedIgnore() {
        auto it = std::find(_codes.begin(), _codes.end(), _code);
        if (it != _codes.end()) _codes.erase(it);
    }
    ScopedIgnore(const ScopedIgnore&) = delete;
    ScopedIgnore& operator=(const ScopedIgnore&) = delete;

private:
    std::vector<int>& _codes;
    int _code;
};
}  // namespace

Tasks::Task<bool> EventAPI::GetEventData() {
    ApiResponse<GetEventDataResponse> response;
    {
        ScopedIgnore ignore(_ignoreResultCodes, Server::AppResultCode::EventNotOpen);
        std::function<Tasks::Task<ApiResponse<GetEventDataResponse>>()> stub = Server::Event::EventGetEventDataPost;
        response = co_await Post<GetEventDataResponse>(std::move(stub), "EventGetEventDataPost");
    }
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    const GetEventDataResponse* data = response.Data.get();
    // An answer without "event" or "user_event" keeps that holder (and the counter) as it was; the rest is
    // stored.
    if (data) store.Event.SetData(data->Event);
    store.EventBuffs.SetData(data ? data->EventBuffs : nullptr);
    store.EventRewards.SetData(data ? data->EventRewards : nullptr);
    if (data) {
        store.UserEvent.SetData(data->UserEvent);
        store.UserEventRewardLogs.Update(data->UserEventRewardLogs);
        if (data->UserEvent) store.LocalSaveData.EventTapCount = data->UserEvent->ClickCount;
    }
    co_return true;
}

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

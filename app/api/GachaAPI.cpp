/*
 * Reads the gacha campaigns, plays draws and fetches rates and draw history. GetGacha runs on the
 * calling object, which has to live until its task ends. The callback operations instead make a
 * fresh GachaAPI, hand it to a static coroutine and drop the task; the shared pointer in the
 * coroutine keeps that object alive until the callback has run. Only GetGacha and a draw change
 * RuntimeData; rates and history go straight to the callback.
 */
#include "app/api/GachaAPI.h"

#include "Server/Endpoints/GachaEndpoints.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> GachaAPI::GetGacha() {
    std::function<Tasks::Task<ApiResponse<GetGachasResponse>>()> stub = Server::Gacha::GachaGetGachasPost;
    auto response = co_await Post<GetGachasResponse>(std::move(stub), "GachaGetGachasPost");
    Sys::Debug::Log("gacha  api response");
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    // A successful answer without data sets both holders to null and still gives true.
    store.GachaCampaigns.SetData(response.Data ? response.Data->GachaCampaigns : nullptr);
    store.UserGachas.SetData(response.Data ? response.Data->UserGachas : nullptr);
    Sys::Debug::Log("gacha  api success");
    co_return true;
}

void GachaAPI::PlayGacha(std::int32_t gachaGropuId, PlayCallback callback) {
    // A new object for each draw: `self` keeps it alive while the request is under way, whatever
    // becomes of the caller's own.
    Play(std::make_shared<GachaAPI>(), gachaGropuId, std::move(callback)).Forget();
}

void GachaAPI::GetGachaEmissionRate(std::int32_t gachaCampaignId, RateCallback callback) {
    Rates(std::make_shared<GachaAPI>(), gachaCampaignId, std::move(callback)).Forget();
}

void GachaAPI::GetGachaLogs(std::int32_t offset, std::int32_t limit, LogsCallback callback) {
    Logs(std::make_shared<GachaAPI>(), offset, limit, std::move(callback)).Forget();
}

Tasks::Task<void> GachaAPI::Play(std::shared_ptr<GachaAPI> self, std::int32_t groupId, PlayCallback callback) {
    PlayGachaRequest request;
    request.GachaGropuId = groupId;
    auto response = co_await self->Post<PlayGachaRequest, PlayGachaResponse>(Server::Gacha::GachaPlayGachaPost,
                                                                             request, "GachaPlayGachaPost");
    // An answer without data counts as a failure here, unlike in GetGacha: the callback gets false
    // and no items, and nothing is stored.
    if (response.Error || !response.Data) {
        if (callback) callback(false, nullptr);
        co_return;
    }
    auto& store = RuntimeData::Instance();
    const auto& data = *response.Data;
    store.UserData.SetUser(data.User, response.Time);
    if (data.UpdateItems) {
        store.UserItems.Update(data.UpdateItems->UserItem);
        store.UserLevelItems.Update(data.UpdateItems->UserLevelItem);
        store.UserMusics.Update(data.UpdateItems->UserMusic);
    }
    // Called last, so the callback already finds the new user record and holdings in RuntimeData.
    // The test is needed because calling an empty std::function throws.
    if (callback) callback(true, data.GachaItems);
}

Tasks::Task<void> GachaAPI::Rates(std::shared_ptr<GachaAPI> self, std::int32_t campaignId, RateCallback callback) {
    GetGachaEmissionRateRequest request;
    request.GachaCampaignId = campaignId;
    auto response = co_await self->Post<GetGachaEmissionRateRequest, GetGachaEmissionRateResponse>(
        Server::Gacha::GachaGetGachaEmissionRatePost, request, "GachaGetGachaEmissionRatePost");
    // Nothing of this answer is stored, so without a callback there is nothing left to do.
    if (!callback) co_return;
    if (response.Error || !response.Data) {
        callback(false, nullptr, nullptr);
    } else {
        callback(true, response.Data->CategoryRate, response.Data->ItemRate);
    }
}

Tasks::Task<void> GachaAPI::Logs(std::shared_ptr<GachaAPI> self, std::int32_t offset, std::int32_t limit,
                                 LogsCallback callback) {
    GetGachaLogsRequest request;
    request.Offset = offset;
    request.Limit = limit;
    auto response = co_await self->Post<GetGachaLogsRequest, GetGachaLogsResponse>(Server::Gacha::GachaGetGachaLogsPost,
                                                                                   request, "GachaGetGachaLogsPost");
    if (!callback) co_return;
    if (response.Error || !response.Data) {
        // The count is -1 on failure, so that it cannot be taken for a history with 0 entries.
        callback(false, -1, nullptr);
    } else {
        callback(true, response.Data->Count, response.Data->UserGachaLogs);
    }
}

/*
 * Loads the season pass, receives its rewards, uses the ticket and charges points, each with one
 * post. The answers that carry the user's pass state go through StoreUserPassport, which keeps the
 * stored state and the local tap counter equal. Reward logs are passed to Update by both the load
 * and the receipt, so the log store is fed from two places.
 */
#include "app/api/PassportAPI.h"

#include "Server/Endpoints/PassportEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

namespace {
// An answer without the pass state keeps the held state and the counter.
void StoreUserPassport(const std::shared_ptr<UserPassport>& userPassport) {
    // Leaving before either write keeps the state and the counter in step with each other.
    if (!userPassport) return;
    auto& store = RuntimeData::Instance();
    store.UserPassport.SetData(userPassport);
    // The counter is overwritten, not added to: with a held count of 130 and an answer of 120
    // points, it becomes 120.
    store.LocalSaveData.PassportTapCount = userPassport->Point;
}
}  // namespace

Tasks::Task<bool> PassportAPI::GetPassportData() {
    std::function<Tasks::Task<ApiResponse<GetPassportDataResponse>>()> stub =
        Server::Passport::PassportGetPassportDataPost;
    auto response = co_await Post<GetPassportDataResponse>(std::move(stub), "PassportGetPassportDataPost");
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    const GetPassportDataResponse* data = response.Data.get();
    if (data) store.Passport.SetData(data->Passport);
    // Stands outside the payload check on purpose of its null case: without a payload the rewards
    // store is handed null, while the pass, its state and the logs are left alone.
    store.PassportRewards.SetData(data ? data->PassportRewards : nullptr);
    if (data) {
        StoreUserPassport(data->UserPassport);
        store.UserPassportRewardLogs.Update(data->UserPassportRewardLogs);
    }
    co_return true;
}

Tasks::Task<bool> PassportAPI::ReceivePassportReward(std::int32_t passportRewardId) {
    ReceivePassportRewardRequest request;
    request.PassportRewardId = passportRewardId;
    auto response = co_await Post<ReceivePassportRewardRequest, ReceivePassportRewardResponse>(
        Server::Passport::PassportReceivePassportRewardPost, request, "PassportReceivePassportRewardPost");
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    const ReceivePassportRewardResponse* data = response.Data.get();
    // Replaces the collection that PresentBoxAPI fills page by page, so the box's pages have to be
    // fetched again before its full contents can be shown.
    store.UserDeliveryItems.SetData(data ? data->UserDeliveryItem : nullptr);
    if (data) store.UserPassportRewardLogs.Update(data->UserPassportRewardLog);
    co_return true;
}

Tasks::Task<bool> PassportAPI::UsePassportTiket() {
    std::function<Tasks::Task<ApiResponse<UsePassportTiketResponse>>()> stub =
        Server::Passport::PassportUsePassportTiketPost;
    auto response = co_await Post<UsePassportTiketResponse>(std::move(stub), "PassportUsePassportTiketPost");
    if (response.Error) co_return false;
    // Without a payload the call still gives true, and the held pass state stays as it was.
    if (response.Data) StoreUserPassport(response.Data->UserPassport);
    co_return true;
}

Tasks::Task<bool> PassportAPI::ChargePassportPoint() {
    std::function<Tasks::Task<ApiResponse<ChargePassportPointResponse>>()> stub =
        Server::Passport::PassportChargePassportPointPost;
    auto response = co_await Post<ChargePassportPointResponse>(std::move(stub), "PassportChargePassportPointPost");
    if (response.Error) co_return false;
    const ChargePassportPointResponse* data = response.Data.get();
    // SetUser also runs without a payload; given null it keeps the held user record.
    RuntimeData::Instance().UserData.SetUser(data ? data->User : nullptr, response.Time);
    if (data) StoreUserPassport(data->UserPassport);
    co_return true;
}

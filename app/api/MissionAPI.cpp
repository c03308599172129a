/*
 * Fetches the missions, reports counters and collects rewards, keeping the mission store in step
 * with each answer. The fetch hands the store a whole list through SetData, while the report and
 * the rewards pass theirs to Update. Only the rewards also touch the user record and the holdings.
 */
#include "app/api/MissionAPI.h"

#include "Server/Endpoints/MissionEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> MissionAPI::GetMissions() {
    std::function<Tasks::Task<ApiResponse<GetUserMissionsResponse>>()> stub = Server::Mission::MissionGetUserMissionsPost;
    auto response = co_await Post<GetUserMissionsResponse>(std::move(stub), "MissionGetUserMissionsPost");
    if (response.Error) co_return false;
    // Runs without a payload too and then passes null, whereas AchieveMission skips its store in
    // that case.
    RuntimeData::Instance().UserMissions.SetData(response.Data ? response.Data->UserMissions : nullptr);
    co_return true;
}

Tasks::Task<bool> MissionAPI::AchieveMission(std::int32_t missionId, std::int32_t value) {
    AchieveMissionRequest request;
    request.MissionId = missionId;
    request.Value = value;
    auto response = co_await Post<AchieveMissionRequest, GetUserMissionsResponse>(
        Server::Mission::MissionAchieveMissionPost, request, "MissionAchieveMissionPost");
    if (response.Error) co_return false;
    if (response.Data) RuntimeData::Instance().UserMissions.Update(response.Data->UserMissions);
    co_return true;
}

Tasks::Task<bool> MissionAPI::ReceiveMissionReward(std::vector<std::int32_t> missionIds) {
    ReceiveMissionRewardsRequest request;
    // The ids were taken by value and are moved on into the request, so the caller's own vector
    // need not outlive the call.
    request.MissionIds = std::make_shared<std::vector<std::int32_t>>(std::move(missionIds));
    auto response = co_await Post<ReceiveMissionRewardsRequest, ReceiveMissionRewardsResponse>(
        Server::Mission::MissionReceiveMissionRewardsPost, request, "MissionReceiveMissionRewardsPost");
    // Stricter than the two calls above: an answer without a payload counts as a failure here, and
    // nothing is stored.
    if (response.Error || !response.Data) co_return false;
    auto& store = RuntimeData::Instance();
    const auto& data = *response.Data;
    store.UserData.SetUser(data.User, response.Time);
    // The three holdings go through SetData, so each list is taken as the new whole, not merged
    // into the held one.
    store.UserItems.SetData(data.UserItems);
    store.UserLevelItems.SetData(data.UserLevelItems);
    store.UserMusics.SetData(data.UserMusics);
    store.UserDeliveryItems.ChangeCount = data.ChangeCount;
    store.UserMissions.Update(data.UserMissions);
    co_return true;
}

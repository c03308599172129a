/*
 * Asks the server to grant a number of one item, then overwrites the held user record and holdings
 * with those in the answer. The id and count are sent as given, without a range check.
 */
#include "app/api/DebugAPI.h"

#include "Server/Endpoints/DebugEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;

Tasks::Task<bool> DebugAPI::AddItem(std::int32_t itemId, std::int32_t count) {
    AddItemRequest request;
    request.ItemId = itemId;
    request.Count = count;
    auto response = co_await Post<AddItemRequest, AddItemResponse>(Server::Debug::DebugAddItemPost, request,
                                                                   "DebugAddItemPost");
    // On an error or an answer without data, everything held stays as it was.
    if (response.Error || !response.Data) co_return false;
    auto& store = RuntimeData::Instance();
    const auto& data = *response.Data;
    store.UserData.SetUser(data.User, response.Time);
    store.UserItems.SetData(data.UserItems);
    store.UserLevelItems.SetData(data.UserLevelItems);
    store.UserMusics.SetData(data.UserMusics);
    store.UserSkills.SetData(data.UserSkills);
    co_return true;
}

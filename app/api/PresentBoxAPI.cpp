/*
 * Pages through the waiting deliveries and their history, and receives chosen deliveries into the
 * holdings. The two page calls only merge into their own store, while the receipt writes the user,
 * three kinds of holdings and the box in one go. Each call logs its completion once its error
 * check has passed.
 */
#include "app/api/PresentBoxAPI.h"

#include "Server/Endpoints/ItemEndpoints.h"
#include "app/common/ext/StringExtension.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"

using namespace Server::Models;

namespace {
// The request records hold their id lists through shared pointers; the vector is moved into one,
// not copied.
std::shared_ptr<std::vector<std::int32_t>> ShareIds(std::vector<std::int32_t> ids) {
    return std::make_shared<std::vector<std::int32_t>>(std::move(ids));
}
}  // namespace

Tasks::Task<bool> PresentBoxAPI::GetDeliveryItems(std::int32_t page, std::vector<std::int32_t> categories) {
    GetDeliveryItemsRequest request;
    request.Page = page;
    request.Categories = ShareIds(std::move(categories));
    auto response = co_await Post<GetDeliveryItemsRequest, GetDeliveryItemsResponse>(
        Server::Item::ItemGetDeliveryItemsPost, request, "ItemGetDeliveryItemsPost");
    if (response.Error) co_return false;
    // Pages add up in the store: fetching page 2 after page 1 leaves the entries of both. An
    // answer without a payload adds nothing and still gives true.
    if (response.Data) RuntimeData::Instance().UserDeliveryItems.Update(response.Data->UserDeliveryItems);
    Sys::Debug::Log(StringExtension::Green("DeliveryItems取得完了"));
    co_return true;
}

Tasks::Task<bool> PresentBoxAPI::GetDeliveryItemLogs(std::int32_t page, std::vector<std::int32_t> categories) {
    GetDeliveryItemLogsRequest request;
    request.Page = page;
    request.Categories = ShareIds(std::move(categories));
    // The history comes back in the same record type as the contents, so its entries also sit in
    // UserDeliveryItems; only the target store below tells them apart.
    auto response = co_await Post<GetDeliveryItemLogsRequest, GetDeliveryItemsResponse>(
        Server::Item::ItemGetDeliveryItemLogsPost, request, "ItemGetDeliveryItemLogsPost");
    if (response.Error) co_return false;
    if (response.Data) RuntimeData::Instance().UserDeliveryLogs.Update(response.Data->UserDeliveryItems);
    Sys::Debug::Log(StringExtension::Green("DeliveryItemLogs取得完了"));
    co_return true;
}

Tasks::Task<bool> PresentBoxAPI::ReceiveDeliveryItems(std::vector<std::int32_t> ids) {
    ReceiveDeliveryItemsRequest request;
    request.Ids = ShareIds(std::move(ids));
    auto response = co_await Post<ReceiveDeliveryItemsRequest, ReceiveDeliveryItemsResponse>(
        Server::Item::ItemReceiveDeliveryItemsPost, request, "ItemReceiveDeliveryItemsPost");
    if (response.Error) co_return false;
    // An answer without a payload reads as one whose members are all missing.
    const ReceiveDeliveryItemsResponse data = response.Data ? *response.Data : ReceiveDeliveryItemsResponse{};
    auto& store = RuntimeData::Instance();
    // Without "user" the previous user record stays (SetUser keeps it), so the gem balances remain readable.
    store.UserData.SetUser(data.User, response.Time);
    // Holdings are merged here, unlike in MissionAPI's reward call, which replaces them; entries
    // the answer does not name stay held.
    store.UserItems.Update(data.UserItems);
    store.UserLevelItems.Update(data.UserLevelItems);
    store.UserMusics.Update(data.UserMusics);
    // The box itself is replaced, so the pages merged earlier give way to the answer's list.
    store.UserDeliveryItems.SetData(data.UserDeliveryItems);
    // Written together with the new contents, so that the count and the list come from the same
    // answer.
    store.UserDeliveryItems.ChangeCount = data.ChangeCount;
    Sys::Debug::Log(StringExtension::Green("ReceiveDeliveryItems完了"));
    co_return true;
}

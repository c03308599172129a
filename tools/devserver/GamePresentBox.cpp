// The present box: deliveries waiting, their history and their receipt.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

namespace {

// The game's own result codes of the present box.
constexpr std::int32_t DeliveryAlreadyProcessed = 1001;
constexpr std::int32_t DeliveryNotFound = 1002;

constexpr std::int32_t PageSize = 50;
// Bounds the page number a client may send; the highest start position is 1000000 * 50 = 50000000.
constexpr std::int32_t MaxPageAsked = 1000000;
constexpr std::size_t MaxCategories = 100;
constexpr std::size_t MaxReceipt = 1000;

// Null when the page and categories are in range, else the refusal.
const char* CheckPaging(std::int32_t page, const std::shared_ptr<std::vector<std::int32_t>>& categories) {
    // Pages count from 0, so 0 is the newest page.
    if (page < 0 || page > MaxPageAsked) return "page out of range";
    if (categories) {
        if (categories->size() > MaxCategories) return "too many categories";
        for (std::int32_t c : *categories)
            if (c < 0) return "category out of range";
    }
    return nullptr;
}

// One page of the records, newest first (the lists grow at their end), of the categories asked for (item id /
// 10000; none or empty: all). "max_count" counts the matching records, "max_page" the pages they fill.
M::GetDeliveryItemsResponse Page(const std::vector<M::UserDeliveryItem>& records, std::int32_t page,
                                 const std::shared_ptr<std::vector<std::int32_t>>& categories) {
    // Integer division gives the category: item 60012 belongs to category 6.
    const auto wanted = [&](const M::UserDeliveryItem& d) {
        if (!categories || categories->empty()) return true;
        return std::find(categories->begin(), categories->end(), d.ItemId / 10000) != categories->end();
    };
    M::GetDeliveryItemsResponse answer;
    answer.UserDeliveryItems = std::make_shared<std::vector<std::shared_ptr<M::UserDeliveryItem>>>();
    // Page 2 starts at index 100 and holds matching records 100 to 149. A page past the end gives
    // an empty list, with the totals still filled in.
    const std::int64_t first = std::int64_t{page} * PageSize;
    std::int64_t index = 0;
    // The walk goes on after the page is full, because index must end as the count of all matching
    // records. Records of other categories do not advance it.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!wanted(*it)) continue;
        if (index >= first && index < first + PageSize) answer.UserDeliveryItems->push_back(Share(*it));
        ++index;
    }
    answer.MaxCount = static_cast<std::int32_t>(index);
    // Rounds up: 101 records give 150 / 50 = 3 pages, 100 give 149 / 50 = 2, and none give 0.
    answer.MaxPage = static_cast<std::int32_t>((index + PageSize - 1) / PageSize);
    return answer;
}

}  // namespace

// Returns true when the item was turned into points, which callers add up for their change count.
// Ids 60000 to 69999 are treated as songs. It works on the user directly without locking, so the
// caller must hold _mutex.
bool GameState::GrantOrChange(GameUser& user, std::int32_t itemId, std::int64_t count) {
    const bool songHeld = itemId / 10000 == 6 && std::any_of(user.Musics.begin(), user.Musics.end(), [&](const M::UserMusic& m) {
                              return m.MusicId == itemId;
                          });
    // Only a song held before this call is changed; a new song goes to Grant with its full count,
    // even above 1.
    if (!songHeld) {
        Grant(user, itemId, count);
        return false;
    }
    Grant(user, PointItemId, PointsPerChangedSong * count);
    return true;
}

// Takes _mutex itself, so it must not be called with the lock held. It finds the user by id
// instead of by a request, and returns the new delivery's id, which ReceiveDeliveries accepts. A
// count of 0 passes; a negative count or an unknown user throws.
std::int32_t GameState::DeliverForTest(std::int32_t userId, std::int32_t itemId, std::int32_t count,
                                       std::int32_t reasonId, std::optional<Sys::DateTime> deadline) {
    if (count < 0) throw Sys::ArgumentOutOfRangeException("a negative delivery");
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    if (it == _users.end()) throw Sys::ArgumentException("unknown user");
    return Deliver(it->second, itemId, count, reasonId, 0, deadline).Id;
}

Answer GameState::DeliveryItems(const Request& request) {
    const auto body = Read<M::GetDeliveryItemsRequest>(request);
    // Paging is checked before the user is looked up, so a bad page is refused as a bad request
    // even when nobody is signed in.
    if (const char* refusal = CheckPaging(body.Page, body.Categories)) return Bad(refusal);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    return Answer::Ok(Write(Page(user->Deliveries, body.Page, body.Categories)));
}

// Records enter the log as they are received, so newest first here means last received, not last
// delivered.
Answer GameState::DeliveryLogs(const Request& request) {
    const auto body = Read<M::GetDeliveryItemLogsRequest>(request);
    if (const char* refusal = CheckPaging(body.Page, body.Categories)) return Bad(refusal);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    return Answer::Ok(Write(Page(user->DeliveryLogs, body.Page, body.Categories)));
}

// Works in two passes: the first only checks and collects ids, the second moves each delivery from
// Deliveries to DeliveryLogs and grants its item.
Answer GameState::ReceiveDeliveries(const Request& request) {
    const auto body = Read<M::ReceiveDeliveryItemsRequest>(request);
    if (!body.Ids || body.Ids->empty() || body.Ids->size() > MaxReceipt) return Bad("ids out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");

    // Every id is checked before anything changes: a refused receipt receives nothing.
    std::vector<std::int32_t> chosen;
    for (std::int32_t id : *body.Ids) {
        const auto same = [id](const M::UserDeliveryItem& d) { return d.Id == id; };
        auto waiting = std::find_if(user->Deliveries.begin(), user->Deliveries.end(), same);
        if (waiting == user->Deliveries.end()) {
            // The log tells a delivery that was already received (1001) from an id this user never
            // had (1002).
            if (std::any_of(user->DeliveryLogs.begin(), user->DeliveryLogs.end(), same))
                return Answer::Error(DeliveryAlreadyProcessed, "delivery already received");
            return Answer::Error(DeliveryNotFound, "no such delivery");
        }
        // A repeated id must stop here: the second pass would already have erased the delivery and
        // would then dereference the end iterator.
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end())
            return Answer::Error(DeliveryAlreadyProcessed, "delivery named twice");
        if (waiting->ItemCount < 0) return Bad("a delivery with a negative count");
        chosen.push_back(id);
    }

    const Sys::DateTime now = Sys::DateTime::UtcNow();
    std::int32_t changed = 0;
    for (std::int32_t id : chosen) {
        // Looked up again by id, because each erase invalidates iterators to later elements. The
        // first pass, under the same lock, ensures it is found.
        auto waiting = std::find_if(user->Deliveries.begin(), user->Deliveries.end(),
                                    [id](const M::UserDeliveryItem& d) { return d.Id == id; });
        // Copied before the erase destroys the element; the copy is then granted, marked and
        // logged.
        M::UserDeliveryItem received = *waiting;
        user->Deliveries.erase(waiting);
        // Grants take effect one by one: two deliveries of the same new song in one receipt give
        // the song first and points second, so changed becomes 1.
        if (GrantOrChange(*user, received.ItemId, received.ItemCount)) ++changed;
        received.State = 1;
        received.StateChangedAt = now;
        user->DeliveryLogs.push_back(received);
    }

    M::ReceiveDeliveryItemsResponse answer;
    answer.User = Share(user->User);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = ShareList(user->Musics);
    // Copied in reverse to list what is still waiting newest first, as Page does, but without
    // paging or categories.
    answer.UserDeliveryItems = ShareList(std::vector<M::UserDeliveryItem>(user->Deliveries.rbegin(),
                                                                          user->Deliveries.rend()));
    answer.ChangeCount = changed;
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

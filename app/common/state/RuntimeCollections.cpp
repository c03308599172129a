/*
 * Answers lookups, counts and filtered or sorted views over the lists held by the runtime
 * collections. Each query scans the held list at the moment of the call and caches nothing, so its
 * result follows the last SetData, Update or Clear. Records are handed out as shared pointers to
 * the stored objects, while sorted views order a new list of those pointers and leave the held
 * order alone. ReadNews is the one method here that changes a record, and it signals the update
 * stream itself. Completed missions also need the master data, and advertisement checks need the
 * server clock.
 */
#include "app/common/state/RuntimeCollections.h"

#include <algorithm>
#include <string>

#include "app/common/state/LmrUtils.h"
#include "app/common/state/StateClock.h"
#include "app/common/state/StateMaster.h"
#include "platform/core/Debug.h"

namespace RuntimeCollection {

std::int32_t UserItemsCollection::GetItemNum(std::int32_t itemId) const {
    // Update keeps ids unique, but a list adopted by SetData is not checked for duplicates; the
    // first match then decides, and counts are not added up.
    auto e = FindFirst([itemId](const M::UserItem& i) { return i.ItemId == itemId; });
    return e ? e->ItemCount : 0;
}

std::int32_t UserItemsCollection::Point() const { return GetItemNum(11003); }

std::int32_t UserLevelItemCollection::GetItemNum(std::int32_t itemId) const {
    // Presence alone decides: an entry whose Level is 0 still gives 1.
    return Any([itemId](const M::UserLevelItem& i) { return i.ItemId == itemId; }) ? 1 : 0;
}

std::int32_t UserLevelItemCollection::GetCategoryItemHasCount(std::int32_t category) const {
    std::int32_t count = 0;
    for (const auto& e : Data()) {
        if (e->Category == category) ++count;
    }
    return count;
}

std::int32_t UserLevelItemCollection::GetCategoryItemLvSum(std::int32_t category) const {
    // Summed in 64 bits because signed 32-bit overflow is undefined: levels 2147483647 and 1 add
    // up to 2147483648 here, and the cast then gives -2147483648.
    std::int64_t sum = 0;
    for (const auto& e : Data()) {
        if (e->Category == category) sum += e->Level;
    }
    return static_cast<std::int32_t>(sum);  // wraps as 32-bit arithmetic would, without overflow
}

// Adds up the Category values of the matching entries rather than counting them: one entry with
// Category 3 gives 3, and a second entry with the same id would make it 6.
std::int32_t UserLevelItemCollection::GetCategoryNum(std::int32_t itemId) const {
    std::int64_t sum = 0;
    for (const auto& e : Data()) {
        if (e->ItemId == itemId) sum += e->Category;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t UserLevelItemCollection::GetItemLv(std::int32_t itemId) const {
    // The range is tested before the lookup, so id 65000 gives 0 even if an entry with a level is
    // held.
    const bool levelled = (itemId >= 30000 && itemId <= 59999) || (itemId >= 80000 && itemId <= 89999);
    if (!levelled) return 0;
    auto e = FindFirst([itemId](const M::UserLevelItem& i) { return i.ItemId == itemId; });
    return e ? e->Level : 0;
}

std::int32_t UserLevelItemCollection::GetLimitOver(std::int32_t itemId) const {
    // Narrower than the range in GetItemLv: 80001 can have a level there, but here it logs
    // category 8 (80001 / 10000) and gives 0.
    if (itemId < 30000 || itemId > 59999) {
        Sys::Debug::LogWarning("GetLimitOver レベルを持たないアイテム:" + std::to_string(itemId) +
                               " category:" + std::to_string(itemId / 10000));
        return 0;
    }
    auto e = FindFirst([itemId](const M::UserLevelItem& i) { return i.ItemId == itemId; });
    return e ? e->LimitOver : 0;
}

std::int32_t UserMusicCollection::GetItemNum(std::int32_t itemId) const {
    return Any([itemId](const M::UserMusic& m) { return m.MusicId == itemId; }) ? 1 : 0;
}

std::int32_t UserMusicCollection::GetHasCount() const { return Count(); }

std::vector<std::int32_t> UserMissionCollection::GetCompleteCountInCategory(std::int32_t selectCategory) const {
    std::vector<std::int32_t> ids;
    std::shared_ptr<const IStateMaster> master;
    for (const auto& e : Data()) {
        if (e->State != 2) continue;
        // Fetched at the first completed mission and reused for the rest, so a list without
        // completed missions never asks for the master data. If none is available, ids is still
        // empty at this point.
        if (!master) {
            master = StateMaster::Get("UserMissionCollection.GetCompleteCountInCategory");
            if (!master) return ids;
        }
        const std::optional<std::int32_t> category = master->MissionCategory(e->MissionId);
        if (category && *category == selectCategory) ids.push_back(e->MissionId);
    }
    return ids;
}

std::shared_ptr<M::UserEventRewardLog> UserEventRewardLogCollection::GetDataByEventRewardId(
    std::int32_t eventRewardId) const {
    return FindFirst([eventRewardId](const M::UserEventRewardLog& l) { return l.EventRewardId == eventRewardId; });
}

ModelList<M::GachaCampaigns> GachaCampaignsCollection::GetDataListSortByStartTime() const {
    if (Count() == 0) return nullptr;
    // Copies the pointers, not the campaigns: sorting leaves the held order untouched, but a
    // change to a returned campaign shows in the collection too.
    auto list = std::make_shared<std::vector<std::shared_ptr<M::GachaCampaigns>>>(Data());
    std::stable_sort(list->begin(), list->end(),
                     [](const auto& a, const auto& b) { return a->StartAt < b->StartAt; });
    return list;
}

bool GachaCampaignsCollection::GetGachaGroup(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                             std::int32_t dischargeQuantity,
                                             std::shared_ptr<M::GachaGroup>& group) const {
    // Reset first, so a caller's earlier group cannot survive a false return.
    group = nullptr;
    if (Count() == 0) return false;
    auto campaign = FindFirst([gachaCampaignsId](const M::GachaCampaigns& c) { return c.Id == gachaCampaignsId; });
    if (!campaign || !campaign->GachaGroup) return false;
    for (const auto& g : *campaign->GachaGroup) {
        // Null groups are tested here because the base drops nulls only from its own list, not
        // from lists nested in an element. The group must also carry the campaign's id itself, and
        // the first full match wins.
        if (g && g->GachaCampaignsId == gachaCampaignsId && g->ConsumeItemId == itemId &&
            g->DischargeQuantity == dischargeQuantity) {
            group = g;
            return true;
        }
    }
    return false;
}

bool GachaCampaignsCollection::GetGachaGroupFreeByGachaCampaignsId(std::int32_t gachaCampaignsId,
                                                                   std::shared_ptr<M::GachaGroup>& group) const {
    return GetGachaGroup(gachaCampaignsId, 16001, 1, group);
}

bool GachaCampaignsCollection::GetGachaGroupOnceByGachaCampaignsId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                                                   std::shared_ptr<M::GachaGroup>& group) const {
    return GetGachaGroup(gachaCampaignsId, itemId, 1, group);
}

bool GachaCampaignsCollection::GetGachaGroupTenByGachaCampaignsId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                                                  std::shared_ptr<M::GachaGroup>& group) const {
    // The quantity must be exactly 10; a group that discharges 11 is not found.
    return GetGachaGroup(gachaCampaignsId, itemId, 10, group);
}

std::int32_t UserPlacementCollection::GetAccessoryInAccSlot(std::int32_t spotId, std::int32_t accSlot) const {
    auto e = FindFirst([&](const M::UserPlacement& p) { return p.SpotItemId == spotId && p.Slot == accSlot; });
    return e ? e->PlaceItemId : 0;
}

// Spot, slot and PlacementType are ignored, so a placement on a spot that is not selected counts
// as well.
bool UserPlacementCollection::IsPutAccessory(std::int32_t accessoryId) const {
    return Any([accessoryId](const M::UserPlacement& p) { return p.PlaceItemId == accessoryId; });
}

std::pair<std::int32_t, std::int32_t> UserPlacementCollection::GetAccSlotAtAccessory(std::int32_t accessoryId) const {
    auto e = FindFirst([accessoryId](const M::UserPlacement& p) { return p.PlaceItemId == accessoryId; });
    return e ? std::pair{e->SpotItemId, e->Slot} : std::pair{0, 0};
}

std::vector<std::shared_ptr<M::EventBuff>> EventBuffCollection::GetItemListByEventId(std::int32_t eventId) const {
    std::vector<std::shared_ptr<M::EventBuff>> list;
    for (const auto& e : Data()) {
        if (e->EventId == eventId) list.push_back(e);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return list;
}

// The id is an event's, compared with EventId, whereas GetItemById compares the reward's own Id.
// Rewards with equal ConditionalNum keep list order.
std::vector<std::shared_ptr<M::EventReward>> EventRewardCollection::GetSortItemListById(std::int32_t id) const {
    std::vector<std::shared_ptr<M::EventReward>> list;
    for (const auto& e : Data()) {
        if (e->EventId == id) list.push_back(e);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->ConditionalNum < b->ConditionalNum; });
    return list;
}

std::shared_ptr<M::EventReward> EventRewardCollection::GetItemById(std::int32_t id) const {
    return FindFirst([id](const M::EventReward& r) { return r.Id == id; });
}

void NewsObjectCollection::ReadNews(std::int32_t newsId) {
    auto e = FindFirst([newsId](const M::NewsObject& n) { return n.Id == newsId; });
    if (!e) {
        Sys::Debug::Log("■指定のおしらせが見つかりませんでした:" + std::to_string(newsId));
        return;
    }
    // The record is changed through its shared pointer, which the collection cannot notice, hence
    // the explicit signal. It is sent even if the entry was already read.
    e->ReadStatus = 1;
    UpdateNotify();
}

}  // namespace RuntimeCollection

bool UserPassportRewardLogCollection::IsGetReward(std::int32_t rewardId) const {
    return Any([rewardId](const Server::Models::UserPassportRewardLog& l) { return l.RewardId == rewardId; });
}

std::vector<std::shared_ptr<Server::Models::UserDeliveryItem>> UserDeliveryItemCollection::GetUserDeliveryItemList(
    std::int32_t state) const {
    std::vector<std::shared_ptr<Server::Models::UserDeliveryItem>> list;
    for (const auto& e : Data()) {
        if (e->State == state) list.push_back(e);
    }
    // Latest first; an undated entry after every dated one; equal keys keep list order.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // This test must come first: two undated entries then compare false both ways and count as
        // equal. With the tests swapped, each would precede the other, which breaks the strict
        // weak ordering that stable_sort requires.
        if (!a->StateChangedAt) return false;
        if (!b->StateChangedAt) return true;
        return *a->StateChangedAt > *b->StateChangedAt;
    });
    // Cut only after sorting, so 130 matches lose the 30 that sort last, not the last 30 of the
    // list.
    if (list.size() > MaxListCount) list.resize(MaxListCount);
    return list;
}

std::shared_ptr<Server::Models::UserDeliveryItem> UserDeliveryItemCollection::GetLastUserDeliveryItem() const {
    // Last in list order, whatever its date or state.
    return Data().empty() ? nullptr : Data().back();
}

// This collection is keyless, so Update on a non-empty list changes nothing; fresh view counts
// have to come in through SetData.
std::shared_ptr<Server::Models::UserAdvertisement> UserAdvertisementCollection::GerAdvertisement(
    std::int32_t advertisementId) const {
    return FindFirst(
        [advertisementId](const Server::Models::UserAdvertisement& a) { return a.AdvertisementId == advertisementId; });
}

bool UserAdvertisementCollection::IsViewable(std::int32_t advertisementId) const {
    auto e = GerAdvertisement(advertisementId);
    if (!e) return false;
    if (LmrUtils::GetAdsRest(advertisementId, e->ViewCount) <= 0) return false;
    if (!e->NextViewableAt) return true;
    // The boundary counts as viewable: the check passes as soon as the clock equals
    // NextViewableAt.
    return *e->NextViewableAt <= StateClock::Now();
}

std::int32_t UserAdvertisementCollection::GatTodyViewCount(std::int32_t advertisementId) const {
    auto e = GerAdvertisement(advertisementId);
    // Gives the stored count without any date check; 0 can mean no entry or no views.
    return e ? e->ViewCount : 0;
}

std::shared_ptr<Server::Models::News> NewsCollection::GetData(std::int32_t newsId) const {
    return FindFirst([newsId](const Server::Models::News& n) { return n.Id == newsId; });
}

// The result points to the stored story itself, or is null for an unknown id.
std::shared_ptr<Server::Models::Story> StoryCollection::GetStoryById(std::int32_t storyId) const {
    return FindFirst([storyId](const Server::Models::Story& s) { return s.Id == storyId; });
}

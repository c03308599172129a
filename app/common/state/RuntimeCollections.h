#pragma once
// The runtime collections of the user's server state. Keyed collections upsert by their key in Update; keyless
// ones take a merge only when empty. Every lookup scans in list order and answers 0, false, none, an empty list
// or (0, 0) when nothing matches.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Server/Models/Models.h"
#include "app/common/state/RuntimeCollectionBase.h"

namespace RuntimeCollection {

namespace M = Server::Models;

class UserItemsCollection : public KeyedRuntimeCollection<M::UserItem, &M::UserItem::ItemId> {
public:
    std::int32_t GetItemNum(std::int32_t itemId) const;
    // The point balance, the held count of item 11003.
    std::int32_t Point() const;
};

class UserLevelItemCollection : public KeyedRuntimeCollection<M::UserLevelItem, &M::UserLevelItem::ItemId> {
public:
    // 1 when the item is held (a levelled item is owned once), else 0.
    std::int32_t GetItemNum(std::int32_t itemId) const;
    std::int32_t GetCategoryItemHasCount(std::int32_t category) const;
    std::int32_t GetCategoryItemLvSum(std::int32_t category) const;
    std::int32_t GetCategoryNum(std::int32_t itemId) const;
    // The level of a costume, accessory, spot (30000..59999) or classmate item (80000..89999); 0 otherwise.
    std::int32_t GetItemLv(std::int32_t itemId) const;
    // The limit-over count of a costume, accessory or spot; other ids log a warning and give 0.
    std::int32_t GetLimitOver(std::int32_t itemId) const;
};

class UserMusicCollection : public KeyedRuntimeCollection<M::UserMusic, &M::UserMusic::MusicId> {
public:
    std::int32_t GetItemNum(std::int32_t itemId) const;
    std::int32_t GetHasCount() const;
};

class UserSkillCollection : public KeyedRuntimeCollection<M::UserSkill, &M::UserSkill::SkillId> {};

class UserClassmateCollection
    : public KeyedRuntimeCollection<M::UserClassmate, &M::UserClassmate::ClassmateItemId> {};

class UserConsumableItemCollection
    : public KeyedRuntimeCollection<M::UserConsumableItem, &M::UserConsumableItem::ConsumableItemId> {};

class UserMissionCollection : public KeyedRuntimeCollection<M::UserMission, &M::UserMission::MissionId> {
public:
    // The ids of the completed missions (State 2) whose master row is of that category, in list order. A
    // mission that the master data lack is left out.
    std::vector<std::int32_t> GetCompleteCountInCategory(std::int32_t selectCategory) const;
};

class UserEventRewardLogCollection
    : public KeyedRuntimeCollection<M::UserEventRewardLog, &M::UserEventRewardLog::EventRewardId> {
public:
    std::shared_ptr<M::UserEventRewardLog> GetDataByEventRewardId(std::int32_t eventRewardId) const;
};

class GachaCampaignsCollection : public KeyedRuntimeCollection<M::GachaCampaigns, &M::GachaCampaigns::Id> {
public:
    // None when empty; otherwise a new list sorted by StartAt ascending.
    ModelList<M::GachaCampaigns> GetDataListSortByStartTime() const;
    bool GetGachaGroup(std::int32_t gachaCampaignsId, std::int32_t itemId, std::int32_t dischargeQuantity,
                       std::shared_ptr<M::GachaGroup>& group) const;
    // One draw paid with the daily gacha ticket (16001).
    bool GetGachaGroupFreeByGachaCampaignsId(std::int32_t gachaCampaignsId,
                                             std::shared_ptr<M::GachaGroup>& group) const;
    bool GetGachaGroupOnceByGachaCampaignsId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                             std::shared_ptr<M::GachaGroup>& group) const;
    bool GetGachaGroupTenByGachaCampaignsId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                            std::shared_ptr<M::GachaGroup>& group) const;
};

class UserPlacementCollection : public RuntimeCollectionBase<M::UserPlacement> {
public:
    std::int32_t GetAccessoryInAccSlot(std::int32_t spotId, std::int32_t accSlot) const;
    bool IsPutAccessory(std::int32_t accessoryId) const;
    // (SpotItemId, Slot) of the first placement of that accessory; (0, 0) when none.
    std::pair<std::int32_t, std::int32_t> GetAccSlotAtAccessory(std::int32_t accessoryId) const;
};

class EventBuffCollection : public RuntimeCollectionBase<M::EventBuff> {
public:
    std::vector<std::shared_ptr<M::EventBuff>> GetItemListByEventId(std::int32_t eventId) const;
};

class EventRewardCollection : public RuntimeCollectionBase<M::EventReward> {
public:
    std::vector<std::shared_ptr<M::EventReward>> GetSortItemListById(std::int32_t id) const;
    std::shared_ptr<M::EventReward> GetItemById(std::int32_t id) const;
};

class NewsObjectCollection : public RuntimeCollectionBase<M::NewsObject> {
public:
    // Marks the entry read and signals; an unknown id is logged and changes nothing.
    void ReadNews(std::int32_t newsId);
};

class UserGachasCollection : public RuntimeCollectionBase<M::UserGacha> {};

}  // namespace RuntimeCollection

class UserPassportRewardLogCollection
    : public KeyedRuntimeCollection<Server::Models::UserPassportRewardLog,
                                    &Server::Models::UserPassportRewardLog::RewardId> {
public:
    bool IsGetReward(std::int32_t rewardId) const;
};

class UserDeliveryItemCollection
    : public KeyedRuntimeCollection<Server::Models::UserDeliveryItem, &Server::Models::UserDeliveryItem::Id> {
public:
    static constexpr std::size_t MaxListCount = 100;

    // Received rewards that the server changed into points, as the last reward answer reported.
    std::int32_t ChangeCount = 0;

    // The entries in that state, latest StateChangedAt first, undated ones last, equal dates in list order;
    // at most the first 100.
    std::vector<std::shared_ptr<Server::Models::UserDeliveryItem>> GetUserDeliveryItemList(std::int32_t state) const;
    std::shared_ptr<Server::Models::UserDeliveryItem> GetLastUserDeliveryItem() const;
};

class GachaItemsCollection
    : public KeyedRuntimeCollection<Server::Models::ItemObject, &Server::Models::ItemObject::ItemId> {};

class UserAdvertisementCollection : public RuntimeCollectionBase<Server::Models::UserAdvertisement> {
public:
    std::shared_ptr<Server::Models::UserAdvertisement> GerAdvertisement(std::int32_t advertisementId) const;
    // Watchable now: an entry exists, views are left today (LmrUtils::GetAdsRest) and NextViewableAt is absent
    // or not after the server clock's now.
    bool IsViewable(std::int32_t advertisementId) const;
    std::int32_t GatTodyViewCount(std::int32_t advertisementId) const;
};

class NewsCollection : public RuntimeCollectionBase<Server::Models::News> {
public:
    std::shared_ptr<Server::Models::News> GetData(std::int32_t newsId) const;
};

class StoryCollection : public RuntimeCollectionBase<Server::Models::Story> {
public:
    std::shared_ptr<Server::Models::Story> GetStoryById(std::int32_t storyId) const;
};

class ShopListObjectCollection : public RuntimeCollectionBase<Server::Models::ShopListObject> {};

class PassportRewardsCollection : public RuntimeCollectionBase<Server::Models::PassportReward> {};

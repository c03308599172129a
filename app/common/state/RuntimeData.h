#pragma once
// The one process-wide store of the signed-in user's server state (RuntimeData::Instance()). The endpoint
// wrappers are its only writers of server state; everything else reads it, subscribes to its update streams
// and asks its derived queries. Main thread only; nothing is locked. Clear empties the user-dependent part.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Server/Models/Models.h"
#include "app/common/state/AppInfo.h"
#include "app/common/state/LocalSaveData.h"
#include "app/common/state/RuntimeCollections.h"
#include "app/common/state/RuntimeSingles.h"
#include "app/common/state/ServerInfoData.h"
#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/rx/Subject.h"

// The signed-in user. User is never none: an empty record before the login and after Clear.
class UserData {
public:
    UserData();

    bool IsLoggedIn() const { return _isLoggedIn; }
    const std::shared_ptr<Server::Models::User>& User() const { return _user; }
    // A plain stream of the new record on SetUser and Clear (no replay).
    Rx::Observable<std::shared_ptr<Server::Models::User>> OnUpdateUser() const { return _onUpdateUser; }

    // Stores the answer's record, marks logged in, gives the server clock the answer's time, then tells the
    // stream. An answer without a user record keeps the previous record (logged; only the clock moves).
    void SetUser(std::shared_ptr<Server::Models::User> user, Sys::DateTime serverTime);
    void Clear();

private:
    bool _isLoggedIn = false;
    std::shared_ptr<Server::Models::User> _user;
    Rx::Subject<std::shared_ptr<Server::Models::User>> _onUpdateUser;
};

// One row of the limit-over table that the shared game rules build from the level-cap table.
struct LimitOverInfo {
    std::int32_t LimitOverCount = 0;
    std::int32_t LvLimit = 0;
    std::int32_t Rank = 0;
    std::int32_t Step = 0;
    std::int32_t Next = 0;
    std::int32_t CostumeVariation = 0;
};

class RuntimeData {
public:
    // The store of the process, created on first use.
    static RuntimeData& Instance();

    // A separate store (tests); the app uses Instance().
    RuntimeData() = default;
    RuntimeData(const RuntimeData&) = delete;
    RuntimeData& operator=(const RuntimeData&) = delete;

    // Members in creation order; "kept" ones survive Clear.
    ::LocalSaveData LocalSaveData;                                      // kept
    ::AppInfo AppInfo;                                                  // kept
    ServerInfoData ServerInfo;
    RuntimeCollection::GachaCampaignsCollection GachaCampaigns;
    EventSingle Event;                                                  // kept
    RuntimeCollection::EventRewardCollection EventRewards;
    RuntimeCollection::EventBuffCollection EventBuffs;
    NewsCollection News;                                                // kept
    ::UserData UserData;
    UserDeliveryItemCollection UserDeliveryItems;                       // ChangeCount kept
    UserDeliveryItemCollection UserDeliveryLogs;
    LoginBonusCollention LoginBonus;
    RuntimeCollection::NewsObjectCollection NewsObjects;                // kept
    UserHomeSingle UserHome;
    RuntimeCollection::UserPlacementCollection UserPlacements;
    RuntimeCollection::UserItemsCollection UserItems;
    RuntimeCollection::UserLevelItemCollection UserLevelItems;
    RuntimeCollection::UserMusicCollection UserMusics;
    RuntimeCollection::UserSkillCollection UserSkills;
    RuntimeCollection::UserConsumableItemCollection UserConsumableItems;
    RuntimeCollection::UserClassmateCollection UserClassmates;          // kept
    RuntimeCollection::UserMissionCollection UserMissions;
    UserEventSingle UserEvent;                                          // BuffRate kept
    RuntimeCollection::UserEventRewardLogCollection UserEventRewardLogs;
    RuntimeCollection::UserGachasCollection UserGachas;
    GachaItemsCollection GachaItems;
    ShopListObjectCollection ShopItems;
    StoryCollection Storys;                                             // kept
    UserAdvertisementCollection UserAdvertisements;
    PassportSingle Passport;                                            // kept
    PassportRewardsCollection PassportRewards;                          // kept
    UserPassportSingle UserPassport;
    UserPassportRewardLogCollection UserPassportRewardLogs;
    Sys::NullableString TakeOverId;                                     // kept
    std::shared_ptr<std::vector<std::int32_t>> ConnectAuthTypeList;     // kept
    bool IsDownload = false;                                            // kept

    // Update streams (replaying).
    Rx::Observable<Rx::Unit> OnUpdateUserHome() const { return UserHome.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserItems() const { return UserItems.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserLevelItems() const { return UserLevelItems.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserSkills() const { return UserSkills.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserConsumableItems() const { return UserConsumableItems.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserClassmates() const { return UserClassmates.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserMusics() const { return UserMusics.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserPlacements() const { return UserPlacements.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserMissions() const { return UserMissions.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserAdvertisements() const { return UserAdvertisements.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdatePresentBox() const { return UserDeliveryItems.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateNewsObjects() const { return NewsObjects.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdatePassport() const { return Passport.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdatePassportRewards() const { return PassportRewards.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserPassport() const { return UserPassport.OnUpdate(); }
    Rx::Observable<Rx::Unit> OnUpdateUserPassportRewardLogs() const { return UserPassportRewardLogs.OnUpdate(); }

    // Derived queries; they read the members at the moment of the call and never fail.
    std::int32_t GemF() const { return UserData.User()->FreeCrystal; }
    std::int32_t GemP() const { return UserData.User()->Crystal; }
    std::int32_t Gem() const { return static_cast<std::int32_t>(static_cast<std::int64_t>(GemF()) + GemP()); }
    std::int32_t Point() const { return UserItems.Point(); }
    std::int32_t SelectSpot() const { return UserHome.PlaceItemId; }
    // The costume (placement type 0) and hand accessory (type 1000) placed on the selected spot; 0 when none.
    std::int32_t SelectCostume() const { return PlacedOnSelectedSpot(0); }
    std::int32_t HandAccessory() const { return PlacedOnSelectedSpot(1000); }
    bool IsTutorial() const { return UserHome.Level < 2; }

    // Held count: costumes, accessories and spots (category 3 to 5) and songs (60000..69999) are owned once
    // (1 or 0); everything else is counted in UserItems.
    std::int32_t GetItemNum(std::int32_t itemId) const;
    bool HasItem(std::int32_t itemId) const { return GetItemNum(itemId) > 0; }
    bool HasCostume(std::int32_t itemId) const { return HasItem(itemId); }
    bool HasAccessory(std::int32_t itemId) const { return HasItem(itemId); }
    bool HasSpot(std::int32_t itemId) const { return HasItem(itemId); }
    bool HasSong(std::int32_t itemId) const { return HasItem(itemId); }
    std::int32_t GetCostumeNum() const { return UserLevelItems.GetCategoryItemHasCount(3); }
    std::int32_t GetAccessoryNum() const { return UserLevelItems.GetCategoryItemHasCount(4); }
    std::int32_t GetSpotNum() const { return UserLevelItems.GetCategoryItemHasCount(5); }
    std::int32_t GetSongNum() const { return UserMusics.GetHasCount(); }
    std::int32_t CostumeLvSum() const { return UserLevelItems.GetCategoryItemLvSum(3); }
    std::int32_t AccessoryLvSum() const { return UserLevelItems.GetCategoryItemLvSum(4); }
    std::int32_t SpotLvSum() const { return UserLevelItems.GetCategoryItemLvSum(5); }
    std::int32_t GetItemLv(std::int32_t itemId) const { return UserLevelItems.GetItemLv(itemId); }
    std::int32_t GetLimitOver(std::int32_t itemId) const { return UserLevelItems.GetLimitOver(itemId); }
    std::int32_t GetCategoryNum(std::int32_t itemId) const { return UserLevelItems.GetCategoryNum(itemId); }
    std::int32_t GetFriendNum(std::int32_t friendId) const { return UserItems.GetItemNum(friendId); }
    std::int32_t GetAccessoryInAccSlot(std::int32_t spotId, std::int32_t accSlot) const {
        return UserPlacements.GetAccessoryInAccSlot(spotId, accSlot);
    }
    bool IsPutAccessory(std::int32_t accessoryId) const { return UserPlacements.IsPutAccessory(accessoryId); }
    std::pair<std::int32_t, std::int32_t> GetAccSlotAtAccessory(std::int32_t accessoryId) const {
        return UserPlacements.GetAccSlotAtAccessory(accessoryId);
    }

    // Empties the user-dependent members without update signals (the user stream is told the empty record).
    void Clear();

private:
    std::int32_t PlacedOnSelectedSpot(std::int32_t placementType) const;
};

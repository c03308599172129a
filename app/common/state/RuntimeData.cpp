/*
 * Keeps the signed-in user's record and routes store-wide queries to the collection that holds the
 * answer. SetUser and Clear replace the record object instead of editing it, so a pointer taken
 * earlier keeps showing the old user.
 */
#include "app/common/state/RuntimeData.h"

#include "app/common/state/StateClock.h"
#include "platform/core/Debug.h"

UserData::UserData() : _user(std::make_shared<Server::Models::User>()) {}

void UserData::SetUser(std::shared_ptr<Server::Models::User> user, Sys::DateTime serverTime) {
    if (!user) {
        Sys::Debug::LogWarning("SetUser: the answer holds no user record; the previous record stays");
        StateClock::UpdateServerTime(serverTime);
        return;
    }
    _user = std::move(user);
    _isLoggedIn = true;
    StateClock::UpdateServerTime(serverTime);
    // Told last, so subscribers already find the new record, the login flag and the updated clock.
    _onUpdateUser.OnNext(_user);
}

void UserData::Clear() {
    _isLoggedIn = false;
    // A fresh empty record rather than null, because queries such as GemF dereference User()
    // unchecked.
    _user = std::make_shared<Server::Models::User>();
    _onUpdateUser.OnNext(_user);
}

RuntimeData& RuntimeData::Instance() {
    static RuntimeData instance;
    return instance;
}

std::int32_t RuntimeData::GetItemNum(std::int32_t itemId) const {
    // Integer division yields the category: 39999 / 10000 is 3, while 60001 gives 6 and falls
    // through to the song range.
    const std::int32_t category = itemId / 10000;
    if (category == 3 || category == 4 || category == 5) return UserLevelItems.GetItemNum(itemId);
    if (itemId >= 60000 && itemId <= 69999) return UserMusics.GetItemNum(itemId);
    return UserItems.GetItemNum(itemId);
}

std::int32_t RuntimeData::PlacedOnSelectedSpot(std::int32_t placementType) const {
    const std::int32_t spot = SelectSpot();
    for (const auto& p : UserPlacements.Data()) {
        // The first match in list order wins.
        if (p->SpotItemId == spot && p->PlacementType == placementType) return p->PlaceItemId;
    }
    return 0;
}

void RuntimeData::Clear() {
    GachaCampaigns.Clear();
    EventRewards.Clear();
    EventBuffs.Clear();
    UserData.Clear();
    ServerInfo.Clear();
    UserHome.Clear();
    UserPlacements.Clear();
    UserItems.Clear();
    UserLevelItems.Clear();
    UserMusics.Clear();
    UserSkills.Clear();
    UserConsumableItems.Clear();
    UserMissions.Clear();
    UserEventRewardLogs.Clear();
    UserEvent.Clear();
    UserGachas.Clear();
    UserDeliveryItems.Clear();
    UserDeliveryLogs.Clear();
    LoginBonus.Clear();
    GachaItems.Clear();
    ShopItems.Clear();
    UserAdvertisements.Clear();
    UserPassport.Clear();
    UserPassportRewardLogs.Clear();
}

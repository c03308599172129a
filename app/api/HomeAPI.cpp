/*
 * Loads the home state and sends the changes made to it: heart totals, level-ups, layout, skills
 * and classmates. Apart from ItemLvUp, which stores nothing, each call writes the records of a
 * good answer into RuntimeData before its task completes, and an error or an answer without data
 * leaves the held state alone. A missing home, event or pass record keeps the held one, whereas
 * lists are replaced whole. Costume, spot and accessory changes all go through SetLayout.
 */
#include "app/api/HomeAPI.h"

#include "Server/Endpoints/HomeEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> HomeAPI::GetHomeInfo() {
    std::function<Tasks::Task<ApiResponse<GetHomeInfoResponse>>()> stub = Server::Home::HomeGetHomeInfoPost;
    auto response = co_await Post<GetHomeInfoResponse>(std::move(stub), "HomeGetHomeInfoPost");
    if (response.Error || !response.Data) co_return false;
    auto& store = RuntimeData::Instance();
    const auto& data = *response.Data;
    // A guard for single records: a null here would otherwise replace the home that is held.
    if (data.UserHome) store.UserHome.SetData(data.UserHome);
    store.UserPlacements.SetData(data.UserPlacements);
    store.UserItems.SetData(data.UserItems);
    store.UserLevelItems.SetData(data.UserLevelItems);
    store.UserMusics.SetData(data.UserMusics);
    store.UserSkills.SetData(data.UserSkills);
    store.UserClassmates.SetData(data.UserClassmates);
    if (data.UserEvent) store.UserEvent.SetData(data.UserEvent);
    store.UserAdvertisements.SetData(data.UserAdvertisements);
    if (data.UserPassport) {
        store.UserPassport.SetData(data.UserPassport);
        // The server's point total replaces the local tap count whenever a pass record comes back.
        store.LocalSaveData.PassportTapCount = data.UserPassport->Point;
    }
    co_return true;
}

// The bonus shows only through the returned home record; an answer without one still gives true
// and changes nothing.
Tasks::Task<bool> HomeAPI::GetComebackBonus() {
    std::function<Tasks::Task<ApiResponse<GetOutgameHeartResponse>>()> stub = Server::Home::HomeGetOutgameHeartPost;
    auto response = co_await Post<GetOutgameHeartResponse>(std::move(stub), "HomeGetOutgameHeartPost");
    if (response.Error || !response.Data) co_return false;
    if (response.Data->UserHome) RuntimeData::Instance().UserHome.SetData(response.Data->UserHome);
    co_return true;
}

// Sends the hearts added along with the total, and the clicks and pass points beside them. The
// values go out as given, so the caller has to keep the added amount and the total in step.
Tasks::Task<bool> HomeAPI::HeartCount(double addHeartCount, double totalHeartCount, std::int32_t addClickCount,
                                      std::int32_t passportPoint) {
    UpdateHeartCountRequest request;
    request.AddHeartCount = addHeartCount;
    request.TotalHeartCount = totalHeartCount;
    request.AddClickCount = addClickCount;
    request.PassportPoint = passportPoint;
    auto response = co_await Post<UpdateHeartCountRequest, UpdateHeartCountResponse>(
        Server::Home::HomeUpdateHeartCountPost, request, "HomeUpdateHeartCountPost");
    if (response.Error || !response.Data) co_return false;
    auto& store = RuntimeData::Instance();
    const auto& data = *response.Data;
    if (data.UserHome) store.UserHome.SetData(data.UserHome);
    if (data.UserEvent) {
        store.UserEvent.SetData(data.UserEvent);
        // Set, not added: with a local count of 120 and an answered count of 118, the counter
        // becomes 118. The pass counter below follows the same rule.
        store.LocalSaveData.EventTapCount = data.UserEvent->ClickCount;
    }
    if (data.UserPassport) store.LocalSaveData.PassportTapCount = data.UserPassport->Point;
    co_return true;
}

Tasks::Task<bool> HomeAPI::ItemLvUp(std::int32_t itemId, std::int32_t addLv, double addHeartCount,
                                    double totalHeartCount) {
    LevelUpRequest request;
    request.TargetItemId = itemId;
    request.AddLevel = addLv;
    request.AddHeartCount = addHeartCount;
    request.TotalHeartCount = totalHeartCount;
    auto response = co_await Post<LevelUpRequest, LevelUpResponse>(Server::Home::HomeLevelUpPost, request,
                                                                   "HomeLevelUpPost");
    // Only the error is looked at, so true means that the server took the level-up, not that the
    // new level is held. GetHomeInfo is the call here that brings the level items up to date.
    co_return !response.Error;
}

// The common path of all layout changes. The heart amounts travel with the change, so a layout
// call also reports hearts to the server.
Tasks::Task<bool> HomeAPI::SetLayout(std::int32_t itemId, std::int32_t slot, bool isRemove, double addHeartCount,
                                     double totalHeartCount) {
    SetLayoutRequest request;
    request.TargetItemId = itemId;
    // The request carries the flag as a number: 1 takes the item off, 0 puts it on.
    request.IsRemove = isRemove ? 1 : 0;
    request.Slot = slot;
    request.AddHeartCount = addHeartCount;
    request.TotalHeartCount = totalHeartCount;
    auto response = co_await Post<SetLayoutRequest, SetLayoutResponse>(Server::Home::HomeSetLayoutPost, request,
                                                                       "HomeSetLayoutPost");
    if (response.Error || !response.Data) co_return false;
    auto& store = RuntimeData::Instance();
    if (response.Data->UserHome) store.UserHome.SetData(response.Data->UserHome);
    // The whole placement list is replaced, so items that the change displaced need no handling
    // here.
    store.UserPlacements.SetData(response.Data->UserPlacements);
    co_return true;
}

Tasks::Task<bool> HomeAPI::ChangeCostume(std::int32_t costumeId, double addHeartCount, double totalHeartCount) {
    // A costume always uses slot 0 and is never sent as a removal; wearing another one is the way
    // to change it. ChangeSpot works alike.
    return SetLayout(costumeId, 0, false, addHeartCount, totalHeartCount);
}

Tasks::Task<bool> HomeAPI::ChangeSpot(std::int32_t spotId, double addHeartCount, double totalHeartCount) {
    return SetLayout(spotId, 0, false, addHeartCount, totalHeartCount);
}

Tasks::Task<bool> HomeAPI::PutAccessory(std::int32_t accessoryId, std::int32_t slot, bool isRemove,
                                        double addHeartCount, double totalHeartCount) {
    // Accessories are the case where the caller chooses the slot and may also remove.
    return SetLayout(accessoryId, slot, isRemove, addHeartCount, totalHeartCount);
}

Tasks::Task<bool> HomeAPI::UseSkill(std::int32_t skillId) {
    UseSkillRequest request;
    request.SkillId = skillId;
    auto response = co_await Post<UseSkillRequest, UseSkillResponse>(Server::Home::HomeUseSkillPost, request,
                                                                     "HomeUseSkillPost");
    if (response.Error || !response.Data) co_return false;
    // Passes on just the one skill used, where GetHomeInfo replaces the whole list. An answer
    // without the record still gives true.
    if (response.Data->UserSkill) RuntimeData::Instance().UserSkills.Update(response.Data->UserSkill);
    co_return true;
}

Tasks::Task<bool> HomeAPI::UseFriend(std::int32_t friendId) {
    UseClassmateRequest request;
    // The friend id is sent as the classmate's item id, and the answered record updates the held
    // classmates as UseSkill does for skills.
    request.ClassmateItemId = friendId;
    auto response = co_await Post<UseClassmateRequest, UseClassmateResponse>(Server::Home::HomeUseClassmatePost,
                                                                             request, "HomeUseClassmatePost");
    if (response.Error || !response.Data) co_return false;
    if (response.Data->UserClassmate) RuntimeData::Instance().UserClassmates.Update(response.Data->UserClassmate);
    co_return true;
}

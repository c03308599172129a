// The home: its information, level-ups, heart totals, layout, skills and classmate items.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

Answer GameState::HomeInfo(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetHomeInfoResponse answer;
    answer.User = Share(user->User);
    answer.UserHome = Share(user->Home);
    answer.UserPlacements = ShareList(user->Placements);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = std::make_shared<std::vector<std::shared_ptr<M::UserMusic>>>();
    answer.UserSkills = ShareList(user->Skills);
    answer.UserAdvertisements = std::make_shared<std::vector<std::shared_ptr<M::UserAdvertisement>>>();
    answer.UserPassport = Share(user->Passport);
    answer.UserClassmates = ShareList(user->Classmates);
    return Answer::Ok(Write(answer));
}

Answer GameState::OutgameHeart(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetOutgameHeartResponse answer;
    answer.UserHome = Share(user->Home);
    return Answer::Ok(Write(answer));
}

Answer GameState::LevelUp(const Request& request) {
    const auto body = Read<M::LevelUpRequest>(request);
    if (body.AddLevel <= 0 || body.AddLevel > 10000) return Bad("add_level out of range");
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The client has paid the level-up from its stock; the total it reports afterwards becomes the stock.
    user->Home.HeartCount = body.TotalHeartCount;
    M::LevelUpResponse answer;
    if (body.TargetItemId == BaseLevelItemId) {
        // The heroine's level lives in the home record.
        user->Home.Level += body.AddLevel;
        answer.UserHome = Share(user->Home);
        return Answer::Ok(Write(answer));
    }
    M::UserLevelItem* item = nullptr;
    for (auto& i : user->LevelItems)
        if (i.ItemId == body.TargetItemId) item = &i;
    if (!item) {
        M::UserLevelItem added;
        added.Id = static_cast<std::int32_t>(user->LevelItems.size()) + 1;
        added.UserId = user->User.UserId;
        added.ItemId = body.TargetItemId;
        user->LevelItems.push_back(added);
        item = &user->LevelItems.back();
    }
    item->Level += body.AddLevel;
    answer.UserHome = Share(user->Home);
    answer.UserLevelItem = Share(*item);
    return Answer::Ok(Write(answer));
}

Answer GameState::UpdateHeartCount(const Request& request) {
    const auto body = Read<M::UpdateHeartCountRequest>(request);
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->Home.HeartCount = body.TotalHeartCount;
    if (body.PassportPoint && *body.PassportPoint > user->Passport.Point) user->Passport.Point = *body.PassportPoint;
    M::UpdateHeartCountResponse answer;
    answer.UserHome = Share(user->Home);
    answer.UserPassport = Share(user->Passport);
    return Answer::Ok(Write(answer));
}

Answer GameState::SetLayout(const Request& request) {
    const auto body = Read<M::SetLayoutRequest>(request);
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->Home.HeartCount = body.TotalHeartCount;
    const std::int32_t spot = user->Home.PlaceItemId;
    std::erase_if(user->Placements, [&](const M::UserPlacement& p) {
        return p.SpotItemId == spot && p.Slot == body.Slot && (body.IsRemove || p.PlaceItemId != body.TargetItemId);
    });
    if (!body.IsRemove) {
        M::UserPlacement placement;
        placement.Id = static_cast<std::int32_t>(user->Placements.size()) + 1;
        placement.UserId = user->User.UserId;
        placement.SpotItemId = spot;
        placement.PlaceItemId = body.TargetItemId;
        placement.Slot = body.Slot;
        user->Placements.push_back(placement);
    }
    M::SetLayoutResponse answer;
    answer.UserHome = Share(user->Home);
    answer.UserPlacements = ShareList(user->Placements);
    return Answer::Ok(Write(answer));
}

Answer GameState::UseSkill(const Request& request) {
    const auto body = Read<M::UseSkillRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::UserSkill* skill = nullptr;
    for (auto& s : user->Skills)
        if (s.SkillId == body.SkillId) skill = &s;
    if (!skill) {
        M::UserSkill added;
        added.Id = static_cast<std::int32_t>(user->Skills.size()) + 1;
        added.UserId = user->User.UserId;
        added.SkillId = body.SkillId;
        added.Level = 1;
        user->Skills.push_back(added);
        skill = &user->Skills.back();
    }
    skill->BufEndAt = Sys::DateTime::Now();
    M::UseSkillResponse answer;
    answer.UserSkill = Share(*skill);
    return Answer::Ok(Write(answer));
}

Answer GameState::UseClassmate(const Request& request) {
    const auto body = Read<M::UseClassmateRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::UserClassmate* mate = nullptr;
    for (auto& c : user->Classmates)
        if (c.ClassmateItemId == body.ClassmateItemId) mate = &c;
    if (!mate) {
        M::UserClassmate added;
        added.Id = static_cast<std::int32_t>(user->Classmates.size()) + 1;
        added.UserId = user->User.UserId;
        added.ClassmateItemId = body.ClassmateItemId;
        user->Classmates.push_back(added);
        mate = &user->Classmates.back();
    }
    mate->BufEndAt = Sys::DateTime::Now();
    M::UseClassmateResponse answer;
    answer.UserClassmate = Share(*mate);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

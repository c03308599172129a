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
    answer.UserMusics = ShareList(user->Musics);
    answer.UserSkills = ShareList(user->Skills);
    answer.UserAdvertisements = ShareList(user->Advertisements);
    answer.UserPassport = Share(user->Passport);
    answer.UserClassmates = ShareList(user->Classmates);
    // Taking part in the running event is what lets the title load the event data.
    if (auto* event = JoinRunningEvent(*user)) answer.UserEvent = Share(*event);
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

namespace {

// The client's highest levels: the heroine's base level and the skills; other items follow the level caps.
constexpr std::int32_t MaxBaseLevel = 9999;
constexpr std::int32_t MaxSkillLevel = 99;
// The client's limit-over table holds at most this many counts.
constexpr std::int32_t MaxLimitOverEntries = 100000;

// The hearts the client pays for the level after `level`: the cost row of that level, in the column that the
// level-up rule's cost table names (1 base level, 2 item, 3 skill); another table costs nothing, and so does a
// level that the cost table lacks.
double LevelCost(const GameTables& tables, std::int32_t costTable, std::int32_t level) {
    const auto row = tables.Row<MasterData::Costs>(level);
    if (!row) return 0;
    switch (costTable) {
        case 1: return static_cast<double>(row->NextcostLmr());
        case 2: return static_cast<double>(row->NextcostItem());
        case 3: return static_cast<double>(row->NextcostSkill());
        default: return 0;
    }
}

// The level cap of an item at its limit-over count, from the level-cap rows as the client lays them out (each
// row covers the counts from the last one up to below its limit_over_count, at least one); 0 outside the table.
std::int32_t LevelCapAt(const GameTables& tables, std::int32_t limitOver) {
    std::int32_t key = 0;
    for (const auto& row : tables.Rows<MasterData::LvCaps>()) {
        do {
            if (key == limitOver) return row.LvLimit();
            if (++key >= MaxLimitOverEntries || key > limitOver) return 0;
        } while (key < row.LimitOverCount());
    }
    return 0;
}

}  // namespace

Answer GameState::LevelUp(const Request& request) {
    const auto body = Read<M::LevelUpRequest>(request);
    if (body.AddLevel <= 0 || body.AddLevel > MaxBaseLevel) return Bad("add_level out of range");
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    const std::int32_t category = body.TargetItemId / 10000;
    const auto rule = Tables().Row<MasterData::LvUps>(body.TargetItemId);
    if (!rule || category < 2 || category > 5) return Answer::Error(GameCodes::UnknownEntry, "no level-up for the item");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");

    // The level now and the cap: the base level lives in the home record, a skill's in its skill record (level 1
    // while it has none: the client counts every skill as held), an item's in its held record.
    std::int32_t missingSkillLevel = 1;
    std::int32_t* level = &missingSkillLevel;
    std::int32_t cap = 0;
    M::UserLevelItem* item = nullptr;
    if (body.TargetItemId == BaseLevelItemId) {
        level = &user->Home.Level;
        cap = MaxBaseLevel;
    } else if (category == 2) {
        for (auto& s : user->Skills)
            if (s.SkillId == body.TargetItemId) level = &s.Level;
        cap = MaxSkillLevel;
    } else {
        for (auto& i : user->LevelItems)
            if (i.ItemId == body.TargetItemId) item = &i;
        if (!item) return Bad("the item is not held");
        level = &item->Level;
        cap = LevelCapAt(Tables(), item->LimitOver);
    }
    if (*level < 1 || std::int64_t{*level} + body.AddLevel > cap) return Bad("level above the level cap");

    // The client pays each level from its stock (a double) and reports the hearts it earned since its last report
    // and its stock afterwards. What it paid, the server's stock plus the earned hearts minus the stock it
    // reports, must cover the cost, up to a rounding margin; paying more is accepted (hearts the server granted
    // may not have reached the client yet).
    double cost = 0;
    if (rule->CostType() == 1)
        for (std::int32_t l = *level; l < *level + body.AddLevel; ++l) cost += LevelCost(Tables(), rule->CostTable(), l);
    const double before = user->Home.HeartCount + body.AddHeartCount;
    const double margin = std::max(1.0, 1e-6 * std::max(before, cost));
    if (cost > before + margin) return Answer::Error(GameCodes::NotEnoughItems, "not enough hearts for the level-up");
    if (body.TotalHeartCount > before - cost + margin) return Bad("the heart counts do not pay the level-up");

    if (level == &missingSkillLevel) {
        M::UserSkill added;
        added.Id = static_cast<std::int32_t>(user->Skills.size()) + 1;
        added.UserId = user->User.UserId;
        added.SkillId = body.TargetItemId;
        added.Level = missingSkillLevel;
        user->Skills.push_back(added);
        level = &user->Skills.back().Level;
    }
    user->Home.HeartCount = body.TotalHeartCount;
    *level += body.AddLevel;
    M::LevelUpResponse answer;
    answer.UserHome = Share(user->Home);
    if (item) answer.UserLevelItem = Share(*item);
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
    // The event points are the client's running total while the event runs; they never go down.
    if (auto* event = JoinRunningEvent(*user)) {
        if (body.AddClickCount && *body.AddClickCount > event->ClickCount) {
            event->ClickCount = *body.AddClickCount;
            event->ClickUpdatedAt = Sys::DateTime::UtcNow();
        }
        answer.UserEvent = Share(*event);
    }
    answer.UserHome = Share(user->Home);
    answer.UserPassport = Share(user->Passport);
    return Answer::Ok(Write(answer));
}

namespace {

// Placement types as the client reads them: the worn costume is 0, an accessory has its master row's type (1000
// hand, 2000 floor, 3000 wall). The hand and the costume share slot 0; the floor and wall slots are 1 and 2.
constexpr std::int32_t CostumePlacementType = 0;
constexpr std::int32_t MaxAccessorySlot = 2;

Answer UnknownEntry(const char* message) { return Answer::Error(GameCodes::UnknownEntry, message); }

}  // namespace

// A spot target becomes the home's spot and places nothing (the placements of each spot stay with it). A costume
// is worn on the current spot (slot 0, placement type 0); an accessory stands in its slot of the current spot,
// replacing only a placement of the same kind there (the hand accessory and the worn costume share slot 0). A
// removal takes that accessory off wherever it stands. Only items the user holds are laid out.
Answer GameState::SetLayout(const Request& request) {
    const auto body = Read<M::SetLayoutRequest>(request);
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    const std::int32_t category = body.TargetItemId / 10000;
    std::int32_t placementType = CostumePlacementType;
    std::int32_t slot = 0;
    if (category == 3) {
        if (!Tables().Row<MasterData::Costumes>(body.TargetItemId)) return UnknownEntry("no such costume");
    } else if (category == 4) {
        const auto row = Tables().Row<MasterData::Accessories>(body.TargetItemId);
        if (!row) return UnknownEntry("no such accessory");
        if (body.Slot < 0 || body.Slot > MaxAccessorySlot) return Bad("slot out of range");
        placementType = row->PlacementType();
        slot = body.Slot;
    } else if (category == 5) {
        if (!Tables().Row<MasterData::Spots>(body.TargetItemId)) return UnknownEntry("no such spot");
    } else {
        return Bad("not a costume, accessory or spot");
    }
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const bool held = std::any_of(user->LevelItems.begin(), user->LevelItems.end(),
                                  [&](const M::UserLevelItem& i) { return i.ItemId == body.TargetItemId; });
    if (!held) return Bad("the item is not held");
    user->Home.HeartCount = body.TotalHeartCount;
    if (category == 5) {
        user->Home.PlaceItemId = body.TargetItemId;
    } else if (body.IsRemove) {
        std::erase_if(user->Placements, [&](const M::UserPlacement& p) {
            return p.PlaceItemId == body.TargetItemId && p.PlacementType != CostumePlacementType;
        });
    } else {
        const std::int32_t spot = user->Home.PlaceItemId;
        std::erase_if(user->Placements, [&](const M::UserPlacement& p) {
            return p.SpotItemId == spot && p.Slot == slot && p.PlacementType == placementType;
        });
        M::UserPlacement placement;
        placement.Id = static_cast<std::int32_t>(user->Placements.size()) + 1;
        placement.UserId = user->User.UserId;
        placement.SpotItemId = spot;
        placement.PlacementType = placementType;
        placement.PlaceItemId = body.TargetItemId;
        placement.Slot = slot;
        user->Placements.push_back(placement);
    }
    M::SetLayoutResponse answer;
    answer.UserHome = Share(user->Home);
    answer.UserPlacements = ShareList(user->Placements);
    return Answer::Ok(Write(answer));
}

Answer GameState::UseSkill(const Request& request) {
    const auto body = Read<M::UseSkillRequest>(request);
    const auto row = Tables().Row<MasterData::Skills>(body.SkillId);
    if (!row) return Answer::Error(GameCodes::UnknownEntry, "no such skill");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::Now();
    M::UserSkill* skill = nullptr;
    for (auto& s : user->Skills)
        if (s.SkillId == body.SkillId) skill = &s;
    if (skill && skill->NextUsableAt && now < *skill->NextUsableAt)
        return Answer::Error(GameCodes::AlreadyDone, "the skill is still running or cooling");
    if (!skill) {
        M::UserSkill added;
        added.Id = static_cast<std::int32_t>(user->Skills.size()) + 1;
        added.UserId = user->User.UserId;
        added.SkillId = body.SkillId;
        added.Level = 1;
        user->Skills.push_back(added);
        skill = &user->Skills.back();
    }
    // It runs run_sec seconds, then cools act_interval minutes.
    skill->BufEndAt = now.AddSeconds(std::max(0, row->RunSec()));
    skill->NextUsableAt = skill->BufEndAt->AddMinutes(std::max(0, row->ActInterval()));
    M::UseSkillResponse answer;
    answer.UserSkill = Share(*skill);
    return Answer::Ok(Write(answer));
}

namespace {
// lv_add_run_sec is text in the table: a whole number of seconds per level; anything else adds nothing.
std::int64_t SecondsPerLevel(const Sys::NullableString& text) {
    std::int64_t value = 0;
    const std::string_view digits = text.View();
    if (digits.empty() || digits.size() > 9) return 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

Answer GameState::UseClassmate(const Request& request) {
    const auto body = Read<M::UseClassmateRequest>(request);
    const auto row = Tables().Row<MasterData::ClassmateItems>(body.ClassmateItemId);
    if (!row) return Answer::Error(GameCodes::UnknownEntry, "no such classmate item");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::Now();
    M::UserClassmate* mate = nullptr;
    for (auto& c : user->Classmates)
        if (c.ClassmateItemId == body.ClassmateItemId) mate = &c;
    // The client rests a classmate cool_time seconds after its run's end.
    if (mate && mate->BufEndAt && now < mate->BufEndAt->AddSeconds(std::max(0, row->CoolTime())))
        return Answer::Error(GameCodes::AlreadyDone, "the classmate item is still running or resting");
    std::int64_t level = 0;
    for (const auto& i : user->LevelItems)
        if (i.ItemId == body.ClassmateItemId) level = std::max(0, i.Level);
    if (!mate) {
        M::UserClassmate added;
        added.Id = static_cast<std::int32_t>(user->Classmates.size()) + 1;
        added.UserId = user->User.UserId;
        added.ClassmateItemId = body.ClassmateItemId;
        user->Classmates.push_back(added);
        mate = &user->Classmates.back();
    }
    const std::int64_t seconds = std::max(0, row->DefaultRunSec()) + level * SecondsPerLevel(row->LvAddRunSec());
    mate->BufEndAt = now.AddSeconds(static_cast<double>(std::min<std::int64_t>(seconds, 365LL * 24 * 3600)));
    M::UseClassmateResponse answer;
    answer.UserClassmate = Share(*mate);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

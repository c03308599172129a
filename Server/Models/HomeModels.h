/*
 * Carries the home requests and answers between JSON and plain structs. A sender fills a request
 * struct, whose JSON_FORMATTER list names the key of each member; an answer takes the same path
 * back into its struct. GetHomeInfoResponse gathers the state in one object, and the narrower
 * answers reuse its record types, so a caller can update just the matching part. Level-up, layout
 * and periodic report requests share one pair of heart fields. The structs hold data only: they
 * check no ranges and compute no totals.
 */
#pragma once
// The home record, placements and the home requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The user's home record.
struct UserHome : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t RepeatType = 0;
    std::int32_t MusicId = 0;
    std::int32_t PlaceItemId = 0;
    std::int32_t Level = 0;
    // A double goes far beyond the int32 limit of 2147483647, but whole numbers stay exact only up
    // to 2^53. At 9007199254740992 adding 1 gives the same value back, so small gains can vanish
    // in very large counts and equality tests on them are unreliable.
    double HeartCount = 0;
    // Empty is a state of its own here, so test it before reading the time.
    std::optional<Sys::DateTime> HeartUpdatedAt;
    double ReturnHeartCount = 0;
    double EventHeartCount = 0;
    std::int32_t TotalPlayTime = 0;
};
// The parentheses keep a key and its member together as one macro argument. The macro sees only
// the pairs it is given, so a new member needs its own pair here. Renaming a member changes the
// right side alone; the quoted key is the protocol and must stay.
JSON_FORMATTER(UserHome,
    ("id", Id),
    ("user_id", UserId),
    ("repeat_type", RepeatType),
    ("music_id", MusicId),
    ("place_item_id", PlaceItemId),
    ("level", Level),
    ("heart_count", HeartCount),
    ("heart_updated_at", HeartUpdatedAt),
    ("return_heart_count", ReturnHeartCount),
    ("event_heart_count", EventHeartCount),
    ("total_play_time", TotalPlayTime))

// One item placed on a spot.
struct UserPlacement : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t SpotItemId = 0;
    std::int32_t PlacementType = 0;
    std::int32_t PlaceItemId = 0;
    // Key "param_1", with an underscore before the digit.
    std::optional<std::int32_t> Param1;
    std::int32_t Slot = 0;
};
JSON_FORMATTER(UserPlacement,
    ("id", Id),
    ("user_id", UserId),
    ("spot_item_id", SpotItemId),
    ("placement_type", PlacementType),
    ("place_item_id", PlaceItemId),
    ("param_1", Param1),
    ("slot", Slot))

// Response of "/home/get_home_info" (no request body): the user's whole home state.
struct GetHomeInfoResponse : Orvane::Network::ApiModel {
    // The leading :: path is needed because the member has the same name as its type. Inside the
    // struct the plain name means the member once it is declared, so the type must be named in
    // full.
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    // Lists start as null pointers, which differ from empty lists, and the elements are pointers
    // too, so check both levels before use. Copying the answer copies only the pointers: a record
    // changed through one copy is changed for the other as well.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserPlacement>>> UserPlacements;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserSkill>>> UserSkills;
    std::shared_ptr<::Server::Models::UserEvent> UserEvent;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserAdvertisement>>> UserAdvertisements;
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserConsumableItem>>> UserConsumableItems;
    // The key is not formed from the member's name.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserClassmate>>> UserClassmates;
};
JSON_FORMATTER(GetHomeInfoResponse,
    ("user", User),
    ("user_home", UserHome),
    ("user_placements", UserPlacements),
    ("user_items", UserItems),
    ("user_level_items", UserLevelItems),
    ("user_musics", UserMusics),
    ("user_skills", UserSkills),
    ("user_event", UserEvent),
    ("user_advertisements", UserAdvertisements),
    ("user_passport", UserPassport),
    ("user_consumable_items", UserConsumableItems),
    ("user_classmate_item_logs", UserClassmates))

// Response of "/home/get_outgame_heart" (no request body).
struct GetOutgameHeartResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserHome> UserHome;
};
JSON_FORMATTER(GetOutgameHeartResponse,
    ("user_home", UserHome))

// Body of "/home/level_up": one queued level-up of one item.
struct LevelUpRequest : Orvane::Network::ApiModel {
    std::int32_t TargetItemId = 0;
    std::int32_t AddLevel = 0;
    // The gain and the total are independent fields, and nothing here derives one from the other.
    // The sender must set both, since a field left alone holds 0. SetLayoutRequest and
    // UpdateHeartCountRequest repeat the pair under the same keys.
    double AddHeartCount = 0;
    double TotalHeartCount = 0;
};
JSON_FORMATTER(LevelUpRequest,
    ("target_item_id", TargetItemId),
    ("add_level", AddLevel),
    ("add_heart_count", AddHeartCount),
    ("total_heart_count", TotalHeartCount))

// Response of "/home/level_up".
struct LevelUpResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    // A single record under "user_item", where GetHomeInfoResponse has a list under "user_items".
    // A caller holding that list has to find and replace one entry, not swap the list.
    std::shared_ptr<::Server::Models::UserItem> UserItem;
    std::shared_ptr<::Server::Models::UserLevelItem> UserLevelItem;
};
JSON_FORMATTER(LevelUpResponse,
    ("user_home", UserHome),
    ("user_item", UserItem),
    ("user_level_item", UserLevelItem))

// Body of "/home/set_layout": a change of costume, spot or accessory, carrying the heart report with it.
struct SetLayoutRequest : Orvane::Network::ApiModel {
    std::int32_t TargetItemId = 0;
    // An int32 used as a flag, not a bool; changing the type would change the kind of value given
    // to the formatter. The default 0 means no removal.
    std::int32_t IsRemove = 0;
    std::int32_t Slot = 0;
    double AddHeartCount = 0;
    double TotalHeartCount = 0;
};
JSON_FORMATTER(SetLayoutRequest,
    ("target_item_id", TargetItemId),
    ("is_remove", IsRemove),
    ("slot", Slot),
    ("add_heart_count", AddHeartCount),
    ("total_heart_count", TotalHeartCount))

// Response of "/home/set_layout".
struct SetLayoutResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    // A list, although the request names a single target item, so a caller must be ready for
    // several placements in one answer.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserPlacement>>> UserPlacements;
};
JSON_FORMATTER(SetLayoutResponse,
    ("user_home", UserHome),
    ("user_placements", UserPlacements))

// Body of "/home/update_heart_count": the periodic heart report.
struct UpdateHeartCountRequest : Orvane::Network::ApiModel {
    double AddHeartCount = 0;
    double TotalHeartCount = 0;
    // Optional so that "not given" stays distinct from a count of 0: a default request has no
    // value here, while assigning 0 gives it one.
    std::optional<std::int32_t> AddClickCount;
    std::optional<std::int32_t> PassportPoint;
};
JSON_FORMATTER(UpdateHeartCountRequest,
    ("add_heart_count", AddHeartCount),
    ("total_heart_count", TotalHeartCount),
    ("add_click_count", AddClickCount),
    ("passport_point", PassportPoint))

// Response of "/home/update_heart_count".
struct UpdateHeartCountResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    // The event and pass records come back along with the home record, under the same keys as in
    // GetHomeInfoResponse; either pointer is null until it is filled.
    std::shared_ptr<::Server::Models::UserEvent> UserEvent;
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
};
JSON_FORMATTER(UpdateHeartCountResponse,
    ("user_home", UserHome),
    ("user_event", UserEvent),
    ("user_passport", UserPassport))

// Body of "/home/use_skill".
struct UseSkillRequest : Orvane::Network::ApiModel {
    std::int32_t SkillId = 0;
};
JSON_FORMATTER(UseSkillRequest,
    ("skill_id", SkillId))

// Response of "/home/use_skill".
struct UseSkillResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserSkill> UserSkill;
};
JSON_FORMATTER(UseSkillResponse,
    ("user_skill", UserSkill))

// Body of "/home/use_classmate_item".
struct UseClassmateRequest : Orvane::Network::ApiModel {
    std::int32_t ClassmateItemId = 0;
};
JSON_FORMATTER(UseClassmateRequest,
    ("classmate_item_id", ClassmateItemId))

// Response of "/home/use_classmate_item".
struct UseClassmateResponse : Orvane::Network::ApiModel {
    // One object under the key that is a list in GetHomeInfoResponse.
    std::shared_ptr<::Server::Models::UserClassmate> UserClassmate;
};
JSON_FORMATTER(UseClassmateResponse,
    ("user_classmate_item_logs", UserClassmate))

// Body of "/home/use_consumable_item".
struct UseConsumableItemRequest : Orvane::Network::ApiModel {
    std::int32_t ConsumableItemId = 0;
    // Starts at 0, not 1, so a sender that means a single use has to set 1 itself.
    std::int32_t UseCount = 0;
};
JSON_FORMATTER(UseConsumableItemRequest,
    ("consumable_item_id", ConsumableItemId),
    ("use_count", UseCount))

// Response of "/home/use_consumable_item".
struct UseConsumableItemResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserItem> UserItem;
    std::shared_ptr<::Server::Models::UserConsumableItem> UserConsumableItem;
};
JSON_FORMATTER(UseConsumableItemResponse,
    ("user_item", UserItem),
    ("user_consumable_item", UserConsumableItem))

}  // namespace Server::Models

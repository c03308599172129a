#pragma once
// The user record and the item holdings that many answers embed.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The user's account record.
struct User : Orvane::Network::ApiModel {
    std::int32_t UserId = 0;
    Sys::NullableString Nickname;
    std::int32_t PlatformId = 0;
    std::int32_t FreeCrystal = 0;
    std::optional<Sys::DateTime> LoginAt;
    std::int32_t LoginDays = 0;
    std::int32_t ContinuousLoginDays = 0;
    std::int32_t TutorialState = 0;
    std::int64_t TutorialSequence = 0;
    std::optional<Sys::DateTime> AchievementUpdatedAt;
    std::optional<std::int32_t> State;
    std::optional<Sys::DateTime> StateChangedAt;
    std::int32_t Crystal = 0;
};
JSON_FORMATTER(User,
    ("user_id", UserId),
    ("nickname", Nickname),
    ("platform_id", PlatformId),
    ("free_crystal", FreeCrystal),
    ("login_at", LoginAt),
    ("login_days", LoginDays),
    ("continuous_login_days", ContinuousLoginDays),
    ("tutorial_state", TutorialState),
    ("tutorial_sequence", TutorialSequence),
    ("achievement_updated_at", AchievementUpdatedAt),
    ("state", State),
    ("state_changed_at", StateChangedAt),
    ("crystal", Crystal))

// One stackable holding, an item and how many of it the user holds.
struct UserItem : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
};
JSON_FORMATTER(UserItem,
    ("id", Id),
    ("user_id", UserId),
    ("item_id", ItemId),
    ("item_count", ItemCount))

// One levelled holding (a costume, an accessory, a spot or a classmate item).
struct UserLevelItem : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t Category = 0;
    std::int32_t ItemId = 0;
    std::int32_t Level = 0;
    std::int32_t LimitOver = 0;
};
JSON_FORMATTER(UserLevelItem,
    ("id", Id),
    ("user_id", UserId),
    ("category", Category),
    ("item_id", ItemId),
    ("level", Level),
    ("limit_over", LimitOver))

// The state of one of the heroine's skills.
struct UserSkill : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t SkillId = 0;
    std::int32_t Level = 0;
    std::optional<Sys::DateTime> BufEndAt;
    std::optional<Sys::DateTime> NextUsableAt;
};
JSON_FORMATTER(UserSkill,
    ("id", Id),
    ("user_id", UserId),
    ("skill_id", SkillId),
    ("level", Level),
    ("buf_end_at", BufEndAt),
    ("next_usable_at", NextUsableAt))

// One use of a classmate item.
struct UserClassmate : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t ClassmateItemId = 0;
    // "buff_end_at" with two f: the skill and consumable records use "buf_end_at".
    std::optional<Sys::DateTime> BufEndAt;
};
JSON_FORMATTER(UserClassmate,
    ("id", Id),
    ("user_id", UserId),
    ("classmate_item_id", ClassmateItemId),
    ("buff_end_at", BufEndAt))

// The state of one consumable item.
struct UserConsumableItem : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t ConsumableItemId = 0;
    std::optional<Sys::DateTime> BufEndAt;
};
JSON_FORMATTER(UserConsumableItem,
    ("id", Id),
    ("user_id", UserId),
    ("consumable_item_id", ConsumableItemId),
    ("buf_end_at", BufEndAt))

// The holdings that a gacha draw changed; its keys are camelCase and singular although each holds a list.
struct UpdateItems : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItem;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItem;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserSkill>>> UserSkill;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusic;
};
JSON_FORMATTER(UpdateItems,
    ("userItem", UserItem),
    ("userLevelItem", UserLevelItem),
    ("userSkill", UserSkill),
    ("userMusic", UserMusic))

// An item and a count (no endpoint carries it).
struct ItemObject : Orvane::Network::ApiModel {
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
};
JSON_FORMATTER(ItemObject,
    ("item_id", ItemId),
    ("item_count", ItemCount))

}  // namespace Server::Models

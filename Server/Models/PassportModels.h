/*
 * Carries the season pass, its reward steps and the user's progress between JSON and plain
 * structs. GetPassportDataResponse brings the pass, the steps, the user's state and the log of
 * received steps together. The later answers return only the records they concern, such as the
 * user's state after a charge or a ticket. Rewards, user state and logs each carry a passport id
 * that names their pass.
 */
#pragma once
// Season pass records, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The pass that is running now.
struct Passport : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString PassportName;
    Sys::NullableString TopImage;
    std::int32_t ItemId = 0;
    Sys::DateTime StartAt;
    Sys::DateTime EndAt;
};
JSON_FORMATTER(Passport,
    ("id", Id),
    ("passport_name", PassportName),
    ("top_image", TopImage),
    ("item_id", ItemId),
    ("start_at", StartAt),
    ("end_at", EndAt))

// One reward step of the pass.
struct PassportReward : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t PassportId = 0;
    // An int32 flag, not a bool, so compare it with a number.
    std::int32_t IsPremium = 0;
    std::int32_t ConditionalNum = 0;
    std::int32_t RewardItemId = 0;
    std::int32_t RewardItemNum = 0;
};
JSON_FORMATTER(PassportReward,
    ("id", Id),
    ("passport_id", PassportId),
    ("is_premium", IsPremium),
    ("conditional_num", ConditionalNum),
    ("reward_item_id", RewardItemId),
    ("reward_item_num", RewardItemNum))

// The user's state in the current pass.
struct UserPassport : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t PassportId = 0;
    // The spelling is part of the keys "use_tiket" and "tiket_expiry". The member could be renamed
    // freely, but a respelled key would no longer match the protocol.
    std::int32_t UseTiket = 0;
    // Empty when there is no expiry to give, so it must be tested before it is compared with a
    // time.
    std::optional<Sys::DateTime> TiketExpiry;
    std::int32_t Point = 0;
    std::optional<Sys::DateTime> PointUpdatedAt;
};
JSON_FORMATTER(UserPassport,
    ("id", Id),
    ("user_id", UserId),
    ("passport_id", PassportId),
    ("use_tiket", UseTiket),
    ("tiket_expiry", TiketExpiry),
    ("point", Point),
    ("point_updated_at", PointUpdatedAt))

// One received reward step.
struct UserPassportRewardLog : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t PassportId = 0;
    std::int32_t RewardId = 0;
};
JSON_FORMATTER(UserPassportRewardLog,
    ("id", Id),
    ("user_id", UserId),
    ("passport_id", PassportId),
    ("reward_id", RewardId))

// The answer of "/passport/get_passport_data".
struct GetPassportDataResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::Passport> Passport;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::PassportReward>>> PassportRewards;
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
    // PassportReward has no received flag; what the user has taken is told by these log records
    // alone. A caller showing the steps needs both lists.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserPassportRewardLog>>> UserPassportRewardLogs;
};
JSON_FORMATTER(GetPassportDataResponse,
    ("passport", Passport),
    ("passport_rewards", PassportRewards),
    ("user_passport", UserPassport),
    ("user_passport_reward_logs", UserPassportRewardLogs))

// The body of "/passport/receive_passport_reward".
struct ReceivePassportRewardRequest : Orvane::Network::ApiModel {
    // The key is "passport_reward_id" here but "reward_id" in UserPassportRewardLog, so the two
    // are not interchangeable.
    std::int32_t PassportRewardId = 0;
};
JSON_FORMATTER(ReceivePassportRewardRequest,
    ("passport_reward_id", PassportRewardId))

// The answer of "/passport/receive_passport_reward".
struct ReceivePassportRewardResponse : Orvane::Network::ApiModel {
    // The reward comes back as a present box delivery, not as a UserItem. That type is defined in
    // PresentBoxModels.h, which Models.h includes after this header; a shared_ptr member needs
    // only a declaration of it at this point.
    std::shared_ptr<::Server::Models::UserDeliveryItem> UserDeliveryItem;
    std::shared_ptr<::Server::Models::UserPassportRewardLog> UserPassportRewardLog;
};
JSON_FORMATTER(ReceivePassportRewardResponse,
    ("user_delivery_item", UserDeliveryItem),
    ("user_passport_reward_log", UserPassportRewardLog))

// The answer of "/passport/charge_passport_point" (pass points bought with gems).
struct ChargePassportPointResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
};
JSON_FORMATTER(ChargePassportPointResponse,
    ("user", User),
    ("user_passport", UserPassport))

// The answer of "/passport/use_passport_tiket" (a pass ticket spent to open the premium track).
struct UsePassportTiketResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
};
JSON_FORMATTER(UsePassportTiketResponse,
    ("user_passport", UserPassport))

}  // namespace Server::Models

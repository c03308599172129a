#pragma once
// Login bonus records carried by the login answer.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The bonus block of one login.
struct LoginBonusObject : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::LoginBonusObjectBase>>> LoginBonus;
    bool IsAddPassportBonus = false;
};
JSON_FORMATTER(LoginBonusObject,
    ("loginBonus", LoginBonus),
    ("isAddPassportBonus", IsAddPassportBonus))

// One granted bonus with its neighbouring days.
struct LoginBonusObjectBase : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::LoginBonusItem>>> Next;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::LoginBonusItem>>> Prev;
    std::int32_t Type = 0;
    Sys::NullableString TitleKey;
    std::int32_t BonusId = 0;
    std::int32_t Day = 0;
    std::int32_t PackageId = 0;
};
JSON_FORMATTER(LoginBonusObjectBase,
    ("next", Next),
    ("prev", Prev),
    ("type", Type),
    ("title_key", TitleKey),
    ("bonus_id", BonusId),
    ("day", Day),
    ("package_id", PackageId))

// One day of a bonus other than today.
struct LoginBonusItem : Orvane::Network::ApiModel {
    std::int32_t Day = 0;
    std::int32_t PackageId = 0;
};
JSON_FORMATTER(LoginBonusItem,
    ("day", Day),
    ("package_id", PackageId))

// A record that has a codec and no endpoint.
struct LoginBonus : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString TitleKey;
    std::int32_t Type = 0;
    Sys::DateTime PeriodStart;
    Sys::DateTime PeriodEnd;
    std::optional<Sys::DateTime> WarrantyPeriod;
};
JSON_FORMATTER(LoginBonus,
    ("id", Id),
    ("title_key", TitleKey),
    ("type", Type),
    ("period_start", PeriodStart),
    ("period_end", PeriodEnd),
    ("warranty_period", WarrantyPeriod))

}  // namespace Server::Models

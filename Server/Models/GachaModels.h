#pragma once
// Gacha campaigns, draws, provision rates and draw history.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One gacha campaign offered by the server, with its draw groups.
struct GachaCampaigns : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString SkNameKey;
    Sys::NullableString SkDescriptionKey;
    Sys::NullableString Image;
    Sys::NullableString ImageBanner;
    Sys::NullableString ImageLogo;
    Sys::DateTime StartAt;
    Sys::DateTime EndAt;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::GachaGroup>>> GachaGroup;
};
JSON_FORMATTER(GachaCampaigns,
    ("id", Id),
    ("sk_name_key", SkNameKey),
    ("sk_description_key", SkDescriptionKey),
    ("image", Image),
    ("image_banner", ImageBanner),
    ("image_logo", ImageLogo),
    ("start_at", StartAt),
    ("end_at", EndAt),
    ("gachaGroup", GachaGroup))

// One way to draw within a campaign (price, currency and number of items).
struct GachaGroup : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t GachaCampaignsId = 0;
    Sys::NullableString GachaGroupName;
    std::int32_t ConsumeItemId = 0;
    std::int32_t ConsumeItemCost = 0;
    std::int32_t ConsumeCrystalCost = 0;
    std::int32_t DischargeQuantity = 0;
    std::int32_t GachaId = 0;
};
JSON_FORMATTER(GachaGroup,
    ("id", Id),
    ("gacha_campaigns_id", GachaCampaignsId),
    ("gacha_group_name", GachaGroupName),
    ("consume_item_id", ConsumeItemId),
    ("consume_item_cost", ConsumeItemCost),
    ("consume_crystal_cost", ConsumeCrystalCost),
    ("discharge_quantity", DischargeQuantity),
    ("gacha_id", GachaId))

// The user's play record of one draw group.
struct UserGacha : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t GachaGroupId = 0;
    std::int32_t TotalPlayCount = 0;
    std::optional<Sys::DateTime> AdRecoveredAt;
    Sys::DateTime LastPlayAt;
};
JSON_FORMATTER(UserGacha,
    ("id", Id),
    ("user_id", UserId),
    ("gacha_group_id", GachaGroupId),
    ("total_play_count", TotalPlayCount),
    ("ad_recovered_at", AdRecoveredAt),
    ("last_play_at", LastPlayAt))

// The answer of "/gacha/get_gachas" (the request has no body).
struct GetGachasResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::GachaCampaigns>>> GachaCampaigns;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserGacha>>> UserGachas;
};
JSON_FORMATTER(GetGachasResponse,
    ("gachaCampaigns", GachaCampaigns),
    ("user_gachas", UserGachas))

// The body of "/gacha/play_gacha".
struct PlayGachaRequest : Orvane::Network::ApiModel {
    // Spelled so on the wire.
    std::int32_t GachaGropuId = 0;
};
JSON_FORMATTER(PlayGachaRequest,
    ("gacha_gropu_id", GachaGropuId))

// The answer of "/gacha/play_gacha".
struct PlayGachaResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::GachaItemObject>>> GachaItems;
    std::shared_ptr<::Server::Models::UpdateItems> UpdateItems;
};
JSON_FORMATTER(PlayGachaResponse,
    ("user", User),
    ("gacha_items", GachaItems),
    ("update_items", UpdateItems))

// One drawn item with what the draw did to the user's copy of it.
struct GachaItemObject : Orvane::Network::ApiModel {
    // A bool here, an int32 in UserGachaItemLog.
    bool IsChange = false;
    bool IsNew = false;
    std::int32_t Rank = 0;
    std::int32_t LimitOverCount = 0;
    std::int32_t NextCost = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
};
JSON_FORMATTER(GachaItemObject,
    ("is_change", IsChange),
    ("is_new", IsNew),
    ("rank", Rank),
    ("limit_over_count", LimitOverCount),
    ("next_cost", NextCost),
    ("item_id", ItemId),
    ("item_count", ItemCount))

// The body of "/gacha/get_gacha_emission_rate".
struct GetGachaEmissionRateRequest : Orvane::Network::ApiModel {
    std::int32_t GachaCampaignId = 0;
};
JSON_FORMATTER(GetGachaEmissionRateRequest,
    ("gacha_campaign_id", GachaCampaignId))

// The answer of "/gacha/get_gacha_emission_rate".
struct GetGachaEmissionRateResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::GachaRateObject>>> CategoryRate;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::LogRateObject>>> ItemRate;
};
JSON_FORMATTER(GetGachaEmissionRateResponse,
    ("category_rate", CategoryRate),
    ("item_rate", ItemRate))

// One row of a rate table.
struct GachaRateObject : Orvane::Network::ApiModel {
    Sys::NullableString Item;
    Sys::NullableString Rate;
};
JSON_FORMATTER(GachaRateObject,
    ("item", Item),
    ("rate", Rate))

// One titled rate table of single items.
struct LogRateObject : Orvane::Network::ApiModel {
    Sys::NullableString Title;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::GachaRateObject>>> LotRate;
};
JSON_FORMATTER(LogRateObject,
    ("title", Title),
    ("lotRate", LotRate))

// The body of "/gacha/get_gacha_logs".
struct GetGachaLogsRequest : Orvane::Network::ApiModel {
    std::int32_t Offset = 0;
    std::int32_t Limit = 0;
};
JSON_FORMATTER(GetGachaLogsRequest,
    ("offset", Offset),
    ("limit", Limit))

// The answer of "/gacha/get_gacha_logs".
struct GetGachaLogsResponse : Orvane::Network::ApiModel {
    std::int32_t Count = 0;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserGachaItemLog>>> UserGachaLogs;
};
JSON_FORMATTER(GetGachaLogsResponse,
    ("count", Count),
    ("user_gacha_logs", UserGachaLogs))

// One line of the draw history (one drawn item).
struct UserGachaItemLog : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t UserGachaLogId = 0;
    std::int32_t GachaCampaignsId = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
    std::int32_t ItemLv = 0;
    std::int32_t IsChange = 0;
    // Ready-made text, never parsed.
    Sys::NullableString PlayedAt;
};
JSON_FORMATTER(UserGachaItemLog,
    ("id", Id),
    ("user_id", UserId),
    ("user_gacha_log_id", UserGachaLogId),
    ("gacha_campaigns_id", GachaCampaignsId),
    ("item_id", ItemId),
    ("item_count", ItemCount),
    ("item_lv", ItemLv),
    ("is_change", IsChange),
    ("played_at", PlayedAt))

// A campaign without groups; unlike GachaCampaigns its times are optional.
struct GachaCampaign : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString SkNameKey;
    Sys::NullableString SkDescriptionKey;
    Sys::NullableString Image;
    Sys::NullableString ImageBanner;
    Sys::NullableString ImageLogo;
    std::optional<Sys::DateTime> StartAt;
    std::optional<Sys::DateTime> EndAt;
};
JSON_FORMATTER(GachaCampaign,
    ("id", Id),
    ("sk_name_key", SkNameKey),
    ("sk_description_key", SkDescriptionKey),
    ("image", Image),
    ("image_banner", ImageBanner),
    ("image_logo", ImageLogo),
    ("start_at", StartAt),
    ("end_at", EndAt))

// One play of a draw group (no endpoint carries it).
struct UserGachaLog : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t GachaGroupId = 0;
    Sys::DateTime PlayedAt;
    std::int32_t PaymentType = 0;
};
JSON_FORMATTER(UserGachaLog,
    ("id", Id),
    ("user_id", UserId),
    ("gacha_group_id", GachaGroupId),
    ("played_at", PlayedAt),
    ("payment_type", PaymentType))

}  // namespace Server::Models

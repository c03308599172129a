#pragma once
// Account, sign-up, login and take-over records.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// Body of "/account/sign_up", sent when the title screen creates an account for a device that has none.
struct SignUpRequest : Orvane::Network::ApiModel {
    Sys::NullableString Nickname;
    std::int32_t PlatformId = 0;
};
JSON_FORMATTER(SignUpRequest,
    ("nickname", Nickname),
    ("platform_id", PlatformId))

// Answer of "/account/sign_up".
struct SignUpResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserIdentity> UserIdentity;
    std::shared_ptr<::Server::Models::User> User;
    Sys::NullableString Uuid;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::NewsObject>>> NewsList;
};
JSON_FORMATTER(SignUpResponse,
    ("user_identity", UserIdentity),
    ("user", User),
    ("uuid", Uuid),
    ("news_list", NewsList))

// Body of "/account/login", sent by the title screen for a device that holds an account.
struct LoginRequest : Orvane::Network::ApiModel {
    Sys::NullableString Uuid;
    std::int32_t UserId = 0;
    Sys::NullableString Language;
};
JSON_FORMATTER(LoginRequest,
    ("uuid", Uuid),
    ("user_id", UserId),
    ("language", Language))

// Answer of "/account/login".
struct LoginResponse : Orvane::Network::ApiModel {
    Sys::NullableString IdentificationKey;
    std::shared_ptr<::Server::Models::User> User;
    // All lower case, no separator.
    std::shared_ptr<::Server::Models::LoginBonusObject> Loginbonus;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::NewsObject>>> NewsList;
};
JSON_FORMATTER(LoginResponse,
    ("identification_key", IdentificationKey),
    ("user", User),
    ("loginbonus", Loginbonus),
    ("news_list", NewsList))

// The identity of an account, carried as "user_identity" by the sign-up and take-over answers.
struct UserIdentity : Orvane::Network::ApiModel {
    std::int32_t UserId = 0;
    Sys::NullableString Nickname;
    std::int32_t PlatformId = 0;
    Sys::NullableString IdentificationKey;
};
JSON_FORMATTER(UserIdentity,
    ("user_id", UserId),
    ("nickname", Nickname),
    ("platform_id", PlatformId),
    ("identification_key", IdentificationKey))

// Body of "/account/take_over_data", the take-over of an existing account onto this device.
struct TakeOverDataRequest : Orvane::Network::ApiModel {
    std::int32_t PlatformId = 0;
    std::int32_t AuthType = 0;
    Sys::NullableString TakeOverId;
    Sys::NullableString TakeOverPass;
    Sys::NullableString IdToken;
};
JSON_FORMATTER(TakeOverDataRequest,
    ("platform_id", PlatformId),
    ("auth_type", AuthType),
    ("take_over_id", TakeOverId),
    ("take_over_pass", TakeOverPass),
    ("id_token", IdToken))

// Answer of "/account/take_over_data".
struct TakeOverDataResponse : Orvane::Network::ApiModel {
    Sys::NullableString Uuid;
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<::Server::Models::UserIdentity> UserIdentity;
};
JSON_FORMATTER(TakeOverDataResponse,
    ("uuid", Uuid),
    ("user", User),
    ("user_identity", UserIdentity))

// Answer of "/account/get_take_over_code" (no request body).
struct GetTakeOverCodeResponse : Orvane::Network::ApiModel {
    Sys::NullableString TakeOverId;
};
JSON_FORMATTER(GetTakeOverCodeResponse,
    ("take_over_id", TakeOverId))

// Body of "/account/set_take_over_password".
struct SetTakeOverPasswordRequest : Orvane::Network::ApiModel {
    Sys::NullableString TakeOverPass;
};
JSON_FORMATTER(SetTakeOverPasswordRequest,
    ("take_over_pass", TakeOverPass))

// Answer of "/account/set_take_over_password".
struct SetTakeOverPasswordResponse : Orvane::Network::ApiModel {
    std::int32_t UserId = 0;
};
JSON_FORMATTER(SetTakeOverPasswordResponse,
    ("user_id", UserId))

// Body of "/account/connect_ext_account", the link of an external account to the signed-in account.
struct ConnectExtAccountRequest : Orvane::Network::ApiModel {
    std::int32_t AuthType = 0;
    Sys::NullableString IdToken;
};
JSON_FORMATTER(ConnectExtAccountRequest,
    ("auth_type", AuthType),
    ("id_token", IdToken))

// Body of "/account/disconnect_ext_account", the unlink of an external account.
struct DisconnectExtAccountRequest : Orvane::Network::ApiModel {
    std::int32_t AuthType = 0;
};
JSON_FORMATTER(DisconnectExtAccountRequest,
    ("auth_type", AuthType))

// Answer of "/account/connect_ext_account", "/account/disconnect_ext_account" and "/account/get_connect_ext_account_list" (the last has no request body).
struct ConnectExtAccountResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::int32_t>> ConnectAuthTypeList;
};
JSON_FORMATTER(ConnectExtAccountResponse,
    ("connect_auth_type_list", ConnectAuthTypeList))

// A profile record without endpoint; its keys are camelCase.
struct UserProfile : Orvane::Network::ApiModel {
    std::int32_t UserId = 0;
    Sys::NullableString IdentificationKey;
    Sys::NullableString Nickname;
    Sys::DateTime LastPlayedAt;
};
JSON_FORMATTER(UserProfile,
    ("userId", UserId),
    ("identificationKey", IdentificationKey),
    ("nickname", Nickname),
    ("lastPlayedAt", LastPlayedAt))

}  // namespace Server::Models

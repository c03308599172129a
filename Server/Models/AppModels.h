/*
 * Carries the JSON of the calls about the server itself: the client reports its platform and
 * version and gets back host names, versions and keys, while the session and maintenance answers
 * come from calls without a body. The structs only hold data, and the JSON_FORMATTER list after
 * each one links members to keys.
 */
#pragma once
// Server information, session and maintenance records.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The body of "/app/get_server_info".
struct GetServerInfoRequest : Orvane::Network::ApiModel {
    std::int32_t PlatformId = 0;
    Sys::NullableString Version;
};
JSON_FORMATTER(GetServerInfoRequest,
    ("platform_id", PlatformId),
    ("version", Version))

// The answer of "/app/get_server_info".
struct GetServerInfoResponse : Orvane::Network::ApiModel {
    // The strings in this answer are nullable, so test one for null before building an address or
    // a key from it.
    Sys::NullableString ClientVersion;
    Sys::NullableString Hostname;
    Sys::NullableString ClientUpdateLocation;
    Sys::NullableString AssetBundleHostname;
    Sys::NullableString ResourcesHostname;
    Sys::NullableString CatalogKey;
    Sys::NullableString SourceVersion;
    Sys::NullableString CommitHash;
    Sys::NullableString MasterCryptoKey;
    // Held as an integer rather than a bool. It starts at 0, so a record that was never filled
    // looks the same as an answer of 0.
    std::int32_t ForcedUpdate = 0;
};
JSON_FORMATTER(GetServerInfoResponse,
    ("client_version", ClientVersion),
    ("hostname", Hostname),
    ("client_update_location", ClientUpdateLocation),
    ("asset_bundle_hostname", AssetBundleHostname),
    ("resources_hostname", ResourcesHostname),
    ("catalog_key", CatalogKey),
    ("source_version", SourceVersion),
    ("commit_hash", CommitHash),
    ("master_crypto_key", MasterCryptoKey),
    ("forced_update", ForcedUpdate))

// The answer of "/app/make_session" (no request body).
struct MakeSessionResponse : Orvane::Network::ApiModel {
    Sys::NullableString SessionId;
    Sys::NullableString TemporaryCommonKey;
};
JSON_FORMATTER(MakeSessionResponse,
    ("session_id", SessionId),
    ("temporary_common_key", TemporaryCommonKey))

// The answer of "/app/check_maintenance_state" (no request body).
struct CheckMaintenanceStateResponse : Orvane::Network::ApiModel {
    // A default-built record also reads 0, so make sure the call succeeded before acting on this
    // value.
    std::int32_t MaintenanceState = 0;
};
JSON_FORMATTER(CheckMaintenanceStateResponse,
    ("maintenance_state", MaintenanceState))

}  // namespace Server::Models

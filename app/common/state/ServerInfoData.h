#pragma once
// The copy of the server information answer. Strings are none and ForcedUpdate 0 before the first answer;
// Clear makes the strings empty texts.

#include <cstdint>
#include <memory>

#include "Server/Models/AppModels.h"
#include "platform/core/NullableString.h"

class ServerInfoData {
public:
    Sys::NullableString ClientVersion;
    Sys::NullableString Hostname;
    Sys::NullableString ClientUpdateLocation;
    Sys::NullableString AssetBundleHostname;
    Sys::NullableString ResourcesHostname;
    Sys::NullableString SourceVersion;
    Sys::NullableString CommitHash;
    Sys::NullableString MasterCryptoKey;
    Sys::NullableString CatalogKey;
    std::int32_t ForcedUpdate = 0;

    // Copies the ten members; none changes nothing.
    void SetData(const std::shared_ptr<Server::Models::GetServerInfoResponse>& response);
    void SetData(const Server::Models::GetServerInfoResponse& response);
    void Clear();
};

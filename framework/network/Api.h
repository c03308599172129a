#pragma once
// The API client's process-wide settings, read by its request pipeline on every call. The framework's start-up
// writes the first six from the current server profile; the content catalog writes the client version and the
// asset version hash. The master-data version hash is written from the loader's worker thread, so it is kept
// behind a lock. Everything else is main-thread only.

#include <string>

#include "platform/core/NullableString.h"

namespace Orvane::Network {

class Api {
public:
    static inline Sys::NullableString PlatformId;  // "1" to "5", or none
    static inline std::string BaseUri;
    static inline std::string HashSecret;
    static inline bool UseEncrypt = true;
    static inline std::string DefaultTemporaryCryptoKey;
    static inline int TimeoutSeconds = 10;
    static inline std::string ClientVersion;
    static inline Sys::NullableString AssetBundleVersionHash;

    static Sys::NullableString MasterDataVersionHash();
    static void SetMasterDataVersionHash(Sys::NullableString hash);
};

}  // namespace Orvane::Network

#pragma once
// One game server's connection settings, authored in the framework settings file (no value stands in code).

#include <string>
#include <string_view>

#include "platform/json/ObjectFormatter.h"

namespace Orvane {

struct ServerProfile {
    std::string BaseUri;
    std::string HashSecret;
    std::string CryptoCommonKey;
    bool RequestEncryption = true;
    int TimeoutSeconds = 10;

    // A new profile with the defaults; the name is not used (profiles are authored in the settings file).
    static ServerProfile GetProfile(std::string_view /*fileName*/) { return {}; }
    static ServerProfile CreateProfile(std::string_view /*fileName*/) { return {}; }
};
JSON_FORMATTER(ServerProfile,
    ("BaseUri", BaseUri),
    ("HashSecret", HashSecret),
    ("CryptoCommonKey", CryptoCommonKey),
    ("RequestEncryption", RequestEncryption),
    ("TimeoutSeconds", TimeoutSeconds))

}  // namespace Orvane

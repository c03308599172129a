#pragma once
// One game server's connection settings, authored in the framework settings file (no value stands in code).

#include <string>

namespace Orvane {

struct ServerProfile {
    std::string BaseUri;
    std::string HashSecret;
    std::string CryptoCommonKey;
    bool RequestEncryption = true;
    int TimeoutSeconds = 10;
};

}  // namespace Orvane

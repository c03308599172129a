#pragma once
// The framework settings: the current server profile and the master tables that ship with the app. They are the
// resource "FrameworkSettings", read from a JSON settings file by the loader that RegisterLoader installs:
//   { "LocalMasters": ["local_texts"], "CurrentProfile": "Local",
//     "Profiles": [ { "Name": "Local", "BaseUri": "...", "HashSecret": "...", "CryptoCommonKey": "...",
//                     "RequestEncryption": true, "TimeoutSeconds": 10 } ] }
// A missing, unreadable or mistyped resource gives blank settings (no profile, no local masters).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ServerProfile.h"
#include "platform/engine/Resources.h"

namespace Orvane {

class FrameworkSettings : public Engine::Asset {
public:
    static constexpr const char* ResourcePath = "FrameworkSettings";

    std::vector<std::string> LocalMasters;
    std::shared_ptr<const ServerProfile> CurrentProfile;

    // The loaded settings, cached; blank settings when the resource is missing or of another type.
    static std::shared_ptr<FrameworkSettings> Object();

    // The rule that every base address of the client follows (the settings' current profile, the program's
    // --server address, the API client's addresses).
    static constexpr std::string_view UserInfoRule =
        "must not carry user information (user:password@host): a server address holds no credentials";

    // Throws Sys::FormatException for text that is not a settings file, and for a current profile whose base
    // address carries user information (UserInfoRule).
    static std::shared_ptr<FrameworkSettings> Parse(std::string_view json);
    // Why the settings file at filePath is refused (Parse's message), or none when it parses. A file that cannot
    // be read is left to the loader (none).
    static std::optional<std::string> CheckFile(const std::string& filePath);
    // Makes the resource "FrameworkSettings" read the file at filePath. A file that is missing or does not parse
    // is logged as an error and yields no resource.
    static void RegisterLoader(std::string filePath);

private:
    static std::shared_ptr<FrameworkSettings>& Cache();
};

}  // namespace Orvane

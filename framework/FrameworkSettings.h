#pragma once
// The framework settings: the current server profile and the master tables that ship with the app. They are the
// resource "FrameworkSettings", read from a JSON settings file by the loader that RegisterLoader installs:
//   { "LocalMasters": ["local_texts"], "CurrentProfile": "Local",
//     "Profiles": [ { "Name": "Local", "BaseUri": "...", "HashSecret": "...", "CryptoCommonKey": "...",
//                     "RequestEncryption": true, "TimeoutSeconds": 10 } ] }
// A missing, unreadable or mistyped resource gives blank settings (no profile, no local masters).

#include <memory>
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

    // Throws Sys::FormatException for text that is not a settings file.
    static std::shared_ptr<FrameworkSettings> Parse(std::string_view json);
    // Makes the resource "FrameworkSettings" read the file at filePath. A file that is missing or does not parse
    // is logged as an error and yields no resource.
    static void RegisterLoader(std::string filePath);

private:
    static std::shared_ptr<FrameworkSettings>& Cache();
};

}  // namespace Orvane

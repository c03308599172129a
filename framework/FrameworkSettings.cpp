/*
 * Loads the framework settings from JSON and keeps one shared copy for the process. RegisterLoader
 * installs a loader that reads and parses the file; Object asks the resource system for the result
 * on first use and caches it. Parse does the checking and throws, the loader turns a failure into
 * a log entry and null, and Object replaces null with blank settings. CheckFile runs the same
 * Parse to obtain the reason for a refusal without touching the cache.
 */
#include "framework/FrameworkSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/WebAddress.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/json/Json.h"

namespace Orvane {
namespace {

// The settings file's own shape: profiles are a list of named entries.
struct ProfileEntry {
    std::string Name;
    std::string BaseUri;
    std::string HashSecret;
    std::string CryptoCommonKey;
    bool RequestEncryption = true;
    std::int32_t TimeoutSeconds = 10;
};
JSON_FORMATTER(ProfileEntry, ("Name", Name), ("BaseUri", BaseUri), ("HashSecret", HashSecret),
               ("CryptoCommonKey", CryptoCommonKey), ("RequestEncryption", RequestEncryption),
               ("TimeoutSeconds", TimeoutSeconds))

struct SettingsFile {
    std::vector<std::string> LocalMasters;
    Sys::NullableString CurrentProfile;
    std::vector<ProfileEntry> Profiles;
};
JSON_FORMATTER(SettingsFile, ("LocalMasters", LocalMasters), ("CurrentProfile", CurrentProfile), ("Profiles", Profiles))

class SettingsResolver final : public Json::TableResolver {
public:
    SettingsResolver() { Add<ProfileEntryFormatter>().Add<SettingsFileFormatter>(); }
};

const Json::IJsonFormatterResolver& Resolver() {
    static const SettingsResolver table;
    // The chain holds the address of the table, so both are static and the table is built first.
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

}  // namespace

std::shared_ptr<FrameworkSettings>& FrameworkSettings::Cache() {
    static std::shared_ptr<FrameworkSettings> object;
    static const bool resetRegistered = [] {
        // Drops the cached settings on an engine reset, so the next Object call loads them again;
        // the static flag registers this handler only once.
        Engine::PlayerLoop::AddResetHandler([] { object.reset(); });
        return true;
    }();
    (void)resetRegistered;
    return object;
}

std::shared_ptr<FrameworkSettings> FrameworkSettings::Object() {
    auto& cache = Cache();
    if (!cache) {
        cache = Engine::Resources::Load<FrameworkSettings>(ResourcePath);
        // Blank settings are cached too, so a failed load is not retried until the cache is reset.
        if (!cache) cache = std::make_shared<FrameworkSettings>();
    }
    return cache;
}

std::shared_ptr<FrameworkSettings> FrameworkSettings::Parse(std::string_view json) {
    constexpr size_t MaxSize = 1 << 20;
    // The limit is 1,048,576 bytes, checked before any parsing; a text of exactly that size still
    // passes.
    if (json.size() > MaxSize) throw Sys::FormatException("FrameworkSettings: the file is too large");
    const auto file = Json::Deserialize<SettingsFile>(json, Resolver());
    auto settings = std::make_shared<FrameworkSettings>();
    settings->SetName(ResourcePath);
    settings->LocalMasters = file.LocalMasters;
    // Null means no profile is selected, while an empty string is looked up like any other name.
    if (!file.CurrentProfile.IsNull()) {
        // With duplicate names the first entry wins. The timeout and address checks below apply to
        // the selected entry alone, so a bad value in another profile goes unreported.
        auto it = std::find_if(file.Profiles.begin(), file.Profiles.end(),
                               [&](const ProfileEntry& p) { return p.Name == file.CurrentProfile.Value(); });
        if (it == file.Profiles.end()) {
            std::string message = "FrameworkSettings: no profile named \"";
            message.append(file.CurrentProfile.Value()).push_back('"');
            throw Sys::FormatException(message);
        }
        // Zero is accepted; -1 is refused.
        if (it->TimeoutSeconds < 0) throw Sys::FormatException("FrameworkSettings: \"TimeoutSeconds\" is negative");
        if (Sys::WebAddress::HasUserInfo(it->BaseUri))
            throw Sys::FormatException(std::string("FrameworkSettings: \"BaseUri\" ") + std::string(UserInfoRule));
        settings->CurrentProfile = std::make_shared<const ServerProfile>(
            ServerProfile{it->BaseUri, it->HashSecret, it->CryptoCommonKey, it->RequestEncryption, it->TimeoutSeconds});
    }
    return settings;
}

std::optional<std::string> FrameworkSettings::CheckFile(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The parsed settings are discarded, as only the exception's message matters here.
        Parse(text.str());
    } catch (const Sys::Exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void FrameworkSettings::RegisterLoader(std::string filePath) {
    // The loader captures its own copy of the path because it can run after this function has
    // returned.
    Engine::Resources::RegisterAsset(ResourcePath, [filePath]() -> std::shared_ptr<Engine::Asset> {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) {
            Sys::Debug::LogError("FrameworkSettings: cannot read " + filePath);
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            return Parse(text.str());
        } catch (const Sys::Exception& e) {
            Sys::Debug::LogException(e);
            return nullptr;
        }
    });
}

}  // namespace Orvane

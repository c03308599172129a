#pragma once
// The settings of the local game server, read from its JSON settings file. The client's test profile must carry
// the same hash secret, common key and encryption switch.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Server/Models/AppModels.h"
#include "platform/core/NullableString.h"
#include "platform/json/Json.h"

namespace DevServer {

// One news article as the settings file names it: an id of its own, a category (1 updates, 2 events, 3 bugs), a
// title, a start time or none (date-time text as in the protocol, e.g. "2024-05-06T07:08:00"), the forced flag
// (shown at the title's start) and the body. GameServer.h's Article is what the server makes of it.
struct ArticleSetting {
    std::optional<std::int32_t> Id;
    std::int32_t Category = 0;
    std::string Title;
    std::optional<Sys::DateTime> StartAt;
    bool IsForceDisplay = false;
    std::string Body;
};
JSON_FORMATTER(ArticleSetting,
    ("Id", Id),
    ("Category", Category),
    ("Title", Title),
    ("StartAt", StartAt),
    ("IsForceDisplay", IsForceDisplay),
    ("Body", Body))

// One present that sign-up puts into every new user's box: the item, its count (1 when absent), the reason id of
// the box's row (the client shows the text of reason id + 1900; 1 when absent) and, optionally, the days until its
// receipt deadline (none: no deadline).
struct DeliverySetting {
    std::int32_t ItemId = 0;
    std::int32_t Count = 1;
    std::int32_t ReasonId = 1;
    std::optional<std::int32_t> DeadlineDays;
};
JSON_FORMATTER(DeliverySetting,
    ("ItemId", ItemId),
    ("Count", Count),
    ("ReasonId", ReasonId),
    ("DeadlineDays", DeadlineDays))

struct DevServerSettings {
    Sys::NullableString HashSecret;
    Sys::NullableString CryptoCommonKey;
    bool RequestEncryption = true;
    // The master-data archive served by "/app/get_master_data"; a relative path is taken from the settings
    // file's folder.
    Sys::NullableString MasterDataArchive;
    // The JSON file that keeps the game state across restarts (a relative path is taken from the settings file's
    // folder); null keeps it in memory only.
    Sys::NullableString StoreFile;
    // The folder served over GET under "/assets/" (the asset host: catalogs, bundles, sound files); a relative path
    // is taken from the settings file's folder; null serves nothing (the executable then serves the build's
    // sample content, the build's assethost folder).
    Sys::NullableString ContentFolder;
    // The answer of "/app/get_server_info"; its master_crypto_key is the pass phrase of the served archive. A null
    // or empty asset_bundle_hostname or resources_hostname is answered as the server's own "/assets" address.
    std::shared_ptr<::Server::Models::GetServerInfoResponse> ServerInfo;
    // Largest request body accepted, in bytes.
    std::int64_t MaxRequestBytes = 8 * 1024 * 1024;
    // How many of the latest received calls are kept for Received() (older ones are forgotten).
    std::int32_t MaxReceivedCalls = 100;
    // A session unused for this long is forgotten; a call naming it is then refused as an unknown session.
    double SessionIdleSeconds = 3600;
    // The most connections served at once: each open connection has a worker thread (made when first needed);
    // while this many are open, further clients wait to be accepted.
    std::int32_t Workers = 128;
    // A connection whose client sends nothing (for example a request left half-sent) or reads nothing for this
    // long is closed.
    double ReadTimeoutSeconds = 3;
    double WriteTimeoutSeconds = 5;
    // The news articles served, in list order, in place of the built-in ones (even when empty); null (absent)
    // keeps the built-in ones.
    std::shared_ptr<std::vector<ArticleSetting>> Articles;
    // The presents that sign-up puts into a new user's box, in this order; null (absent) or empty: none.
    std::shared_ptr<std::vector<DeliverySetting>> SignUpDeliveries;

    // Throws Sys::FormatException for text that is not a settings file, and Sys::IOException for a file that
    // cannot be read. Checks that the common key has at least 16 single-byte characters, that Workers is 1 to
    // MaxWorkers and the time-outs 0.1 to 3600 seconds, that every article has an id no other article has and a
    // category of 1..3, and that every sign-up delivery has a positive item id, a count of 0 or more, a positive
    // reason id and deadline days of 1 to MaxDeadlineDays.
    static DevServerSettings Parse(std::string_view json);
    static constexpr std::int32_t MaxWorkers = 4096;
    static DevServerSettings Load(const std::string& path);
    // The settings file in the source tree.
    static constexpr const char* DefaultPath = "tools/devserver/devserver-settings.json";
    static constexpr std::int32_t MaxDeadlineDays = 3650;
    static constexpr std::size_t MaxSignUpDeliveries = 1000;
};
JSON_FORMATTER(DevServerSettings,
    ("HashSecret", HashSecret),
    ("CryptoCommonKey", CryptoCommonKey),
    ("RequestEncryption", RequestEncryption),
    ("MasterDataArchive", MasterDataArchive),
    ("StoreFile", StoreFile),
    ("ContentFolder", ContentFolder),
    ("ServerInfo", ServerInfo),
    ("MaxRequestBytes", MaxRequestBytes),
    ("MaxReceivedCalls", MaxReceivedCalls),
    ("SessionIdleSeconds", SessionIdleSeconds),
    ("Workers", Workers),
    ("ReadTimeoutSeconds", ReadTimeoutSeconds),
    ("WriteTimeoutSeconds", WriteTimeoutSeconds),
    ("Articles", Articles),
    ("SignUpDeliveries", SignUpDeliveries))

// The devserver's own records (settings, faults), the protocol models and the built-in types.
const Json::IJsonFormatterResolver& Resolver();

}  // namespace DevServer

#pragma once
// The optional JSON-file store of the local game server: every user and the ids the server hands out next, as
// one JSON document. Sessions are not kept: a client makes a new session and logs in again after a restart.
//
// Writes are atomic: the text goes to the store's one temporary file in the same folder, which then replaces the
// store by a rename, so a crash leaves either the old or the new state (and at most that temporary file, which
// the next start removes). The file is readable by its owner only; it holds
// the account secrets the server needs to check logins (device uuids and identification keys) while take-over
// passwords and external id tokens are kept only as SHA-256 hashes. Nothing of it is ever logged.
//
// Every member of GameUser must be listed in GameUserFormatter below, or it is lost at a restart.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/GameServer.h"

namespace DevServer {

JSON_FORMATTER(GameUser,
    ("uuid", Uuid),
    ("user", User),
    ("identity", Identity),
    ("home", Home),
    ("passport", Passport),
    ("items", Items),
    ("level_items", LevelItems),
    ("placements", Placements),
    ("skills", Skills),
    ("classmates", Classmates),
    ("take_over_id", TakeOverId),
    ("take_over_pass_hash", TakeOverPassHash),
    ("ext_accounts", ExtAccounts),
    ("missions", Missions),
    ("read_news", ReadNews),
    ("gachas", Gachas),
    ("gacha_logs", GachaLogs),
    ("musics", Musics),
    ("advertisements", Advertisements),
    ("advertisement_logs", AdvertisementLogs),
    ("shop_bought", ShopBought),
    ("passport_reward_logs", PassportRewardLogs),
    ("event", Event),
    ("event_reward_logs", EventRewardLogs),
    ("deliveries", Deliveries),
    ("delivery_logs", DeliveryLogs),
    ("browsed_stories", BrowsedStories))

// The saved part of the game state.
struct GameSnapshot {
    std::int32_t Version = 1;
    std::int32_t NextUserId = 0;
    std::int32_t NextDeliveryId = 0;
    std::vector<GameUser> Users;
};
JSON_FORMATTER(GameSnapshot,
    ("version", Version),
    ("next_user_id", NextUserId),
    ("next_delivery_id", NextDeliveryId),
    ("users", Users))

class GameStore {
public:
    // Flushes a folder's entries to the disk; false when it cannot.
    using FolderSync = std::function<bool(const std::filesystem::path& folder)>;

    explicit GameStore(std::filesystem::path file, FolderSync syncFolder = SyncFolder)
        : _file(std::move(file)), _syncFolder(std::move(syncFolder)) {}

    const std::filesystem::path& File() const { return _file; }
    // The one temporary file of the store's writes: "." + the file's name + ".tmp", in the same folder.
    std::filesystem::path TemporaryFile() const;

    // The saved state; none when the file does not exist. First removes the temporary file that a write cut off
    // by a crash left. Sys::InvalidDataException when the file is not a store of this server (bad JSON, wrong
    // version, repeated or invalid user ids, next ids not above the ids in use); the file is not touched.
    // Sys::IOException when it exists but cannot be read.
    std::optional<GameSnapshot> Load() const;

    // The text of a snapshot as Save writes it.
    static std::string Text(const GameSnapshot& snapshot);
    // Replaces the file with the text, atomically (the temporary file, flushed, renamed over the file).
    // Sys::IOException when the file was not replaced (the old file stays). Once replaced, the folder is
    // flushed so that the rename survives a power cut; false (logged) when that flush fails, the new text then
    // being in the file all the same.
    bool Save(const std::string& text) const;

    static bool SyncFolder(const std::filesystem::path& folder);

private:
    std::filesystem::path Folder() const;
    void RemoveTemporary() const;

    std::filesystem::path _file;
    FolderSync _syncFolder;
};

}  // namespace DevServer

#pragma once
// Moving an account onto this device (take-over), the take-over id and password, and the linked external
// accounts. A successful take-over resets the device's local state and then always saves the new account's
// identity: a reset step that fails is logged and the reset goes on, so the account is never lost here.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "framework/network/NetworkModelBase.h"

class AccountAPI : public Orvane::Network::NetworkModelBase {
public:
    // The reset steps that belong to other services; the application may replace them. Each may throw: the
    // failure is logged and the reset continues.
    struct ResetServices {
        // Deletes the downloaded content-catalog files; a missing folder is nothing to delete.
        std::function<void()> DeleteCatalogFiles;
        // The font service's reload of the local records (language 0 becomes 1).
        std::function<void()> CheckLanguage;
        std::function<void()> ClearAssetBundleCache;
        // Deletes the downloaded sound files and their hash, and resets the song data of the play record.
        std::function<void()> DeleteSoundCache;
    };
    static ResetServices& Services();
    // The folder of the downloaded content catalogs, relative to the persistent-data folder (the default
    // DeleteCatalogFiles deletes the files in it).
    static inline std::string CatalogFolder = "catalogs";

    Tasks::Task<bool> TakeOverData(std::int32_t platformId, std::int32_t authType, std::string takeOverId,
                                   std::string takeOverPass, std::string idToken);
    Tasks::Task<bool> GetTakeOverCode();
    Tasks::Task<bool> SetTakeOverPassword(std::string password);
    // (success, result code) as the login.
    Tasks::Task<std::pair<bool, std::int32_t>> ConnectExtAccount(std::int32_t authType, std::string idToken);
    Tasks::Task<std::pair<bool, std::int32_t>> DisconnectExtAccount(std::int32_t authType);
    Tasks::Task<std::pair<bool, std::int32_t>> GetConnectExtAccountList();

    // The default catalog deletion: every file in the folder; none when the folder does not exist.
    static void DeleteFilesIn(const std::string& folder);
};

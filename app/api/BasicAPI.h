#pragma once
// The calls made before any user is signed in: server information (which may move the client to another API
// host), the session, the maintenance state and the master-data download.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/common/state/AppInfo.h"
#include "framework/MasterDataManager.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/core/Stream.h"

class BasicAPI : public Orvane::Network::NetworkModelBase {
public:
    // (success, result code). An answer naming an API host outside the current base moves BaseUri there and
    // asks again; the move is taken only for an absolute http(s) address, never from https to http, and once
    // per call: a further move fails the call as a client error (-1).
    Tasks::Task<std::pair<bool, std::int32_t>> GetServerInfo(::Platform platform, std::string version);
    Tasks::Task<bool> MakeSession();
    // True only for a failure whose error record carries code 0; the application does not call it.
    Tasks::Task<bool> CheckMaintenanceState();
    // The master-data download hook: the response, or none when the download failed.
    Tasks::Task<std::shared_ptr<Orvane::Network::ApiResponse<Sys::Stream>>> GetMasterData(std::string savePath);

    // The master-data download in the loader's hook shape: the response as answered, a failed one included (so
    // the loader's DownloadException carries its error record); `api` must outlive the hook's calls.
    static Orvane::MasterDataManager::GetMasterDataDelegate MasterDataDownloadHook(BasicAPI& api);

    // The new base for an answer's host name, or none when the current base needs no move (empty host, or the
    // base already holds it). Throws Sys::FormatException for a host that may not be taken (no absolute http(s)
    // address, one that leaves https, or one that carries user information).
    static std::optional<std::string> SwitchTarget(const std::string& currentBase, const Sys::NullableString& hostname);

private:
    Tasks::Task<std::pair<bool, std::int32_t>> GetServerInfo(::Platform platform, std::string version, int switches);
    static Tasks::Task<std::shared_ptr<Orvane::MasterDataManager::DownloadResponse>> Download(BasicAPI* api,
                                                                                           std::string savePath);
};

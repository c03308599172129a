/*
 * Runs the calls that come before sign-in and sets the shared network state on which later calls
 * rest. GetServerInfo drops the old session, follows at most one move of the API host, then stores
 * the server information, the server time and the asset addresses. MakeSession fills in the
 * session id and key; it has to come after GetServerInfo, which clears both. The master-data
 * download has one private routine: GetMasterData turns its failures into null, while the loader's
 * hook passes them on.
 */
#include "app/api/BasicAPI.h"

#include <algorithm>

#include "Server/Endpoints/AppEndpoints.h"
#include "app/common/ext/StringExtension.h"
#include "app/common/state/RuntimeData.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/network/Api.h"
#include "framework/network/ResultCode.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/WebAddress.h"

using namespace Server::Models;
using Orvane::Network::Api;
using Orvane::Network::ApiResponse;

namespace {
// A text shorter than the prefix compares unequal, since substr cuts the length to what is there.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace


std::optional<std::string> BasicAPI::SwitchTarget(const std::string& currentBase, const Sys::NullableString& hostname) {
    if (hostname.IsNull() || hostname.Value().empty()) return std::nullopt;
    const std::string host = hostname.Value();
    // A plain substring test. It also ends a move: the new base is the host itself or the host
    // plus "/api", so the same answer given again from there finds its host in the base and asks
    // for no further move.
    if (currentBase.find(host) != std::string::npos) return std::nullopt;
    std::string target = EndsWith(host, "/api") ? host : host + "/api";
    const bool https = StartsWith(target, "https://");
    if (!https && !StartsWith(target, "http://"))
        throw Sys::FormatException("the server named an API host that is no absolute http(s) address");
    const std::string_view rest = std::string_view(target).substr(https ? 8 : 7);
    if (rest.empty() || rest.front() == '/' || target.find_first_of(" \t\r\n\\") != std::string::npos)
        throw Sys::FormatException("the server named an API host that is no absolute http(s) address");
    if (Sys::WebAddress::HasUserInfo(target))
        throw Sys::FormatException("the server named an API host with user information (user:password@host)");
    if (!https && StartsWith(currentBase, "https://"))
        throw Sys::FormatException("the server named an API host that would leave https");
    return target;
}

// The public entry starts the count of host moves at zero.
Tasks::Task<std::pair<bool, std::int32_t>> BasicAPI::GetServerInfo(::Platform platform, std::string version) {
    return GetServerInfo(platform, std::move(version), 0);
}

Tasks::Task<std::pair<bool, std::int32_t>> BasicAPI::GetServerInfo(::Platform platform, std::string version,
                                                                    int switches) {
    // Cleared before every request, the repeated one after a move included, so a session made with
    // one host is not carried to the next. Both stay null if the call fails.
    Api::SessionId = nullptr;
    Api::TemporaryCommonKey = nullptr;
    GetServerInfoRequest request;
    request.PlatformId = static_cast<std::int32_t>(platform);
    request.Version = version;
    ApiResponse<GetServerInfoResponse> response;
    {
        // The two maintenance codes are ignored for this post only, as the scope ends with the
        // block. They still count as errors, and the caller gets the code in the returned pair.
        IgnoreResultCodesScope ignore(*this, {Server::AppResultCode::MaintenanceAll, Server::AppResultCode::MaintenanceAllEmergency});
        response = co_await Post<GetServerInfoRequest, GetServerInfoResponse>(
            Server::App::AppGetServerInfoPost, request, "AppGetServerInfoPost");
    }
    if (response.Error) co_return std::pair<bool, std::int32_t>{false, response.ResultCode};
    if (!response.Data) co_return std::pair<bool, std::int32_t>{false, -1};

    std::optional<std::string> target;
    // A refused host becomes the client error -1 and leaves BaseUri as it was.
    try {
        target = SwitchTarget(Api::BaseUri, response.Data->Hostname);
    } catch (const std::exception& e) {
        Sys::Debug::LogError(e.what());
        co_return std::pair<bool, std::int32_t>{false, -1};
    }
    if (target) {
        // The first request runs with 0 moves and may move the base; the repeat runs with 1, so
        // another new host stops here. BaseUri then stays at the host of the first move.
        if (switches >= 1) {
            Sys::Debug::LogError("the server moved the API host more than once in one server-information call");
            co_return std::pair<bool, std::int32_t>{false, -1};
        }
        Api::BaseUri = *target;
        Sys::Debug::Log(StringExtension::Green("申請サーバーへ接続します"));
        // Moving `version` is fine here, as the request took its own copy.
        co_return co_await GetServerInfo(platform, std::move(version), switches + 1);
    }

    auto& store = RuntimeData::Instance();
    // Has to come before the asset settings below, because the build number is read back from this
    // holder.
    store.ServerInfo.SetData(response.Data);
    Orvane::Network::ServerDateTime::UpdateServerTime(response.Time);
    Orvane::AddressableAssets::AddressablesUtility::BuildNumber = store.ServerInfo.CatalogKey.Value();
    Orvane::AddressableAssets::AddressablesUtility::RuntimeUrl = response.Data->AssetBundleHostname;
    Sys::Debug::Log("AddressablesUtilityは以下を参照します <color=green>" + response.Data->AssetBundleHostname.Value() +
                    "</color>");
    Sys::Debug::Log(StringExtension::Green("サーバー情報の取得完了"));
    co_return std::pair<bool, std::int32_t>{true, 0};
}

// Both values are cleared first, so a failed call leaves no session rather than the previous one.
Tasks::Task<bool> BasicAPI::MakeSession() {
    Api::TemporaryCommonKey = nullptr;
    Api::SessionId = nullptr;
    std::function<Tasks::Task<ApiResponse<MakeSessionResponse>>()> stub = Server::App::AppMakeSessionPost;
    auto response = co_await Post<MakeSessionResponse>(std::move(stub), "AppMakeSessionPost");
    if (response.Error || !response.Data) co_return false;
    Api::SessionId = response.Data->SessionId;
    Api::TemporaryCommonKey = response.Data->TemporaryCommonKey;
    co_return true;
}

Tasks::Task<bool> BasicAPI::CheckMaintenanceState() {
    ApiResponse<CheckMaintenanceStateResponse> response;
    {
        IgnoreResultCodesScope ignore(*this, {Server::AppResultCode::MaintenanceAll, Server::AppResultCode::MaintenanceAllEmergency});
        std::function<Tasks::Task<ApiResponse<CheckMaintenanceStateResponse>>()> stub =
            Server::App::AppCheckMaintenanceStatePost;
        response = co_await Post<CheckMaintenanceStateResponse>(std::move(stub), "AppCheckMaintenanceStatePost");
    }
    // A successful answer gives false, just as a failure with any other code does.
    co_return response.Error && response.Error->ResponseCode == 0;
}

// Downloads through the same routine as the hook, but a caller here learns only that it failed,
// not why. The running download holds a bare pointer to this object, which has to live until the
// task ends.
Tasks::Task<std::shared_ptr<ApiResponse<Sys::Stream>>> BasicAPI::GetMasterData(std::string savePath) {
    auto response = co_await Download(this, std::move(savePath));
    if (!response || response->Error) co_return nullptr;
    co_return response;
}

// The answer as the call queue gave it, failed or not: a failed one reaches the loader's DownloadException with
// its error record (kind, code and the server's message).
Tasks::Task<std::shared_ptr<Orvane::MasterDataManager::DownloadResponse>> BasicAPI::Download(BasicAPI* api,
                                                                                              std::string savePath) {
    // The save path takes the place of the request object: Post hands it to this stub, which
    // passes it to the endpoint.
    Stub<std::string, Sys::Stream> stub = [](const std::string& path) { return Server::App::AppGetMasterDataPost(path); };
    auto response =
        co_await api->Post<std::string, Sys::Stream>(std::move(stub), std::move(savePath), "AppGetMasterDataPost");
    if (!response.Error) Sys::Debug::Log(StringExtension::Green("マスターデータ取得完了"));
    co_return std::make_shared<ApiResponse<Sys::Stream>>(std::move(response));
}

Orvane::MasterDataManager::GetMasterDataDelegate BasicAPI::MasterDataDownloadHook(BasicAPI& api) {
    BasicAPI* target = &api;
    // The lambda is no coroutine itself: it hands the pointer and path to Download as arguments,
    // so a running download does not need the delegate to stay alive.
    return [target](std::string savePath) { return Download(target, std::move(savePath)); };
}

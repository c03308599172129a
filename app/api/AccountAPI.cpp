/*
 * Sends the account requests and puts what their answers bring into RuntimeData. Each request
 * method awaits Post and reports failure when the response carries an error, storing nothing from
 * the answer. TakeOverData does the most: once the answer proves complete, it runs the reset steps
 * in order through Step and then writes the new account. The three external-account calls share
 * StoreAuthTypes for the linked list and the result pair.
 */
#include "app/api/AccountAPI.h"

#include <filesystem>

#include "Server/Endpoints/AccountEndpoints.h"
#include "app/common/ext/StringExtension.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"
#include "platform/engine/Application.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

namespace {

// Runs one reset step so that a standard exception ends only that step: it is logged under the
// step's name and the caller goes on. An empty function is skipped, which is how the default
// ClearAssetBundleCache passes.
void Step(const char* name, const std::function<void()>& step) {
    if (!step) return;
    try {
        step();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(std::string("take-over reset: ") + name + " failed: " + e.what());
    }
}

// An error keeps the previous list and hands back the server's code. A success without data still
// counts as success, with code 0, and sets the list to null.
std::pair<bool, std::int32_t> StoreAuthTypes(const ApiResponse<ConnectExtAccountResponse>& response) {
    if (response.Error) return {false, response.ResultCode};
    RuntimeData::Instance().ConnectAuthTypeList = response.Data ? response.Data->ConnectAuthTypeList : nullptr;
    return {true, 0};
}

}  // namespace

// The error_code overload lets a missing folder return quietly. The walk does not descend, so
// subfolders and their contents stay. Listing and removing use the throwing overloads, so during a
// take-over such a failure ends up in Step's log.
void AccountAPI::DeleteFilesIn(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    }
}

AccountAPI::ResetServices& AccountAPI::Services() {
    // Created on the first call and shared from then on, so a replaced step stays in force for
    // later take-overs. The initialisers are matched to the fields by position: a new field in
    // ResetServices needs its entry at the same place here.
    static ResetServices services{
        [] {
            DeleteFilesIn((std::filesystem::path(Engine::Application::PersistentDataPath()) / CatalogFolder).string());
        },
        [] {
            auto& local = RuntimeData::Instance().LocalSaveData;
            // Reads the local records again before the test, because TakeOverData runs this step
            // after removing the option record. The save happens only when the language was 0.
            local.Load();
            if (local.OptionSettings().LanguageType.Value() == 0) {
                local.OptionSettings().LanguageType.SetValue(1);
                local.SaveOptionSettings();
            }
        },
        nullptr,
        [] { RuntimeData::Instance().LocalSaveData.ResetSongPlayData(); },
    };
    return services;
}

Tasks::Task<bool> AccountAPI::TakeOverData(std::int32_t platformId, std::int32_t authType, std::string takeOverId,
                                           std::string takeOverPass, std::string idToken) {
    TakeOverDataRequest request;
    request.PlatformId = platformId;
    request.AuthType = authType;
    request.TakeOverId = takeOverId;
    request.TakeOverPass = takeOverPass;
    request.IdToken = idToken;
    auto response = co_await Post<TakeOverDataRequest, TakeOverDataResponse>(Server::Account::AccountTakeOverDataPost,
                                                                             request, "AccountTakeOverDataPost");
    if (response.Error) co_return false;
    // Without the account's identity nothing may be reset: the device keeps its own account.
    if (!response.Data || response.Data->Uuid.IsNullOrEmpty() || !response.Data->User || !response.Data->UserIdentity) {
        Sys::Debug::LogError("the take-over answer lacks the account's identity");
        co_return false;
    }
    const auto data = response.Data;
    auto& store = RuntimeData::Instance();
    const auto& services = Services();
    // The resets have to come before the writes at the end: RemoveUser and Clear would otherwise
    // wipe the account that was just stored.
    Step("catalog files", services.DeleteCatalogFiles);
    // The three removals form one step: an exception in one ends the group, and the runtime store
    // is still cleared next.
    Step("local records", [&store] {
        store.LocalSaveData.RemoveUser();
        store.LocalSaveData.RemoveOption();
        store.LocalSaveData.RemoveLocalPlayData();
    });
    Step("runtime store", [&store] { store.Clear(); });
    Step("language", services.CheckLanguage);
    Step("asset bundle cache", services.ClearAssetBundleCache);
    Step("sound cache", services.DeleteSoundCache);
    // Set only after RemoveLocalPlayData and Clear, so that the resets cannot discard it.
    store.LocalSaveData.LocalPlayData().TutorialClearedId = 1001;
    // Called outside Step, so a failure to save the identity is not swallowed as a reset failure
    // is, and the method does not return true.
    store.LocalSaveData.SaveUserData(data->Uuid, data->User->UserId, data->UserIdentity->IdentificationKey);
    store.UserData.SetUser(data->User, response.Time);
    Sys::Debug::Log(StringExtension::Green("データ引継ぎ完了"));
    co_return true;
}

Tasks::Task<bool> AccountAPI::GetTakeOverCode() {
    // Holding the endpoint in a std::function suits the form of Post that takes no request object
    // and names only the response type. GetConnectExtAccountList does the same.
    std::function<Tasks::Task<ApiResponse<GetTakeOverCodeResponse>>()> stub =
        Server::Account::AccountGetTakeOverCodePost;
    auto response = co_await Post<GetTakeOverCodeResponse>(std::move(stub), "AccountGetTakeOverCodePost");
    if (response.Error) co_return false;
    // An answer without data replaces an earlier id with null and still returns true.
    RuntimeData::Instance().TakeOverId = response.Data ? response.Data->TakeOverId : nullptr;
    co_return true;
}

Tasks::Task<bool> AccountAPI::SetTakeOverPassword(std::string password) {
    SetTakeOverPasswordRequest request;
    request.TakeOverPass = password;
    auto response = co_await Post<SetTakeOverPasswordRequest, SetTakeOverPasswordResponse>(
        Server::Account::AccountSetTakeOverPasswordPost, request, "AccountSetTakeOverPasswordPost");
    // The password is only sent: nothing is written to RuntimeData, and the answer's data is not
    // read.
    co_return !response.Error;
}

Tasks::Task<std::pair<bool, std::int32_t>> AccountAPI::ConnectExtAccount(std::int32_t authType, std::string idToken) {
    ConnectExtAccountRequest request;
    request.AuthType = authType;
    request.IdToken = idToken;
    auto response = co_await Post<ConnectExtAccountRequest, ConnectExtAccountResponse>(
        Server::Account::AccountConnectExtAccountPost, request, "AccountConnectExtAccountPost");
    co_return StoreAuthTypes(response);
}

Tasks::Task<std::pair<bool, std::int32_t>> AccountAPI::DisconnectExtAccount(std::int32_t authType) {
    DisconnectExtAccountRequest request;
    request.AuthType = authType;
    // The answer has the same type as the connect call's, so StoreAuthTypes can replace the whole
    // list here too instead of removing one entry.
    auto response = co_await Post<DisconnectExtAccountRequest, ConnectExtAccountResponse>(
        Server::Account::AccountDisconnectExtAccountPost, request, "AccountDisconnectExtAccountPost");
    co_return StoreAuthTypes(response);
}

Tasks::Task<std::pair<bool, std::int32_t>> AccountAPI::GetConnectExtAccountList() {
    std::function<Tasks::Task<ApiResponse<ConnectExtAccountResponse>>()> stub =
        Server::Account::AccountGetConnectExtAccountListPost;
    auto response = co_await Post<ConnectExtAccountResponse>(std::move(stub), "AccountGetConnectExtAccountListPost");
    co_return StoreAuthTypes(response);
}

/*
 * Logs a known device in and signs a new one up, each through one awaited post whose outcome
 * becomes a pair of success and result code. The two share only the local save: the sign-up writes
 * the new identity there, and the login reads the Uuid and user id back from it. On a new device
 * the sign-up therefore has to succeed before the login can name an account.
 */
#include "app/api/LoginAPI.h"

#include "Server/Endpoints/AccountEndpoints.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"

using namespace Server::Models;

Tasks::Task<std::pair<bool, std::int32_t>> LoginAPI::TitleLogin() {
    auto& store = RuntimeData::Instance();
    LoginRequest request;
    request.Uuid = store.LocalSaveData.Uuid();
    request.UserId = store.LocalSaveData.UserId();
    request.Language = "ja";
    auto response = co_await Post<LoginRequest, LoginResponse>(Server::Account::AccountLoginPost, request,
                                                               "AccountLoginPost");
    // Test the bool, not the code: a dropped call ends here as (false, 0), the same code a success
    // carries.
    if (response.Error) co_return std::pair<bool, std::int32_t>{false, response.ResultCode};
    // The -1 is set on the client for an answer that came without a payload; leaving here also
    // protects the dereferences below.
    if (!response.Data) co_return std::pair<bool, std::int32_t>{false, -1};
    store.UserData.SetUser(response.Data->User, response.Time);
    store.LoginBonus.SetData(response.Data->Loginbonus);
    store.NewsObjects.SetData(response.Data->NewsList);
    co_return std::pair<bool, std::int32_t>{true, 0};
}

Tasks::Task<std::pair<bool, std::int32_t>> LoginAPI::TitleSignIn() {
    auto& store = RuntimeData::Instance();
    SignUpRequest request;
    request.Nickname = "nickname";
    request.PlatformId = static_cast<std::int32_t>(store.AppInfo.Platform());
    auto response = co_await Post<SignUpRequest, SignUpResponse>(Server::Account::AccountSignUpPost, request,
                                                                 "AccountSignUpPost");
    if (response.Error) co_return std::pair<bool, std::int32_t>{false, response.ResultCode};
    // Without the new account's identity there is nothing to save: a fault of the answer, not a success.
    if (!response.Data || !response.Data->User || !response.Data->UserIdentity || response.Data->Uuid.IsNullOrEmpty()) {
        Sys::Debug::LogError("the sign-up answer lacks the new account's identity");
        co_return std::pair<bool, std::int32_t>{false, -1};
    }
    // Reached only when every part of the identity is present, so a failed sign-up leaves the
    // local record as it was.
    store.LocalSaveData.SaveUserData(response.Data->Uuid, response.Data->User->UserId,
                                     response.Data->UserIdentity->IdentificationKey);
    co_return std::pair<bool, std::int32_t>{true, 0};
}

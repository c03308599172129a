/*
 * Runs the account requests of the home dialog as detached coroutines and raises an event when the
 * server has answered. The public Call methods start a coroutine and return at once; it owns its
 * API object, awaits a pair of success flag and code, logs the code on failure and raises the
 * matching event. OnGoogleSignIn feeds the token from the sign-in stages into the same link
 * request. The linked state is not kept here but read from the shared RuntimeData list.
 */
#include "app/account/TakeOverSignInDialogModel.h"

#include <algorithm>
#include <utility>

#include "app/account/AccountAuthType.h"
#include "app/account/GoogleSignInStages.h"
#include "app/api/AccountAPI.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace {

using Model = TakeOverSignInDialogModel;

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's arguments would dangle after the first suspension. The model
// reference is tested only after the await, since the dialog may have been destroyed meanwhile.
// Listeners get the auth type, while the error code goes to the log alone.
Tasks::Task<void> Connect(Engine::Ref<Model> model, std::int32_t authType, std::string idToken) {
    AccountAPI api;
    const std::pair<bool, std::int32_t> answer = co_await api.ConnectExtAccount(authType, std::move(idToken));
    const bool done = answer.first;
    const std::int32_t code = answer.second;
    if (!done) Sys::Debug::LogError(Sys::Format("TakeOverSignInDialogModel.ConnectExtAccount Error:{0}", code));
    if (model) model->onConnectExtAccountCallback.Raise(done, authType);
}

Tasks::Task<void> Disconnect(Engine::Ref<Model> model, std::int32_t authType) {
    AccountAPI api;
    const std::pair<bool, std::int32_t> answer = co_await api.DisconnectExtAccount(authType);
    const bool done = answer.first;
    const std::int32_t code = answer.second;
    if (!done) Sys::Debug::LogError(Sys::Format("TakeOverSignInDialogModel.DisconnectExtAccount Error:{0}", code));
    if (model) model->onDisconnectExtAccountCallback.Raise(done, authType);
}

Tasks::Task<void> List(Engine::Ref<Model> model) {
    AccountAPI api;
    const std::pair<bool, std::int32_t> answer = co_await api.GetConnectExtAccountList();
    const bool done = answer.first;
    const std::int32_t code = answer.second;
    if (!done) Sys::Debug::LogError(Sys::Format("TakeOverSignInDialogModel.GetConnectExtAccountList Error:{0}", code));
    if (model) model->onGetConnectExtAccountListCallback.Raise(done);
}

// A list that is not there yet counts as not linked, the same answer as a list without the type.
// With a list holding only 3, Google is linked and Apple (4) is not.
bool Linked(std::int32_t authType) {
    const auto& list = RuntimeData::Instance().ConnectAuthTypeList;
    return list && std::find(list->begin(), list->end(), authType) != list->end();
}

}  // namespace

void TakeOverSignInDialogModel::Initialize() {
    _auth = &Services::HostedAuth::DefaultInstance();
    _configuration = GoogleSignInStages::Configuration();
    SetIsInitialized(true);
}

void TakeOverSignInDialogModel::OnGoogleSignIn() {
    // Run takes the auth service by reference, so the pointer must be set before it is
    // dereferenced below.
    if (!_auth) Initialize();
    Engine::Ref<Model> self(this);
    GoogleSignInStages::Run(
        LogName, self, _configuration, *_auth,
        [self](const std::string& idToken) {
            if (self) self->CallConnectExtAccount(AccountAuthType::Google, idToken);
        },
        [self] {
            if (self) self->onConnectExtAccountCallback.Raise(false, AccountAuthType::Google);
        });
}

void TakeOverSignInDialogModel::OnGoogleSignOut() {
    Services::GoogleSignIn::SignOut();
    CallDisconnectExtAccount(AccountAuthType::Google);
}

void TakeOverSignInDialogModel::CallConnectExtAccount(std::int32_t authType, std::string idToken) {
    TaskExtension::Forget(Connect(Engine::Ref<Model>(this), authType, std::move(idToken)));
}

void TakeOverSignInDialogModel::CallDisconnectExtAccount(std::int32_t authType) {
    TaskExtension::Forget(Disconnect(Engine::Ref<Model>(this), authType));
}

void TakeOverSignInDialogModel::CallGetConnectExtAccountList() { TaskExtension::Forget(List(Engine::Ref<Model>(this))); }

bool TakeOverSignInDialogModel::IsSignedInGoogle() const { return Linked(AccountAuthType::Google); }

bool TakeOverSignInDialogModel::IsSignedInApple() const { return Linked(AccountAuthType::Apple); }

// The API object lives in the coroutine's frame, so it stays alive until the answer is in.
Tasks::Task<bool> TakeOverSignInDialogModel::GetTakeOverCode() {
    AccountAPI api;
    const bool issued = co_await api.GetTakeOverCode();
    co_return issued;
}

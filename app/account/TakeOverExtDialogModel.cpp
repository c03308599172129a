/*
 * Takes over an account by way of a Google sign-in, and separately asks the server for a take-over
 * code. OnGoogleSignIn runs the sign-in stages, whose token goes through CallTakeOverData into the
 * detached TakeOver coroutine. Success and failure both end in onTakeOverDataCallback, while
 * GetTakeOverCode returns its flag to the awaiting caller.
 */
#include "app/account/TakeOverExtDialogModel.h"

#include "app/account/AccountAuthType.h"
#include "app/account/GoogleSignInStages.h"
#include "app/api/AccountAPI.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"

namespace {

Tasks::Task<void> TakeOver(Engine::Ref<TakeOverExtDialogModel> model, std::int32_t authType, std::string idToken) {
    const auto platform = static_cast<std::int32_t>(RuntimeData::Instance().AppInfo.Platform());
    AccountAPI api;
    const bool done = co_await api.TakeOverData(platform, authType, "", "", std::move(idToken));
    // The account has been replaced, its downloads deleted: the next title start-up fetches them again, whether
    // or not the chooser is still there.
    if (done) RuntimeData::Instance().IsDownload = true;
    if (!done) Sys::Debug::LogError("TakeOverExtDialogModel.CallTakeOverData Error");
    // The model may have gone during the request, hence the check. Listeners run after IsDownload
    // has been set, so they can rely on it.
    if (model) model->onTakeOverDataCallback.Raise(done, authType);
}

}  // namespace

void TakeOverExtDialogModel::Initialize() {
    _auth = &Services::HostedAuth::DefaultInstance();
    _configuration = GoogleSignInStages::Configuration();
    SetIsInitialized(true);
}

void TakeOverExtDialogModel::OnGoogleSignIn() {
    // A sign-in may be asked for before initialization; a null _auth shows that, and Initialize
    // fills in both the service and the configuration used below.
    if (!_auth) Initialize();
    Engine::Ref<TakeOverExtDialogModel> self(this);
    GoogleSignInStages::Run(
        LogName, self, _configuration, *_auth,
        [self](const std::string& idToken) {
            if (self) self->CallTakeOverData(AccountAuthType::Google, idToken);
        },
        [self] {
            // A failed sign-in raises the same event as a failed server call, so listeners need
            // only one failure path.
            if (self) self->onTakeOverDataCallback.Raise(false, AccountAuthType::Google);
        });
}

void TakeOverExtDialogModel::CallTakeOverData(std::int32_t authType, std::string idToken) {
    TaskExtension::Forget(TakeOver(Engine::Ref<TakeOverExtDialogModel>(this), authType, std::move(idToken)));
}

Tasks::Task<bool> TakeOverExtDialogModel::GetTakeOverCode() {
    AccountAPI api;
    const bool issued = co_await api.GetTakeOverCode();
    co_return issued;
}

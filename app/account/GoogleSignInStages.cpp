/*
 * Chains three asynchronous calls, with each success handler starting the next call: the Google
 * sign-in, the sign-in to the hosted service, and the token request on the signed-in user. One
 * immutable Stages record, shared by the pending callbacks, carries the owner, the service and the
 * two end callbacks through the chain. Each handler checks the owner first and uses the task's
 * result only after ruling out a fault and a cancellation.
 */
#include "app/account/GoogleSignInStages.h"

#include <memory>

#include "content/settings/BuildSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace {

// The service is held as a plain pointer, so it must outlive a pending sign-in. The owner
// reference is what tells a late handler that nobody is waiting any more.
struct Stages {
    std::string ownerName;
    Engine::Ref<Engine::Component> owner;
    Services::HostedAuth* auth = nullptr;
    std::function<void(const std::string&)> onToken;
    std::function<void()> onFailure;

    // An empty onFailure is allowed; the failure then ends with its log line.
    void Fail() const {
        if (owner && onFailure) onFailure();
    }
};

void OnToken(const std::shared_ptr<const Stages>& stages, const Services::ServiceTask<std::string>& task) {
    if (!stages->owner) return;
    if (task.IsCanceled()) {
        Sys::Debug::LogError("TokenAsync was canceled.");
        stages->Fail();
        return;
    }
    if (task.IsFaulted()) {
        Sys::Debug::LogError("TokenAsync encountered an error: " + task.Exception.ToString());
        stages->Fail();
        return;
    }
    if (stages->onToken) stages->onToken(task.Result);
}

void OnAuthSignIn(const std::shared_ptr<const Stages>& stages,
                  const Services::ServiceTask<std::shared_ptr<Services::AuthUser>>& task) {
    if (!stages->owner) return;
    if (task.IsCanceled()) {
        Sys::Debug::LogError("SignInWithCredentialAsync was canceled.");
        stages->Fail();
        return;
    }
    // A task that reports no fault but carries no user is handled as a fault too, because the
    // token request below dereferences the result.
    if (task.IsFaulted() || !task.Result) {
        Sys::Debug::LogError("SignInWithCredentialAsync encountered an error: " + task.Exception.ToString());
        stages->Fail();
        return;
    }
    // The lambda takes its own share of the record, which keeps it alive after this handler and
    // Run have returned.
    task.Result->TokenAsync(true, [stages](const Services::ServiceTask<std::string>& token) { OnToken(stages, token); });
}

// First handler of the chain. A fault is logged with the status code and message of its first
// inner exception, or with the whole exception text when there is no inner one.
void OnGoogleSignIn(const std::shared_ptr<const Stages>& stages,
                    const Services::ServiceTask<Services::GoogleSignInUser>& task) {
    if (!stages->owner) return;
    if (task.IsFaulted()) {
        const auto& inner = task.Exception.InnerExceptions;
        if (!inner.empty()) {
            Sys::Debug::Log(Sys::Format(stages->ownerName + ".OnGoogleSignIn Error: {0} {1}", inner.front().StatusCode,
                                        inner.front().Message));
        } else {
            Sys::Debug::Log(Sys::Format(stages->ownerName + ".OnGoogleSignIn Unexpected Exception {0}",
                                        task.Exception.ToString()));
        }
        stages->Fail();
        return;
    }
    if (task.IsCanceled()) {
        Sys::Debug::Log(stages->ownerName + ".OnGoogleSignIn Canceled");
        stages->Fail();
        return;
    }
    const auto credential = Services::GoogleAuthProvider::GetCredential(task.Result.IdToken, "");
    stages->auth->SignInWithCredentialAsync(
        credential, [stages](const Services::ServiceTask<std::shared_ptr<Services::AuthUser>>& signIn) {
            OnAuthSignIn(stages, signIn);
        });
}

}  // namespace

Services::GoogleSignInConfiguration GoogleSignInStages::Configuration() {
    Services::GoogleSignInConfiguration configuration;
    configuration.WebClientId = std::string(BuildSettings::SignInWebClientId);
    // The credential of the second stage is made from this id token, so the chain depends on it
    // being requested.
    configuration.RequestIdToken = true;
    return configuration;
}

void GoogleSignInStages::Run(std::string ownerName, Engine::Ref<Engine::Component> owner,
                             const Services::GoogleSignInConfiguration& configuration, Services::HostedAuth& auth,
                             std::function<void(const std::string& idToken)> onToken, std::function<void()> onFailure) {
    // The callbacks are moved into a shared record because they must survive until the last stage,
    // long after Run has returned.
    auto stages = std::make_shared<const Stages>(
        Stages{std::move(ownerName), std::move(owner), &auth, std::move(onToken), std::move(onFailure)});
    // SignIn receives no configuration of its own, so it has to be set before the call.
    Services::GoogleSignIn::SetConfiguration(configuration);
    Services::GoogleSignIn::SignIn(
        [stages](const Services::ServiceTask<Services::GoogleSignInUser>& task) { OnGoogleSignIn(stages, task); });
}

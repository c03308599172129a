/*
 * Forwards sign-in, sign-out and id-token requests to a replaceable backend and brings its answers
 * back to the main loop. The backend and the signed-in user share one static state, which an
 * engine reset empties; the next use makes a new default backend. A sign-in answer goes from the
 * backend's completion into a posted job, which builds the user, records it as current and then
 * calls the caller.
 */
#include "platform/services/HostedAuth.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessSignIn.h"

namespace Services {

namespace {

struct HostedAuthState {
    std::shared_ptr<IHostedAuthBackend> backend;
    std::shared_ptr<AuthUser> currentUser;  // main thread only
};

HostedAuthState& S() {
    static HostedAuthState state;
    // As a static of the function this registers the reset handler once, on first access. The
    // handler assigns a whole new state, so backend and user go together.
    static const bool reset = detail::OnEngineReset([] { state = {}; });
    (void)reset;
    return state;
}

}  // namespace

AuthCredential GoogleAuthProvider::GetCredential(std::string idToken, std::string accessToken) {
    return AuthCredential{ProviderId, std::move(idToken), std::move(accessToken)};
}

void AuthUser::TokenAsync(bool forceRefresh, std::function<void(const ServiceTask<std::string>&)> onDone) const {
    auto shared = std::make_shared<const std::function<void(const ServiceTask<std::string>&)>>(std::move(onDone));
    HostedAuth::Backend()->GetIdToken(_record.UserId, forceRefresh, [shared](ServiceTask<std::string> task) {
        Engine::PlayerLoop::Post([shared, task = std::move(task)] {
            if (*shared) (*shared)(task);
        });
    });
}

HostedAuth& HostedAuth::DefaultInstance() {
    static HostedAuth instance;
    return instance;
}

void HostedAuth::SetBackend(std::shared_ptr<IHostedAuthBackend> backend) {
    S().backend = std::move(backend);
    // A user of the old backend must not stay current under the new one.
    S().currentUser.reset();
}

std::shared_ptr<IHostedAuthBackend> HostedAuth::Backend() {
    auto& state = S();
    if (!state.backend) state.backend = std::make_shared<HeadlessHostedAuth>();
    return state.backend;
}

void HostedAuth::SignInWithCredentialAsync(const AuthCredential& credential,
                                           std::function<void(const ServiceTask<std::shared_ptr<AuthUser>>&)> onDone) {
    using UserTask = ServiceTask<std::shared_ptr<AuthUser>>;
    auto shared = std::make_shared<const std::function<void(const UserTask&)>>(std::move(onDone));
    // Weak, because a backend that stores this callback would otherwise own itself and outlive its
    // replacement.
    std::weak_ptr<IHostedAuthBackend> from = Backend();
    Backend()->SignInWithCredential(credential, [shared, from](ServiceTask<AuthUserRecord> task) {
        Engine::PlayerLoop::Post([shared, from, task = std::move(task)] {
            UserTask answer;
            answer.Status = task.Status;
            answer.Exception = task.Exception;
            if (task.IsCompletedSuccessfully()) {
                answer.Result = std::make_shared<AuthUser>(task.Result);
                // A backend replaced since the call no longer signs anybody in.
                auto live = from.lock();
                // When this test fails the caller still gets the user, but the current user stays
                // as it was. The assignment comes before the callback, so CurrentUser() already
                // answers the new user inside it.
                if (live && live == S().backend) S().currentUser = answer.Result;
            }
            if (*shared) (*shared)(answer);
        });
    });
}

std::shared_ptr<AuthUser> HostedAuth::CurrentUser() const { return S().currentUser; }

void HostedAuth::SignOut() {
    S().currentUser.reset();
    Backend()->SignOut();
}

}  // namespace Services

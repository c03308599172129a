/*
 * Holds the sign-in backend and its configuration in one state object and hands results back on
 * the main loop. SignIn passes on the configuration stored at that moment, so SetConfiguration has
 * to come first.
 */
#include "platform/services/GoogleSignIn.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessSignIn.h"

namespace Services {

namespace {

struct GoogleSignInState {
    std::shared_ptr<IGoogleSignInBackend> backend;
    GoogleSignInConfiguration configuration;
};

GoogleSignInState& S() {
    static GoogleSignInState state;
    // Replacing the whole state drops backend and configuration together; the next Backend call
    // creates the default again.
    static const bool reset = detail::OnEngineReset([] { state = {}; });
    (void)reset;
    return state;
}

}  // namespace

void GoogleSignIn::SetBackend(std::shared_ptr<IGoogleSignInBackend> backend) { S().backend = std::move(backend); }

std::shared_ptr<IGoogleSignInBackend> GoogleSignIn::Backend() {
    auto& state = S();
    if (!state.backend) state.backend = std::make_shared<HeadlessGoogleSignIn>();
    return state.backend;
}

void GoogleSignIn::SetConfiguration(GoogleSignInConfiguration configuration) {
    S().configuration = std::move(configuration);
}

// The reference points into the shared state, so it shows later changes, including a reset.
const GoogleSignInConfiguration& GoogleSignIn::Configuration() { return S().configuration; }

void GoogleSignIn::SignIn(std::function<void(const ServiceTask<GoogleSignInUser>&)> onDone) {
    auto shared = std::make_shared<const std::function<void(const ServiceTask<GoogleSignInUser>&)>>(std::move(onDone));
    Backend()->SignIn(S().configuration, [shared](ServiceTask<GoogleSignInUser> task) {
        // The task is moved into the posted function, which keeps it alive until the callback has
        // read it.
        Engine::PlayerLoop::Post([shared, task = std::move(task)] {
            if (*shared) (*shared)(task);
        });
    });
}

void GoogleSignIn::SignOut() { Backend()->SignOut(); }

}  // namespace Services

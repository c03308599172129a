#pragma once
// The Google account sign-in library as the game sees it: a configuration (the web client identifier of the
// app's sign-in project and whether an id token is asked for), an interactive sign-in that completes with the
// signed-in user's id token, or is cancelled, or faults (inner exceptions with the library's status code and
// message), and a sign-out.
//
// The library sits behind IGoogleSignInBackend and completes on threads of its own; the facade posts every
// completion to the main loop (Engine::PlayerLoop::Post) before the caller's callback sees it. Calls into the
// library are made on the main thread. The backend is a stand-in (HeadlessGoogleSignIn, signing in the local
// test account of the build settings, by default; an engine reset puts a fresh one back and forgets the
// configuration).

#include <functional>
#include <memory>
#include <string>

#include "platform/services/ServiceTask.h"

namespace Services {

struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestIdToken = false;
};

// The signed-in Google user. IdToken is empty unless the configuration asked for one.
struct GoogleSignInUser {
    std::string IdToken;
    std::string Email;
    std::string DisplayName;
};

// The library. Called on the main thread only; it completes on threads of its own.
class IGoogleSignInBackend {
public:
    virtual ~IGoogleSignInBackend() = default;
    // Starts an interactive sign-in with the configuration; `done` gets its end once.
    virtual void SignIn(const GoogleSignInConfiguration& configuration,
                        std::function<void(ServiceTask<GoogleSignInUser>)> done) = 0;
    virtual void SignOut() = 0;
};

class GoogleSignIn {
public:
    // Main thread. Null puts a fresh default back.
    static void SetBackend(std::shared_ptr<IGoogleSignInBackend> backend);
    static std::shared_ptr<IGoogleSignInBackend> Backend();

    // The configuration every later sign-in uses (the library keeps one).
    static void SetConfiguration(GoogleSignInConfiguration configuration);
    static const GoogleSignInConfiguration& Configuration();

    // onDone runs on the main loop with the end of the sign-in.
    static void SignIn(std::function<void(const ServiceTask<GoogleSignInUser>&)> onDone);
    static void SignOut();
};

}  // namespace Services

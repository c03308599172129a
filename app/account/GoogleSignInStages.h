#pragma once
// The three stages that prove a Google account, shared by the title's chooser and the home account dialog:
//   1. the library's configuration is set and the interactive sign-in starts;
//   2. its Google id token becomes a credential of the hosted authentication service, which signs in with it;
//   3. the service's user issues a fresh id token (forced refresh), which goes to onToken.
// Each stage's end arrives on the main loop (the service facades post it there). A cancellation or a fault is
// logged with the owner's name and ends in onFailure; no later stage runs. Once the owner is gone, nothing more
// happens. Neither token is ever logged.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/HostedAuth.h"

class GoogleSignInStages {
public:
    // The sign-in configuration of the app's sign-in project: the web client identifier of the build settings
    // and an id token asked for.
    static Services::GoogleSignInConfiguration Configuration();

    // ownerName names the stage-2 log lines ("<ownerName>.OnGoogleSignIn Error: ...").
    static void Run(std::string ownerName, Engine::Ref<Engine::Component> owner,
                    const Services::GoogleSignInConfiguration& configuration, Services::HostedAuth& auth,
                    std::function<void(const std::string& idToken)> onToken, std::function<void()> onFailure);
};

#pragma once
// The title chooser's model: the take-over by Google account. The three sign-in stages (GoogleSignInStages) end
// in a take-over request with auth type 3, empty id and password and the hosted service's fresh id token; every
// way it ends is reported once to onTakeOverDataCallback as (success, auth type). A successful take-over has
// replaced the local account and switches the asset download on for the next title start-up
// (RuntimeData::IsDownload).

#include <cstdint>
#include <string>
#include <string_view>

#include "app/account/SignInNonce.h"
#include "framework/ModelBase.h"
#include "platform/core/Event.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/HostedAuth.h"
#include "platform/tasks/Task.h"

class TakeOverExtDialogModel : public Orvane::ModelBase {
public:
    static constexpr const char* LogName = "TakeOverExtDialogModel";

    // Takes the hosted service's default instance and builds the sign-in configuration.
    void Initialize() override;
    void OnGoogleSignIn();
    // Fire and forget.
    void CallTakeOverData(std::int32_t authType, std::string idToken);
    // A new take-over id (no caller on the title).
    Tasks::Task<bool> GetTakeOverCode();

    // The nonce pair of an Apple sign-in (not offered here).
    static std::string GenerateRandomString(int length) { return SignInNonce::GenerateRandomString(length); }
    static std::string GenerateSha256NonceFromRawNonce(std::string_view raw) {
        return SignInNonce::GenerateSha256NonceFromRawNonce(raw);
    }

    const Services::GoogleSignInConfiguration& Configuration() const { return _configuration; }

    // (success, auth type), on the main loop.
    Sys::Event<bool, std::int32_t> onTakeOverDataCallback;

private:
    Services::GoogleSignInConfiguration _configuration;
    Services::HostedAuth* _auth = nullptr;
};

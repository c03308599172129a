#pragma once
// The home account dialog's model: the linked-account list, linking the Google account (the three sign-in
// stages, then the link request with auth type 3 and the hosted service's fresh id token) and unlinking it (the
// sign-in library's sign-out first, then the unlink request, whatever it answers). Results are reported on the
// main loop: the list as its success, link and unlink as (success, auth type); a failed or cancelled sign-in is
// a failed link of auth type 3. The linked state is RuntimeData::ConnectAuthTypeList only.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/account/SignInNonce.h"
#include "framework/ModelBase.h"
#include "platform/core/Event.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/HostedAuth.h"
#include "platform/tasks/Task.h"

class TakeOverSignInDialogModel : public Orvane::ModelBase {
public:
    static constexpr const char* LogName = "TakeOverSignInDialogModel";

    // Takes the hosted service's default instance and builds the sign-in configuration.
    void Initialize() override;
    void OnGoogleSignIn();
    void OnGoogleSignOut();
    // Fire and forget.
    void CallConnectExtAccount(std::int32_t authType, std::string idToken);
    void CallDisconnectExtAccount(std::int32_t authType);
    void CallGetConnectExtAccountList();
    // The list is known and holds 3 (4).
    bool IsSignedInGoogle() const;
    bool IsSignedInApple() const;
    // A new take-over id (AccountAPI::GetTakeOverCode, which stores it in RuntimeData::TakeOverId).
    Tasks::Task<bool> GetTakeOverCode();

    // The nonce pair of an Apple sign-in (not offered here).
    static std::string GenerateRandomString(int length) { return SignInNonce::GenerateRandomString(length); }
    static std::string GenerateSha256NonceFromRawNonce(std::string_view raw) {
        return SignInNonce::GenerateSha256NonceFromRawNonce(raw);
    }

    const Services::GoogleSignInConfiguration& Configuration() const { return _configuration; }

    Sys::Event<bool> onGetConnectExtAccountListCallback;
    Sys::Event<bool, std::int32_t> onConnectExtAccountCallback;
    Sys::Event<bool, std::int32_t> onDisconnectExtAccountCallback;

private:
    Services::GoogleSignInConfiguration _configuration;
    Services::HostedAuth* _auth = nullptr;
};

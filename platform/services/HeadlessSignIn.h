#pragma once
// The sign-in stand-ins: the Google sign-in library and the hosted authentication service without a network.
// Each call completes on the stand-in's own thread with the outcome a test scripts (queued, one per call; a call
// without a scripted outcome succeeds), so the hand-over to the main loop is exercised.
//
// A run of the client uses them as they are: HeadlessGoogleSignIn signs in the local test account of the build
// settings (SignInTestAccount), and HeadlessHostedAuth signs in whoever that Google token names. Both tokens name
// the account and stay the same at every refresh, so the local game server, which keeps the SHA-256 of a linked
// account's token, recognises the account on another device. The exception texts carry no token.

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/GoogleSignIn.h"
#include "platform/services/HostedAuth.h"
#include "platform/services/SdkThread.h"

namespace Services {

// How one scripted call ends.
struct SignInOutcome {
    enum class Kind { Succeeds, Canceled, Faults };
    Kind Result = Kind::Succeeds;
    // A fault's inner exception; none when HasInner is false (the outer exception then stands alone).
    bool HasInner = true;
    int StatusCode = 0;
    std::string Message;
    std::chrono::milliseconds Delay{0};  // before the completion, on the stand-in's thread

    static SignInOutcome Success() { return {}; }
    static SignInOutcome Cancel() { return Make(Kind::Canceled, false, 0, ""); }
    static SignInOutcome Fault(int statusCode, std::string message) {
        return Make(Kind::Faults, true, statusCode, std::move(message));
    }
    static SignInOutcome FaultWithoutInner(std::string message) {
        return Make(Kind::Faults, false, 0, std::move(message));
    }
    // The same outcome after a delay.
    SignInOutcome After(std::chrono::milliseconds delay) const {
        SignInOutcome later = *this;
        later.Delay = delay;
        return later;
    }

private:
    static SignInOutcome Make(Kind kind, bool hasInner, int statusCode, std::string message) {
        SignInOutcome outcome;
        outcome.Result = kind;
        outcome.HasInner = hasInner;
        outcome.StatusCode = statusCode;
        outcome.Message = std::move(message);
        return outcome;
    }
};

// The scripted outcomes of one kind of call, in order.
class OutcomeScript {
public:
    void Push(SignInOutcome outcome);
    // The next scripted outcome, or a success.
    SignInOutcome Next();
    void Clear();

private:
    std::mutex _mutex;
    std::deque<SignInOutcome> _outcomes;
};

class HeadlessGoogleSignIn final : public IGoogleSignInBackend {
public:
    // The outer exception's kind and message of every fault of the library.
    static constexpr const char* ExceptionType = "Services.GoogleSignInException";
    static constexpr const char* FaultMessage = "The Google sign-in failed.";
    // The inner status of a sign-in started without a web client identifier.
    static constexpr int DeveloperError = 10;

    // The build settings' local test account by default.
    explicit HeadlessGoogleSignIn(std::string account = DefaultAccount());
    static std::string DefaultAccount();
    // The id token that the stand-in gives `account` (the same at every sign-in).
    static std::string IdTokenOf(const std::string& account);

    const std::string& Account() const { return _account; }
    // The outcome of the next sign-in without one so far.
    void Script(SignInOutcome outcome) { _script.Push(std::move(outcome)); }
    int SignInCalls() const;
    int SignOutCalls() const;
    bool IsSignedIn() const;
    std::vector<GoogleSignInConfiguration> Configurations() const;  // those the sign-ins were started with
    SdkThread& Thread() { return _thread; }

    void SignIn(const GoogleSignInConfiguration& configuration,
                std::function<void(ServiceTask<GoogleSignInUser>)> done) override;
    void SignOut() override;

private:
    const std::string _account;
    OutcomeScript _script;
    mutable std::mutex _mutex;
    int _signIns = 0;
    int _signOuts = 0;
    bool _signedIn = false;
    std::vector<GoogleSignInConfiguration> _configurations;
    SdkThread _thread;  // last: it ends first
};

class HeadlessHostedAuth final : public IHostedAuthBackend {
public:
    static constexpr const char* ExceptionType = "Services.AuthException";

    // The id token that the service gives the user of `account` (the same at every refresh).
    static std::string IdTokenOf(const std::string& account);

    void ScriptSignIn(SignInOutcome outcome) { _signInScript.Push(std::move(outcome)); }
    void ScriptToken(SignInOutcome outcome) { _tokenScript.Push(std::move(outcome)); }
    int SignInCalls() const;
    int TokenCalls() const;
    std::vector<bool> TokenRefreshes() const;     // forceRefresh of each token call
    std::vector<std::string> Providers() const;   // the provider of each credential signed in with
    SdkThread& Thread() { return _thread; }

    void SignInWithCredential(const AuthCredential& credential,
                              std::function<void(ServiceTask<AuthUserRecord>)> done) override;
    void GetIdToken(const std::string& userId, bool forceRefresh,
                    std::function<void(ServiceTask<std::string>)> done) override;
    void SignOut() override;

private:
    OutcomeScript _signInScript, _tokenScript;
    mutable std::mutex _mutex;
    int _signIns = 0;
    int _tokens = 0;
    std::vector<bool> _refreshes;
    std::vector<std::string> _providers;
    std::map<std::string, std::string> _accounts;  // user id -> account, of the users signed in so far
    SdkThread _thread;  // last: it ends first
};

}  // namespace Services

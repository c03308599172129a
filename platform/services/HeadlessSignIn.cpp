/*
 * Simulates two sign-in steps that are chained by a token: the first service issues an id token
 * with the account written in it, and the second reads the account back out and registers a user
 * for it. That user id can then be exchanged for a second token until SignOut. Each call takes one
 * outcome from its script, builds a finished task on the calling thread and hands it to done on
 * the service's own thread after the outcome's delay. A scripted cancel or fault takes precedence
 * over the checks of the input.
 */
#include "platform/services/HeadlessSignIn.h"

#include "content/settings/BuildSettings.h"

namespace Services {

namespace {

// Written by IdTokenOf and cut off again by SignInWithCredential, so both must use this same
// constant.
constexpr const char* GoogleTokenPrefix = "local-google-id-token.";
constexpr const char* AuthTokenPrefix = "local-auth-id-token.";
constexpr const char* AuthUserPrefix = "local-user.";

// With HasInner the outer message stays the fallback and the code and text go into an inner
// exception. Without it the outcome's own text, if there is one, replaces the fallback and its
// status code is not carried over.
ServiceException ExceptionOf(const char* type, const std::string& fallbackMessage, const SignInOutcome& outcome) {
    ServiceException exception;
    exception.Type = type;
    exception.Message = fallbackMessage;
    if (outcome.HasInner) {
        exception.InnerExceptions.push_back({outcome.StatusCode, outcome.Message});
    } else if (!outcome.Message.empty()) {
        exception.Message = outcome.Message;
    }
    return exception;
}

// A scripted end that is not a success, or none.
template <class T>
bool Unsuccessful(const SignInOutcome& outcome, const char* type, const std::string& faultMessage,
                  ServiceTask<T>& out) {
    // Returns true once out holds the final task. On false, out is untouched and the caller must
    // fill it in.
    switch (outcome.Result) {
        case SignInOutcome::Kind::Succeeds: return false;
        case SignInOutcome::Kind::Canceled: out = ServiceTask<T>::Cancelled(); return true;
        case SignInOutcome::Kind::Faults: out = ServiceTask<T>::Faulted(ExceptionOf(type, faultMessage, outcome)); return true;
    }
    return false;
}

// Gives the part before the first @, so "a@b" becomes "a"; a name without @ is returned whole.
std::string NameOf(const std::string& account) {
    const auto at = account.find('@');
    return at == std::string::npos ? account : account.substr(0, at);
}

}  // namespace

// Chains the inner exceptions after the outer one. A sign-in without a client id gives
// "Services.GoogleSignInException: The Google sign-in failed. ---> 10: The sign-in is not
// configured."
std::string ServiceException::ToString() const {
    std::string text = Type + ": " + Message;
    for (const auto& inner : InnerExceptions)
        text += " ---> " + std::to_string(inner.StatusCode) + ": " + inner.Message;
    return text;
}

void OutcomeScript::Push(SignInOutcome outcome) {
    std::lock_guard lock(_mutex);
    _outcomes.push_back(std::move(outcome));
}

SignInOutcome OutcomeScript::Next() {
    std::lock_guard lock(_mutex);
    // An empty queue means success, so a test queues outcomes just up to the last call that should
    // differ.
    if (_outcomes.empty()) return SignInOutcome::Success();
    SignInOutcome next = std::move(_outcomes.front());
    _outcomes.pop_front();
    return next;
}

void OutcomeScript::Clear() {
    std::lock_guard lock(_mutex);
    _outcomes.clear();
}

// --- the sign-in library ---

HeadlessGoogleSignIn::HeadlessGoogleSignIn(std::string account) : _account(std::move(account)) {}

std::string HeadlessGoogleSignIn::DefaultAccount() { return std::string(BuildSettings::SignInTestAccount); }

std::string HeadlessGoogleSignIn::IdTokenOf(const std::string& account) { return GoogleTokenPrefix + account; }

int HeadlessGoogleSignIn::SignInCalls() const {
    std::lock_guard lock(_mutex);
    return _signIns;
}

int HeadlessGoogleSignIn::SignOutCalls() const {
    std::lock_guard lock(_mutex);
    return _signOuts;
}

bool HeadlessGoogleSignIn::IsSignedIn() const {
    std::lock_guard lock(_mutex);
    return _signedIn;
}

std::vector<GoogleSignInConfiguration> HeadlessGoogleSignIn::Configurations() const {
    std::lock_guard lock(_mutex);
    return _configurations;
}

void HeadlessGoogleSignIn::SignIn(const GoogleSignInConfiguration& configuration,
                                  std::function<void(ServiceTask<GoogleSignInUser>)> done) {
    {
        std::lock_guard lock(_mutex);
        ++_signIns;
        _configurations.push_back(configuration);
    }
    // Taken even if done is empty or the configuration turns out to be invalid, so each call uses
    // up one queued outcome.
    const SignInOutcome outcome = _script.Next();
    ServiceTask<GoogleSignInUser> task;
    if (!Unsuccessful(outcome, ExceptionType, FaultMessage, task)) {
        if (configuration.WebClientId.empty()) {
            task = ServiceTask<GoogleSignInUser>::Faulted(ExceptionOf(
                ExceptionType, FaultMessage, SignInOutcome::Fault(DeveloperError, "The sign-in is not configured.")));
        } else {
            GoogleSignInUser user;
            // A configuration that doesn't request the id token still signs in, but the user's
            // IdToken is not filled in.
            if (configuration.RequestIdToken) user.IdToken = IdTokenOf(_account);
            user.Email = _account;
            user.DisplayName = NameOf(_account);
            task = ServiceTask<GoogleSignInUser>::Completed(std::move(user));
            std::lock_guard lock(_mutex);
            // Set during the call and not in the delayed job, so IsSignedIn can be true before
            // done runs. A canceled or failed attempt leaves an earlier sign-in as it was.
            _signedIn = true;
        }
    }
    if (!done) return;
    _thread.Dispatch([done = std::move(done), task = std::move(task)] { done(task); }, outcome.Delay);
}

void HeadlessGoogleSignIn::SignOut() {
    std::lock_guard lock(_mutex);
    ++_signOuts;
    _signedIn = false;
}

// --- the hosted authentication service ---

std::string HeadlessHostedAuth::IdTokenOf(const std::string& account) { return AuthTokenPrefix + account; }

int HeadlessHostedAuth::SignInCalls() const {
    std::lock_guard lock(_mutex);
    return _signIns;
}

int HeadlessHostedAuth::TokenCalls() const {
    std::lock_guard lock(_mutex);
    return _tokens;
}

std::vector<bool> HeadlessHostedAuth::TokenRefreshes() const {
    std::lock_guard lock(_mutex);
    return _refreshes;
}

std::vector<std::string> HeadlessHostedAuth::Providers() const {
    std::lock_guard lock(_mutex);
    return _providers;
}

void HeadlessHostedAuth::SignInWithCredential(const AuthCredential& credential,
                                              std::function<void(ServiceTask<AuthUserRecord>)> done) {
    const SignInOutcome outcome = _signInScript.Next();
    ServiceTask<AuthUserRecord> task;
    {
        std::lock_guard lock(_mutex);
        ++_signIns;
        _providers.push_back(credential.Provider);
    }
    if (!Unsuccessful(outcome, ExceptionType, "The sign-in with the credential failed.", task)) {
        const std::string prefix = GoogleTokenPrefix;
        const bool ours = credential.Provider == GoogleAuthProvider::ProviderId &&
                          credential.IdToken.size() > prefix.size() && credential.IdToken.starts_with(prefix);
        if (!ours) {
            task = ServiceTask<AuthUserRecord>::Faulted(ExceptionOf(
                ExceptionType, "The sign-in with the credential failed.",
                SignInOutcome::Fault(1, "The credential is malformed or has expired.")));
        } else {
            // From "local-google-id-token.a@b" this takes "a@b"; the user id becomes
            // "local-user.a@b" and the display name "a".
            const std::string account = credential.IdToken.substr(prefix.size());
            AuthUserRecord user{AuthUserPrefix + account, NameOf(account)};
            std::lock_guard lock(_mutex);
            // Must come before the move below, which hands over the user and its UserId.
            // GetIdToken finds the account through this entry.
            _accounts[user.UserId] = account;
            task = ServiceTask<AuthUserRecord>::Completed(std::move(user));
        }
    }
    if (!done) return;
    _thread.Dispatch([done = std::move(done), task = std::move(task)] { done(task); }, outcome.Delay);
}

void HeadlessHostedAuth::GetIdToken(const std::string& userId, bool forceRefresh,
                                    std::function<void(ServiceTask<std::string>)> done) {
    const SignInOutcome outcome = _tokenScript.Next();
    ServiceTask<std::string> task;
    std::string account;
    bool known = false;
    {
        std::lock_guard lock(_mutex);
        ++_tokens;
        // The flag is just recorded; the token is the same with or without a refresh.
        _refreshes.push_back(forceRefresh);
        auto it = _accounts.find(userId);
        known = it != _accounts.end();
        // Copied while the lock is held, since SignOut may clear the map before the token is
        // built.
        if (known) account = it->second;
    }
    if (!Unsuccessful(outcome, ExceptionType, "The id token could not be issued.", task)) {
        // A scripted success doesn't help an unknown user: without an earlier sign-in, or after
        // SignOut, the call faults with status 2.
        task = known ? ServiceTask<std::string>::Completed(IdTokenOf(account))
                     : ServiceTask<std::string>::Faulted(ExceptionOf(ExceptionType, "The id token could not be issued.",
                                                                     SignInOutcome::Fault(2, "No user is signed in.")));
    }
    if (!done) return;
    _thread.Dispatch([done = std::move(done), task = std::move(task)] { done(task); }, outcome.Delay);
}

void HeadlessHostedAuth::SignOut() {
    std::lock_guard lock(_mutex);
    // Forgets every registered user at once, while the call counts and recorded providers stay.
    _accounts.clear();
}

}  // namespace Services

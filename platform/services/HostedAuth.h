#pragma once
// The hosted authentication service as the game sees it: a credential made from a Google id token (no access
// token), a sign-in with it that completes with the service's user, and a fresh id token of that user (with
// forced refresh). That token is what the game server receives.
//
// The service sits behind IHostedAuthBackend and completes on threads of its own; every completion is posted to
// the main loop (Engine::PlayerLoop::Post) before the caller's callback sees it, and the default instance's
// signed-in user changes only there. Calls are made on the main thread. The backend is a stand-in
// (HeadlessHostedAuth by default; an engine reset puts a fresh one back and forgets the signed-in user).

#include <functional>
#include <memory>
#include <string>

#include "platform/services/ServiceTask.h"

namespace Services {

struct AuthCredential {
    std::string Provider;
    std::string IdToken;
    std::string AccessToken;
};

class GoogleAuthProvider {
public:
    static constexpr const char* ProviderId = "google";
    static AuthCredential GetCredential(std::string idToken, std::string accessToken);
};

// What the service answers for a signed-in user.
struct AuthUserRecord {
    std::string UserId;
    std::string DisplayName;
};

// The service. Called on the main thread only; it completes on threads of its own.
class IHostedAuthBackend {
public:
    virtual ~IHostedAuthBackend() = default;
    virtual void SignInWithCredential(const AuthCredential& credential,
                                      std::function<void(ServiceTask<AuthUserRecord>)> done) = 0;
    // An id token of the user; with forceRefresh a new one even while the last is valid.
    virtual void GetIdToken(const std::string& userId, bool forceRefresh,
                            std::function<void(ServiceTask<std::string>)> done) = 0;
    virtual void SignOut() = 0;
};

// A user signed in to the service.
class AuthUser {
public:
    explicit AuthUser(AuthUserRecord record) : _record(std::move(record)) {}
    const std::string& UserId() const { return _record.UserId; }
    const std::string& DisplayName() const { return _record.DisplayName; }
    // onDone runs on the main loop with the id token.
    void TokenAsync(bool forceRefresh, std::function<void(const ServiceTask<std::string>&)> onDone) const;

private:
    AuthUserRecord _record;
};

class HostedAuth {
public:
    // The service's one instance of the app.
    static HostedAuth& DefaultInstance();
    // Main thread. Null puts a fresh default back.
    static void SetBackend(std::shared_ptr<IHostedAuthBackend> backend);
    static std::shared_ptr<IHostedAuthBackend> Backend();

    // onDone runs on the main loop; on success the user is the instance's current user from then on.
    void SignInWithCredentialAsync(const AuthCredential& credential,
                                   std::function<void(const ServiceTask<std::shared_ptr<AuthUser>>&)> onDone);
    std::shared_ptr<AuthUser> CurrentUser() const;
    void SignOut();

private:
    HostedAuth() = default;
};

}  // namespace Services

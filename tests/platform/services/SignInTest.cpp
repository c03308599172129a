// The sign-in services: the Google sign-in library and the hosted authentication service complete on their
// stand-ins' threads and reach the caller on the main loop; the stand-ins' scripted outcomes, their tokens
// (the same at every refresh, naming the account) and the engine reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/settings/BuildSettings.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/HeadlessSignIn.h"
#include "platform/services/HostedAuth.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {

using Services::GoogleSignIn;
using Services::GoogleSignInUser;
using Services::HostedAuth;
using Services::ServiceTask;
using Services::SignInOutcome;

// Each helper below starts one call, runs frames until its callback has come, checks that it came
// on the main thread and returns a copy of the task. They accept any end, so a test must look at
// the task to tell success, fault and cancel apart.
class SignInTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        _google = std::make_shared<Services::HeadlessGoogleSignIn>("player@example.test");
        GoogleSignIn::SetBackend(_google);
        _auth = std::make_shared<Services::HeadlessHostedAuth>();
        HostedAuth::SetBackend(_auth);
        GoogleSignIn::SetConfiguration({"client-id", true});
    }

    // A Google sign-in, its end as the main loop saw it.
    ServiceTask<GoogleSignInUser> SignIn() {
        bool done = false;
        bool onMain = false;
        ServiceTask<GoogleSignInUser> seen;
        GoogleSignIn::SignIn([&](const ServiceTask<GoogleSignInUser>& task) {
            onMain = Engine::PlayerLoop::IsMainThread();
            // Copied out, because the callback only gets a reference to the task.
            seen = task;
            done = true;
        });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        EXPECT_TRUE(onMain);
        return seen;
    }
    ServiceTask<std::shared_ptr<Services::AuthUser>> AuthSignIn(const std::string& googleToken) {
        bool done = false;
        bool onMain = false;
        ServiceTask<std::shared_ptr<Services::AuthUser>> seen;
        HostedAuth::DefaultInstance().SignInWithCredentialAsync(
            Services::GoogleAuthProvider::GetCredential(googleToken, ""),
            [&](const ServiceTask<std::shared_ptr<Services::AuthUser>>& task) {
                onMain = Engine::PlayerLoop::IsMainThread();
                seen = task;
                done = true;
            });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        EXPECT_TRUE(onMain);
        return seen;
    }
    ServiceTask<std::string> Token(const Services::AuthUser& user) {
        bool done = false;
        bool onMain = false;
        ServiceTask<std::string> seen;
        // The flag passed here is what TokenRefreshes later lists, one entry for each call.
        user.TokenAsync(true, [&](const ServiceTask<std::string>& task) {
            onMain = Engine::PlayerLoop::IsMainThread();
            seen = task;
            done = true;
        });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        EXPECT_TRUE(onMain);
        return seen;
    }

    std::shared_ptr<Services::HeadlessGoogleSignIn> _google;
    std::shared_ptr<Services::HeadlessHostedAuth> _auth;
};

TEST_F(SignInTest, TheThreeCallsCompleteOnTheMainLoopWithTokensThatNameTheAccountAndStayTheSame) {
    _google->Thread().Hold();
    bool done = false;
    // Started by hand, since the SignIn helper waits for the end and would never see it while the
    // thread is held.
    GoogleSignIn::SignIn([&](const ServiceTask<GoogleSignInUser>&) { done = true; });
    Step(3);
    EXPECT_FALSE(done) << "held on the library's thread";
    _google->Thread().Resume();
    Drain(_google->Thread());
    EXPECT_TRUE(done);

    const auto user = SignIn();
    ASSERT_TRUE(user.IsCompletedSuccessfully());
    EXPECT_EQ(user.Result.IdToken, Services::HeadlessGoogleSignIn::IdTokenOf("player@example.test"));
    EXPECT_EQ(user.Result.Email, "player@example.test");
    EXPECT_TRUE(_google->IsSignedIn());
    ASSERT_EQ(_google->Configurations().size(), 2u);
    EXPECT_EQ(_google->Configurations()[1].WebClientId, "client-id");

    // The id token from the first service is the credential of the second, the same path a real
    // sign-in takes.
    const auto signedIn = AuthSignIn(user.Result.IdToken);
    ASSERT_TRUE(signedIn.IsCompletedSuccessfully());
    ASSERT_TRUE(signedIn.Result);
    // Compares the pointers: the current user is the very object the task delivered, not an equal
    // copy.
    EXPECT_EQ(HostedAuth::DefaultInstance().CurrentUser(), signedIn.Result);
    EXPECT_EQ(_auth->Providers(), std::vector<std::string>{"google"});
    const auto first = Token(*signedIn.Result);
    const auto second = Token(*signedIn.Result);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // The account's address has travelled through the Google token into the hosted service's own
    // token.
    EXPECT_EQ(first.Result, Services::HeadlessHostedAuth::IdTokenOf("player@example.test"));
    EXPECT_EQ(second.Result, first.Result) << "the same at every refresh";
    EXPECT_EQ(_auth->TokenRefreshes(), (std::vector<bool>{true, true}));

    GoogleSignIn::SignOut();
    // No frame runs in between, so signing out takes effect within the call.
    EXPECT_FALSE(_google->IsSignedIn());
    EXPECT_EQ(_google->SignOutCalls(), 1);
}

TEST_F(SignInTest, ScriptedOutcomesEndEachCallOnceInOrderAndTheTextsCarryNoToken) {
    // Outcomes wait in a queue and each sign-in takes the oldest. Three are scripted and four
    // calls made, so the last finds the queue empty and succeeds.
    _google->Script(SignInOutcome::Cancel());
    _google->Script(SignInOutcome::Fault(12501, "sign-in cancelled by the system"));
    _google->Script(SignInOutcome::FaultWithoutInner("no connection"));
    const auto cancelled = SignIn();
    EXPECT_TRUE(cancelled.IsCanceled());
    const auto faulted = SignIn();
    ASSERT_TRUE(faulted.IsFaulted());
    ASSERT_EQ(faulted.Exception.InnerExceptions.size(), 1u);
    EXPECT_EQ(faulted.Exception.InnerExceptions[0].StatusCode, 12501);
    // The text joins the exception's type, its own message and, after the arrow, the inner status
    // code and message.
    EXPECT_EQ(faulted.Exception.ToString(),
              "Services.GoogleSignInException: The Google sign-in failed. ---> 12501: sign-in cancelled by the system");
    const auto bare = SignIn();
    ASSERT_TRUE(bare.IsFaulted());
    // With no inner exception the scripted message becomes the exception's own, so the text has no
    // arrow and no status code. Code that reads InnerExceptions[0] must check for this case.
    EXPECT_TRUE(bare.Exception.InnerExceptions.empty());
    EXPECT_EQ(bare.Exception.ToString(), "Services.GoogleSignInException: no connection");
    EXPECT_TRUE(SignIn().IsCompletedSuccessfully()) << "nothing scripted: a success";
    EXPECT_EQ(_google->SignInCalls(), 4);

    // Computed directly, so the hosted service can be tested without another Google sign-in.
    const std::string token = Services::HeadlessGoogleSignIn::IdTokenOf("player@example.test");
    _auth->ScriptSignIn(SignInOutcome::Cancel());
    _auth->ScriptSignIn(SignInOutcome::Fault(17, "refused"));
    EXPECT_TRUE(AuthSignIn(token).IsCanceled());
    const auto refused = AuthSignIn(token);
    ASSERT_TRUE(refused.IsFaulted());
    EXPECT_EQ(refused.Exception.ToString().find(token), std::string::npos);
    EXPECT_FALSE(HostedAuth::DefaultInstance().CurrentUser()) << "a failed sign-in signs nobody in";
    // A credential the stand-in did not issue (an empty or foreign token) is refused, without the token in the text.
    for (const std::string& foreign : {std::string(), std::string("forged-token")}) {
        const auto answer = AuthSignIn(foreign);
        ASSERT_TRUE(answer.IsFaulted()) << foreign;
        // Searching for an empty string always finds it at position 0, so the check makes sense
        // only for a token with text in it.
        if (!foreign.empty()) {
            EXPECT_EQ(answer.Exception.ToString().find(foreign), std::string::npos);
        }
    }

    // The two scripted outcomes are used up and earlier refusals leave no mark, so a genuine token
    // now signs in.
    const auto user = AuthSignIn(token);
    ASSERT_TRUE(user.IsCompletedSuccessfully());
    // Token requests have a script of their own, again one outcome for each call: cancel, fault,
    // then success once it is empty.
    _auth->ScriptToken(SignInOutcome::Cancel());
    _auth->ScriptToken(SignInOutcome::Fault(3, "expired"));
    EXPECT_TRUE(Token(*user.Result).IsCanceled());
    EXPECT_TRUE(Token(*user.Result).IsFaulted());
    EXPECT_TRUE(Token(*user.Result).IsCompletedSuccessfully());
}

TEST_F(SignInTest, WithoutAWebClientIdTheSignInFaultsAndWithoutAnIdTokenRequestTheUserHasNone) {
    // The missing client id does not throw here; it shows up as a faulted task at the next
    // sign-in.
    GoogleSignIn::SetConfiguration({"", true});
    const auto unconfigured = SignIn();
    ASSERT_TRUE(unconfigured.IsFaulted());
    ASSERT_EQ(unconfigured.Exception.InnerExceptions.size(), 1u);
    EXPECT_EQ(unconfigured.Exception.InnerExceptions[0].StatusCode, Services::HeadlessGoogleSignIn::DeveloperError);
    // The client id is back but no id token is requested. The sign-in succeeds all the same, so
    // success alone does not promise a usable token.
    GoogleSignIn::SetConfiguration({"client-id", false});
    const auto noToken = SignIn();
    ASSERT_TRUE(noToken.IsCompletedSuccessfully());
    EXPECT_TRUE(noToken.Result.IdToken.empty());
}

TEST_F(SignInTest, AnEngineResetPutsTheBuildsTestAccountBackAndForgetsTheUserAndTheConfiguration) {
    // Signs a user in first; without one, the check for no current user would pass even if the
    // reset forgot nothing.
    const auto user = AuthSignIn(Services::HeadlessGoogleSignIn::IdTokenOf("player@example.test"));
    ASSERT_TRUE(user.IsCompletedSuccessfully());
    Engine::PlayerLoop::Shutdown();
    EXPECT_FALSE(HostedAuth::DefaultInstance().CurrentUser());
    EXPECT_TRUE(GoogleSignIn::Configuration().WebClientId.empty());
    auto google = std::dynamic_pointer_cast<Services::HeadlessGoogleSignIn>(GoogleSignIn::Backend());
    ASSERT_TRUE(google);
    EXPECT_EQ(google->Account(), BuildSettings::SignInTestAccount);
    EXPECT_TRUE(std::dynamic_pointer_cast<Services::HeadlessHostedAuth>(HostedAuth::Backend()));
}

}  // namespace

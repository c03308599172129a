// The three Google sign-in stages on the title's chooser and on the home account dialog, as one table of
// scripted outcomes that complete on the stand-ins' threads: each stage's cancellation and fault (with and
// without an inner exception) logs its exact line, makes no server call and shows the link-failed dialog naming
// the Google account; once every stage succeeds the server is called with the hosted service's fresh token.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/ext/Utils.h"
#include "tests/app/account/AccountFixture.h"

namespace AccountTest {
namespace {

using Services::SignInOutcome;

struct Case {
    const char* what;
    std::function<void(Services::HeadlessGoogleSignIn&, Services::HeadlessHostedAuth&)> script;
    // The line, after the model's name for the first stage ("" for the later stages, which name no model).
    std::string line;
    bool namesModel;
    Sys::LogType type;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"the Google sign-in cancelled", [](auto& google, auto&) { google.Script(SignInOutcome::Cancel()); },
         ".OnGoogleSignIn Canceled", true, Sys::LogType::Log},
        {"the Google sign-in faulted", [](auto& google, auto&) { google.Script(SignInOutcome::Fault(12500, "Sign-in failed")); },
         ".OnGoogleSignIn Error: 12500 Sign-in failed", true, Sys::LogType::Log},
        {"the Google sign-in faulted without an inner exception",
         [](auto& google, auto&) { google.Script(SignInOutcome::FaultWithoutInner("no connection")); },
         ".OnGoogleSignIn Unexpected Exception Services.GoogleSignInException: no connection", true, Sys::LogType::Log},
        {"the credential sign-in cancelled", [](auto&, auto& auth) { auth.ScriptSignIn(SignInOutcome::Cancel()); },
         "SignInWithCredentialAsync was canceled.", false, Sys::LogType::Error},
        {"the credential sign-in faulted", [](auto&, auto& auth) { auth.ScriptSignIn(SignInOutcome::Fault(17, "refused")); },
         "SignInWithCredentialAsync encountered an error: Services.AuthException: The sign-in with the credential "
         "failed. ---> 17: refused",
         false, Sys::LogType::Error},
        {"the credential sign-in faulted without an inner exception",
         [](auto&, auto& auth) { auth.ScriptSignIn(SignInOutcome::FaultWithoutInner("service down")); },
         "SignInWithCredentialAsync encountered an error: Services.AuthException: service down", false, Sys::LogType::Error},
        {"the token cancelled", [](auto&, auto& auth) { auth.ScriptToken(SignInOutcome::Cancel()); },
         "TokenAsync was canceled.", false, Sys::LogType::Error},
        {"the token faulted", [](auto&, auto& auth) { auth.ScriptToken(SignInOutcome::Fault(3, "expired")); },
         "TokenAsync encountered an error: Services.AuthException: The id token could not be issued. ---> 3: expired",
         false, Sys::LogType::Error},
    };
    return cases;
}

class SignInStagesTest : public AccountFixture {
protected:
    bool Logged(Sys::LogType type, const std::string& line) {
        for (const auto& entry : Log().Entries())
            if (entry.type == type && entry.message == line) return true;
        return false;
    }
    // Each failing case on the dialog whose Google button is given; `model` names its lines, `path` the call
    // that must not be made.
    void RunFailures(const std::function<Engine::Ref<CommonButton>()>& googleButton, const std::string& model,
                     const std::string& path) {
        const std::string token = Services::HeadlessGoogleSignIn::IdTokenOf(_google->Account());
        for (const auto& c : Cases()) {
            SCOPED_TRACE(model + ": " + c.what);
            Log().Clear();
            c.script(*_google, *_auth);
            // The library answers on its own thread; held there, nothing reaches the game.
            _google->Thread().Hold();
            googleButton()->Press();
            Step(5);
            EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
            _google->Thread().Resume();
            Settle();
            const std::string line = c.namesModel ? model + c.line : c.line;
            EXPECT_TRUE(Logged(c.type, line)) << line;
            EXPECT_EQ(CommonTexts(), std::make_pair(std::string("連携失敗"), std::string("Googleと連携できませんでした。")));
            EXPECT_EQ(OpenCount<CommonDialogView>(), 1u);
            EXPECT_TRUE(Received(path).empty()) << "no server call after a platform failure";
            EXPECT_FALSE(Log().Contains(token));
            ASSERT_TRUE(PressCommon(Orvane::DialogButtonType::Decision));
            EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
        }
    }
};

TEST_F(SignInStagesTest, OnTheTitleEachFailingStageShowsTheFailedDialogAndSuccessCallsTheServerWithTheFreshToken) {
    GoTo(SceneConst::Scene::Title);
    auto presenter = Presenter<TakeOverExtDialogPresenter>();
    presenter->OpenDialog();
    Step();
    auto chooser = Top<TakeOverExtDialogView>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->_btnGoogleSignIn->GetGameObject().ActiveSelf()) << "shown at initialisation";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "TakeOverExtDialogView.Initialize"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "TakeOverExtDialogView.SetParameters"));
    RunFailures([&] { return chooser->_btnGoogleSignIn; }, "TakeOverExtDialogModel", "/account/take_over_data");

    // Every stage succeeds: the take-over goes out with auth type 3, no id or password, and the service's fresh
    // token; this account was never linked, so the server refuses it with 211, and the failed dialog follows.
    ASSERT_TRUE(Tap(chooser->_btnGoogleSignIn));
    const auto configurations = _google->Configurations();
    ASSERT_FALSE(configurations.empty());
    EXPECT_EQ(configurations.back().WebClientId, BuildSettings::SignInWebClientId);
    EXPECT_TRUE(configurations.back().RequestIdToken);
    EXPECT_EQ(_auth->TokenRefreshes().back(), true);
    auto calls = Received("/account/take_over_data");
    ASSERT_EQ(calls.size(), 1u);
    const auto request = Utils::GetDataFromJson<Server::Models::TakeOverDataRequest>(calls[0].Json);
    EXPECT_EQ(request.AuthType, 3);
    EXPECT_EQ(request.TakeOverId, "");
    EXPECT_EQ(request.TakeOverPass, "");
    EXPECT_EQ(request.IdToken, Services::HeadlessHostedAuth::IdTokenOf(_google->Account()));
    EXPECT_EQ(ErrorTexts().first, "エラー:211");
    ASSERT_TRUE(PressError());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "TakeOverExtDialogModel.CallTakeOverData Error"));
    EXPECT_EQ(CommonTexts(), std::make_pair(std::string("連携失敗"), std::string("Googleと連携できませんでした。")));
    EXPECT_FALSE(Store().IsDownload);
    EXPECT_FALSE(Log().Contains(request.IdToken.Value())) << "the token is never logged";
}

TEST_F(SignInStagesTest, AtHomeEachFailingStageShowsTheLinkFailedDialogAndSuccessLinksWithTheFreshToken) {
    SignUp();
    GoTo(SceneConst::Scene::Home);
    Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
    Step();
    auto account = Top<TakeOverSignInDialogView>();
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->_btnGoogleSignIn->GetGameObject().ActiveSelf());
    RunFailures([&] { return account->_btnGoogleSignIn; }, "TakeOverSignInDialogModel", "/account/connect_ext_account");

    ASSERT_TRUE(Tap(account->_btnGoogleSignIn));
    auto calls = Received("/account/connect_ext_account");
    ASSERT_EQ(calls.size(), 1u);
    const auto request = Utils::GetDataFromJson<Server::Models::ConnectExtAccountRequest>(calls[0].Json);
    EXPECT_EQ(request.AuthType, 3);
    EXPECT_EQ(request.IdToken, Services::HeadlessHostedAuth::IdTokenOf(_google->Account()));
    EXPECT_EQ(CommonTexts(), std::make_pair(std::string("連携完了"), std::string("Googleと連携しました。")));
    ASSERT_TRUE(Store().ConnectAuthTypeList);
    EXPECT_EQ(*Store().ConnectAuthTypeList, std::vector<std::int32_t>{3});
    EXPECT_FALSE(Log().Contains(request.IdToken.Value())) << "the token is never logged";
}

// A sign-in still running on the library's thread when the home scene goes: its end reaches no presenter, calls
// nothing and opens nothing.
TEST_F(SignInStagesTest, ASignInThatEndsAfterTheSceneIsGoneReachesNothing) {
    SignUp();
    GoTo(SceneConst::Scene::Home);
    Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
    Step();
    auto account = Top<TakeOverSignInDialogView>();
    ASSERT_TRUE(account);
    _google->Thread().Hold();
    account->_btnGoogleSignIn->Press();
    SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, false);
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Title" && !Orvane::SceneBase::IsSceneChanging(); }));
    EXPECT_EQ(_google->Thread().Pending(), 1) << "still on the library's thread";
    EXPECT_FALSE(Presenter<TakeOverSignInDialogPresenter>());
    _google->Thread().Resume();
    Settle();
    Step(5);
    EXPECT_EQ(_auth->SignInCalls(), 0) << "no later stage";
    EXPECT_TRUE(Received("/account/connect_ext_account").empty());
    EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
}

}  // namespace
}  // namespace AccountTest

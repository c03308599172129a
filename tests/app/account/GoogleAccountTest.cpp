// The Google account at home and on the title: linking on one device and taking the account over with the same
// test account on another (the completion leads to the logo with the download switched on, as the code road
// does), the unlink confirmation and its two buttons, a list that could not be fetched, and the inert Apple
// buttons.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/common/ext/Utils.h"
#include "tests/app/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Drives the Google button of the account dialog at home and of the take-over chooser on the
// title, and after a tap checks the local store, the requests the server received and the dialog
// shown. The tests about Google begin with LinkedAtHome, which leaves one sign-in and one connect
// request behind, so later counts start from one. What a tap on the account dialog's button does
// follows from Store().ConnectAuthTypeList: with 3 in it the unlink confirmation opens, while a
// null or empty list leads to a link. That list therefore ties the steps of a test together, and
// their order matters.
class GoogleAccountTest : public AccountFixture {
protected:
    // A missing dialog is recorded as a failure and the empty reference still returned, because
    // gtest's fatal assertions work only in functions that return void.
    Engine::Ref<TakeOverSignInDialogView> OpenAccountDialog() {
        Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
        Step();
        auto view = Top<TakeOverSignInDialogView>();
        EXPECT_TRUE(view);
        return view;
    }
    // At home with the Google account linked (the link's result dialog closed).
    Engine::Ref<TakeOverSignInDialogView> LinkedAtHome() {
        SignUp();
        GoTo(SceneConst::Scene::Home);
        auto view = OpenAccountDialog();
        // The view is tested before the tap, so a dialog that did not open fails the expectation
        // and is not dereferenced here.
        EXPECT_TRUE(view && Tap(view->_btnGoogleSignIn));
        EXPECT_EQ(CommonTexts(), std::make_pair(std::string("連携完了"), std::string("Googleと連携しました。")));
        // Closing the result dialog lets a later CommonTexts() read the dialog of the test's own
        // step. The account dialog stays open and is returned for further taps.
        EXPECT_TRUE(PressCommon(Orvane::DialogButtonType::Decision));
        return view;
    }
};

TEST_F(GoogleAccountTest, AnAccountLinkedOnOneDeviceIsTakenOverWithTheSameTestAccountOnAnother) {
    LinkedAtHome();
    // The id is kept now because the sign-up on the second device puts another player into the
    // store.
    const std::int32_t userId = Store().LocalSaveData.UserId();
    ASSERT_TRUE(Store().ConnectAuthTypeList);
    EXPECT_EQ(*Store().ConnectAuthTypeList, std::vector<std::int32_t>{3});

    StartDevice("second");
    SignUp();
    // A level of 5 is saved for the second player, so the 1 expected after the take-over shows
    // that the local play data was replaced and not kept.
    Store().LocalSaveData.LocalPlayData().BattleLv = 5;
    Store().LocalSaveData.SaveLocalPlayData();
    GoTo(SceneConst::Scene::Title);
    Presenter<TakeOverExtDialogPresenter>()->OpenDialog();
    Step();
    auto chooser = Top<TakeOverExtDialogView>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(Tap(chooser->_btnGoogleSignIn));

    // The credentials are compared with the server's record as it stands after the take-over, so
    // the test holds whether or not the take-over issues new ones.
    const auto moved = _game->FindUser(userId);
    EXPECT_EQ(Store().LocalSaveData.UserId(), userId);
    EXPECT_EQ(Store().LocalSaveData.Uuid(), moved->Uuid);
    EXPECT_EQ(Store().LocalSaveData.IdentificationId(), moved->Identity.IdentificationKey);
    EXPECT_EQ(Store().LocalSaveData.LocalPlayData().BattleLv, 1);
    EXPECT_EQ(Store().LocalSaveData.LocalPlayData().TutorialClearedId, 1001);
    // The take-over deleted the downloads: the next title start-up fetches them again.
    EXPECT_TRUE(Store().IsDownload);
    EXPECT_EQ(CommonTexts(), std::make_pair(std::string("引き継ぎ完了"), std::string("データの引き継ぎが完了しました。")));
    EXPECT_EQ(OpenCount<TakeOverExtDialogView>(), 1u);
    auto fade = Presenter<SceneFadePresenter>();
    ASSERT_TRUE(fade);
    // The checks below look at the state straight after this press: CurrentScene() already names
    // the logo and the fade is heading for 1.0, while the engine's own scene change is awaited at
    // the end.
    DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision);
    EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), SceneConst::Scene::Logo);
    EXPECT_EQ(fade->View()->AlphaTarget(), 1.0f);
    // The name and the end of the change are both awaited, so the test does not finish in the
    // middle of a scene change.
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo" && !Orvane::SceneBase::IsSceneChanging(); }));
}

TEST_F(GoogleAccountTest, TheUnlinkConfirmationsSecondButtonOnlyClosesAndTheFirstSignsOutBeforeTheUnlink) {
    auto account = LinkedAtHome();
    // The unlink as the server receives it: whether the library had been signed out by then.
    std::atomic<int> signOutsAtRequest{-1};
    std::atomic<bool> refuse{false};
    // This copy goes into the handler by value. The two atomics are captured by reference, so they
    // must outlive every call of the handler.
    auto google = _google;
    _server->AddEndpoint("/account/disconnect_ext_account", [&, google](const DevServer::Request&) {
        signOutsAtRequest = google->SignOutCalls();
        if (refuse) return DevServer::Answer::Error(106, "refused");
        return DevServer::Answer::Ok(R"({"connect_auth_type_list":[]})");
    });

    // The list still holds 3 from the link, so this tap asks for confirmation and sends nothing
    // yet.
    ASSERT_TRUE(Tap(account->_btnGoogleSignIn));
    EXPECT_EQ(CommonTexts(), std::make_pair(std::string("連携解除"), std::string("Googleとの連携を解除しますか?")));
    auto confirmation = Top<CommonDialogView>();
    EXPECT_EQ(confirmation->_btnA->BaseTxt()->GetText(), "はい");
    EXPECT_EQ(confirmation->_btnB->BaseTxt()->GetText(), "いいえ");
    EXPECT_TRUE(confirmation->_btnB->GetGameObject().ActiveSelf());
    ASSERT_TRUE(PressCommon(Orvane::DialogButtonType::Cancel));
    EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
    EXPECT_EQ(_google->SignOutCalls(), 0);
    EXPECT_TRUE(Received("/account/disconnect_ext_account").empty());
    // The one sign-in is the one made by LinkedAtHome.
    EXPECT_EQ(_google->SignInCalls(), 1) << "no sign-in either";
    EXPECT_EQ(*Store().ConnectAuthTypeList, std::vector<std::int32_t>{3});

    struct Case {
        const char* what;
        bool fails;
        const char* title;
        const char* body;
    };
    // The failing case has to come first. It leaves 3 in the list, so the next tap opens the
    // confirmation again; after a successful unlink the list is empty and the tap would link.
    const Case cases[] = {
        {"the unlink fails", true, "解除失敗", "Googleとの連携を解除できませんでした。"},
        {"the unlink succeeds", false, "解除完了", "Googleとの連携を解除しました。"},
    };
    // Counts across both cases, 1 and then 2, because the library is signed out even when the
    // server goes on to refuse the unlink.
    int signOuts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refuse = c.fails;
        // With -1 a request that never arrives is told apart from one that came before the
        // sign-out, which would record the earlier count.
        signOutsAtRequest = -1;
        ASSERT_TRUE(Tap(account->_btnGoogleSignIn));
        ASSERT_TRUE(PressCommon(Orvane::DialogButtonType::Decision));
        ++signOuts;
        EXPECT_EQ(_google->SignOutCalls(), signOuts);
        EXPECT_EQ(signOutsAtRequest.load(), signOuts) << "signed out before the request left";
        if (c.fails) {
            // A refused unlink shows two dialogs in turn: the error dialog with the code, closed
            // here, and then the result dialog whose texts are checked below for both cases.
            EXPECT_EQ(ErrorTexts().first, "エラー:106");
            ASSERT_TRUE(PressError());
            EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "TakeOverSignInDialogModel.DisconnectExtAccount Error:106"));
            EXPECT_EQ(*Store().ConnectAuthTypeList, std::vector<std::int32_t>{3}) << "still linked";
        } else {
            EXPECT_TRUE(Store().ConnectAuthTypeList->empty());
        }
        EXPECT_EQ(CommonTexts(), std::make_pair(std::string(c.title), std::string(c.body)));
        ASSERT_TRUE(PressCommon(Orvane::DialogButtonType::Decision));
        EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
    }
    // Unlinked, the button links again.
    ASSERT_TRUE(Tap(account->_btnGoogleSignIn));
    // One request comes from LinkedAtHome and one from this tap.
    EXPECT_EQ(Received("/account/connect_ext_account").size(), 2u);
    EXPECT_EQ(CommonTexts().first, "連携完了");
}

TEST_F(GoogleAccountTest, WhileTheListCouldNotBeFetchedTheGoogleButtonLinksAndNeverUnlinks) {
    LinkedAtHome();  // linked on the server
    GoTo(SceneConst::Scene::Title);
    // As a new start of the app holds it: not fetched yet. The home scene's list call then fails.
    Store().ConnectAuthTypeList = nullptr;
    // The failure is set up before the scene change because entering the home scene is what sends
    // the list call.
    FailNext(106);
    GoTo(SceneConst::Scene::Home);
    ASSERT_TRUE(PressError());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "TakeOverSignInDialogModel.GetConnectExtAccountList Error:106"));
    // The list stays null after the failure, which is different from the empty list left by a
    // successful unlink.
    EXPECT_FALSE(Store().ConnectAuthTypeList);
    EXPECT_EQ(OpenCount<CommonDialogView>(), 0u) << "the list's callback does nothing";
    auto account = OpenAccountDialog();
    ASSERT_TRUE(Tap(account->_btnGoogleSignIn));
    EXPECT_EQ(Received("/account/connect_ext_account").size(), 2u) << "a link, not a confirmation";
    EXPECT_TRUE(Received("/account/disconnect_ext_account").empty());
    EXPECT_EQ(CommonTexts().first, "連携完了");
}

TEST_F(GoogleAccountTest, TheAppleButtonsDoNothingOnEitherDialog) {
    SignUp();
    for (auto scene : {SceneConst::Scene::Title, SceneConst::Scene::Home}) {
        SCOPED_TRACE(SceneConst::Name(scene));
        GoTo(scene);
        Engine::Ref<CommonButton> apple;
        if (scene == SceneConst::Scene::Title) {
            Presenter<TakeOverExtDialogPresenter>()->OpenDialog();
            Step();
            apple = Top<TakeOverExtDialogView>()->_btnAppleSignIn;
        } else {
            apple = OpenAccountDialog()->_btnAppleSignIn;
        }
        // Counted after the dialog is open, so requests made by the scene change or the opening do
        // not blur the comparison.
        const auto calls = _server->Received().size();
        ASSERT_TRUE(Tap(apple));
        EXPECT_EQ(_server->Received().size(), calls);
        EXPECT_EQ(_google->SignInCalls(), 0);
        EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
        // Each pass opens just one of the two dialog types, so the sum is 1 on either scene.
        EXPECT_EQ(OpenCount<TakeOverExtDialogView>() + OpenCount<TakeOverSignInDialogView>(), 1u) << "still open";
    }
}

}  // namespace
}  // namespace AccountTest

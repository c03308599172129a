// Using a take-over code on a second device: the first device issues the code and its password at home, the
// second (a data folder of its own with an account and records of its own, on the same server) opens the
// title's chooser, enters the code and takes the account over; a refused code changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/common/ext/Utils.h"
#include "tests/app/account/AccountFixture.h"

namespace AccountTest {
namespace {

using Server::Models::TakeOverDataRequest;

// Both devices live in one test process, so the order of the helpers matters: IssueOnFirstDevice
// has to finish before SecondDeviceAtTitle switches devices, and EnterCode needs the chooser which
// that second helper leaves in _chooser.
class TakeOverByCodeTest : public AccountFixture {
protected:
    // The first device's account issues a code with `password`; the id and the account's user id.
    std::pair<std::string, std::int32_t> IssueOnFirstDevice(const std::string& password) {
        SignUp();
        GoTo(SceneConst::Scene::Home);
        Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
        Step();
        auto account = Top<TakeOverSignInDialogView>();
        // The && keeps a missing dialog from being dereferenced: a null account fails the
        // expectation without reaching the tap.
        EXPECT_TRUE(account && Tap(account->_btnGetTakeOverCode));
        auto view = Top<RequestTakeOverCodeDialogView>();
        EXPECT_TRUE(view);
        // ASSERT macros cannot be used in a function that returns a value, so a missing dialog is
        // recorded by the expectation above and leaves here with an empty id and user id 0.
        if (!view) return {};
        Enter(view->_password1, password);
        Enter(view->_password2, password);
        EXPECT_TRUE(Tap(view->_btnRegister));
        EXPECT_TRUE(Top<GetTakeOverCodeDialogView>());
        // Both values have to be read now, because after StartDevice the store holds the second
        // device's account.
        return {Store().TakeOverId.Value(), Store().LocalSaveData.UserId()};
    }
    // The second device at the title, with an account and records of its own.
    void SecondDeviceAtTitle() {
        StartDevice("second");
        SignUp();
        auto& local = Store().LocalSaveData;
        // These values are chosen to differ from the moved account's, so a record left in place
        // shows up: volume 0.2 against 0.5, battle level 7 against 1, song 60003 against 60001.
        local.OptionSettings().VolumeBgm.SetValue(0.2f);
        local.SaveOptionSettings();
        local.LocalPlayData().BattleLv = 7;
        local.LocalPlayData().CurrentSongId.SetValue(60003);
        local.SaveLocalPlayData();
        GoTo(SceneConst::Scene::Title);
        Presenter<TakeOverExtDialogPresenter>()->OpenDialog();
        Step();
        _chooser = Top<TakeOverExtDialogView>();
        ASSERT_TRUE(_chooser);
    }
    // The chooser's code button, the two fields and game start.
    void EnterCode(const std::string& id, const std::string& password) {
        ASSERT_TRUE(Tap(_chooser->_btnTakeOverCode));
        auto entry = Top<TakeOverDialogView>();
        ASSERT_TRUE(entry) << "the code-entry dialog opens over the chooser";
        Enter(entry->_inputTextTakeOverId, id);
        Enter(entry->_inputTextTakeOverPass, password);
        ASSERT_TRUE(Tap(entry->_btnGameStart));
        EXPECT_EQ(OpenCount<TakeOverDialogView>(), 0u) << "game start closes the dialog";
    }
    // Calls pile up over a test, so the last one belongs to the latest EnterCode. With no call at
    // all the expectation fails and a default request is returned, since back() on an empty vector
    // is undefined.
    TakeOverDataRequest LastRequest() const {
        auto calls = Received("/account/take_over_data");
        EXPECT_FALSE(calls.empty());
        return calls.empty() ? TakeOverDataRequest{} : Utils::GetDataFromJson<TakeOverDataRequest>(calls.back().Json);
    }

    // Set by SecondDeviceAtTitle and used again for every code entered, which works because the
    // chooser stays open underneath the entry dialog.
    Engine::Ref<TakeOverExtDialogView> _chooser;
};

// Follows one accepted code through three stages: the request as the server received it, the local
// account and records after the reply, and the completion dialog whose button starts the scene
// change.
TEST_F(TakeOverByCodeTest, TheCodeMovesTheAccountReplacesTheRecordsAndTheCompletionLeadsToTheLogoWithAFade) {
    const auto [id, userId] = IssueOnFirstDevice("move1234");
    ASSERT_FALSE(id.empty());
    SecondDeviceAtTitle();
    const std::int32_t ownUserId = Store().LocalSaveData.UserId();
    // If the two ids were equal, the later comparison with userId would pass even when nothing had
    // moved.
    ASSERT_NE(ownUserId, userId);
    // Subscribed after the second device's sign-up, so the count covers the take-over alone.
    int userNotices = 0;
    auto subscription = Store().LocalSaveData.OnUpdateUserData().Subscribe([&] { ++userNotices; });
    auto entryView = Presenter<TakeOverDialogPresenter>()->_view;
    EXPECT_EQ(entryView->_inputTextTakeOverPass->GetContentType(), UI::InputField::ContentType::Password);

    EnterCode(id, "move1234");
    const auto request = LastRequest();
    EXPECT_EQ(request.PlatformId, 2);
    // Type 0 travels with an id and password and an empty token; the Google sign-in sends type 3
    // with a token and leaves the other two empty.
    EXPECT_EQ(request.AuthType, 0);
    EXPECT_EQ(request.TakeOverId, id);
    EXPECT_EQ(request.TakeOverPass, "move1234");
    EXPECT_EQ(request.IdToken, "");

    // The local account and records are the moved account's, as the take-over lists them.
    const auto moved = _game->FindUser(userId);
    ASSERT_TRUE(moved);
    auto& local = Store().LocalSaveData;
    EXPECT_EQ(local.UserId(), userId);
    EXPECT_EQ(local.Uuid(), moved->Uuid);
    EXPECT_EQ(local.IdentificationId(), moved->Identity.IdentificationKey) << "the key the title's ID line shows";
    // One notice covers the whole replacement, although the user id, the Uuid and the
    // identification key all change.
    EXPECT_EQ(userNotices, 1);
    EXPECT_FLOAT_EQ(local.OptionSettings().VolumeBgm.Value(), 0.5f);
    EXPECT_EQ(local.OptionSettings().LanguageType.Value(), 1);
    EXPECT_EQ(local.LocalPlayData().BattleLv, 1);
    EXPECT_EQ(local.LocalPlayData().CurrentSongId.Value(), 60001);
    EXPECT_EQ(local.LocalPlayData().TutorialClearedId, 1001);
    EXPECT_TRUE(Store().IsDownload);
    EXPECT_TRUE(Log().Contains("データ引継ぎ完了"));
    EXPECT_FALSE(Log().Contains("move1234")) << "the password is never logged";

    EXPECT_EQ(CommonTexts(), std::make_pair(std::string("引き継ぎ完了"), std::string("データの引き継ぎが完了しました。")));
    EXPECT_EQ(OpenCount<TakeOverExtDialogView>(), 1u) << "the chooser stays behind";
    auto fade = Presenter<SceneFadePresenter>();
    ASSERT_TRUE(fade);
    // Taken before the press as a baseline, so the target of 1 further down can be put down to the
    // scene change.
    EXPECT_EQ(fade->View()->AlphaTarget(), 0.0f);
    DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision);
    EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), SceneConst::Scene::Logo);
    EXPECT_EQ(fade->View()->AlphaTarget(), 1.0f) << "the change fades out";
    // The manager's current scene is checked right after the press, but the running scene's name
    // changes only when the transition has gone through, so this has to be waited for.
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo" && !Orvane::SceneBase::IsSceneChanging(); }));
    EXPECT_TRUE(Store().IsDownload) << "kept for the title's start-up";
    // The handler refers to the local counter, so it is detached before that counter goes out of
    // scope.
    subscription.Dispose();
}

// Every pair goes through a full round on the same chooser: enter, be refused, reopen, compare,
// close. A round must end with only the chooser open, or the next EnterCode cannot start.
TEST_F(TakeOverByCodeTest, ARefusedCodeShowsThe211DialogChangesNothingAndTheEntryKeepsItsTexts) {
    const auto [id, userId] = IssueOnFirstDevice("right123");
    SecondDeviceAtTitle();
    const auto ownUuid = Store().LocalSaveData.Uuid();
    // Each pair fails in its own way: the right id with a wrong password, nothing entered, and an
    // unknown id with the right password.
    const std::pair<std::string, std::string> refused[] = {
        {id, "wrong123"},
        {"", ""},  // sent unchanged; the server decides
        {"zzzzzzzzzz", "right123"},
    };
    for (const auto& [typedId, typedPass] : refused) {
        SCOPED_TRACE(typedId + " / " + typedPass);
        EnterCode(typedId, typedPass);
        const auto request = LastRequest();
        EXPECT_EQ(request.TakeOverId, typedId);
        EXPECT_EQ(request.TakeOverPass, typedPass);
        EXPECT_EQ(ErrorTexts(), std::make_pair(std::string("エラー:211"),
                                               std::string("引き継ぎ情報を確認できませんでした。IDとパスワード、"
                                                           "または連携したアカウントをご確認ください。")));
        ASSERT_TRUE(PressError());
        EXPECT_EQ(OpenCount<CommonDialogView>(), 0u) << "no completion dialog";
        EXPECT_EQ(OpenCount<TakeOverExtDialogView>(), 1u);
        EXPECT_FALSE(Store().IsDownload);
        EXPECT_EQ(Store().LocalSaveData.Uuid(), ownUuid);
        // Level 7 is what SecondDeviceAtTitle saved; an accepted take-over would have left 1.
        EXPECT_EQ(Store().LocalSaveData.LocalPlayData().BattleLv, 7);
        EXPECT_EQ(SceneManager::Instance()->CurrentScene(), SceneConst::Scene::Title);
        // Reopened, the code-entry dialog still holds what was typed.
        ASSERT_TRUE(Tap(_chooser->_btnTakeOverCode));
        auto entry = Top<TakeOverDialogView>();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetTakeOverId(), typedId);
        EXPECT_EQ(entry->GetTakeOverPass(), typedPass);
        // Closing it uncovers the chooser, whose code button the next round taps first.
        ASSERT_TRUE(Tap(entry->_btnClose));
        EXPECT_EQ(OpenCount<TakeOverDialogView>(), 0u);
    }
    // Gives the Uuid comparison in the loop its worth: the first account's Uuid is a different
    // one, so a take-over that slipped through would have changed the stored value.
    EXPECT_NE(_game->FindUser(userId)->Uuid, ownUuid);
}

}  // namespace
}  // namespace AccountTest

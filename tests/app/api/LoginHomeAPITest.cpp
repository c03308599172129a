// LoginAPI and HomeAPI against the local game server: what each sends, what it stores, and its failure roads.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

// Every test drives the API objects against the fixture's own server and checks both ends: the
// request body the server recorded and what the call left in the shared store. Home calls need an
// account, so most tests begin with SignedIn.
class LoginHomeAPITest : public EndpointFixture {
protected:
    // A session, a new account and its login.
    void SignedIn() {
        SignIn();
    }
    // Reads the newest request only, so it has to be called straight after the API call it checks.
    // With no request recorded, back() would be undefined.
    std::string LastBody() { return _server->Received().back().Json; }
};

TEST_F(LoginHomeAPITest, LoginSendsJapaneseAndFillsUserBonusesAndNews) {
    SignedIn();
    EXPECT_NE(LastBody().find("\"language\":\"ja\""), std::string::npos);
    EXPECT_TRUE(Store().UserData.IsLoggedIn());
    EXPECT_EQ(Store().NewsObjects.Count(), 2);
}

TEST_F(LoginHomeAPITest, FailedSignUpAndLoginStoreNothing) {
    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    LoginAPI login;
    // Queued after the session is made, so that the sign-up is the call that meets the failure.
    FailNext(3000);
    auto signUp = Await(login.TitleSignIn());
    EXPECT_EQ(signUp, (std::pair<bool, std::int32_t>{false, 3000}));
    EXPECT_TRUE(Store().LocalSaveData.Uuid().IsNullOrEmpty());

    // A device record the server does not know.
    Store().LocalSaveData.SaveUserData("unknown", 5, "key");
    AnswerDialogs(1);
    auto logIn = Await(login.TitleLogin());
    EXPECT_EQ(logIn, (std::pair<bool, std::int32_t>{false, DevServer::GameCodes::UnknownAccount}));
    EXPECT_FALSE(Store().UserData.IsLoggedIn());
    // One dialog from the failed sign-up and one from the refused login.
    EXPECT_EQ(_dialog->opened.size(), 2u);
}

TEST_F(LoginHomeAPITest, HomeCallsWithoutAnAccountFailAndStoreNothing) {
    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    HomeAPI home;
    // Each of the three refused calls opens one dialog, and the answers are set up before the
    // first is awaited.
    AnswerDialogs(3);
    EXPECT_FALSE(Await(home.GetHomeInfo()));
    EXPECT_FALSE(Await(home.HeartCount(1, 2, 0, 0)));
    EXPECT_FALSE(Await(home.UseSkill(1)));
    // A new account starts at home level 1, so 0 shows that no home record was stored.
    EXPECT_EQ(Store().UserHome.Level, 0);
}

TEST_F(LoginHomeAPITest, HomeInfoWithoutThePassportKeepsTheOtherStores) {
    SignedIn();
    // A marker value: the answer below has no passport member, so any write to the counter would
    // show.
    Store().LocalSaveData.PassportTapCount = 9;
    // Takes over the path after the login, so this call gets the fixed answer instead of the
    // server's own.
    _server->AddEndpoint("/home/get_home_info", [](const DevServer::Request&) {
        return DevServer::Answer::Ok(
            "{\"user_home\":{\"level\":5,\"heart_count\":10},\"user_items\":[],"
            "\"user_level_items\":[{\"item_id\":30002,\"level\":2}]}");
    });
    HomeAPI home;
    EXPECT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(Store().UserHome.Level, 5);
    EXPECT_EQ(Store().GetItemLv(30002), 2);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 9);
}

TEST_F(LoginHomeAPITest, LayoutSendsItsFlagsAndReplacesThePlacements) {
    SignedIn();
    // The server lays out only what the player holds.
    _game->EditUserForTest(Store().UserData.User()->UserId, [](DevServer::GameUser& user) {
        ::Server::Models::UserLevelItem mic;
        mic.ItemId = 40001;
        mic.Category = 4;
        mic.Level = 1;
        user.LevelItems.push_back(mic);
    });
    HomeAPI home;
    ASSERT_TRUE(Await(home.ChangeCostume(30001, 1, 2)));
    // The flag goes out as the number 0 or 1, not as a JSON boolean. A costume change takes no
    // remove or slot argument, yet sends both as 0.
    EXPECT_NE(LastBody().find("\"is_remove\":0"), std::string::npos);
    EXPECT_NE(LastBody().find("\"slot\":0"), std::string::npos);
    EXPECT_EQ(Store().UserPlacements.Count(), 1);
    ASSERT_TRUE(Await(home.PutAccessory(40001, 2, false, 0, 2)));
    EXPECT_EQ(Store().UserPlacements.Count(), 2);
    ASSERT_TRUE(Await(home.PutAccessory(40001, 2, true, 0, 2)));
    EXPECT_NE(LastBody().find("\"is_remove\":1"), std::string::npos);
    // The count runs 1, 2, 1: the costume, the accessory beside it, then the costume alone.
    // Merging the answer instead of replacing the list would leave the removed accessory in place.
    EXPECT_EQ(Store().UserPlacements.Count(), 1);
}

TEST_F(LoginHomeAPITest, HeartReportSendsNumbersAndSkillsAndClassmatesMergeByKey) {
    SignedIn();
    HomeAPI home;
    ASSERT_TRUE(Await(home.HeartCount(5, 50, 0, 3)));
    // A count of zero is still written into the body, not left out.
    EXPECT_NE(LastBody().find("\"add_click_count\":0"), std::string::npos);
    EXPECT_EQ(Store().UserHome.HeartCount, 50);
    EXPECT_EQ(Store().UserPassport.Point, 0);  // the holder itself does not change
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 3);

    // The fever of the sample tables runs 30 seconds.
    const Sys::DateTime before = Sys::DateTime::Now();
    ASSERT_TRUE(Await(home.UseSkill(20001)));
    ASSERT_TRUE(Await(home.UseSkill(21001)));
    EXPECT_EQ(Store().UserSkills.Count(), 2);
    const auto fever = Store().UserSkills.Data().front();
    ASSERT_TRUE(fever->SkillId == 20001 && fever->BufEndAt);
    EXPECT_GE((*fever->BufEndAt - before).TotalSeconds(), 29.9);
    EXPECT_LE((*fever->BufEndAt - before).TotalSeconds(), 32);
    ASSERT_TRUE(Await(home.UseFriend(80001)));
    ASSERT_TRUE(Await(home.UseFriend(80002)));
    EXPECT_EQ(Store().UserClassmates.Count(), 2);
    // A classmate item still running is refused, and the store keeps its record.
    const auto runEnd = Store().UserClassmates.Data().front()->BufEndAt;
    AnswerDialogs(1);
    EXPECT_FALSE(Await(home.UseFriend(80001)));
    EXPECT_EQ(Store().UserClassmates.Count(), 2);
    EXPECT_EQ(Store().UserClassmates.Data().front()->BufEndAt, runEnd);

    FailNext(3000);
    EXPECT_FALSE(Await(home.HeartCount(1, 999, 0, 3)));
    // The failed report sent 999, and the store keeps the 50 of the last successful one.
    EXPECT_EQ(Store().UserHome.HeartCount, 50);
}

}  // namespace

// AccountAPI against the local game server: the take-over with its local reset (a missing catalog folder and a
// failing reset step lose nothing), the take-over code and password, and the linked external accounts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/api/AccountAPI.h"
#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "platform/engine/Application.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

// These tests play two devices with one local save. AccountToMove creates an account on the local
// server, gives it a code and password, and then wipes the device; the test takes the account
// over, and ExpectTakenOver compares the device with the server's record. The reset steps behind
// the take-over are replaceable functions shared by the whole process, so they are saved before
// each test and put back after it.
class AccountAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        _saved = AccountAPI::Services();
    }
    // The reset functions are put back here because a test may have swapped one for a throwing
    // version, which would otherwise leak into later tests.
    void TearDown() override {
        AccountAPI::Services() = _saved;
        EndpointFixture::TearDown();
    }

    // An account with a take-over code and password; the device then forgets it (as a new device would).
    std::pair<std::string, std::int32_t> AccountToMove() {
        BasicAPI basic;
        EXPECT_TRUE(Await(basic.MakeSession()));
        LoginAPI login;
        EXPECT_TRUE(Await(login.TitleSignIn()).first);
        EXPECT_TRUE(Await(login.TitleLogin()).first);
        AccountAPI account;
        EXPECT_TRUE(Await(account.GetTakeOverCode()));
        EXPECT_TRUE(Await(account.SetTakeOverPassword("secret")));
        // The code and id are copied out now, because the wipe below empties the store that holds
        // them.
        const std::string code = Store().TakeOverId.Value();
        const std::int32_t userId = Store().LocalSaveData.UserId();
        // The order matters: the user is removed from the save, the memory is cleared, and only
        // then is the save read again, so the reload cannot bring the old user back.
        Store().LocalSaveData.RemoveUser();
        Store().Clear();
        Store().LocalSaveData.Load();
        // Only a session is made, with no sign-in, so the take-over starts on a device that has no
        // account.
        EXPECT_TRUE(Await(basic.MakeSession()));
        return {code, userId};
    }

    // The uuid is compared with the server's current record rather than with one remembered from
    // before, so the check holds whichever uuid the server keeps for the account after the move.
    void ExpectTakenOver(std::int32_t userId) {
        EXPECT_EQ(Store().LocalSaveData.UserId(), userId);
        auto onServer = _game->FindUser(userId);
        ASSERT_TRUE(onServer);
        EXPECT_EQ(Store().LocalSaveData.Uuid(), onServer->Uuid);
        EXPECT_EQ(Store().LocalSaveData.LocalPlayData().TutorialClearedId, 1001);
        EXPECT_TRUE(Store().UserData.IsLoggedIn());
        // What was saved survives a fresh load, and it logs in.
        Store().LocalSaveData.Load();
        EXPECT_EQ(Store().LocalSaveData.Uuid(), onServer->Uuid);
        LoginAPI login;
        EXPECT_TRUE(Await(login.TitleLogin()).first);
    }

    AccountAPI::ResetServices _saved;
};

TEST_F(AccountAPITest, TakeOverWithoutACatalogFolderSavesTheAccount) {
    auto [code, userId] = AccountToMove();
    const auto catalogs = std::filesystem::path(Engine::Application::PersistentDataPath()) / AccountAPI::CatalogFolder;
    // This guards the premise: the folder must be absent, or the test would not cover the
    // missing-folder case.
    ASSERT_FALSE(std::filesystem::exists(catalogs));
    AccountAPI account;
    EXPECT_TRUE(Await(account.TakeOverData(2, 0, code, "secret", "")));
    ExpectTakenOver(userId);
}

// The sound step throws, yet the catalog file must be gone and the account saved: a failing reset
// step neither stops the others nor fails the take-over.
TEST_F(AccountAPITest, TakeOverDeletesCatalogFilesAndGoesOnPastAFailingStep) {
    auto [code, userId] = AccountToMove();
    const auto catalogs = std::filesystem::path(Engine::Application::PersistentDataPath()) / AccountAPI::CatalogFolder;
    std::filesystem::create_directories(catalogs);
    std::ofstream(catalogs / "catalog_1.json") << "{}";
    AccountAPI::Services().DeleteSoundCache = [] { throw std::runtime_error("sound folder busy"); };
    AccountAPI account;
    EXPECT_TRUE(Await(account.TakeOverData(2, 0, code, "secret", "")));
    EXPECT_TRUE(std::filesystem::is_empty(catalogs));
    ExpectTakenOver(userId);
}

TEST_F(AccountAPITest, ARefusedTakeOverLeavesTheDeviceAsItWas) {
    auto [code, userId] = AccountToMove();
    LoginAPI login;
    // Signing in gives the device an account of its own, so there is a uuid that a refused
    // take-over could wrongly replace.
    ASSERT_TRUE(Await(login.TitleSignIn()).first);
    const auto uuid = Store().LocalSaveData.Uuid();
    AnswerDialogs(1);
    AccountAPI account;
    EXPECT_FALSE(Await(account.TakeOverData(2, 0, code, "wrong", "")));
    EXPECT_EQ(Store().LocalSaveData.Uuid(), uuid);
    EXPECT_NE(Store().LocalSaveData.UserId(), userId);
}

TEST_F(AccountAPITest, ExternalAccountsAreLinkedListedAndUnlinked) {
    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    LoginAPI login;
    ASSERT_TRUE(Await(login.TitleSignIn()).first);
    ASSERT_TRUE(Await(login.TitleLogin()).first);
    AccountAPI account;
    // The pair is success and result code: 0 when it worked, and the server's code, such as 3000
    // below, when it did not.
    EXPECT_EQ(Await(account.ConnectExtAccount(3, "token")), (std::pair<bool, std::int32_t>{true, 0}));
    ASSERT_TRUE(Store().ConnectAuthTypeList);
    EXPECT_EQ(*Store().ConnectAuthTypeList, std::vector<std::int32_t>{3});
    EXPECT_TRUE(Await(account.DisconnectExtAccount(3)).first);
    EXPECT_TRUE(Store().ConnectAuthTypeList->empty());
    // The endpoint is replaced only now, after linking and unlinking. A null list must leave the
    // stored list unset, which differs from the empty list left by the unlink above.
    _server->AddEndpoint("/account/get_connect_ext_account_list", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"connect_auth_type_list\":null}");
    });
    EXPECT_TRUE(Await(account.GetConnectExtAccountList()).first);
    EXPECT_FALSE(Store().ConnectAuthTypeList);
    FailNext(3000);
    EXPECT_EQ(Await(account.ConnectExtAccount(3, "token")), (std::pair<bool, std::int32_t>{false, 3000}));
}

}  // namespace

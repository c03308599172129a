#pragma once
// The endpoint wrappers against the local game server with its game endpoints: an engine, the server on a free
// port, the API client configured from the test server profile, a test error dialog that closes at once, and
// a fresh runtime store whose save folder is the test's own.

#include <memory>

#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/common/state/RuntimeData.h"
#include "framework/network/DateManager.h"
#include "framework/network/ServerDateTime.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/framework/network/QueueTestSupport.h"
#include "tools/devserver/GameServer.h"

namespace ApiTest {

class EndpointFixture : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        _game = std::make_unique<DevServer::GameState>(SampleTables());
        _game->Register(*_server);
        _dialog = std::make_shared<TestDialog>();
        _codes = std::make_shared<TestResultCodes>();
        _codes->localTexts = {{"NETWORK_ERROR_MSG", "network"}, {"APP_ERROR_MSG", "error {0}"},
                              {"BTN_RETRY", "retry"}, {"BTN_TITLE", "title"}, {"BTN_OK", "OK"},
                              {"MAINTENANCE_TITLE", "m"}, {"MAINTENANCE_BODY", "m"},
                              {"MAINTENANCE_NOTICE", "n"}, {"DIALOG_CLOSE", "close"}};
        auto& s = NetworkModelBase::Services();
        s.Dialog = _dialog;
        s.ResultCodes = _codes;
        s.ChangeScene = [this](SceneId scene, bool) { _scenes.changes.push_back(scene); };
        s.CurrentScene = [this] { return _scenes.current; };
        s.OpenNotice = [this] { ++_scenes.notices; };
        Store().Clear();
        Store().LocalSaveData.Load();
        _resultCodeSubscription =
            NetworkModelBase::OnResultCode().Subscribe([this](const int& code) { _resultCodes.push_back(code); });
    }
    void TearDown() override {
        _resultCodeSubscription.Dispose();
        Store().Clear();
        NetworkModelBase::Services() = {};
        NetworkModelBase::ResetApiRequests();
        NetworkModelBase::IsChangingScene = false;
        DateManager::Instance().Reset();
        ServerDateTime::Reset();
        ApiFixture::TearDown();
        _game.reset();
    }

    static RuntimeData& Store() { return RuntimeData::Instance(); }

    // The sample master tables of the source tree, built once per test program.
    static const DevServer::GameTables& SampleTables() {
        static const auto tables =
            DevServer::GameTables::FromFolder(std::string(CLIENT_SOURCE_DIR) + "/content/masterdata/archive");
        return tables;
    }

    // A new player's first steps: a session, the sign-up and the login.
    void SignIn() {
        BasicAPI basic;
        ASSERT_TRUE(Await(basic.MakeSession()));
        LoginAPI login;
        ASSERT_TRUE(Await(login.TitleSignIn()).first);
        ASSERT_TRUE(Await(login.TitleLogin()).first);
    }
    // The signed-in user's state on the server (a copy).
    std::shared_ptr<DevServer::GameUser> ServerUser() const {
        return _game->FindUser(Store().UserData.User()->UserId);
    }
    // A present-box entry as the client holds it.
    static std::shared_ptr<::Server::Models::UserDeliveryItem> Present(std::int32_t id, std::int32_t itemId) {
        auto item = std::make_shared<::Server::Models::UserDeliveryItem>();
        item->Id = id;
        item->ItemId = itemId;
        item->ItemCount = 1;
        return item;
    }

    // The next protocol call fails with this server code; its dialog is answered with the given button.
    void FailNext(int resultCode, DialogButtonType answer = DialogButtonType::Decision) {
        DevServer::Fault f;
        f.ResultCode = resultCode;
        _server->InjectNext(f);
        _dialog->answers.push_back(answer);
    }

    // The next n error dialogs are answered with button A as they open.
    void AnswerDialogs(int n) {
        for (int i = 0; i < n; ++i) _dialog->answers.push_back(DialogButtonType::Decision);
    }

    std::unique_ptr<DevServer::GameState> _game;
    std::shared_ptr<TestDialog> _dialog;
    std::shared_ptr<TestResultCodes> _codes;
    SceneLog _scenes;
    std::vector<int> _resultCodes;  // the result codes announced by the call queue, in order
    Rx::Subscription _resultCodeSubscription;
};

}  // namespace ApiTest

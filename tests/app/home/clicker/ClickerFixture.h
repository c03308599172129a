#pragma once
// The tapping model on the headless engine's manual clock, against the local game server in-process over
// loopback with its clock following the test's: master data built by the project's tool from the sample tables
// (the server plays by the same tables), the app's master wiring for the test's length, a signed-in player whose server state a test
// seeds, and the presenter's part (the start-up order and the store's notifications) kept by the fixture.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/AdsSetup.h"
#include "app/api/HomeAPI.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/StateMaster.h"
#include "app/home/clicker/ClickerModel.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/CleanStart.h"
#include "tests/support/DialogTestHelper.h"

namespace ClickerTest {

namespace M = ::Server::Models;

class ClickerFixture : public ApiTest::EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        TestSupport::StartClean();
        BootEngine();
        SetFrameStep(1.0 / 60.0);
        FollowEngineClock();
        Store().LocalSaveData.OptionSettings().LanguageType.SetValue(LmrConst::LangEn);
        // The program's master wiring, put back whole when the test ends (a later test's scene would otherwise
        // look its resources up in this test's tables).
        _wiring.emplace(MasterManager::Instance());
        LoadTables(MasterTables());
        SignIn();
    }
    void TearDown() override {
        LmrUtils::ResetForTests();
        _wiring.reset();
        EndpointFixture::TearDown();
    }

    // A test class that sets _bootInSetUp = false boots here, before the master data and the sign-in.
    virtual void BootEngine() {}

    // A sample table source of the repository as text, for a test class to change.
    static std::string SampleSource(const std::string& file) {
        return ApiTest::ReadText(MasterDataTest::SampleSource("archive/" + file).string());
    }
    // The tables of the client and the server; a test class may change them.
    virtual MasterDataTest::Tables MasterTables() { return MasterDataTest::SampleTables(); }

    // The master data as the app loads them (an archive of the tables, stored where the loader looks first), and
    // a game server playing by the same tables.
    void LoadTables(const MasterDataTest::Tables& tables) {
        MasterDataTest::ScopedMasterSettings::Apply();
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(tables, ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
        LmrUtils::InitBattleConst();
        LmrUtils::InitLimitOverInfos();
        auto game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFiles(tables));
        game->Register(*_server);
        _game = std::move(game);
    }

    std::int32_t UserId() const { return Store().UserData.User()->UserId; }
    // Edits the signed-in player's state on the server.
    void Seed(const std::function<void(DevServer::GameUser&)>& edit) { _game->EditUserForTest(UserId(), edit); }
    static M::UserLevelItem LevelItem(std::int32_t itemId, std::int32_t level, std::int32_t limitOver = 0) {
        M::UserLevelItem item;
        item.ItemId = itemId;
        item.Level = level;
        item.Category = itemId / 10000;
        item.LimitOver = limitOver;
        return item;
    }
    // A player at this base level holding these hearts.
    void SeedHome(std::int32_t level, double hearts) {
        Seed([&](DevServer::GameUser& user) {
            user.Home.Level = level;
            user.Home.HeartCount = hearts;
        });
    }

    // The presenter's start-up: the start-up calls, the store's notifications bound to the model while it is on
    // the home scene (they replay, so the model takes the server's state), then the model's own start-up.
    bool StartModel(bool isLogin = true) {
        CreateModel();
        const bool connected = Await(_model->InitializeApiConnect(isLogin));
        BindStoreNotifications();
        _model->Initialize();
        return connected;
    }
    void CreateModel() {
        auto object = Engine::GameObject::Create("ClickerModel");
        _model = object->AddComponent<ClickerModel>();
    }
    void BindStoreNotifications() {
        Engine::Ref<ClickerModel> model = _model;
        Store().OnUpdateUserHome().Subscribe([model] {
            if (model->IsInHomeScene()) model->UpdateUserHome();
        }).AddTo(model);
        Store().OnUpdateUserSkills().Subscribe([model] {
            if (model->IsInHomeScene()) model->UpdateSkillState();
        }).AddTo(model);
        Store().OnUpdateUserItems().Subscribe([model] {
            if (model->IsInHomeScene()) model->UpdateFriendState();
        }).AddTo(model);
        Store().OnUpdateUserClassmates().Subscribe([model] {
            if (model->IsInHomeScene()) model->UpdateFriendState();
        }).AddTo(model);
        Store().OnUpdateUserLevelItems().Subscribe([model] {
            if (!model->IsInHomeScene()) return;
            model->UpdateItemLv();
            model->UpdateFriendState();
        }).AddTo(model);
        Store().OnUpdateUserMusics().Subscribe([model] {
            if (model->IsInHomeScene()) model->UpdateHasSongs();
        }).AddTo(model);
    }
    // The rewarded-ad offer's dialog, placed as the home scene's builder places it.
    void PlaceAdsConfirmDialog() {
        Engine::Screen::SetSize(1080, 1920);
        AdsSetup::RegisterTemplates();
        auto layer = Engine::UI::MakeCanvas("Dialogs");
        AdsSetup::PlaceConfirmDialog(layer->GetGameObject());
    }
    static Engine::Ref<AdsConfirmDialogView> OpenAdsConfirmDialog() {
        return TestSupport::DialogTestHelper::TopView<AdsConfirmDialogView>();
    }

    // The home scene goes: the model is destroyed at the end of the frame.
    void DestroyModel() {
        Engine::Object::Destroy(&_model->GetGameObject());
        Step();
    }
    ClickerModel& Model() { return *_model; }

    // The paths the server received from the `from`-th call on.
    std::vector<std::string> Paths(std::size_t from = 0) const {
        std::vector<std::string> paths;
        const auto received = _server->Received();
        for (std::size_t i = from; i < received.size(); ++i) paths.push_back(received[i].Path);
        return paths;
    }
    std::size_t ReceivedCount() const { return _server->Received().size(); }
    // The body of the last call to `path`.
    template <class T>
    T LastBody(const std::string& path) const {
        const auto received = _server->Received();
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->Path == path) return Json::Deserialize<T>(it->Json, DevServer::Resolver());
        ADD_FAILURE() << "no call to " << path;
        return T{};
    }
    template <class T>
    std::vector<T> Bodies(const std::string& path, std::size_t from = 0) const {
        std::vector<T> bodies;
        const auto received = _server->Received();
        for (std::size_t i = from; i < received.size(); ++i)
            if (received[i].Path == path)
                bodies.push_back(Json::Deserialize<T>(received[i].Json, DevServer::Resolver()));
        return bodies;
    }
    // Runs frames until the server has received `count` calls from the `from`-th on and the client has taken
    // every answer.
    void RunUntilReceived(std::size_t from, std::size_t count) {
        RunUntil([&] {
            return ReceivedCount() >= from + count && Orvane::Network::NetworkModelBase::ApiRequests().empty();
        });
        ASSERT_GE(ReceivedCount(), from + count) << "calls received: " << ::testing::PrintToString(Paths(from));
    }

    Engine::Ref<ClickerModel> _model;

private:
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

}  // namespace ClickerTest

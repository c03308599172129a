#pragma once
// The account dialogs as the program runs them: the program's registrations (AppSetup, the master, network and
// account wiring) with test scenes "Title" and "Home" whose builders place the scene's presenter, the common
// and error dialogs (stand-ins of the scenes' shared dialog templates) and the account dialogs
// (AccountDialogs::BuildTitle / BuildHome); the headless engine; the local game server in-process with its game
// endpoints over the sample tables; the sample master data loaded in Japanese; and the sign-in stand-ins of
// platform/services, which complete on their own threads.
//
// A "device" is a data folder with its runtime state: StartDevice shuts the engine down, points the persistent
// data at a folder of its own and boots the logo scene again, while the server (and what it knows) stays.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/account/AccountDialogs.h"
#include "app/api/AccountAPI.h"
#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/EmptyScenePresenter.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateMaster.h"
#include "app/common/state/VersionConst.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/master/MasterManager.h"
#include "app/wiring/AccountWiring.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "content/settings/BuildSettings.h"
#include "framework/DialogPresenter.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "platform/json/Formatter.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/HeadlessSignIn.h"
#include "platform/services/HostedAuth.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/DialogTestHelper.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"

namespace AccountTest {

using Engine::GameObject;
using TestSupport::DialogTestHelper;
namespace UI = Engine::UI;

// The standard dialogs every scene carries, and the scene's empty presenter.
inline void PlaceSceneDialogs(GameObject& root, SceneConst::Scene scene) {
    root.AddComponent<EmptyScenePresenter>()->_scene = scene;
    CommonDialogTemplates::Build(root);
}

// The test area: the title and home scenes with their account dialogs.
inline void RegisterTestScenes() {
    AppSetup::RegisterScene(SceneConst::Scene::Title, [](GameObject& root) {
        PlaceSceneDialogs(root, SceneConst::Scene::Title);
        AccountDialogs::BuildTitle(root);
    });
    AppSetup::RegisterScene(SceneConst::Scene::Home, [](GameObject& root) {
        PlaceSceneDialogs(root, SceneConst::Scene::Home);
        AccountDialogs::BuildHome(root);
    });
}

class AccountFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        EngineTest::SetUp();
        _savedLanguage = MasterTextLanguage();
        _savedKey = MasterManager::MasterCryptoKey();
        _savedReset = AccountAPI::Services();
        auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
        _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
        _game = std::make_unique<DevServer::GameState>(SampleTables());
        _game->Register(*_server);
        _server->Start();
        StartDevice("first");
    }
    void TearDown() override {
        EngineTest::TearDown();
        _server.reset();
        _game.reset();
        ResetProcessState();
        StateMaster::Install(nullptr);
        MasterTextLanguage() = _savedLanguage;
        MasterManager::MasterCryptoKey() = _savedKey;
        AccountAPI::Services() = _savedReset;
        Json::SetDefaultResolver(nullptr);
        Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
    }

    static RuntimeData& Store() { return RuntimeData::Instance(); }

    static const DevServer::GameTables& SampleTables() {
        static const auto tables =
            DevServer::GameTables::FromFolder(std::string(CLIENT_SOURCE_DIR) + "/content/masterdata/archive");
        return tables;
    }

    // What a fresh install of the app starts with, apart from its data folder.
    static void ResetProcessState() {
        auto& store = Store();
        store.Clear();
        store.TakeOverId = Sys::NullableString();
        store.ConnectAuthTypeList = nullptr;
        store.IsDownload = false;
        store.ServerInfo = ServerInfoData{};
        Orvane::Network::NetworkModelBase::Services() = {};
        Orvane::Network::NetworkModelBase::ResetApiRequests();
        Orvane::Network::NetworkModelBase::IsChangingScene = false;
        Orvane::Network::DateManager::Instance().Reset();
        Orvane::Network::ServerDateTime::Reset();
        ApiTest::ResetApi();
        Engine::Clipboard::SetText("");
    }

    // A new device (data folder `name`) booted at the logo with the program's registrations and the sample
    // masters; the server stays. The sign-in stand-ins are the same Google test account on every device.
    void StartDevice(const std::string& name) {
        Engine::PlayerLoop::Shutdown();
        ResetProcessState();
        Engine::Application::SetPersistentDataPath((Temp().Path() / name / "persistent").string());
        Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
        Engine::Application::SetVersion(VersionConst::VersionAndroid);
        Engine::Screen::SetSize(1080, 1920);
        GeneratedResolver::Register();
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json",
                          {RegisterTestScenes});
        MasterWiring::Install();
        NetworkWiring::Install();
        AccountWiring::Install();
        Boot(SceneConst::Name(SceneConst::Scene::Logo));
        Orvane::Network::Api::BaseUri = _server->BaseUrl();
        _google = std::make_shared<Services::HeadlessGoogleSignIn>();
        Services::GoogleSignIn::SetBackend(_google);
        _auth = std::make_shared<Services::HeadlessHostedAuth>();
        Services::HostedAuth::SetBackend(_auth);
        // The records of the data folder, the language as the font service leaves a fresh install.
        Store().LocalSaveData.Load();
        if (Store().LocalSaveData.OptionSettings().LanguageType.Value() == 0) {
            Store().LocalSaveData.OptionSettings().LanguageType.SetValue(1);
        }
        LoadMasters();
        BasicAPI basic;
        ASSERT_TRUE(Await(basic.MakeSession()));
    }

    void LoadMasters() {
        Orvane::FrameworkSettings::Object()->LocalMasters = {"local_texts"};
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(MasterDataTest::SampleTables(), ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeLocalAsync()));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
        ASSERT_TRUE(MasterManager::Instance().IsInitialized());
    }

    // The title's sign-up and login on this device.
    void SignUp() {
        LoginAPI login;
        ASSERT_TRUE(Await(login.TitleSignIn()).first);
        ASSERT_TRUE(Await(login.TitleLogin()).first);
    }
    std::shared_ptr<DevServer::GameUser> ServerUser() const { return _game->FindUser(Store().LocalSaveData.UserId()); }

    // Changes to the scene and runs until it is shown and its presenters are ready.
    void GoTo(SceneConst::Scene scene) {
        auto manager = SceneManager::Instance();
        ASSERT_TRUE(manager);
        manager->ChangeScene(scene, false);
        ASSERT_TRUE(RunUntil([&] {
            return Orvane::SceneBase::CurrentSceneName() == SceneConst::Name(scene) &&
                   !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized();
        })) << SceneConst::Name(scene);
        Settle();
    }

    template <class T>
    T Await(Tasks::Task<T> task, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete in time");
        return task.GetResult();
    }
    // Frames until no server call is pending (or one waits for its error dialog's answer) and the sign-in
    // stand-ins have had nothing to run for a while.
    void Settle() {
        int quiet = 0;
        const bool settled = RunUntil([&] {
            const bool calls = Orvane::Network::NetworkModelBase::ApiRequests().empty() || OpenCount<ErrorDialogView>() > 0;
            const bool idle = calls && _google->Thread().Pending() == 0 && _auth->Thread().Pending() == 0;
            quiet = idle ? quiet + 1 : 0;
            return quiet >= 5;
        });
        EXPECT_TRUE(settled) << "calls still running";
    }

    // A tap on an app button: nothing for a hidden or disabled one (false).
    bool Tap(const Engine::Ref<CommonButton>& button) {
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        button->Press();
        Settle();
        return true;
    }
    // Typing into a field: focus, the text, end of editing.
    static void Enter(const Engine::Ref<UI::InputField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        field->ActivateInputField();
        ASSERT_TRUE(field->IsFocused()) << field->GetGameObject().Name();
        field->SetTextWithoutNotify("");
        field->InsertText(text);
        field->DeactivateInputField();
    }

    template <class TView>
    static Engine::Ref<TView> Top() {
        return DialogTestHelper::TopView<TView>();
    }
    template <class TView>
    static std::size_t OpenCount() {
        return DialogTestHelper::OpenViews<TView>().size();
    }
    // The top common dialog's title and body ("" when none is open).
    static std::pair<std::string, std::string> CommonTexts() {
        auto view = Top<CommonDialogView>();
        if (!view) return {};
        return {view->_title->GetText(), view->_body->GetText()};
    }
    static std::pair<std::string, std::string> ErrorTexts() {
        auto view = Top<ErrorDialogView>();
        if (!view) return {};
        return {view->_title->GetText(), view->_body->GetText()};
    }
    bool PressCommon(Orvane::DialogButtonType kind) {
        const bool pressed = DialogTestHelper::Press<CommonDialogView>(kind);
        Settle();
        return pressed;
    }
    bool PressError() {
        const bool pressed = DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision);
        Settle();
        return pressed;
    }

    // The calls the server received on a path, in order.
    std::vector<DevServer::Request> Received(const std::string& path) const {
        std::vector<DevServer::Request> calls;
        for (const auto& r : _server->Received())
            if (r.Path == path) calls.push_back(r);
        return calls;
    }
    void FailNext(int resultCode) {
        DevServer::Fault fault;
        fault.ResultCode = resultCode;
        _server->InjectNext(fault);
    }

    template <class T>
    static Engine::Ref<T> Presenter() {
        return Orvane::Events::GetReference<T>();
    }

    std::unique_ptr<DevServer::Server> _server;
    std::unique_ptr<DevServer::GameState> _game;
    std::shared_ptr<Services::HeadlessGoogleSignIn> _google;
    std::shared_ptr<Services::HeadlessHostedAuth> _auth;

private:
    std::function<int()> _savedLanguage;
    std::function<std::string()> _savedKey;
    AccountAPI::ResetServices _savedReset;
};

}  // namespace AccountTest

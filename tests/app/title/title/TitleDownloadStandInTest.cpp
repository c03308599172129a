// The title scene as the program reaches it: from the logo to the title, whose stand-in of the download set-up
// brings a fresh data folder's assets and sound files from the local game server while the overlay shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/logo/LogoPresenter.h"
#include "app/title/title/TitleDownloadStandIn.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Screen.h"
#include "tests/app/title/TitleFixture.h"

namespace {

class TitleDownloadStandInTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(0.1);
    }
    // Boots at the logo and runs until the title's stand-in has finished, noting what the overlay showed.
    void RunToTheEndOfTheTitlesSetUp() {
        BootProgram();
        ASSERT_TRUE(RunUntil([this] {
            auto standIn = Orvane::Events::GetReference<TitleDownloadStandIn>();
            if (auto overlay = Orvane::Events::GetReference<DownloadScenePresenter>()) {
                const auto& view = overlay->_downloadSceneView;
                if (view->_canvasGroup->Alpha() > 0) ++_shownFrames;
                // Awake while the run lasts (its end event restores the setting before the last 100 % frame).
                if (overlay->_downloadSceneModel->IsDownload())
                    _awake = _awake && Engine::Screen::GetSleepTimeout() == Engine::SleepTimeout::NeverSleep;
            }
            return standIn && standIn->IsFinished();
        }, 60));
        EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    }
    int Calls(const std::string& path) const {
        int n = 0;
        for (const auto& r : _server->Received()) n += r.Path == path;
        return n;
    }
    static std::filesystem::path Persistent(const std::string& path) {
        return std::filesystem::path(Engine::Application::PersistentDataPath()) / path;
    }
    int _shownFrames = 0;
    bool _awake = true;
};

TEST_F(TitleDownloadStandInTest, AFreshDataFolderDownloadsTheAssetsAndSoundsUnderTheOverlayAndTheNextStartDoesNot) {
    RunToTheEndOfTheTitlesSetUp();
    EXPECT_EQ(Calls("/app/get_server_info"), 1);
    EXPECT_GT(_shownFrames, 2) << "the overlay was up while the files came";
    EXPECT_TRUE(_awake);
    auto overlay = Orvane::Events::GetReference<DownloadScenePresenter>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->_downloadSceneView->_canvasGroup->Alpha(), 0.0f) << "hidden again";
    EXPECT_EQ(overlay->_downloadSceneView->_percentageText->GetText(), "100%");
    EXPECT_EQ(overlay->_downloadSceneModel->NumberTotal(), 5);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウンロード開始"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウンロード終了"));
    // The client version header and the catalog name follow the app's version.
    EXPECT_EQ(Orvane::Network::Api::ClientVersion, "1.0.1");
    EXPECT_TRUE(std::filesystem::exists(Persistent("AssetCache/catalogs/catalog_1.0.1_catalog.json")));
    EXPECT_EQ(Assets::Addressables::GetDownloadSize({"default"}), 0);
    EXPECT_TRUE(std::filesystem::exists(Persistent("ExternalSounds/CS_Voice_Common.acb")));
    EXPECT_TRUE(std::filesystem::exists(Persistent("ExternalSounds/CS_Voice_Common.awb")));

    // The next start on the same data folder: nothing to fetch, the overlay stays hidden.
    Engine::PlayerLoop::Shutdown();
    ResetSharedState();
    const auto persistent = Engine::Application::PersistentDataPath();
    GeneratedResolver::Register();
    AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json", {TitleSetup::Register});
    SoundWiring::Install();
    MasterWiring::Install();
    NetworkWiring::Install();
    Engine::Application::SetPersistentDataPath(persistent);
    _shownFrames = 0;
    Log().Clear();
    RunToTheEndOfTheTitlesSetUp();
    EXPECT_EQ(_shownFrames, 0);
    EXPECT_FALSE(Log().Contains("ダウウンロード開始"));
    EXPECT_EQ(Orvane::Events::GetReference<DownloadScenePresenter>()->_downloadSceneModel->NumberTotal(), 0);
}

TEST_F(TitleDownloadStandInTest, ServerInformationAlreadyHeldIsNotAskedForAgain) {
    // What an earlier call of the run left (the address is the test server's, known only once it runs).
    auto info = std::make_shared<Server::Models::GetServerInfoResponse>();
    info->AssetBundleHostname = _server->AssetHostUrl();
    info->ResourcesHostname = _server->AssetHostUrl();
    info->CatalogKey = "catalog";
    RuntimeData::Instance().ServerInfo.SetData(info);
    Orvane::AddressableAssets::AddressablesUtility::RuntimeUrl = _server->AssetHostUrl();
    Orvane::AddressableAssets::AddressablesUtility::BuildNumber = "catalog";
    RunToTheEndOfTheTitlesSetUp();
    EXPECT_EQ(Calls("/app/get_server_info"), 0);
    EXPECT_GT(_shownFrames, 0);
    EXPECT_TRUE(std::filesystem::exists(Persistent("ExternalSounds/CS_Voice_Common.awb")));
}

}  // namespace

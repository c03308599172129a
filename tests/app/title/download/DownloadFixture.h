#pragma once
// The download overlay as the title scene places it (DownloadScene::Build, the builder the title's scene calls),
// under a test root on the program's start-up (services, framework), against the local game server whose asset
// host serves a copy of the build's sample content that a test may change (the app fixture's server, restarted
// on that folder). PrepareServer runs the title's
// road up to the catalog: the server information, the sound hash, the content catalog.

#include <filesystem>
#include <string>
#include <vector>

#include "app/api/BasicAPI.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/scenes/DownloadConst.h"
#include "app/title/download/DownloadScene.h"
#include "app/common/scenes/DownloadSceneParameters.h"
#include "tests/app/title/TitleFixture.h"

namespace TitleTest {

class DownloadFixture : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(1.0 / 60.0);
        // The server's content: a copy of the build's, so that a test may break a file.
        _content = Temp().Path() / "assethost";
        std::filesystem::copy(TITLE_TEST_ASSET_HOST, _content, std::filesystem::copy_options::recursive);
        auto settings = ServerSettings();
        settings.ContentFolder = _content.string();
        StartServer(std::move(settings));
        Boot();  // the empty test scene, with the program's start-up hooks
        Orvane::Network::Api::BaseUri = _server->BaseUrl();
        auto root = Engine::GameObject::Create("Title");
        _presenter = DownloadScene::Build(*root);
        _model = _presenter->_downloadSceneModel;
        _view = _presenter->_downloadSceneView;
        Step();
        ASSERT_TRUE(_presenter->IsInitialized());
    }

    template <class T>
    T Await(Tasks::Task<T> task, double seconds = 30) {
        EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); }, seconds)) << "the task did not complete in time";
        if (!task.IsCompleted()) throw std::runtime_error("timeout");
        return task.GetResult();
    }

    std::shared_ptr<SoundResourceManager> Sounds() const { return SoundManager::Instance()->ResourceManager; }
    static std::vector<std::string> Labels() { return DownloadConst::DownloadLabels(""); }

    // The server information (which names the server's asset host), the sound hash read from it, the catalog.
    void PrepareServer() {
        BasicAPI api;
        const auto answer = Await(api.GetServerInfo(Platform::Android, "1.0.1"));
        ASSERT_TRUE(answer.first) << answer.second;
        ASSERT_TRUE(RunUntil([] { return !SoundResourceManager::ServerHash().IsNull(); }));
        ASSERT_TRUE(Sounds()->IsNecessaryToDownload()) << "a fresh data folder holds no sound files";
        Await(Orvane::AddressableAssets::AddressablesUtility::Reinitialize());
    }
    void PrepareSound() { ASSERT_TRUE(Await(Sounds()->PrepareForDownload())); }
    // The shared download parameters, as the title sets them.
    void SetParameters(bool isNeedSound) {
        DownloadSceneParameters::Instance()->Setup(isNeedSound, Labels(), SceneConst::Scene::Home);
    }
    std::filesystem::path Persistent(const std::string& path) const {
        return std::filesystem::path(Engine::Application::PersistentDataPath()) / path;
    }

    std::filesystem::path _content;
    Engine::Ref<DownloadScenePresenter> _presenter;
    Engine::Ref<DownloadSceneModel> _model;
    Engine::Ref<DownloadSceneView> _view;
};

}  // namespace TitleTest

// The title screen's start-up as the program reaches it: from the logo to the title, against the local game
// server in-process (its game endpoints, the build's sample master data and content), headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/scenes/DownloadSceneParameters.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/ui/CommonDialog.h"
#include "app/news/NoticeDialogPresenter.h"
#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/title/TitlePresenter.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Time.h"
#include "tests/app/title/TitleFixture.h"
#include "tests/support/DialogTestHelper.h"
#include "tests/support/HttpTestServer.h"

namespace {

using Scene = SceneConst::Scene;

// The server calls of a start, without the asset host's files (the server records protocol calls only).
const std::vector<std::string> FirstStart = {"/app/get_server_info", "/app/get_server_info", "/app/get_master_data",
                                             "/app/make_session", "/news/get_news_logout"};

class TitlePresenterTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(0.05);
    }

    static Engine::Ref<TitlePresenter> Presenter() { return Orvane::Events::GetReference<TitlePresenter>(); }

    // Boots at the logo (or starts again) and runs until the title's start-up has ended, noting what the fade
    // and the download overlay did on the title.
    void RunToTheEndOfTheStartUp(bool restart = false) {
        _fadeInAt = -1;
        _overlayFrames = 0;
        if (restart) {
            RestartProgram();
        } else {
            BootProgram();
        }
        ASSERT_TRUE(RunUntil([this] {
            Watch();
            auto title = Presenter();
            return title && title->IsStartUpEnded();
        }, 60)) << "the title's start-up did not end";
        EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    }
    // Runs on for the given game time, still watching.
    void RunFor(double seconds) {
        const double end = Engine::Time::TimeAsDouble() + seconds;
        RunUntil([this, end] {
            Watch();
            return Engine::Time::TimeAsDouble() >= end;
        });
    }
    // The fade-in and `_InitializedScene` are the sequence's last two steps, in one frame.
    void Watch() {
        if (_answer) _answer();
        if (Orvane::SceneBase::CurrentSceneName() != "Title") return;
        auto title = Presenter();
        if (_fadeInAt < 0 && title && title->InitializedScene()) {
            _fadeInAt = Engine::Time::TimeAsDouble();
            auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
            EXPECT_TRUE(fade && fade->View()->AlphaTarget() == 0.0f) << "faded in";
        }
        if (auto overlay = Orvane::Events::GetReference<DownloadScenePresenter>())
            if (overlay->_downloadSceneView->_canvasGroup->Alpha() > 0) ++_overlayFrames;
    }
    std::vector<std::string> ProtocolCalls() const { return ReceivedPaths(); }
    static int TitleCalls(const TestSupport::RecordingAudio& audio) {
        return audio.Count("CS_Voice_internal/001_Title_call_A") + audio.Count("CS_Voice_internal/001_Title_call_B");
    }
    double TitleCallAt() const {
        const double a = _audio->FirstAt("CS_Voice_internal/001_Title_call_A");
        const double b = _audio->FirstAt("CS_Voice_internal/001_Title_call_B");
        return a >= 0 ? a : b;
    }

    // Every error and exception line, one per line.
    std::string ErrorLines() {
        std::string lines;
        for (const auto& entry : Log().Entries())
            if (entry.type == Sys::LogType::Error || entry.type == Sys::LogType::Exception) lines += entry.message + "\n";
        return lines;
    }

    static Engine::Ref<NoticeDialogView> NoticeView() {
        auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>();
        return notice ? notice->_view : Engine::Ref<NoticeDialogView>();
    }

    std::function<void()> _answer;
    double _fadeInAt = -1;
    int _overlayFrames = 0;
};

TEST_F(TitlePresenterTest, AFirstStartLoadsTheMasterDataOpensASessionAndPlaysTheMusicAndTheTitleCall) {
    RunToTheEndOfTheStartUp();
    auto title = Presenter();
    EXPECT_TRUE(title->InitializedScene());
    EXPECT_TRUE(title->CanLogin());
    EXPECT_EQ(ProtocolCalls(), FirstStart);
    EXPECT_EQ(title->_view->_txtVersion->GetText(), "Ver. 1.0.1");
    EXPECT_EQ(title->_view->_txtIdentificationKey->GetText(), "") << "no user is saved yet";
    EXPECT_EQ(title->_view->_txtTapToStart->GetText(), "TAP TO START");
    EXPECT_TRUE(title->_view->_txtTapToStart->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(title->_view->IsTapGuard());
    EXPECT_TRUE(title->_view->_objTapScreen->ActiveSelf());
    EXPECT_FALSE(Orvane::Network::Api::SessionId.IsNullOrEmpty()) << "the session the pre-login made";

    EXPECT_EQ(_audio->Count("CS_Bgm_internal/BGM005"), 1);
    EXPECT_TRUE(SoundManager::Instance()->IsPlayBgm());
    EXPECT_EQ(TitleCalls(*_audio), 0) << "the title call waits for 0.5 s after the fade-in";
    RunFor(1.0);
    ASSERT_GE(_fadeInAt, 0.0);
    EXPECT_EQ(TitleCalls(*_audio), 1);
    EXPECT_NEAR(TitleCallAt() - _fadeInAt, 0.5, 0.051) << "0.5 s of game time, within a frame";
    EXPECT_EQ(_overlayFrames, 0) << "nothing was asked to download";
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(TitlePresenterTest, ASecondStartReadsTheStoredArchiveAndAsksNoMasterData) {
    RunToTheEndOfTheStartUp();
    ASSERT_EQ(Calls("/app/get_master_data"), 1);
    RunToTheEndOfTheStartUp(true);
    EXPECT_EQ(Calls("/app/get_master_data"), 1);
    EXPECT_EQ(Calls("/app/make_session"), 2);
    EXPECT_TRUE(Presenter()->CanLogin());
}

TEST_F(TitlePresenterTest, TheIdLabelFollowsEverySaveOfTheUserRecordWithoutASceneChange) {
    RunToTheEndOfTheStartUp();
    auto title = Presenter();
    ASSERT_EQ(title->_view->_txtIdentificationKey->GetText(), "");
    RuntimeData::Instance().LocalSaveData.SaveUserData("8f7e1c1e-uuid", 42, "AB12CD34");
    EXPECT_EQ(title->_view->_txtIdentificationKey->GetText(), "ID: AB12CD34");
    EXPECT_EQ(title->_view->_txtVersion->GetText(), "Ver. 1.0.1");
    EXPECT_EQ(Presenter(), title) << "the same title screen";

    // The next start shows the saved key from its first step.
    RunToTheEndOfTheStartUp(true);
    EXPECT_EQ(Presenter()->_view->_txtIdentificationKey->GetText(), "ID: AB12CD34");
}

// The roads away from a sound start, each driven through the server's settings and faults.
TEST_F(TitlePresenterTest, FailureRoads) {
    struct Road {
        const char* what;
        std::function<void()> arrange;  // before the boot
        bool isDownload;                                   // the home screen's download request
        bool canLogin;
        int sessions;    // "/app/make_session" calls
        int logins;      // "/account/login" calls
        std::function<void()> check;  // after the start-up (and the download)
        std::function<void()> answer = [] {};  // every frame of the run: answers a dialog that holds the start-up
    };
    // An archive the server information's key does not open: the master data cannot be loaded.
    const auto unusableArchive = [this] { StartServer(ServerSettings(), "anotherMasterKey000000000000000"); };
    const auto overlayRan = [this] {
        EXPECT_GT(_overlayFrames, 2) << "the overlay was up while the files came";
        EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウンロード終了"));
    };
    const auto noNews = [this] {
        EXPECT_EQ(Calls("/news/get_news_logout"), 0) << "no forced notices while a download runs";
        EXPECT_FALSE(NoticeView()->IsOpen());
    };
    const DevServer::Article forced{5, 1, "Five", std::nullopt, true, "Body 5"};
    int errorDialogs = 0;
    const Road roads[] = {
        {"forced update",
         [this, forced] {
             auto settings = ServerSettings();
             settings.ServerInfo->ForcedUpdate = 1;
             StartServer(std::move(settings));
             _game->SetArticles({forced});
         },
         false, false, 1, 0,
         [this] {
             auto dialog = TestSupport::DialogTestHelper::TopView<CommonDialogView>();
             ASSERT_TRUE(dialog) << "the version-up dialog";
             EXPECT_EQ(dialog->_title->GetText(), "バージョンアップ");
             EXPECT_EQ(Engine::Application::LastOpenedURL(), "");
             for (int press = 0; press < 2; ++press) {
                 ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
                 Step(2);
                 EXPECT_EQ(Engine::Application::LastOpenedURL(), "https://play.google.com/store/apps/details?id=com.brenvo.tap");
                 EXPECT_TRUE(CommonDialog::IsOpen<CommonDialogView>()) << "no way past it";
             }
             EXPECT_EQ(Calls("/news/get_news_logout"), 1);
             EXPECT_FALSE(NoticeView()->IsOpen()) << "no forced notices in front of a forced update";
         }},
        {"master data unavailable", unusableArchive, false, false, 0, 0,
         [this] {
             EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "The master data could not be loaded"));
             EXPECT_TRUE(SoundManager::Instance()->IsPlayBgm()) << "the music plays all the same";
             EXPECT_EQ(_audio->Count("CS_Bgm_internal/BGM005"), 1);
             EXPECT_EQ(_overlayFrames, 0);
         }},
        {"maintenance on the pre-login's server information",
         [this] {
             _server->InjectNext(DevServer::Fault{});  // the model's own call passes
             DevServer::Fault maintenance;
             maintenance.ResultCode = 9000;
             _server->InjectNext(maintenance);
         },
         false, false, 0, 0,
         [this] {
             EXPECT_FALSE(CommonDialog::IsOpen<ErrorDialogView>()) << "the call itself shows nothing";
             auto dialog = TestSupport::DialogTestHelper::TopView<CommonDialogView>();
             ASSERT_TRUE(dialog) << "the maintenance dialog";
             EXPECT_EQ(dialog->_title->GetText(), "メンテナンス中");
             // The first button: the news instead.
             ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
             ASSERT_TRUE(RunUntil([this] { return NoticeView()->IsOpen(); }));
             EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>());
             // Again, and the second button: the restart at the logo, with the fade.
             Presenter()->OpenMaintenanceDialog();
             Step();
             ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Cancel));
             Step();
             EXPECT_EQ(Orvane::Events::GetReference<SceneFadePresenter>()->View()->AlphaTarget(), 1.0f);
             ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo"; }));
         }},
        {"an error answer of a later call",
         [this] {
             for (int pass = 0; pass < 3; ++pass) _server->InjectNext(DevServer::Fault{});
             DevServer::Fault error;  // the session
             error.ResultCode = 1200;
             _server->InjectNext(error);
         },
         false, false, 1, 0,
         [this, &errorDialogs] {
             EXPECT_EQ(errorDialogs, 1) << "the call queue's error dialog showed in the title scene";
             EXPECT_FALSE(CommonDialog::IsOpen<ErrorDialogView>());
         },
         [&errorDialogs] {
             if (!CommonDialog::IsOpen<ErrorDialogView>()) return;
             ++errorDialogs;
             TestSupport::DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision);
         }},
        // The login would follow the download, but there is nothing to log in with.
        {"a download after a failed pre-login", unusableArchive, true, false, 0, 0,
         [&] {
             overlayRan();
             noNews();
         }},
        // No user is saved: the server refuses the login and the call queue's dialog asks; its second button
        // gives the call up.
        {"a download after a sound pre-login",
         [this, forced] { _game->SetArticles({forced}); },
         true, true, 1, 1,
         [&] {
             overlayRan();
             noNews();
             EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "★LogIn失敗:1101"));
         },
         [] { TestSupport::DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Cancel); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        road.arrange();
        RuntimeData::Instance().IsDownload = road.isDownload;
        _answer = road.answer;
        RunToTheEndOfTheStartUp();
        ASSERT_TRUE(RunUntil([this] {
            Watch();
            return !RuntimeData::Instance().IsDownload && !Presenter()->_view->IsTapGuard();
        }));
        _answer = [] {};
        auto title = Presenter();
        EXPECT_TRUE(title->InitializedScene()) << "the start-up ends all the same";
        EXPECT_EQ(title->CanLogin(), road.canLogin);
        EXPECT_EQ(Calls("/app/make_session"), road.sessions);
        EXPECT_EQ(Calls("/account/login"), road.logins);
        EXPECT_TRUE(title->_view->_objTapScreen->ActiveSelf()) << "the tap guard is off again";
        road.check();
        // The next road on a fresh engine, data folder and server.
        TearDown();
        SetUp();
    }
}

TEST_F(TitlePresenterTest, ForcedArticlesOpenAtTheStartOnTheFirstOnesBody) {
    _game->SetArticles({{3, 2, "Three", std::nullopt, false, "Body 3"},
                        {5, 1, "Five", std::nullopt, true, "Body 5"},
                        {9, 3, "Nine", std::nullopt, true, "Body 9"}});
    RunToTheEndOfTheStartUp();
    ASSERT_TRUE(RunUntil([] { return NoticeView() && NoticeView()->IsOpen(); }));
    EXPECT_TRUE(NoticeView()->IsBodyShown());
    EXPECT_EQ(NoticeView()->_txtBody->GetText(), "Body 5");
    const std::vector<std::string> reads = {"/news/get_news_logout", "/news/read_news_logout"};
    auto paths = ReceivedPaths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()), reads);
}

// The asset host of these tests: the build's sample content, with the sound hash file answered late when asked,
// and a count of the sound catalog's fetches (the sound preparation reads it).
class SlowSoundHost {
public:
    explicit SlowSoundHost(const std::string& folder) {
        _http.Server().set_mount_point("/", folder);
        _http.Server().set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            if (request.path == "/ExternalSounds/catalog_externals_sounds.csv") ++_catalogFetches;
            if (request.path == "/ExternalSounds/catalog_externals_sounds_update.txt" && _hashDelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(_hashDelayMs.load()));
            return httplib::Server::HandlerResponse::Unhandled;
        });
        _http.Start();
    }
    std::string Url() const { return _http.BaseUrl(); }
    void DelayHash(int ms) { _hashDelayMs = ms; }
    int CatalogFetches() const { return _catalogFetches; }

private:
    TestSupport::HttpTestServer _http;
    std::atomic<int> _hashDelayMs{0};
    std::atomic<int> _catalogFetches{0};
};

TEST_F(TitlePresenterTest, TheSoundPreparationRunsOnlyWhenTheHostsSoundHashDiffersAlsoWhenItAnswersLate) {
    SlowSoundHost host(std::string(CLIENT_BINARY_DIR) + "/assethost");
    auto settings = ServerSettings();
    settings.ServerInfo->AssetBundleHostname = host.Url();
    settings.ServerInfo->ResourcesHostname = host.Url();
    StartServer(std::move(settings));

    struct Start {
        const char* what;
        int hashDelayMs;
        bool isDownload;  // the home screen's request: download at the title's start
        int catalogFetches;
        bool needSound;
    };
    const Start starts[] = {
        // A fresh data folder holds no sound files: prepared, and the download fetches them (the hash is stored).
        {"fresh folder", 0, true, 1, true},
        // The stored hash is the host's: nothing to prepare, even when the host's answer comes late.
        {"same hash", 0, false, 0, false},
        {"same hash, answered late", 1500, false, 0, false},
    };
    bool first = true;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        host.DelayHash(s.hashDelayMs);
        const int before = host.CatalogFetches();
        Log().Clear();
        if (!first) RestartProgram();
        RuntimeData::Instance().IsDownload = s.isDownload;
        if (first) BootProgram();
        first = false;
        ASSERT_TRUE(RunUntil([] {
            auto title = Presenter();
            return title && title->IsStartUpEnded() && !RuntimeData::Instance().IsDownload;
        }, 60));
        EXPECT_TRUE(Presenter()->InitializedScene());
        EXPECT_EQ(host.CatalogFetches() - before, s.catalogFetches);
        EXPECT_EQ(Log().Contains("■PrepareForDownloadの正常終了"), s.catalogFetches > 0);
        EXPECT_EQ(DownloadSceneParameters::Instance()->IsNeedSound, s.needSound);
        EXPECT_FALSE(Log().Contains(Sys::LogType::Warning, "■サウンドカタログの準備に失敗しました"));
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Engine::Application::PersistentDataPath()) /
                                        "ExternalSounds/CS_Voice_Common.acb"));
}

}  // namespace

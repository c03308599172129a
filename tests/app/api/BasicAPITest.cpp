// BasicAPI against the local game server: server information with its host switch and that switch's limits,
// the session, the maintenance state and the master-data download.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/api/BasicAPI.h"
#include "app/master/MasterManager.h"
#include "app/wiring/NetworkWiring.h"
#include "framework-addressables/AddressablesUtility.h"
#include "platform/core/Exception.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/framework/MasterDataTestSupport.h"

namespace {

using namespace ApiTest;

// Runs BasicAPI calls against a local game server and checks what they return together with what
// they leave behind: the static fields of the API client, the runtime store, the error dialogs
// opened, and the requests the server received. A test plants the server's behaviour first, as a
// replaced endpoint or a fault for the next request, then awaits the call and inspects the state.
// The order matters, because a fault applies to the next request and a dialog takes its queued
// answer as it opens. The master-data tests start a server with their own archive and apply the
// profile again before they create the wrapper.
class BasicAPITest : public EndpointFixture {
protected:
    // Answers server information at `path` with the given host name.
    void AnswerHost(const std::string& path, const std::string& hostname) {
        // The handler runs when a request arrives, after this function has returned, so it holds
        // its own copy of the name; callers pass temporaries such as BaseUrl() + "/b". The name
        // doubles as the catalog key, which lets a test see whether this answer was stored.
        _server->AddEndpoint(path, [hostname](const DevServer::Request&) {
            return DevServer::Answer::Ok("{\"hostname\":\"" + hostname + "\",\"catalog_key\":\"" + hostname +
                                         "\",\"asset_bundle_hostname\":\"http://assets\"}");
        });
    }
};

TEST(BasicAPISwitchTarget, TakesOnlyAbsoluteHttpAddressesAndNeverLeavesHttps) {
    struct Case {
        std::string base;
        Sys::NullableString host;
        std::optional<std::string> target;
        bool refused;
    };
    // The first three rows stay: a null host, an empty one and the host already in use. The next
    // four move, including the step up from http to https. The last seven are refused: a step down
    // to http, a missing scheme, two foreign schemes, an empty host name, a space, and user
    // information before the host.
    const Case cases[] = {
        {"https://a.example/api", nullptr, std::nullopt, false},
        {"https://a.example/api", "", std::nullopt, false},
        {"https://a.example/api", "https://a.example", std::nullopt, false},
        {"https://a.example/api", "https://b.example", "https://b.example/api", false},
        {"https://a.example/api", "https://b.example/api", "https://b.example/api", false},
        {"http://a.example/api", "http://b.example", "http://b.example/api", false},
        {"http://a.example/api", "https://b.example", "https://b.example/api", false},
        {"https://a.example/api", "http://b.example", std::nullopt, true},
        {"https://a.example/api", "b.example", std::nullopt, true},
        {"https://a.example/api", "ftp://b.example", std::nullopt, true},
        {"https://a.example/api", "file:///etc", std::nullopt, true},
        {"http://a.example/api", "https:///x", std::nullopt, true},
        {"https://a.example/api", "https://b example", std::nullopt, true},
        {"https://a.example/api", "https://u:p@b.example", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + " <- " + c.host.Value());
        if (c.refused) {
            EXPECT_THROW(BasicAPI::SwitchTarget(c.base, c.host), Sys::FormatException);
        } else {
            EXPECT_EQ(BasicAPI::SwitchTarget(c.base, c.host), c.target);
        }
    }
}

TEST_F(BasicAPITest, ServerInfoIsStoredWhenTheHostNeedsNoSwitch) {
    // Planted so that the null check below proves the call drops an old session; without it the
    // check could pass on a session that was never set.
    Orvane::Network::Api::SessionId = "stale";
    BasicAPI api;
    auto [ok, code] = Await(api.GetServerInfo(Platform::Android, "1.0.0"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Orvane::Network::Api::SessionId.IsNull());
    EXPECT_EQ(Store().ServerInfo.MasterCryptoKey, "devserverMasterKey00000000000000");
    EXPECT_EQ(Orvane::Network::Api::BaseUri, _server->BaseUrl());
    // The asset delivery learns its catalog key and host (the server's own asset host) from the answer.
    EXPECT_EQ(Orvane::AddressableAssets::AddressablesUtility::BuildNumber, "catalog");
    EXPECT_EQ(Orvane::AddressableAssets::AddressablesUtility::RuntimeUrl, _server->AssetHostUrl());
    EXPECT_TRUE(Log().Contains("AddressablesUtilityは以下を参照します <color=green>" + _server->AssetHostUrl() + "</color>"));
    const auto received = _server->Received();
    // One request shows that an answer needing no switch is not asked for twice. The assertion is
    // fatal because the next line indexes the first entry.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].Json.find("\"platform_id\":2"), std::string::npos);
}

TEST_F(BasicAPITest, OneHostSwitchIsFollowedAndItsAnswerDecides) {
    AnswerHost("/app/get_server_info", _server->BaseUrl() + "/moved");
    // The path follows from the switch: the host ends in "/moved", "/api" is added to it, and the
    // same endpoint is asked again below that base. This second answer names no host, so the
    // switching ends here.
    _server->AddEndpoint("/moved/api/app/get_server_info", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"catalog_key\":\"moved\",\"master_crypto_key\":\"k\"}");
    });
    BasicAPI api;
    auto [ok, code] = Await(api.GetServerInfo(Platform::iOS, "1.0.0"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Orvane::Network::Api::BaseUri, _server->BaseUrl() + "/moved/api");
    // The first answer carried its host address as catalog key, so "moved" can come only from the
    // second answer.
    EXPECT_EQ(Store().ServerInfo.CatalogKey, "moved");
}

TEST_F(BasicAPITest, ASecondSwitchInOneCallFailsAsAClientError) {
    // Two answers naming each other would otherwise ask forever.
    AnswerHost("/app/get_server_info", _server->BaseUrl() + "/b");
    AnswerHost("/b/api/app/get_server_info", _server->BaseUrl() + "/c");
    BasicAPI api;
    auto [ok, code] = Await(api.GetServerInfo(Platform::Android, "1.0.0"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, -1);
    // The first request and the one after the switch to "/b"; the switch to "/c" is not followed.
    // Since each answer uses its host as catalog key, the two checks below show that neither
    // answer was stored.
    EXPECT_EQ(_server->Received().size(), 2u);
    EXPECT_NE(Store().ServerInfo.CatalogKey, _server->BaseUrl() + "/b");
    EXPECT_NE(Store().ServerInfo.CatalogKey, _server->BaseUrl() + "/c");
}

// SwitchTarget throws for such a host, but the caller of GetServerInfo sees an ordinary failure
// with code -1, and the base address stays where it was.
TEST_F(BasicAPITest, AHostThatIsNoHttpAddressIsRefused) {
    AnswerHost("/app/get_server_info", "file:///etc/passwd");
    BasicAPI api;
    auto [ok, code] = Await(api.GetServerInfo(Platform::Android, "1.0.0"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Orvane::Network::Api::BaseUri, _server->BaseUrl());
}

TEST_F(BasicAPITest, MaintenanceComesBackSilentlyWithItsCode) {
    DevServer::Fault f;
    f.ResultCode = 9000;
    // Injected directly and not through FailNext, which would also queue a dialog answer; no
    // dialog is expected to take one here.
    _server->InjectNext(f);
    BasicAPI api;
    auto [ok, code] = Await(api.GetServerInfo(Platform::Android, "1.0.0"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, 9000);
    EXPECT_TRUE(_dialog->opened.empty());
}

TEST_F(BasicAPITest, APostThatThrowsTakesTheMaintenanceCodesOffTheIgnoreList) {
    {
        // The program's wiring over a master manager whose shipped texts are not loaded: the error dialog's text
        // lookup throws, and with it the post.
        MasterManager masters;
        NetworkWiring::Install(masters);
        FailNext(500);
        BasicAPI api;
        // The exception passes through the awaited call to the caller, so the wrapper has to
        // restore its ignore list on this road as well as on a normal return.
        EXPECT_THROW(Await(api.GetServerInfo(Platform::Android, "1.0.0")), Sys::KeyNotFoundException);
        EXPECT_TRUE(NetworkModelBase::ApiRequests().empty());  // the queue entry is finished all the same

        // The same wrapper's next call: maintenance is not silent for it.
        auto& s = NetworkModelBase::Services();
        // Puts the test doubles back in place of the program's wiring, so that the dialog for the
        // second failure can open and be counted.
        s.Dialog = _dialog;
        s.ResultCodes = _codes;
        s.ChangeScene = [this](SceneId scene, bool) { _scenes.changes.push_back(scene); };
        // Drops the answer queued along with the 500, so the dialog for 9000 takes the one queued
        // with it.
        _dialog->answers.clear();
        FailNext(9000);
        EXPECT_FALSE(Await(api.MakeSession()));
        ASSERT_EQ(_dialog->opened.size(), 1u);
        // The 500 was announced before the text lookup threw, and 9000 is announced because
        // MakeSession does not ignore it.
        EXPECT_EQ(_resultCodes, (std::vector<int>{500, 9000}));
    }
}

TEST_F(BasicAPITest, MakeSessionTakesTheSessionAndAFailureLeavesItEmpty) {
    BasicAPI api;
    EXPECT_TRUE(Await(api.MakeSession()));
    EXPECT_FALSE(Orvane::Network::Api::SessionId.IsNullOrEmpty());
    EXPECT_FALSE(Orvane::Network::Api::TemporaryCommonKey.IsNullOrEmpty());
    FailNext(500);
    EXPECT_FALSE(Await(api.MakeSession()));
    // The session from the successful call is gone: a failed MakeSession leaves null and not the
    // previous id.
    EXPECT_TRUE(Orvane::Network::Api::SessionId.IsNull());
    EXPECT_EQ(_dialog->opened.size(), 1u);
}

TEST_F(BasicAPITest, MasterDataDownloadKeepsTheArchiveInMemoryAndOnDisk) {
    const std::string archive = (Temp().Path() / "archive.bin").string();
    {
        // The inner scope closes the stream, so the bytes are in the file before the server is
        // started with it.
        std::ofstream out(archive, std::ios::binary);
        out << "archive-bytes";
    }
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.MasterDataArchive = archive;
    StartServer(std::move(settings));
    ApplyProfile(LoadProfile());
    const std::string savePath = (Temp().Path() / "saved.bin").string();
    BasicAPI api;
    auto response = Await(api.GetMasterData(savePath));
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->Data);
    EXPECT_EQ(ReadText(savePath), "archive-bytes");

    FailNext(500);
    EXPECT_FALSE(Await(api.GetMasterData(savePath)));
}

TEST_F(BasicAPITest, AStalledMasterDataDownloadTakesTheErrorRoadAndKeepsTheStoredArchive) {
    const std::string archive(30000, 'm');
    std::ofstream(Temp().Path() / "archive.bin", std::ios::binary) << archive;
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.MasterDataArchive = (Temp().Path() / "archive.bin").string();
    StartServer(std::move(settings));
    ApplyProfile(LoadProfile());
    // Below 1000 bytes per second for one second, the transfer counts as failed.
    Orvane::Network::Api::LowSpeedBytesPerSecond = 1000;  // a stall is told within a second
    Orvane::Network::Api::LowSpeedTimeSeconds = 1;
    const std::string savePath = (Temp().Path() / "stored" / "master_data").string();
    std::filesystem::create_directories(Temp().Path() / "stored");
    std::ofstream(savePath, std::ios::binary) << "the archive held before";
    DevServer::Fault stall;
    stall.Stall = true;
    BasicAPI api;

    // Given up ("タイトルへ"): no response, and the stored archive is as it was.
    _server->InjectNext(stall);
    _dialog->answers.push_back(DialogButtonType::Cancel);
    EXPECT_FALSE(Await(api.GetMasterData(savePath)));
    EXPECT_EQ(ReadText(savePath), "the archive held before");
    ASSERT_EQ(_dialog->opened.size(), 1u);
    EXPECT_EQ(_dialog->opened[0].Title, "エラー:10001");

    // Retried: the download completes, then the call queued behind it runs.
    _server->InjectNext(stall);
    _dialog->answers.push_back(DialogButtonType::Decision);
    // Both calls are started before either is awaited, so the session request waits in the queue
    // while the download stalls and is retried.
    auto download = api.GetMasterData(savePath);
    auto session = api.MakeSession();
    auto response = Await(std::move(download));
    ASSERT_TRUE(response);
    EXPECT_EQ(ReadText(savePath), archive);
    EXPECT_TRUE(Await(std::move(session)));
    const auto received = _server->Received();
    // One request from the download given up above, the stalled one, its retry, and the session.
    // The retry comes before the queued call, so a retried call keeps its place at the head of the
    // queue.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[1].Path, "/app/get_master_data");
    EXPECT_EQ(received[2].Path, "/app/get_master_data");
    EXPECT_EQ(received[3].Path, "/app/make_session");
}

TEST_F(BasicAPITest, AFailedMasterDataDownloadReachesTheLoaderWithTheServersErrorRecord) {
    MasterDataTest::ScopedMasterSettings masterSettings;
    MasterDataTest::ScopedMasterSettings::Apply();
    BasicAPI api;
    Orvane::MasterDataManager masters;
    // The hook lets the loader fetch through this wrapper. The wrapper is declared before the
    // manager and so is destroyed after it.
    masters.SetDownloadDelegate(BasicAPI::MasterDataDownloadHook(api));
    FailNext(500);  // the dialog's answer closes it: the failed answer comes back
    // Caught by hand because the checks need the response inside the exception. A load that
    // returned normally would skip them all, hence the explicit failure after it.
    try {
        Await(masters.LoadAsync("k"));
        ADD_FAILURE() << "the load succeeded";
    } catch (const Orvane::MasterDataManager::DownloadException& e) {
        ASSERT_TRUE(e.Response);
        EXPECT_EQ(e.Response->ResultCode, 500);
        ASSERT_TRUE(e.Response->Error);
        EXPECT_EQ(e.Response->Error->ErrorType, Orvane::Network::ApiErrorType::ServerError);
        EXPECT_EQ(e.Response->Error->ResponseCode, 500);
        EXPECT_EQ(e.Response->Error->Message, "injected error");
    }
    EXPECT_EQ(_dialog->opened.size(), 1u);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "マスターデータの読込に失敗した。\nDownloadException"));
    EXPECT_EQ(masters.LoadedCount(), 0u);
}

}  // namespace

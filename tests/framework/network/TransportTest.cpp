// The transport under the API client, against real servers on the loopback address: a transfer that stalls
// mid-body ends, a JSON answer over its size budget is refused, a download never replaces the stored file
// until it is complete, and redirects never carry the protocol headers to another origin.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "Server/Models/AppModels.h"
#include "framework/network/Api.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/HttpTestServer.h"

using Orvane::Network::Api;
using Orvane::Network::ApiErrorType;
using Server::Models::GetServerInfoRequest;
using Server::Models::GetServerInfoResponse;

namespace {

class TransportTest : public ApiTest::ApiFixture {
protected:
    // Both limits are static members of Api, so they hold for calls made after this point and not
    // for one request. A stalled body delivers 0 bytes a second, under the 1000 asked for, so the
    // transfer ends after about one second.
    void SetUp() override {
        ApiFixture::SetUp();
        // A stall is told within a second (the product waits 30 s under 1 byte a second).
        Api::LowSpeedBytesPerSecond = 1000;
        Api::LowSpeedTimeSeconds = 1;
    }

    // Returns the whole response and not just the data, since the tests read Error and ResultCode
    // side by side.
    Orvane::Network::ApiResponse<GetServerInfoResponse> GetInfo() {
        GetServerInfoRequest r;
        r.PlatformId = 2;
        r.Version = "1.0.0";
        return Await(Api::Post<GetServerInfoRequest, GetServerInfoResponse>("/app/get_server_info", r));
    }
    // Serves `archive` as the master data.
    void ServeArchive(const std::string& archive) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the server starts. Binary mode keeps the bytes as given, which
        // the later comparison with the stored file needs.
        std::ofstream(Temp().Path() / "master.bin", std::ios::binary) << archive;
        auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
        settings.MasterDataArchive = std::string("master.bin");
        StartServer(settings);
        ApplyProfile(ApiTest::LoadProfile());
    }
    // Takes a plain function pointer, so only a lambda without captures can be passed. The fault
    // starts from its defaults and the caller switches on the one field it wants.
    void Inject(void (*set)(DevServer::Fault&)) {
        DevServer::Fault f;
        set(f);
        _server->InjectNext(f);
    }
    // Counts the direct entries of the folder, subfolders included, without going deeper. The
    // folder must exist, or the iterator throws.
    std::size_t FilesIn(const std::filesystem::path& folder) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

}  // namespace

TEST_F(TransportTest, AJsonAnswerThatStallsMidBodyEndsAsANetworkError) {
    EXPECT_EQ(Api::EffectiveTimeoutSeconds(), 10);  // the total time-out is not what ends it
    Inject([](DevServer::Fault& f) { f.Stall = true; });
    auto r = GetInfo();
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::NetworkError);
    // The error type alone would also fit a refused or dropped connection; the text shows that the
    // low-speed limit ended the call.
    EXPECT_NE(r.Error->Message.Value().find("too slow"), std::string::npos) << r.Error->Message.Value();
    EXPECT_FALSE(GetInfo().Error);  // the next call is answered
}

// Three downloads go to one save path in turn: one stalls, one is cut off, one completes. The old
// text must survive the first two and be replaced in full by the third.
TEST_F(TransportTest, ADownloadThatStallsMidBodyEndsAndLeavesTheStoredFile) {
    const std::string archive(20000, 'a');
    ServeArchive(archive);
    const auto folder = Temp().Path() / "stored";
    const auto savePath = (folder / "master_data").string();
    std::filesystem::create_directories(folder);
    std::ofstream(savePath, std::ios::binary) << "the archive held before";

    Inject([](DevServer::Fault& f) { f.Stall = true; });
    auto stalled = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    ASSERT_TRUE(stalled.Error);
    EXPECT_EQ(stalled.Error->ErrorType, ApiErrorType::NetworkError);
    EXPECT_EQ(ApiTest::ReadText(savePath), "the archive held before");

    Inject([](DevServer::Fault& f) { f.CutOff = true; });
    auto cut = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    ASSERT_TRUE(cut.Error);
    EXPECT_EQ(cut.Error->ErrorType, ApiErrorType::NetworkError);
    EXPECT_EQ(ApiTest::ReadText(savePath), "the archive held before");
    // The stored file is the only entry allowed, so a temporary file that outlived either failed
    // transfer would make this 2.
    EXPECT_EQ(FilesIn(folder), 1u);  // no partial file left beside it

    auto whole = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    // The message is streamed only when the assertion fails, so Error is dereferenced only when it
    // is set.
    ASSERT_FALSE(whole.Error) << whole.Error->Message;
    EXPECT_EQ(ApiTest::ReadText(savePath), archive);
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST_F(TransportTest, AJsonAnswerOverItsBudgetIsRefusedAsANetworkError) {
    // The default is 67,108,864 bytes; the test lowers the limit so that a small body can pass it.
    EXPECT_EQ(Api::DefaultMaxResponseBytes, 64u * 1024 * 1024);
    const std::string big(20000, 'x');
    // The text is captured by copy because the handler runs later, on the server's side. With the
    // 11 characters of JSON around it the body is 20,011 bytes: over the first limit of 10,000 and
    // under the second of 100,000.
    _server->AddEndpoint("/app/big", [big](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"text\":\"" + big + "\"}");
    });
    Api::MaxResponseBytes = 10000;
    auto r = Await(Api::Post("/app/big"));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::NetworkError);
    EXPECT_NE(r.Error->Message.Value().find("larger than its limit"), std::string::npos);
    // The same endpoint and body succeed under a higher limit, so the refusal came from the size
    // and not from the content.
    Api::MaxResponseBytes = 100000;
    EXPECT_FALSE(Await(Api::Post("/app/big")).Error);
}

namespace {

// A server that redirects every call to a second one on another port, which records what it received.
class RedirectTest : public TransportTest {
protected:
    // Handlers are registered before either server starts. The base address is pointed at the
    // redirector last, after the base fixture has set up the ordinary server that the session is
    // made on.
    void SetUp() override {
        TransportTest::SetUp();
        _target.Server().Post("/landing", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on a server thread while the test reads the list, so both sides
                // take the mutex. The inner block releases it before the answer is built.
                std::lock_guard lock(_mutex);
                _landed.push_back(req);
            }
            res.set_content("bytes from elsewhere", "application/octet-stream");
        });
        _redirector.Server().Post(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            // A 307 keeps the method, so a client that follows it arrives with a POST, the only
            // method the landing path is registered for. The target's address is read per request,
            // when that server is already running.
            res.set_redirect(_target.BaseUrl() + "/landing", 307);
        });
        _target.Start();
        _redirector.Start();
        Api::BaseUri = _redirector.BaseUrl();
        MakeSessionOn(_server->BaseUrl());
    }
    // Creating a session through the redirector would only earn a 307, so the base address is
    // switched for that one step and then put back.
    void MakeSessionOn(const std::string& base) {
        const std::string kept = Api::BaseUri;
        Api::BaseUri = base;
        MakeSession();
        Api::BaseUri = kept;
    }
    // Hands out a copy taken under the lock, so the caller can inspect it without holding the
    // mutex.
    std::vector<httplib::Request> Landed() {
        std::lock_guard lock(_mutex);
        return _landed;
    }

    TestSupport::HttpTestServer _redirector, _target;
    std::mutex _mutex;
    std::vector<httplib::Request> _landed;
};

}  // namespace

TEST_F(RedirectTest, AnApiPostFollowsNoRedirect) {
    auto r = GetInfo();
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::NetworkError);
    // The status of the redirect itself is reported, and the empty list below proves that no
    // second request was sent.
    EXPECT_EQ(r.Error->ResponseCode, 307);
    EXPECT_TRUE(Landed().empty());
}

TEST_F(RedirectTest, ADownloadFollowsWithoutTheProtocolHeaders) {
    // Without a session the missing session header below would prove nothing.
    ASSERT_FALSE(Api::SessionId.IsNullOrEmpty());
    const auto savePath = (Temp().Path() / "master_data").string();
    auto r = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    ASSERT_FALSE(r.Error) << r.Error->Message;
    EXPECT_EQ(ApiTest::ReadText(savePath), "bytes from elsewhere");
    const auto landed = Landed();
    // Must hold before landed[0] is read; it also shows that the redirect was followed exactly
    // once.
    ASSERT_EQ(landed.size(), 1u);
    for (const char* name : {"X-APPS-SESSIONID", "X-APPS-REQUESTHASH", "X-APPS-MASTERDATA-VERSIONHASH",
                             "X-APPS-ASSETBUNDLE-VERSIONHASH", "X-APPS-CLIENT-VERSION", "X-APPS-PLATFORM-ID"})
        EXPECT_FALSE(landed[0].has_header(name)) << name;
}

// Answers that the local game server never gives, from a bare loopback server: an error without its record, and
// what exactly goes on the wire for a body-less post and in which order the protocol headers go out.

#include <gtest/gtest.h>

#include "Server/Models/AppModels.h"
#include "framework/network/Api.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpListener.h"

// g++ 12 at -O3 (Release builds) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

using Orvane::Network::Api;
using Orvane::Network::ApiErrorType;

namespace {

// Sends posts to a bare loopback server and checks both what the client makes of the answer and
// what went over the wire. SetUp registers canned routes, starts the server and points Api's
// static settings at it; a test then starts a post and hands the task to Await, which steps the
// engine until the answer is there. The /echo route notes what it received in the fixture's
// fields, which are read after Await returns. Because the settings are static, they are reset
// before and after a test.
class RawEnvelopeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ApiTest::InstallModelResolver();
        ApiTest::ResetApi();
        auto& s = _http.Server();
        s.Post("/no_record", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"result_code":3000,"time":"2031-05-05T10:00:00Z"})", "application/json");
        });
        s.Post("/plain_session", [](const httplib::Request&, httplib::Response& res) {
            // The model's keys stand beside result_code and time, not inside a field of their own.
            res.set_content(R"({"result_code":0,"session_id":"s1","temporary_common_key":"k1","time":"2031-05-05T10:00:00Z"})",
                            "application/json");
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            _seenBody = req.body;
            _seenType = req.get_header_value("Content-Type");
            _seenLength = req.get_header_value("Content-Length");
            res.set_content(R"({"result_code":0,"time":"2031-05-05T10:00:00Z"})", "application/json");
        });
        _http.Start();
        Api::BaseUri = _http.BaseUrl();
        Api::HashSecret = "s";
        Api::UseEncrypt = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        _http.Stop();
        ApiTest::ResetApi();
    }
    // Steps the engine by hand until the task completes. With 20000 rounds of at least 200
    // microseconds the loop waits about 4 seconds or more before it gives up, and GetResult is
    // then called whether or not the task has finished.
    template <class T>
    T Await(Tasks::Task<T> task) {
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return task.GetResult();
    }

    TestSupport::HttpTestServer _http;
    std::string _seenBody, _seenType, _seenLength;
};

}  // namespace

TEST_F(RawEnvelopeTest, AServerErrorWithoutItsRecordCarriesTheHttpStatus) {
    auto r = Await(Api::Post("/no_record"));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, 3000);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::ServerError);
    // The HTTP exchange itself went well, so the status is 200. Without an error record in the
    // body, ResponseCode falls back to that status while ResultCode keeps the envelope's 3000.
    EXPECT_EQ(r.Error->ResponseCode, 200);
    EXPECT_TRUE(r.Error->Message.IsNull());
    // The envelope's time is taken over even when the answer is an error.
    EXPECT_EQ(r.Time, Sys::DateTime(2031, 5, 5, 10, 0, 0, Sys::DateTimeKind::Utc));
}

TEST_F(RawEnvelopeTest, WithoutEncryptionTheModelStandsInTheEnvelope) {
    auto r = Await(Api::Post<Server::Models::MakeSessionResponse>("/plain_session"));
    ASSERT_FALSE(r.Error);
    ASSERT_TRUE(r.Data);
    EXPECT_EQ(r.Data->SessionId, "s1");
    EXPECT_EQ(r.Data->TemporaryCommonKey, "k1");
}

TEST_F(RawEnvelopeTest, ABodylessPostSendsNoUploadAndTheJsonContentType) {
    auto r = Await(Api::Post("/echo"));
    ASSERT_FALSE(r.Error);
    EXPECT_TRUE(_seenBody.empty());
    EXPECT_EQ(_seenType, "application/json");
    // An absent header would read as an empty string, so "0" shows that the length was really
    // sent.
    EXPECT_EQ(_seenLength, "0");
    // With encryption on, the empty JSON is still wrapped.
    Api::UseEncrypt = true;
    // No session has been made, so this default key encrypts the body. Its 16 characters are just
    // enough for the cipher.
    Api::DefaultTemporaryCryptoKey = "0123456789abcdef";
    r = Await(Api::Post("/echo"));
    // Tests the prefix alone, since the text after it changes with the IV.
    EXPECT_EQ(_seenBody.rfind(R"({"crypt":")", 0), 0u);
}

TEST_F(RawEnvelopeTest, TheProtocolHeadersGoOutInTheirOrder) {
    // A bare listener keeps the header lines as they came over the wire.
    TestSupport::RawHttpListener wire(
        TestSupport::RawHttpListener::JsonResponse(R"({"result_code":0,"time":"2031-05-05T10:00:00Z"})"));
    wire.Start();
    // Moves the client from the fixture's server to the listener; the next SetUp points it back.
    Api::BaseUri = wire.BaseUrl();
    // Every optional header needs a value here, because an empty one would be left out of the
    // request.
    Api::SessionId = "a-session";
    Api::SetMasterDataVersionHash(std::string("master-hash"));
    Api::AssetBundleVersionHash = "asset-hash";
    Api::ClientVersion = "1.2.3";
    Api::PlatformId = "2";
    auto r = Await(Api::Post("/ordered"));
    EXPECT_FALSE(r.Error);
    const auto heads = wire.Heads();
    ASSERT_EQ(heads.size(), 1u);
    std::vector<std::string> protocol;
    // Drops headers that belong to the transport, such as Host, and keeps the rest in wire order.
    for (const auto& name : TestSupport::RawHttpListener::HeaderNames(heads[0]))
        if (name == "Content-Type" || name.rfind("X-APPS-", 0) == 0) protocol.push_back(name);
    EXPECT_EQ(protocol, (std::vector<std::string>{"Content-Type", "X-APPS-SESSIONID", "X-APPS-MASTERDATA-VERSIONHASH",
                                                  "X-APPS-REQUESTHASH", "X-APPS-ASSETBUNDLE-VERSIONHASH",
                                                  "X-APPS-CLIENT-VERSION", "X-APPS-PLATFORM-ID"}))
        << heads[0];
}

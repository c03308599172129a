// Every road of an answer into ApiResponse, over a real socket against the local game server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "Server/Models/AppModels.h"
#include "framework/network/Api.h"
#include "tests/framework/network/ApiFixture.h"

using Orvane::Network::Api;
using Orvane::Network::ApiErrorType;
using Server::Models::GetServerInfoRequest;
using Server::Models::GetServerInfoResponse;
using Server::Models::MakeSessionResponse;

namespace {

// Sends requests through Api to the local game server and checks which result code, error type,
// status and data an answer ends in. GetInfo posts one fixed typed request and waits for its
// response; Inject has to come before the request whose answer it should spoil. The tests then
// compare the response with the requests the server recorded and with the log lines. A test that
// starts the server again with other settings also applies the profile again, because the client's
// settings live in Api's static members and not in the server.
class ResponseRoadsTest : public ApiTest::ApiFixture {
protected:
    GetServerInfoRequest InfoRequest() {
        GetServerInfoRequest r;
        r.PlatformId = 2;
        r.Version = "1.0.0";
        return r;
    }
    Orvane::Network::ApiResponse<GetServerInfoResponse> GetInfo() {
        return Await(Api::Post<GetServerInfoRequest, GetServerInfoResponse>("/app/get_server_info", InfoRequest()));
    }
    // Faults wait in a queue and one request uses up one of them, so the request after the last
    // fault is answered normally.
    void Inject(const DevServer::Fault& fault) { _server->InjectNext(fault); }
    // Compares only the beginning of a log message, so callers need not know the details that
    // follow. A "\n" at the end of the searched text pins down where the first line stops.
    bool Logged(const std::string& start) {
        for (const auto& e : Log().Entries())
            if (e.message.rfind(start, 0) == 0) return true;
        return false;
    }
};

}  // namespace

TEST_F(ResponseRoadsTest, EncryptedSuccessDecodesTheModelAndTakesTheServerTime) {
    const Sys::DateTime serverTime(2030, 4, 1, 12, 30, 0, Sys::DateTimeKind::Utc);
    // A fixed time far from the device's date, so a match shows that the value came from the
    // server. The lambda holds its own copy because the server calls it later.
    _server->SetClock([serverTime] { return serverTime; });
    auto r = GetInfo();
    // The message is evaluated only when the assertion fails, and then r.Error holds a value.
    ASSERT_FALSE(r.Error) << r.Error->Message;
    EXPECT_EQ(r.ResultCode, 0);
    ASSERT_TRUE(r.Data);
    EXPECT_EQ(r.Data->ClientVersion, "1.0.0");
    EXPECT_EQ(r.Data->MasterCryptoKey.Value().size(), 32u);
    EXPECT_EQ(r.Time, serverTime);
    // The server decrypted what the client encrypted.
    const auto received = _server->Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Json, R"({"platform_id":2,"version":"1.0.0"})");
    EXPECT_TRUE(Logged("Recv " + _server->BaseUrl() + "/app/get_server_info"));
    EXPECT_TRUE(Logged("Decrypt "));
}

TEST_F(ResponseRoadsTest, SessionKeyAndHeadersAfterMakeSession) {
    Api::ClientVersion = "1.2.3";
    Api::PlatformId = "2";
    MakeSession();
    EXPECT_EQ(_server->SessionCount(), 1);
    // Client and server must hold the same key, because the requests that follow are encrypted
    // with it instead of the common key.
    EXPECT_EQ(Api::TemporaryCommonKey.Value(), _server->SessionKey(Api::SessionId.Value()));
    // Set after the session request, so that the first recorded request shows the header's absence
    // and the second its value.
    Api::SetMasterDataVersionHash(std::string("abc123"));

    auto r = GetInfo();
    ASSERT_FALSE(r.Error) << r.Error->Message;
    auto received = _server->Received();
    // Index 0 is the request that made the session, index 1 the one sent with it.
    ASSERT_EQ(received.size(), 2u);
    // Before the session: neither session nor master-data header; empty values are absent, not sent empty.
    EXPECT_EQ(received[0].Headers.count("X-APPS-SESSIONID"), 0u);
    EXPECT_EQ(received[0].Headers.count("X-APPS-MASTERDATA-VERSIONHASH"), 0u);
    EXPECT_EQ(received[0].Headers.count("X-APPS-ASSETBUNDLE-VERSIONHASH"), 0u);
    // The hash goes out even while there is no session.
    EXPECT_EQ(received[0].Headers.count("X-APPS-REQUESTHASH"), 1u);
    const auto& h = received[1].Headers;
    EXPECT_EQ(h.at("X-APPS-SESSIONID"), Api::SessionId.Value());
    EXPECT_EQ(h.at("X-APPS-MASTERDATA-VERSIONHASH"), "abc123");
    EXPECT_EQ(h.at("X-APPS-CLIENT-VERSION"), "1.2.3");
    EXPECT_EQ(h.at("X-APPS-PLATFORM-ID"), "2");
    // Two hex digits for each of the hash's 32 bytes.
    EXPECT_EQ(h.at("X-APPS-REQUESTHASH").size(), 64u);
    EXPECT_EQ(h.count("X-APPS-ASSETBUNDLE-VERSIONHASH"), 0u);
}

TEST_F(ResponseRoadsTest, PlainProtocolReadsThePayloadFromTheEnvelope) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    // Both sides have to change over: the server's setting here and Api::UseEncrypt below. The
    // client's flag is set after the profile, so that nothing the profile applies can replace it.
    settings.RequestEncryption = false;
    StartServer(settings);
    ApplyProfile(ApiTest::LoadProfile());
    Api::UseEncrypt = false;
    MakeSession();
    EXPECT_EQ(Api::SessionId.Value().size(), 32u);
    EXPECT_EQ(Api::TemporaryCommonKey.Value().size(), 32u);
    // A body-less post sends no upload and hashes an empty body; the server checked that hash.
    auto r = Await(Api::Post("/app/check_maintenance_state"));
    EXPECT_FALSE(r.Error);
    EXPECT_EQ(_server->Received().back().Json, "");
}

TEST_F(ResponseRoadsTest, ErrorRoads) {
    struct Case {
        const char* name;
        DevServer::Fault fault;
        // -1 marks a failure that the client found itself, where no result code from the envelope
        // is used.
        int resultCode;
        ApiErrorType type;
        int responseCode;  // -1: do not check
    };
    // Starts from a default fault and lets the given function change it, so a row names just the
    // field that matters.
    auto fault = [](auto set) {
        DevServer::Fault f;
        set(f);
        return f;
    };
    // ResponseCode depends on where the answer failed: a server error repeats the result code, a
    // bad HTTP status gives that status, and a body that arrived but could not be read gives 0.
    const Case cases[] = {
        {"server error", fault([](auto& f) { f.ResultCode = 9001; }), 9001, ApiErrorType::ServerError, 9001},
        {"http status", fault([](auto& f) { f.HttpStatus = 503; }), -1, ApiErrorType::NetworkError, 503},
        {"http 404 with an envelope", fault([](auto& f) { f.HttpStatus = 404; }), -1, ApiErrorType::NetworkError,
         404},
        {"dropped connection", fault([](auto& f) { f.Drop = true; }), -1, ApiErrorType::NetworkError, -1},
        {"cut-off body", fault([](auto& f) { f.CutOff = true; }), -1, ApiErrorType::NetworkError, -1},
        {"malformed body", fault([](auto& f) { f.Malformed = true; }), -1, ApiErrorType::JsonParseError, 0},
        {"wrong key", fault([](auto& f) { f.WrongKey = true; }), -1, ApiErrorType::CryptoError, 0},
        // A well-formed envelope whose "crypt" is no Base64: not a JSON fault but the client's own failure.
        {"crypt that is no Base64", fault([](auto& f) { f.BadCrypt = true; }), -1, ApiErrorType::ClientError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued inside the loop, directly before the request that uses it, so one case cannot
        // spill over into the next.
        Inject(c.fault);
        auto r = GetInfo();
        // Ends the test if there is no error, since the checks below read through r.Error.
        ASSERT_TRUE(r.Error);
        EXPECT_EQ(r.ResultCode, c.resultCode);
        EXPECT_EQ(r.Error->ErrorType, c.type);
        if (c.responseCode >= 0) {
            EXPECT_EQ(r.Error->ResponseCode, c.responseCode);
        }
        // A server error still decodes the payload's model keys; client-side failures carry no data.
        EXPECT_EQ(static_cast<bool>(r.Data), c.type == ApiErrorType::ServerError);
    }
    EXPECT_TRUE(Logged("Network Error : " + _server->BaseUrl() + "/app/get_server_info, ResponseCode : 503\n"));
    EXPECT_TRUE(Logged("Response Parse Error " + _server->BaseUrl() + "/app/get_server_info\n"));
}

TEST_F(ResponseRoadsTest, ServerRefusesABadHashAndAnUnknownSession) {
    // The client now hashes with a secret the server does not share, so the two hashes of the same
    // request differ.
    Api::HashSecret = "not-the-servers-secret";
    auto r = GetInfo();
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, 102);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::ServerError);
    EXPECT_EQ(r.Error->Message, "invalid request hash");

    // Brings back the right secret; otherwise the hash would still be wrong and the unknown
    // session would not be the one fault left.
    ApplyProfile(ApiTest::LoadProfile());
    Api::SessionId = "no-such-session";
    r = GetInfo();
    EXPECT_EQ(r.ResultCode, 101) << (r.Error ? r.Error->Message.Value() : "");
}

TEST_F(ResponseRoadsTest, TimeOutIsANetworkError) {
    // The limit of 1 second runs out well before the server's delay of 2500 ms ends.
    Api::TimeoutSeconds = 1;
    DevServer::Fault slow;
    slow.DelayMs = 2500;
    Inject(slow);
    auto r = GetInfo();
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::NetworkError);
    // No status had arrived when the request ended, so the code stays 0.
    EXPECT_EQ(r.Error->ResponseCode, 0);
}

TEST_F(ResponseRoadsTest, NoServerIsANetworkError) {
    // Copied first, because the address is asked of the server object that the next line destroys.
    const std::string base = _server->BaseUrl();
    _server.reset();
    Api::BaseUri = base;
    auto r = Await(Api::Post("/app/check_maintenance_state"));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::NetworkError);
    EXPECT_EQ(r.Error->ResponseCode, 0);
}

TEST_F(ResponseRoadsTest, EveryOverloadAnswersAFailedRequestInsteadOfThrowing) {
    // A common key shorter than 16 characters fails the encryption on the way out.
    Api::DefaultTemporaryCryptoKey = "short";
    auto typed = GetInfo();
    auto bodyless = Await(Api::Post<MakeSessionResponse>("/app/make_session"));
    auto plain = Await(Api::Post("/app/check_maintenance_state"));
    auto bytes = Await(Api::PostBytes<MakeSessionResponse>("/app/make_session", {'{', '}'}));
    auto binary = Await(Api::PostBinaryRequest("/app/get_master_data", ""));
    // Restores a usable key, so that the last request can fail on its address alone.
    Api::DefaultTemporaryCryptoKey = ApiTest::LoadProfile().CryptoCommonKey;
    Api::BaseUri = "no base";
    auto badAddress = Await(Api::Post("/app/check_maintenance_state"));
    using Base = const Orvane::Network::ApiResponseBase*;
    // The overloads return different response types; their common base lets one loop check them
    // together.
    for (Base r : {Base(&typed), Base(&bodyless), Base(&plain), Base(&bytes), Base(&binary), Base(&badAddress)}) {
        ASSERT_TRUE(r->Error);
        EXPECT_EQ(r->ResultCode, -1);
        EXPECT_EQ(r->Error->ErrorType, ApiErrorType::ClientError);
        EXPECT_EQ(r->Error->ResponseCode, 0);
    }
    // The line names the path as the caller passed it, without the base address.
    EXPECT_TRUE(Logged("Request Parse Error /app/make_session\n"));
    // The failures happen before anything is sent, so the server has recorded no request.
    EXPECT_TRUE(_server->Received().empty());
    // No key, secret or body in any log line.
    for (const auto& e : Log().Entries()) {
        EXPECT_EQ(e.message.find(ApiTest::LoadProfile().HashSecret), std::string::npos) << e.message;
        // "short" is the key set at the start of this test.
        EXPECT_EQ(e.message.find("short"), std::string::npos) << e.message;
    }
}

// Credentials in an address would travel with every request: such an address is refused before anything is sent,
// and no log line shows them.
TEST_F(ResponseRoadsTest, AnAddressWithUserInformationIsNeverSentNorLoggedWhole) {
    const std::string base = _server->BaseUrl();
    const std::string withUser = "http://user:hunter2@" + base.substr(std::string("http://").size());
    Api::BaseUri = withUser;
    auto fromBase = Await(Api::Post("/app/check_maintenance_state"));
    // The base address is in order again, so the second request is refused for its own absolute
    // address. Both ways into the address are covered.
    Api::BaseUri = base;
    auto absolute = Await(
        Api::Post<GetServerInfoRequest, GetServerInfoResponse>(withUser + "/app/get_server_info", InfoRequest()));
    for (const Orvane::Network::ApiResponseBase* r : {static_cast<const Orvane::Network::ApiResponseBase*>(&fromBase),
                                                      static_cast<const Orvane::Network::ApiResponseBase*>(&absolute)}) {
        ASSERT_TRUE(r->Error);
        EXPECT_EQ(r->Error->ErrorType, ApiErrorType::ClientError);
    }
    EXPECT_TRUE(_server->Received().empty());
    EXPECT_TRUE(Logged("Request Parse Error " + base + "/app/get_server_info\n")) << "the address without them";
    for (const auto& e : Log().Entries()) EXPECT_EQ(e.message.find("hunter2"), std::string::npos) << e.message;
    // The same server without them answers.
    EXPECT_FALSE(GetInfo().Error);
}

TEST_F(ResponseRoadsTest, BinaryDownloadKeepsTheArchiveInMemoryAndOnDisk) {
    std::vector<std::uint8_t> archive(100000);
    // The values run 3, 10, 17 and so on, reach 255 at index 36 and wrap to 6 at index 37.
    // Neighbouring bytes differ, so lost or shifted data shows in the comparison.
    for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<std::uint8_t>(i * 7 + 3);
    {
        // Binary mode keeps the bytes as they are, and the block closes the file before the server
        // is started with it.
        std::ofstream out(Temp().Path() / "master.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    }
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.MasterDataArchive = std::string("master.bin");  // relative to the server's folder (Temp)
    StartServer(settings);
    ApplyProfile(ApiTest::LoadProfile());

    // The folders "save" and "deep" do not exist yet; the download has to create them.
    const auto savePath = (Temp().Path() / "save" / "deep" / "master_data").string();
    auto r = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    ASSERT_FALSE(r.Error) << r.Error->Message;
    ASSERT_TRUE(r.Data);
    // The stream is handed over at its start, so a caller can read it without seeking.
    EXPECT_EQ(r.Data->Position(), 0);
    std::vector<std::uint8_t> read(static_cast<std::size_t>(r.Data->Length()));
    r.Data->Read(read);
    EXPECT_EQ(read, archive);
    std::ifstream in(savePath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, archive);
}

TEST_F(ResponseRoadsTest, BinaryDownloadAnsweredWithAnEnvelopeIsAnError) {
    // No archive configured: the server answers 108 in a JSON envelope.
    const auto savePath = (Temp().Path() / "master_data").string();
    auto r = Await(Api::PostBinaryRequest("/app/get_master_data", savePath));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, 108);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::ServerError);
    // There is no stream to read, although a file was written.
    EXPECT_FALSE(r.Data);
    std::ifstream in(savePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The answer's body is stored under the save path even when it is an error envelope. A caller
    // must look at Error before treating that file as an archive.
    EXPECT_NE(text.find("\"result_code\":108"), std::string::npos);
}

TEST_F(ResponseRoadsTest, ControlEndpointQueuesFaultsOverHttp) {
    // A separate HTTP client, so the control calls do not pass through Api and its settings.
    httplib::Client control("127.0.0.1", _server->Port());
    auto res = control.Post("/__devserver/next", R"({"result_code":3000})", "application/json");
    // The result is empty when the connection failed, so it is checked before the status is read.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    res = control.Post("/__devserver/next", R"({"malformed":true})", "application/json");
    ASSERT_TRUE(res);
    // Faults are used in the order they were queued: first 3000, then the malformed body, and the
    // third request finds none.
    EXPECT_EQ(GetInfo().ResultCode, 3000);
    EXPECT_EQ(GetInfo().Error->ErrorType, ApiErrorType::JsonParseError);
    EXPECT_FALSE(GetInfo().Error);
    res = control.Post("/__devserver/next", "not json", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
}

// The API client's own work per call (encode, encrypt, hash; then decode the envelope, decrypt, decode the
// model) next to a bare loopback HTTP round trip measured in the same run, so the two can be compared on the
// machine at hand. Then a whole call through the call queue against the local game server (tools/devserver) on
// 127.0.0.1, next to a bare libcurl POST of the same bytes (body and headers) to the same server: the client's
// share of a call is the ratio of the two, less one.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "Server/Endpoints/AppEndpoints.h"
#include "Server/Models/AppModels.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/net/WebRequest.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tools/devserver/DevServer.h"
#include "app/codecs/GeneratedResolver.h"
#include "framework/network/Api.h"
#include "platform/crypto/Encoding.h"

using Orvane::Network::Api;

namespace {

const char* const Key = "benchCommonKey0123456789";

void Setup() {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    static const auto shared = std::shared_ptr<const Json::IJsonFormatterResolver>(&chain, [](auto*) {});
    Json::SetDefaultResolver(shared);
    Api::BaseUri = "http://127.0.0.1:1";
    Api::UseEncrypt = true;
    Api::DefaultTemporaryCryptoKey = Key;
    Api::HashSecret = "bench-secret";
    Api::SessionId = "0123456789abcdef0123456789abcdef";
    Api::TemporaryCommonKey = nullptr;
}

Server::Models::GetServerInfoResponse Info() {
    Server::Models::GetServerInfoResponse info;
    info.ClientVersion = "1.0.0";
    info.AssetBundleHostname = "https://assets.example.test/bundles";
    info.ResourcesHostname = "https://resources.example.test";
    info.CatalogKey = "catalog_2031";
    info.SourceVersion = "1234";
    info.CommitHash = "0123456789abcdef0123456789abcdef01234567";
    info.MasterCryptoKey = "masterKey0123456789abcdef0123456";
    return info;
}

// A server's answer: the envelope with the encrypted payload.
std::string Answer() {
    const std::string payload = Json::Serialize(Info());
    const std::string field = Api::CryptographicResolver->Encrypt(
        std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()), Key);
    return R"({"result_code":0,"crypt":")" + field + R"(","time":"2031-01-01T12:00:00+09:00"})";
}

void BM_ClientOverheadPerCall(benchmark::State& state) {
    Setup();
    const std::string answer = Answer();
    Server::Models::GetServerInfoRequest request;
    request.PlatformId = 2;
    request.Version = "1.0.0";
    for (auto _ : state) {
        // Request side.
        const std::string json = Json::Serialize(request);
        auto prepared = Api::Prepare("/app/get_server_info",
                                     std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
        benchmark::DoNotOptimize(prepared);
        // Answer side.
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
        const auto envelope = Json::Deserialize<Orvane::Network::ResponseFormat>(bytes, Orvane::Network::NetworkResolver());
        const auto plain = Api::CryptographicResolver->Decrypt(*envelope.Crypt, Api::CurrentCryptoKey());
        auto model = Json::Deserialize<Server::Models::GetServerInfoResponse>(std::span<const std::uint8_t>(plain));
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ClientOverheadPerCall);

void BM_BareLoopbackRoundTrip(benchmark::State& state) {
    Setup();
    const std::string answer = Answer();
    httplib::Server server;
    server.Post("/app/get_server_info", [&answer](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer, "application/json");
    });
    server.set_tcp_nodelay(true);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string body(160, 'x');  // about the size of an encrypted small request
    for (auto _ : state) {
        auto res = client.Post("/app/get_server_info", body, "application/json");
        if (!res) {
            state.SkipWithError("the loopback request failed");
            break;
        }
        benchmark::DoNotOptimize(res->body);
    }
    client.stop();
    server.stop();
    thread.join();
}
BENCHMARK(BM_BareLoopbackRoundTrip)->UseRealTime();

// ---- a whole call through the call queue against the local game server ----

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client's log lines are made as in the game and dropped here (the terminal is not part of a call).
class DroppedLog final : public Sys::ILogHandler {
public:
    void LogFormat(Sys::LogType, const void*, std::string_view) override {}
    void LogException(const std::exception&, const void*) override {}
};

// The engine, the local game server on a free port of 127.0.0.1 and the API client set up from the test server
// profile, as the framework's start-up does.
struct Loopback {
    std::filesystem::path folder;
    std::unique_ptr<DevServer::Server> server;
    Loopback() {
        static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
        Json::SetDefaultResolver(std::shared_ptr<const Json::IJsonFormatterResolver>(&chain, [](auto*) {}));
        Sys::Debug::SetLogHandler(std::make_shared<DroppedLog>());
        folder = std::filesystem::temp_directory_path() / ("api-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        Engine::PlayerLoop::SetClock(std::make_shared<Engine::ManualClock>(1.0 / 60.0));
        Engine::PlayerLoop::SetBackend(nullptr);
        if (!Engine::SceneManager::IsRegistered("Bench")) Engine::SceneManager::RegisterScene("Bench", [](Engine::Scene&) {});
        Engine::PlayerLoop::Boot("Bench");
        const std::filesystem::path source(CLIENT_SOURCE_DIR);
        server = std::make_unique<DevServer::Server>(
            DevServer::DevServerSettings::Load((source / DevServer::DevServerSettings::DefaultPath).string()),
            folder.string());
        server->Start();
        auto settings = Orvane::FrameworkSettings::Parse(ReadText(source / "content/settings/devserver-profile.json"));
        if (!settings || !settings->CurrentProfile) throw std::runtime_error("the test server profile is missing");
        auto profile = std::make_shared<Orvane::ServerProfile>(*settings->CurrentProfile);
        profile->BaseUri = server->BaseUrl();
        Orvane::OrvaneFramework::SetServerProfile(profile);
        Api::SessionId = nullptr;
        Api::TemporaryCommonKey = nullptr;
    }
    ~Loopback() {
        Engine::PlayerLoop::Shutdown();  // closes the client's kept-alive connections first
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Loopback& TheLoopback() {
    static Loopback loopback;
    return loopback;
}

struct QueueModel : Orvane::Network::NetworkModelBase {
    Tasks::Task<Orvane::Network::ApiResponse<Server::Models::GetServerInfoResponse>> Call(
        Server::Models::GetServerInfoRequest request) {
        Stub<Server::Models::GetServerInfoRequest, Server::Models::GetServerInfoResponse> stub =
            Server::App::AppGetServerInfoPost;
        return Post<Server::Models::GetServerInfoRequest, Server::Models::GetServerInfoResponse>(
            std::move(stub), std::move(request), "AppGetServerInfoPost");
    }
};

Server::Models::GetServerInfoRequest InfoRequest() {
    Server::Models::GetServerInfoRequest request;
    request.PlatformId = 2;
    request.Version = "1.0.0";
    return request;
}

// One call as the game makes it: queued, encoded, encrypted, hashed, sent by the frame loop's transfers, the
// answer decrypted and decoded. Frames run back to back (the queue's frame steps cost a loop turn, not 16 ms).
bool WholeCall(QueueModel& model) {
    auto task = model.Call(InfoRequest());
    while (!task.IsCompleted()) Engine::PlayerLoop::RunFrames(1);
    const auto response = task.GetResult();
    return !response.Error && response.Data;
}

// The same bytes by hand: the client's body, hash and headers of that call, POSTed with one reused easy handle.
struct BareCurl {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string address, body, answer;
    BareCurl() {
        const std::string json = Json::Serialize(InfoRequest());
        auto prepared = Api::Prepare("/app/get_server_info",
                                     std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
        address = prepared.Address;
        body.assign(prepared.Body.begin(), prepared.Body.end());
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, ("X-APPS-REQUESTHASH: " + prepared.Hash).c_str());
        if (!Api::ClientVersion.empty())
            headers = curl_slist_append(headers, ("X-APPS-CLIENT-VERSION: " + Api::ClientVersion).c_str());
        if (!Api::PlatformId.IsNullOrEmpty())
            headers = curl_slist_append(headers, ("X-APPS-PLATFORM-ID: " + Api::PlatformId.Value()).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            static_cast<std::string*>(out)->append(data, size * count);
            return size * count;
        });
    }
    ~BareCurl() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }
    bool Post() {
        answer.clear();
        long status = 0;
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return code == CURLE_OK && status == 200 && answer.find("\"result_code\":0") != std::string::npos;
    }
};

// The transport alone: the same bytes and headers as one platform/net WebRequest, advanced by the frame loop (no
// call queue, no encoding, no encryption): what the frame-driven transfer adds to the bare POST.
bool WebRequestPost(const BareCurl& bare, const Api::Prepared& prepared) {
    auto request = Net::WebRequest::Post(bare.address, prepared.Body);
    request->SetRequestHeader("X-APPS-REQUESTHASH", prepared.Hash);
    auto task = Net::SendAsync(request);
    while (!task.IsCompleted()) Engine::PlayerLoop::RunFrames(1);
    return request->GetResult() == Net::Result::Success;
}

void BM_WebRequestPostOfTheSameBytes(benchmark::State& state) {
    TheLoopback();
    BareCurl bare;
    const std::string json = Json::Serialize(InfoRequest());
    const auto prepared =
        Api::Prepare("/app/get_server_info", std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    for (auto _ : state) {
        if (!WebRequestPost(bare, prepared)) {
            state.SkipWithError("the request failed");
            break;
        }
    }
}
BENCHMARK(BM_WebRequestPostOfTheSameBytes)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_WholeCallThroughTheQueue(benchmark::State& state) {
    TheLoopback();
    QueueModel model;
    for (auto _ : state) {
        if (!WholeCall(model)) {
            state.SkipWithError("the call failed");
            break;
        }
    }
}
BENCHMARK(BM_WholeCallThroughTheQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareCurlPostOfTheSameBytes(benchmark::State& state) {
    TheLoopback();
    BareCurl bare;
    for (auto _ : state) {
        if (!bare.Post()) {
            state.SkipWithError("the bare POST failed");
            break;
        }
    }
}
BENCHMARK(BM_BareCurlPostOfTheSameBytes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The goal as a ratio, the two measured in alternation (a machine whose load changes slows both alike): the
// medians of each side and client_share = whole / bare - 1 (goal: at most 0.10).
void BM_GoalClientShareOfACall(benchmark::State& state) {
    TheLoopback();
    QueueModel model;
    BareCurl bare;
    using Clock = std::chrono::steady_clock;
    std::vector<double> whole, raw;
    const int firstFrame = Engine::Time::FrameCount();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool a = WholeCall(model);
        const auto t1 = Clock::now();
        const bool b = bare.Post();
        const auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError("a call failed");
            break;
        }
        whole.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    if (whole.empty()) return;
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double w = median(whole), r = median(raw);
    state.counters["whole_call_us"] = w;
    state.counters["bare_curl_us"] = r;
    state.counters["client_share"] = w / r - 1;
    state.counters["frames_per_call"] =
        static_cast<double>(Engine::Time::FrameCount() - firstFrame) / static_cast<double>(whole.size());
}
// The frame loop alone, as the call spins it while it waits (an empty scene, the transfers idle).
void BM_EmptyFrame(benchmark::State& state) {
    TheLoopback();
    for (auto _ : state) Engine::PlayerLoop::RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK(BM_GoalClientShareOfACall)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

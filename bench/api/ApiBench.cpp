// The API client's own work per call (encode, encrypt, hash; then decode the envelope, decrypt, decode the
// model) next to a bare loopback HTTP round trip measured in the same run, so the two can be compared on the
// machine at hand.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "Server/Models/AppModels.h"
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

}  // namespace

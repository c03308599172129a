// libFuzzer target: the API client's answer road. A local HTTP server on 127.0.0.1 answers the client's post
// with the input's body; the client reads it as it reads every answer (the envelope, the decryption of "crypt"
// with the session key, the model, the error record) into one ApiResponse. The input is the model byte, the
// length of the session key, the key, then the body. Every answer must end in a response with data or an error,
// never in a raised error, a crash, a sanitizer report or a hang.

// Answers go out at once (no waiting for the client's acknowledgement of a first segment).
#define CPPHTTPLIB_TCP_NODELAY true
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/codecs/GeneratedResolver.h"
#include "framework/network/Api.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzInputs.h"
#include "platform/json/Json.h"

using Orvane::Network::Api;

namespace {

struct AnswerServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string body;

    AnswerServer() {
        server.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            response.set_content(body, "application/json");
        });
        // One request per connection: a kept-alive connection answers its later requests tens of milliseconds late.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) std::abort();
        thread = std::thread([this] { server.listen_after_bind(); });
        thread.detach();
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

AnswerServer& Host() {
    static AnswerServer* server = [] {
        Fuzz::BootEngine();
        static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
        Json::SetDefaultResolver(std::shared_ptr<const Json::IJsonFormatterResolver>(&chain, [](auto*) {}));
        auto* s = new AnswerServer();  // lives for the process: its thread serves until the end
        Api::BaseUri = "http://127.0.0.1:" + std::to_string(s->port);
        Api::HashSecret = "fuzz-hash-secret";
        Api::UseEncrypt = true;
        Api::DefaultTemporaryCryptoKey = "fuzzCommonKey0000000000000000000";
        Api::TimeoutSeconds = 10;
        Api::SessionId = "fuzz-session";
        return s;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AnswerServer& server = Host();
    if (size < 2) return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[1], size - 2);
    const std::string key(reinterpret_cast<const char*>(data) + 2, keyLength);
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.body.assign(reinterpret_cast<const char*>(data) + 2 + keyLength, size - 2 - keyLength);
    }
    Api::TemporaryCommonKey = key.empty() ? Sys::NullableString() : Sys::NullableString(key);
    Fuzz::AnswerRoadModels::With(data[0] % Fuzz::AnswerRoadModels::Count, [&]<class T>() {
        auto call = Api::Post<T>("/fuzz/answer");
        if (!Fuzz::RunUntilDone(call, 30)) __builtin_trap();  // a hang
        const auto response = call.GetResult();          // never raises
        if (!response.Error && !response.Data) __builtin_trap();
    });
    return 0;
}

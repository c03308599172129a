#include "tools/devserver/DevServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Exception.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "tools/devserver/ConnectionPool.h"

namespace DevServer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// POST paths that steer the fault queue. Handle answers them before it takes a fault or checks
// session and hash, so they use up no fault and are not recorded.
constexpr const char* ControlNext = "/__devserver/next";
constexpr const char* ControlClear = "/__devserver/clear";
// Codes of the protocol that the server itself answers with.
constexpr int InvalidJson = 100;
constexpr int SessionError = 101;
constexpr int InvalidRequestHash = 102;
constexpr int MasterDataNotFound = 108;
constexpr int DecryptFailure = 10;

// A view without a copy: the text must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// AES-128 takes 16 bytes, and the key's first 16 characters are used as they stand, not decoded as
// hex. A session key of 32 hex digits thus gives its first half; a shorter key than 16 throws.
std::array<std::uint8_t, 16> KeyBytes(const std::string& key) {
    if (key.size() < 16) throw Sys::ArgumentException("key too short");
    std::array<std::uint8_t, 16> out{};
    std::copy_n(key.begin(), 16, out.begin());
    return out;
}

// Base64(IV, then the ASCII bytes of Base64(AES-128-CBC(plain))).
std::string EncryptField(std::string_view plain, const std::string& key) {
    // A fresh IV makes equal texts encrypt differently. For 20 bytes of text the cipher has 32
    // bytes, its Base64 44 characters, the field 16 + 44 = 60 bytes and the result 80 characters.
    const auto iv = Crypto::RandomBytes(16);
    const Bytes cipher = Crypto::EncryptAes128Cbc(KeyBytes(key), iv, AsBytes(plain));
    const std::string inner = Crypto::Base64Encode(cipher);
    Bytes field(iv.begin(), iv.end());
    field.insert(field.end(), inner.begin(), inner.end());
    return Crypto::Base64Encode(field);
}

std::string DecryptField(std::string_view field, const std::string& key) {
    const Bytes raw = Crypto::Base64Decode(field);
    // The first 16 decoded bytes are the IV and the rest is Base64 text, decoded once more below.
    // A field of exactly 16 bytes passes this check and leaves an empty cipher text.
    if (raw.size() < 16) throw Sys::CryptographicException("short crypt field");
    const std::string inner(raw.begin() + 16, raw.end());
    const Bytes cipher = Crypto::Base64Decode(inner);
    const Bytes plain = Crypto::DecryptAes128Cbc(KeyBytes(key), std::span(raw).first(16), cipher);
    return std::string(plain.begin(), plain.end());
}

// A field under a wrong key that the client's key cannot decrypt. PKCS7 padding is no integrity check: about one
// wrong-key text in 250 still unpads under another key, so such texts are drawn again (bounded).
std::string WrongKeyField(std::string_view plain, const std::string& wrongKey, const std::string& clientKey) {
    std::string field;
    // A decryption that throws nothing means the client would accept the field, so another is
    // drawn with a new IV. If both keys begin with the same 16 characters every attempt decrypts,
    // and the bound ends the loop with the last field.
    for (int attempt = 0; attempt < 64; ++attempt) {
        field = EncryptField(plain, wrongKey);
        try {
            DecryptField(field, clientKey);
        } catch (const Sys::CryptographicException&) {
            break;
        }
    }
    return field;
}

// Joins the parts with single spaces; an empty body or session drops its space too. Path "/a",
// body "{}", session "s" and secret "k" hash "/a {} s k"; without body and session it is "/a k".
std::string RequestHash(const std::string& path, const std::string& body, const std::string& session,
                        const std::string& secret) {
    std::string input = path + " " + body;
    if (!body.empty()) input += " ";
    if (!session.empty()) input += session + " ";
    input += secret;
    return Crypto::Sha256Hex(std::string_view(input));
}

std::string RandomHex(std::size_t bytes) { return Crypto::ToHexLower(Crypto::RandomBytes(bytes)); }

// The members of a JSON object without its braces ("" for "{}").
std::string ObjectMembers(const std::string& object) {
    // Cuts between the first and the last brace without parsing: {"a":{"b":1}} gives "a":{"b":1}.
    // Text outside the braces is dropped, and a rest of mere spaces and newlines counts as empty.
    const auto open = object.find('{');
    const auto close = object.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close <= open)
        throw Sys::FormatException("The payload is not a JSON object.");
    std::string inner = object.substr(open + 1, close - open - 1);
    const bool blank = std::all_of(inner.begin(), inner.end(), [](char c) { return c == ' ' || c == '\n'; });
    return blank ? std::string() : inner;
}

// The body of an encrypted request: one member that holds the field DecryptField reads.
struct CryptBody {
    Sys::NullableString Crypt;
};
JSON_FORMATTER(CryptBody, ("crypt", Crypt))

struct CryptBodyTable final : Json::TableResolver {
    CryptBodyTable() { Add<CryptBodyFormatter>(); }
};
// The chain is given the table's address, so the table is static as well and is made first.
const Json::IJsonFormatterResolver& CryptResolver() {
    static const CryptBodyTable table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

// Gives a JSON string with its quotes and escapes, ready to be appended to an envelope.
std::string Quote(const std::string& text) { return Json::Serialize(std::string(text), Json::BuiltinResolver::Instance()); }

// A path of the asset host: plain segments separated by "/".
bool IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further "/" the segment runs to the end. For "a/b" the segments are 0 to 1 and
        // 2 to 3, then start is 4, past the size of 3, and the loop ends. "a//b" fails on its
        // empty middle segment.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// Served files are small sample content; anything larger is refused rather than read whole.
constexpr std::uintmax_t MaxServedFileBytes = 256u << 20;

// The library's queue of connections, handed to the server's own pool (which outlives every listening loop).
class PoolQueue final : public httplib::TaskQueue {
public:
    // Keeps a reference, so the pool must outlive each queue made for it.
    explicit PoolQueue(ConnectionPool& pool) : _pool(pool) {}
    void enqueue(std::function<void()> fn) override { _pool.Enqueue(std::move(fn)); }
    void shutdown() override { _pool.Shutdown(); }

private:
    ConnectionPool& _pool;
};

// Whether `file` (canonical) lies inside the folder `root` (canonical), not being the folder itself.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& root) {
    // Compares whole path components, so /srv/content does not hold /srv/content2/a.json, which a
    // comparison of string prefixes would let through. A file equal to the root has no component
    // left at the end and gives false.
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *r) return false;
    }
    return f != file.end();
}

// The suffix alone decides, with case: "a.JSON" goes out as application/octet-stream.
const char* ContentType(const std::string& path) {
    auto ends = [&path](std::string_view suffix) {
        return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(".json") || ends(".hash")) return "application/json";
    if (ends(".txt") || ends(".csv")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

// What the handlers share. The mutex guards faults, endpoints, sessions, received, clock,
// onSessionsExpired and stopping; settings and folder are set in the constructor and read without
// it. The mutex is not recursive, so a method that takes it must not be called under it.
struct Server::Impl {
    using SteadyClock = std::chrono::steady_clock;
    struct Session {
        std::string key;
        // Idle time runs on the steady clock, so neither SetClock nor a change of the system time
        // ends a session.
        SteadyClock::time_point lastUsed;
    };

    DevServerSettings settings;
    std::string folder;
    // Written by Bind before the server listens, then read by AssetHost.
    int port = 0;
    // Declared before the library's server, which hands it the connections while it listens.
    std::unique_ptr<ConnectionPool> pool;
    // Stays -1 until the library makes its socket and calls the options callback.
    int listening = -1;
    httplib::Server http;
    // Used by Start alone; Listen serves on its caller's thread.
    std::thread thread;
    mutable std::mutex mutex;
    // First in, first out: one POST call takes one fault.
    std::deque<Fault> faults;
    std::map<std::string, Endpoint> endpoints;
    std::map<std::string, Session> sessions;  // id -> key and last use
    std::deque<Request> received;             // the latest MaxReceivedCalls
    std::function<Sys::DateTime()> clock = [] { return Sys::DateTime::Now(); };
    std::function<void(const std::vector<std::string>&)> onSessionsExpired;
    // Set by Stop: a stalled answer lets go of its connection.
    bool stopping = false;
    std::condition_variable stopped;

    // Forgets the sessions idle for longer than the settings allow (under the lock); gives their ids.
    std::vector<std::string> ExpireSessions(SteadyClock::time_point now) {
        // No timer runs this, only the next POST call that reaches the session check, so an idle
        // session can stay in the map well past its limit. A session idle for exactly the limit is
        // kept, since the comparison is strict.
        std::vector<std::string> expired;
        const auto idle = std::chrono::duration<double>(settings.SessionIdleSeconds);
        for (auto it = sessions.begin(); it != sessions.end();) {
            if (now - it->second.lastUsed > idle) {
                expired.push_back(it->first);
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
        return expired;
    }

    void Record(Request request) {  // under the lock
        // A negative setting counts as 0, which keeps nothing. With a limit of 3 and 3 calls held,
        // the oldest goes before the new one is added.
        const auto limit = static_cast<std::size_t>(std::max(settings.MaxReceivedCalls, 0));
        if (limit == 0) return;
        while (received.size() >= limit) received.pop_front();
        received.push_back(std::move(request));
    }

    std::string TimeText() {
        // The clock is copied under the lock and called without it, so that it may itself call the
        // server. Callers must not hold the mutex.
        std::function<Sys::DateTime()> c;
        {
            std::lock_guard lock(mutex);
            c = clock;
        }
        return Json::Serialize(c(), Json::BuiltinResolver::Instance());
    }

    std::string ErrorEnvelope(int code, const std::string& message) {
        // Error envelopes go out in plain text even when RequestEncryption is on.
        return "{\"result_code\":" + std::to_string(code) + ",\"time\":" + TimeText() +
               ",\"error\":{\"ResponseCode\":" + std::to_string(code) + ",\"message\":" + Quote(message) + "}}";
    }

    std::string OkEnvelope(const std::string& payload, const std::string& key, const Fault& fault) {
        std::string text = "{\"result_code\":0";
        if (settings.RequestEncryption) {
            // BadCrypt and WrongKey act only on encrypted answers, and BadCrypt wins when both are
            // set. Its text holds "*", which is outside the Base64 alphabet, so it fails before
            // any key is used.
            const std::string field = fault.BadCrypt   ? std::string("not*base64*text")
                                      : fault.WrongKey ? WrongKeyField(payload, "0123456789abcdef-wrong", key)
                                                       : EncryptField(payload, key);
            text += ",\"crypt\":" + Quote(field) + ",\"time\":" + TimeText() + "}";
        } else {
            text += ",\"time\":" + TimeText();
            // Without encryption the payload's members stand beside the envelope's own:
            // {"maintenance_state":0} becomes {"result_code":0,"time":...,"maintenance_state":0}.
            // An empty payload adds no comma.
            const std::string members = ObjectMembers(payload);
            if (!members.empty()) text += "," + members;
            text += "}";
        }
        return text;
    }

    void Send(httplib::Response& res, const std::string& body, const char* type, const Fault& fault) {
        // Set before the body faults, so a status combines with any of them. Of several body
        // faults the first in the order Drop, CutOff, Stall, Malformed wins.
        if (fault.HttpStatus != 0) res.status = fault.HttpStatus;
        if (fault.Drop) {
            // Announces a body and then refuses to give any of it, so the connection ends early.
            // The added 1 keeps the length above zero for an empty body.
            res.set_content_provider(body.size() + 1, type,
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (fault.CutOff) {
            auto shared = std::make_shared<std::string>(body);
            // The full length is announced but half is written: of 100 bytes 50 go out, and the
            // next call, with offset 50, returns false and ends the connection.
            res.set_content_provider(body.size(), type, [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                sink.write(shared->data(), shared->size() / 2);
                return true;
            });
            return;
        }
        if (fault.Stall) {
            // The first bytes of the body, then silence with the connection open, until the stall's bound or a
            // stop.
            auto shared = std::make_shared<std::string>(body);
            res.set_content_provider(body.size(), type,
                                     [this, shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             // Half the body but at most 64 bytes: 50 of 100, 64
                                             // of 1000.
                                             sink.write(shared->data(), std::min<std::size_t>(shared->size() / 2, 64));
                                             return true;
                                         }
                                         std::unique_lock lock(mutex);
                                         // The mutex is given up while this waits, so other calls
                                         // go on; the worker stays taken for the whole stall.
                                         stopped.wait_for(lock, std::chrono::milliseconds(Fault::MaxStallMs),
                                                          [this] { return stopping; });
                                         return false;
                                     });
            return;
        }
        if (fault.Malformed) {
            // Replaces the body by JSON that breaks off, sent with its own correct length, so the
            // client's parser fails and not its transport.
            res.set_content("{\"result_code\":0,\"time\":", type);
            return;
        }
        res.set_content(body, type);
    }

    std::string AssetHost() const { return "http://127.0.0.1:" + std::to_string(port) + "/assets"; }

    // GET /assets/<path>: a file of the content folder.
    void ServeContent(const httplib::Request& req, httplib::Response& res) {
        constexpr std::string_view prefix = "/assets/";
        // The min keeps substr from throwing on a path shorter than the prefix; whether the prefix
        // is there is checked next.
        const std::string_view path = std::string_view(req.path).substr(std::min(prefix.size(), req.path.size()));
        if (req.path.rfind(prefix, 0) != 0 || !IsPlainRelativePath(path)) {
            res.status = 400;
            res.set_content("not a plain relative path", "text/plain");
            return;
        }
        if (settings.ContentFolder.IsNullOrEmpty()) {
            res.status = 404;
            return;
        }
        std::filesystem::path root(settings.ContentFolder.Value());
        if (root.is_relative()) root = std::filesystem::path(folder) / root;
        // Only a file whose real place (symbolic links followed) is inside the real content folder is served: a
        // link inside the folder may point elsewhere in it, never out of it.
        std::error_code ec;
        const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
        if (ec) {
            res.status = 404;
            return;
        }
        // canonical needs an existing file, so a missing one sets ec and ends in the 404 below.
        const std::filesystem::path file = std::filesystem::canonical(root / std::string(path), ec);
        if (ec || !Inside(file, realRoot) || !std::filesystem::is_regular_file(file, ec)) {
            res.status = 404;
            return;
        }
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > MaxServedFileBytes) {
            res.status = 500;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // A file that shrank after its size was taken fails here and gives 500, not a body filled
        // up with zero bytes.
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            res.status = 500;
            return;
        }
        res.set_content(std::move(bytes), ContentType(std::string(path)));
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        if (req.path == ControlNext) {
            try {
                const Fault fault = Json::Deserialize<Fault>(req.body, Resolver());
                // A delay out of range is refused with 400, like a body that does not parse, and
                // nothing is queued.
                if (fault.DelayMs < 0 || fault.DelayMs > Fault::MaxDelayMs)
                    throw Sys::ArgumentOutOfRangeException("delay_ms");
                std::lock_guard lock(mutex);
                faults.push_back(fault);
                res.set_content("{}", "application/json");
            } catch (const std::exception&) {
                res.status = 400;
            }
            return;
        }
        if (req.path == ControlClear) {
            std::lock_guard lock(mutex);
            faults.clear();
            res.set_content("{}", "application/json");
            return;
        }

        // Taken before any check, so a call turned away for its session or hash uses up the fault
        // as well. With an empty queue the default one stays.
        Fault fault;
        {
            std::lock_guard lock(mutex);
            if (!faults.empty()) {
                fault = faults.front();
                faults.pop_front();
            }
        }
        // InjectNext queues a fault without checking its delay, so the cap is applied here again;
        // a negative delay does not sleep.
        const std::int32_t delay = std::min(fault.DelayMs, Fault::MaxDelayMs);
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const char* json = "application/json; charset=utf-8";

        Request request;
        request.Path = req.path;
        for (const char* name : {"X-APPS-SESSIONID", "X-APPS-MASTERDATA-VERSIONHASH", "X-APPS-REQUESTHASH",
                                 "X-APPS-ASSETBUNDLE-VERSIONHASH", "X-APPS-CLIENT-VERSION", "X-APPS-PLATFORM-ID"})
            if (req.has_header(name)) request.Headers[name] = req.get_header_value(name);
        request.SessionId = req.get_header_value("X-APPS-SESSIONID");

        // A call that names no session uses the common key, for its body and for the answer; a
        // known session puts its own key here.
        std::string key = settings.CryptoCommonKey.Value();
        std::vector<std::string> expired;
        std::function<void(const std::vector<std::string>&)> expiredHandler;
        bool known = false;
        {
            std::lock_guard lock(mutex);
            const auto now = SteadyClock::now();
            // Runs before the lookup: otherwise a call with an overdue id would renew the session
            // instead of being told that it is unknown.
            expired = ExpireSessions(now);
            expiredHandler = onSessionsExpired;
            if (!request.SessionId.empty()) {
                auto it = sessions.find(request.SessionId);
                if (it != sessions.end()) {
                    known = true;
                    key = it->second.key;
                    it->second.lastUsed = now;
                }
            }
        }
        // Called after the lock is gone, so the handler may use the server, for instance
        // SessionCount.
        if (!expired.empty() && expiredHandler) expiredHandler(expired);
        if (!request.SessionId.empty()) {
            if (!known) {
                Send(res, ErrorEnvelope(SessionError, "unknown session"), json, fault);
                return;
            }
        }
        // The hash covers the body as sent, so it is checked before decryption. A missing header
        // reads as an empty string, which does not match.
        const std::string expected = RequestHash(req.path, req.body, request.SessionId, settings.HashSecret.Value());
        if (req.get_header_value("X-APPS-REQUESTHASH") != expected) {
            Send(res, ErrorEnvelope(InvalidRequestHash, "invalid request hash"), json, fault);
            return;
        }
        if (settings.RequestEncryption) {
            // Broken JSON, a missing crypt member, bad Base64 and a failed decryption all end in
            // the same error code.
            try {
                const auto body = Json::Deserialize<CryptBody>(req.body, CryptResolver());
                if (body.Crypt.IsNull()) throw Sys::FormatException("no crypt");
                request.Json = DecryptField(body.Crypt.View(), key);
            } catch (const std::exception&) {
                Send(res, ErrorEnvelope(DecryptFailure, "the request could not be decrypted"), json, fault);
                return;
            }
        } else {
            request.Json = req.body;
        }

        Endpoint endpoint;
        {
            std::lock_guard lock(mutex);
            // Recorded once session, hash and decryption have passed, with the decrypted JSON, and
            // even if no endpoint has the path.
            Record(request);
            auto it = endpoints.find(req.path);
            // Copied, to be run without the lock: make_session takes the same mutex and would
            // block itself otherwise.
            if (it != endpoints.end()) endpoint = it->second;
        }
        if (!endpoint) {
            // This answer does not go through Send, so of the fault only its delay takes effect.
            res.status = 404;
            res.set_content(ErrorEnvelope(404, "no such endpoint"), json);
            return;
        }
        // Answered before the endpoint runs, so an injected error leaves no side effect such as a
        // new session.
        if (fault.ResultCode != 0) {
            Send(res, ErrorEnvelope(fault.ResultCode, "injected error"), json, fault);
            return;
        }
        Answer answer;
        // An endpoint reports failure by throwing too: a JSON parse error gets its own code, any
        // other standard exception code 1. The narrower catch has to come first.
        try {
            answer = endpoint(request);
        } catch (const Json::JsonParseException&) {
            answer = Answer::Error(InvalidJson, "invalid json");
        } catch (const std::exception&) {
            answer = Answer::Error(1, "endpoint failed");
        }
        if (answer.Binary) {
            // Binary bodies go out without envelope or encryption, and ResultCode is not looked
            // at; the status and body faults of Send still apply.
            const std::string bytes(answer.BinaryBody.begin(), answer.BinaryBody.end());
            Send(res, bytes, "application/octet-stream", fault);
            return;
        }
        if (answer.ResultCode != 0) {
            Send(res, ErrorEnvelope(answer.ResultCode, answer.ErrorMessage), json, fault);
            return;
        }
        Send(res, OkEnvelope(answer.PayloadJson, key, fault), json, fault);
    }
};

Server::Server(DevServerSettings settings, std::string settingsFolder) : _impl(std::make_unique<Impl>()) {
    _impl->settings = std::move(settings);
    _impl->folder = std::move(settingsFolder);
    // Short keep-alive, so that a stop never waits long for an idle client connection.
    _impl->http.set_keep_alive_timeout(1);
    _impl->http.set_tcp_nodelay(true);
    // A client that stops sending (a half-sent request) or reading loses its connection after the time-outs; at
    // most Workers connections are served at once, further ones wait to be accepted.
    const auto seconds = [](double value) {
        // Keeps fractions of a second: 0.5 becomes 500000 microseconds.
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(value));
    };
    _impl->http.set_read_timeout(seconds(_impl->settings.ReadTimeoutSeconds));
    _impl->http.set_write_timeout(seconds(_impl->settings.WriteTimeoutSeconds));
    _impl->pool = std::make_unique<ConnectionPool>(static_cast<std::size_t>(_impl->settings.Workers));
    // The library owns and deletes each queue it asks for, hence a new thin PoolQueue per
    // listening loop while the pool itself stays in Impl.
    _impl->http.new_task_queue = [pool = _impl->pool.get()] { return new PoolQueue(*pool); };
    // The listening socket, noted so that Bound can deepen its queue (the library listens with a queue of 5).
    _impl->http.set_socket_options([impl = _impl.get()](int socket) {
        httplib::default_socket_options(socket);
        impl->listening = socket;
    });
    // The library refuses a larger body itself, so Handle does not see it.
    _impl->http.set_payload_max_length(static_cast<std::size_t>(_impl->settings.MaxRequestBytes));
    // The handlers that capture this plain pointer are stored inside Impl, so they do not outlive
    // what it points to.
    Impl* impl = _impl.get();
    // One route takes every POST path and Handle looks up the endpoint, so AddEndpoint also works
    // while the server runs.
    _impl->http.Post(R"(/.*)", [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
    _impl->http.Get(R"(/assets/.*)", [impl](const httplib::Request& req, httplib::Response& res) { impl->ServeContent(req, res); });

    AddEndpoint("/app/get_server_info", [impl](const Request&) {
        if (!impl->settings.ServerInfo) return Answer::Ok("{}");
        // A copy, so that the host names filled in below do not change the settings. They are
        // worked out per call because the port is unknown until Bind.
        auto info = std::make_shared<::Server::Models::GetServerInfoResponse>(*impl->settings.ServerInfo);
        if (info->AssetBundleHostname.IsNullOrEmpty()) info->AssetBundleHostname = impl->AssetHost();
        if (info->ResourcesHostname.IsNullOrEmpty()) info->ResourcesHostname = impl->AssetHost();
        return Answer::Ok(Json::Serialize(info, Resolver()));
    });
    AddEndpoint("/app/make_session", [impl](const Request&) {
        ::Server::Models::MakeSessionResponse session;
        const std::string id = RandomHex(16);
        // The answer is still encrypted under the key of the asking call; the new key counts from
        // the first call that sends the new id.
        const std::string key = RandomHex(16);
        session.SessionId = id;
        session.TemporaryCommonKey = key;
        {
            std::lock_guard lock(impl->mutex);
            impl->sessions[id] = Impl::Session{key, Impl::SteadyClock::now()};
        }
        return Answer::Ok(Json::Serialize(session, Resolver()));
    });
    AddEndpoint("/app/check_maintenance_state", [](const Request&) {
        return Answer::Ok("{\"maintenance_state\":0}");
    });
    AddEndpoint("/app/get_master_data", [impl](const Request&) {
        if (impl->settings.MasterDataArchive.IsNullOrEmpty())
            return Answer::Error(MasterDataNotFound, "no master data archive is configured");
        std::filesystem::path path(impl->settings.MasterDataArchive.Value());
        if (path.is_relative()) path = std::filesystem::path(impl->folder) / path;
        // Read anew for each call, so a replaced archive is served without a restart.
        std::ifstream in(path, std::ios::binary);
        if (!in) return Answer::Error(MasterDataNotFound, "the master data archive is missing");
        Answer answer;
        answer.Binary = true;
        answer.BinaryBody.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return answer;
    });
}

Server::~Server() { Stop(); }

// A path already present is replaced, the built-in ones included. Endpoints run on worker threads,
// possibly several at once, so they must guard their own state.
void Server::AddEndpoint(const std::string& path, Endpoint endpoint) {
    std::lock_guard lock(_impl->mutex);
    _impl->endpoints[path] = std::move(endpoint);
}

void Server::Bind(int port) {
    // Port 0 lets the system choose, and _port gets its choice; a failed bind leaves -1 and throws
    // below.
    if (port == 0) _port = _impl->http.bind_to_any_port("127.0.0.1");
    else _port = _impl->http.bind_to_port("127.0.0.1", port) ? port : -1;
    if (_port <= 0) throw Sys::IOException("The devserver could not bind a port on 127.0.0.1.");
    _impl->port = _port;
    // Clients that come faster than they are accepted wait in the system's queue, not in connection retries of a
    // second each. (Listening again on a listening socket only sets its queue's length.)
    if (_impl->listening >= 0) (void)::listen(_impl->listening, ListenQueue);
}

void Server::Start(int port) {
    Bind(port);
    // Bind has already run on the caller's thread, so a taken port throws out of Start itself. The
    // wait below gives up after 5000 steps of at least 1 ms.
    _impl->thread = std::thread([impl = _impl.get()] { impl->http.listen_after_bind(); });
    // stop() is lost until the server runs, so wait for it.
    for (int i = 0; i < 5000 && !_impl->http.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Server::Listen(int port, const std::function<void(int)>& onBound) {
    Bind(port);
    // The socket already listens here, so a client told the port may connect at once; it is served
    // when the loop on the next line starts. That call blocks until Stop comes from another
    // thread.
    if (onBound) onBound(_port);
    _impl->http.listen_after_bind();
}

void Server::Stop() {
    {
        // Set under the mutex, as a stalled answer could otherwise miss the notification between
        // its check and its sleep.
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
    }
    _impl->stopped.notify_all();
    _impl->pool->Release();  // the listening loop may wait for a free worker
    _impl->http.stop();
    // After Listen there is no thread to join, and a second Stop finds it joined already.
    if (_impl->thread.joinable()) _impl->thread.join();
}

const DevServerSettings& Server::Settings() const { return _impl->settings; }

std::string Server::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::string Server::AssetHostUrl() const { return BaseUrl() + "/assets"; }

void Server::InjectNext(const Fault& fault) {
    std::lock_guard lock(_impl->mutex);
    _impl->faults.push_back(fault);
}

void Server::ClearFaults() {
    std::lock_guard lock(_impl->mutex);
    _impl->faults.clear();
}

// Feeds the "time" member of the envelopes and is called on worker threads.
void Server::SetClock(std::function<Sys::DateTime()> clock) {
    std::lock_guard lock(_impl->mutex);
    _impl->clock = std::move(clock);
}

// A copy, oldest call first, which later calls do not change.
std::vector<Request> Server::Received() const {
    std::lock_guard lock(_impl->mutex);
    return {_impl->received.begin(), _impl->received.end()};
}

// The handler runs on the worker of the call that found the expired sessions, before that call is
// answered.
void Server::OnSessionsExpired(std::function<void(const std::vector<std::string>&)> handler) {
    std::lock_guard lock(_impl->mutex);
    _impl->onSessionsExpired = std::move(handler);
}

// Counts overdue sessions too, until the next call drops them.
int Server::SessionCount() const {
    std::lock_guard lock(_impl->mutex);
    return static_cast<int>(_impl->sessions.size());
}

// An unknown or dropped id gives an empty string.
std::string Server::SessionKey(const std::string& sessionId) const {
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->sessions.find(sessionId);
    return it == _impl->sessions.end() ? std::string() : it->second.key;
}

}  // namespace DevServer

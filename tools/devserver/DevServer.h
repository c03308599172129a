#pragma once
// The local game server: a real HTTP server on 127.0.0.1 that speaks the client's protocol. Every POST to an
// endpoint has its request hash checked ("X-APPS-REQUESTHASH"), its body decrypted from {"crypt": ...} when
// encryption is on (keyed by the session's key when "X-APPS-SESSIONID" names a session, else by the common key),
// and is answered in the envelope with the server time, the payload encrypted with the same key. Error answers
// go out in the clear with an "error" record.
//
// Built-in endpoints: "/app/get_server_info", "/app/make_session", "/app/check_maintenance_state" and
// "/app/get_master_data" (the archive named by the settings, as a binary answer). More are added with
// AddEndpoint.
//
// The asset host: GET "/assets/<path>" answers the file at that path of the settings' ContentFolder. Only plain
// relative paths are served (segments separated by "/", none empty, "." or "..", no backslash, colon or
// control character): any other path is refused with 400, a missing file is 404. Unless the settings name
// other hosts, the server information names this address ("http://127.0.0.1:<port>/assets") as the asset and
// resources host.
//
// Faults for tests, each for the next protocol call (in order, one per call): a result code, a delay, a dropped
// connection, a cut-off body, a stalled body, a malformed body, an HTTP status, a payload under a wrong key, a
// "crypt" that is no Base64. They are queued in-process (InjectNext) or by POSTing JSON to the control endpoint
// "/__devserver/next", e.g. {"result_code": 9001} or {"delay_ms": 1500} or {"drop": true}; "/__devserver/clear"
// forgets queued faults. The control endpoint is for tests over the loopback address only.
//
// What it keeps is bounded: the record of received calls holds the latest MaxReceivedCalls, and a session unused
// for SessionIdleSeconds is forgotten. Slow clients cannot keep others out: each connection has a worker of its own
// (at most the settings' Workers at once; further clients wait to be accepted), and one that sends or reads
// nothing for the read or write time-out is closed.
//
// Bodies, keys and session ids are never logged.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DateTime.h"
#include "tools/devserver/DevServerSettings.h"

namespace httplib {
class Server;
}

namespace DevServer {

struct Fault {
    // The longest delay a fault may ask for; the control endpoint refuses more.
    static constexpr std::int32_t MaxDelayMs = 30000;
    // How long a stalled answer holds its connection at most (a stop ends it at once).
    static constexpr std::int32_t MaxStallMs = 60000;

    std::int32_t ResultCode = 0;  // not 0: answer with this server error
    std::int32_t DelayMs = 0;     // wait before answering (at most MaxDelayMs)
    bool Drop = false;            // send the headers, then close without a body
    bool CutOff = false;          // announce the whole body, send half of it, close
    bool Stall = false;           // announce the whole body, send its first bytes (half, at most 64), then nothing
    bool Malformed = false;       // a body that is no JSON
    std::int32_t HttpStatus = 0;  // not 0: this HTTP status (with a normal envelope body)
    bool WrongKey = false;        // encrypt the payload with another key
    bool BadCrypt = false;        // a "crypt" member that is no Base64 text (encryption on)
};
JSON_FORMATTER(Fault,
    ("result_code", ResultCode),
    ("delay_ms", DelayMs),
    ("drop", Drop),
    ("cut_off", CutOff),
    ("stall", Stall),
    ("malformed", Malformed),
    ("http_status", HttpStatus),
    ("wrong_key", WrongKey),
    ("bad_crypt", BadCrypt))

// What an endpoint receives: the plain JSON body (decrypted), and the session it came with.
struct Request {
    std::string Path;
    std::string Json;
    std::string SessionId;  // empty without a session
    std::map<std::string, std::string> Headers;  // the protocol headers as received ("X-APPS-...")
};

// What an endpoint answers: result code 0 and a JSON object as payload, or a server error, or binary bytes.
struct Answer {
    std::int32_t ResultCode = 0;
    std::string PayloadJson = "{}";  // an object
    std::string ErrorMessage;
    bool Binary = false;
    std::vector<std::uint8_t> BinaryBody;

    static Answer Ok(std::string payloadJson) {
        Answer a;
        a.PayloadJson = std::move(payloadJson);
        return a;
    }
    static Answer Error(std::int32_t code, std::string message) {
        Answer a;
        a.ResultCode = code;
        a.ErrorMessage = std::move(message);
        return a;
    }
};

using Endpoint = std::function<Answer(const Request&)>;

class Server {
public:
    // `settingsFolder` is where a relative MasterDataArchive is looked up.
    explicit Server(DevServerSettings settings, std::string settingsFolder = ".");
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void AddEndpoint(const std::string& path, Endpoint endpoint);
    // Binds 127.0.0.1 (port 0: a free one) and serves on its own thread. Throws Sys::IOException.
    void Start(int port = 0);
    // Serves on the calling thread until Stop (for the executable). Throws Sys::IOException.
    void Listen(int port, const std::function<void(int)>& onBound);
    void Stop();
    int Port() const { return _port; }
    // The settings the server was made with.
    const DevServerSettings& Settings() const;
    std::string BaseUrl() const;
    // BaseUrl() + "/assets".
    std::string AssetHostUrl() const;

    void InjectNext(const Fault& fault);
    void ClearFaults();
    // The server's clock (device time by default).
    void SetClock(std::function<Sys::DateTime()> clock);
    // The latest requests that passed the hash check (at most MaxReceivedCalls), oldest first.
    std::vector<Request> Received() const;
    // Sessions made and not yet expired.
    int SessionCount() const;
    // Called (outside the server's lock) with the ids of sessions that expired, so that whoever bound them to
    // something can let go.
    void OnSessionsExpired(std::function<void(const std::vector<std::string>&)> handler);
    // The key of a session, for tests that talk to the server as the client would.
    std::string SessionKey(const std::string& sessionId) const;

    // How many connections the system holds waiting to be accepted.
    static constexpr int ListenQueue = 128;

private:
    // Binds 127.0.0.1 (port 0: a free one). Throws Sys::IOException.
    void Bind(int port);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
};

}  // namespace DevServer

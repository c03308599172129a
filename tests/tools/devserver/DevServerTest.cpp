// The local game server on its own: its settings file, the executable as a child process serving the sample
// master-data archive under the client's master key and refusing a damaged store, and the protocol checks it
// makes of what a client sends.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "framework/FrameworkSettings.h"
#include "tools/devserver/DevServer.h"
#include "tools/mastertool/MasterTool.h"

namespace {

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// error, so a caller that needs the file has to check for emptiness itself, as the archive test
// does.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The devserver executable as a child process; stopped with SIGTERM when the object goes.
class ChildServer {
public:
    // Starts args[0] with its standard output on a pipe and blocks until the child has written one
    // line or closed its end. The port is taken from that line. When something fails the port
    // stays 0, so tests must assert Port() > 0 before they connect.
    explicit ChildServer(const std::vector<std::string>& args) {
        int out[2];
        // Without a pipe no child is started: _pid stays -1, and the destructor then has nothing
        // to stop.
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // The pipe's write end becomes the child's standard output. Both original descriptors
            // are closed afterwards, so that standard output is the one end of this pipe the child
            // holds.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            // execv wants writable char pointers but does not change the text. The pointers lead
            // into the strings of args, which live until the new program replaces this process
            // image.
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed. _exit leaves out the exit handlers and the buffered
            // output copied from the test process, which a plain exit would run and write a second
            // time.
            _exit(127);
        }
        // The parent has to give up its copy of the write end. While it held one, fgets would see
        // no end of file when the child dies before printing, and the test would hang.
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[256] = {};
        if (stream && std::fgets(line, sizeof line, stream)) {
            const std::string text = line;
            const auto colon = text.rfind(':');
            if (text.rfind("devserver listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
                _port = std::atoi(text.c_str() + colon + 1);
        }
        // fclose closes the pipe's read end along with the stream. One line is all that is taken
        // from the child, so the listening line has to be the first thing it prints.
        if (stream) std::fclose(stream);
    }
    // Asks the child to end and waits for it, which also reaps the process. The check wants a
    // normal exit with status 0: a child that the signal itself kills fails WIFEXITED, so the
    // executable has to handle SIGTERM and return.
    ~ChildServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the devserver did not stop cleanly";
        }
    }
    // 0 when the child did not start or its first line was not the expected one.
    int Port() const { return _port; }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// The request hash: path, body, session and secret joined by single spaces, where an empty body or
// session is left out together with its space. Path "/p" with body "{}", no session and secret "k"
// hashes "/p {} k"; without the body it is "/p k". The body is the text as sent, so an encrypted
// call hashes the crypt envelope and not the plain text.
std::string Hash(const std::string& path, const std::string& body, const std::string& session,
                 const std::string& secret) {
    std::string input = path + " " + body + (body.empty() ? "" : " ") + (session.empty() ? "" : session + " ") + secret;
    return Crypto::Sha256Hex(std::string_view(input));
}

// {"crypt": Base64(IV, Base64(AES-128-CBC(plain)))}, as the client sends it.
std::string CryptBody(const std::string& plain, const std::string& key) {
    // A fresh 16-byte vector for each body, the block size of AES. It travels in front of the
    // cipher text, since the receiver cannot decrypt without it.
    const auto iv = Crypto::RandomBytes(16);
    // AES-128 takes the first 16 characters of the key and ignores the rest. The key must have at
    // least 16, or this reads past its end; the settings test checks that length.
    const std::vector<std::uint8_t> k(key.begin(), key.begin() + 16);
    const auto cipher = Crypto::EncryptAes128Cbc(k, iv, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    const std::string inner = Crypto::Base64Encode(cipher);
    // The vector goes in as raw bytes and the cipher text as Base64 characters, and the whole is
    // encoded once more. One 16-byte cipher block becomes 24 characters, the field 16 + 24 = 40
    // bytes, and the value in the JSON 56 characters.
    std::vector<std::uint8_t> field(iv.begin(), iv.end());
    field.insert(field.end(), inner.begin(), inner.end());
    // The value needs no JSON escaping, as the Base64 alphabet has neither quotes nor backslashes.
    return "{\"crypt\":\"" + Crypto::Base64Encode(field) + "\"}";
}

}  // namespace

// A malformed settings text and a missing file raise different exceptions: FormatException for
// content, IOException for a file that cannot be read.
TEST(DevServerSettingsTest, TheSettingsFileLoadsAndBadOnesAreRefused) {
    const auto s = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    // CryptBody cuts the AES key out of the first 16 characters, so anything shorter cannot be
    // used.
    EXPECT_GE(s.CryptoCommonKey.Value().size(), 16u);
    EXPECT_FALSE(s.HashSecret.IsNullOrEmpty());
    ASSERT_TRUE(s.ServerInfo);
    EXPECT_THROW(DevServer::DevServerSettings::Parse(R"({"HashSecret":"x","CryptoCommonKey":"short"})"),
                 Sys::FormatException);
    // Valid JSON, but a list where the settings object belongs.
    EXPECT_THROW(DevServer::DevServerSettings::Parse("[1]"), Sys::FormatException);
    EXPECT_THROW(DevServer::DevServerSettings::Load("no/such/settings.json"), Sys::IOException);
}

TEST(DevServerSettingsTest, ArticlesReplaceTheDefaultsOnlyWhenPresentAndBadEntriesAreRefused) {
    // One row per article as "id/category/title/start/forced/body"; "absent" for no "Articles" entry.
    const auto rows = [](const DevServer::DevServerSettings& s) {
        // An unset list and an empty one mean different things: unset keeps the built-in articles,
        // empty serves none. The helper therefore gives "absent" for the one and an empty string
        // for the other.
        if (!s.Articles) return std::string("absent");
        std::string out;
        for (const auto& a : *s.Articles) {
            // The separator depends on whether text was written before. This works because a row
            // is at least its slashes and numbers and so is not empty. An unset id would show as
            // -1.
            out += (out.empty() ? "" : "|") + std::to_string(a.Id.value_or(-1)) + "/" + std::to_string(a.Category) +
                   "/" + a.Title + "/" + (a.StartAt ? a.StartAt->ToString("s") : "none") + "/" +
                   (a.IsForceDisplay ? "forced" : "-") + "/" + a.Body;
        }
        return out;
    };
    // One table row: either `expected` is set and the text must parse to those rows, or it is null
    // and parsing must throw with `error` in the message.
    struct Case {
        const char* name;
        const char* entry;     // what follows the settings' other members; empty: nothing
        const char* expected;  // the rows, or null: a settings error naming `error`
        const char* error;
    };
    // Indexes in the messages count from 0, so "Articles[1]" is the second entry. Categories 1 to
    // 3 are accepted here, while 0 and 4 are refused. An empty `error` is found in any message, so
    // those rows check the exception's type alone.
    const Case cases[] = {
        {"absent", "", "absent", nullptr},
        {"null", R"(,"Articles":null)", "absent", nullptr},
        {"empty", R"(,"Articles":[])", "", nullptr},
        {"full row",
         R"(,"Articles":[{"Id":7,"Category":2,"Title":"Event","StartAt":"2024-05-06T07:08:00","IsForceDisplay":true,"Body":"<b>Event</b> body"}])",
         "7/2/Event/2024-05-06T07:08:00/forced/<b>Event</b> body", nullptr},
        {"row without start time, in file order",
         R"(,"Articles":[{"Id":9,"Category":3,"Title":"Bug","Body":"b"},{"Id":0,"Category":1,"Title":"Zero"}])",
         "9/3/Bug/none/-/b|0/1/Zero/none/-/", nullptr},
        {"missing id", R"(,"Articles":[{"Id":1,"Category":1},{"Category":1,"Title":"x"}])", nullptr, "Articles[1]"},
        {"null id", R"(,"Articles":[{"Id":null,"Category":1}])", nullptr, "Id"},
        {"missing category", R"(,"Articles":[{"Id":1}])", nullptr, "Category"},
        {"category 0", R"(,"Articles":[{"Id":1,"Category":0}])", nullptr, "Category"},
        {"category 4", R"(,"Articles":[{"Id":1,"Category":4}])", nullptr, "Category"},
        {"duplicate id", R"(,"Articles":[{"Id":5,"Category":1},{"Id":6,"Category":2},{"Id":5,"Category":3}])",
         nullptr, "Articles[2]: Id 5"},
        {"start time that is no date", R"(,"Articles":[{"Id":1,"Category":1,"StartAt":"tomorrow"}])", nullptr, ""},
        {"id that is no number", R"(,"Articles":[{"Id":"1","Category":1}])", nullptr, ""},
        {"entry that is no object", R"(,"Articles":[1])", nullptr, ""},
        {"articles that are no list", R"(,"Articles":{"Id":1,"Category":1})", nullptr, ""},
    };
    for (const Case& c : cases) {
        // The object is left open after the two required members. An entry therefore has to bring
        // its own leading comma, and the closing brace is added last.
        const std::string json =
            std::string(R"({"HashSecret":"x","CryptoCommonKey":"0123456789abcdef")") + c.entry + "}";
        if (c.expected) {
            EXPECT_EQ(rows(DevServer::DevServerSettings::Parse(json)), c.expected) << c.name;
            continue;
        }
        // A try block in place of EXPECT_THROW, because the message has to be looked at too. An
        // exception of another type is not caught here and fails the test.
        try {
            DevServer::DevServerSettings::Parse(json);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Sys::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The source tree's settings keep the built-in articles.
    EXPECT_FALSE(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath).Articles);
}

// Follows the same scheme as the articles test: a compact row text for what was read, and a table
// of entries that either parse or name the offending member.
TEST(DevServerSettingsTest, SignUpDeliveriesAreReadAndBadEntriesAreRefused) {
    // One row per present as "item/count/reason/days"; "absent" for no entry.
    const auto rows = [](const DevServer::DevServerSettings& s) {
        if (!s.SignUpDeliveries) return std::string("absent");
        std::string out;
        for (const auto& d : *s.SignUpDeliveries)
            out += (out.empty() ? "" : "|") + std::to_string(d.ItemId) + "/" + std::to_string(d.Count) + "/" +
                   std::to_string(d.ReasonId) + "/" + (d.DeadlineDays ? std::to_string(*d.DeadlineDays) : "none");
        return out;
    };
    struct Case {
        const char* name;
        const char* entry;
        const char* expected;  // null: a settings error naming `error`
        const char* error;
    };
    // The second present of the two gives only its item and so shows the defaults:
    // {"ItemId":16001} reads as "16001/1/1/none", that is count 1, reason 1 and no deadline. For
    // the days, 0 and 3651 lie outside the accepted range.
    const Case cases[] = {
        {"absent", "", "absent", nullptr},
        {"empty", R"(,"SignUpDeliveries":[])", "", nullptr},
        {"two presents in file order",
         R"(,"SignUpDeliveries":[{"ItemId":10001,"Count":12345,"ReasonId":3,"DeadlineDays":7},{"ItemId":16001}])",
         "10001/12345/3/7|16001/1/1/none", nullptr},
        {"item 0", R"(,"SignUpDeliveries":[{"ItemId":0}])", nullptr, "SignUpDeliveries[0]: ItemId"},
        {"negative count", R"(,"SignUpDeliveries":[{"ItemId":1,"Count":1},{"ItemId":1,"Count":-1}])", nullptr,
         "SignUpDeliveries[1]: Count"},
        {"reason 0", R"(,"SignUpDeliveries":[{"ItemId":1,"ReasonId":0}])", nullptr, "ReasonId"},
        {"no days", R"(,"SignUpDeliveries":[{"ItemId":1,"DeadlineDays":0}])", nullptr, "DeadlineDays"},
        {"too many days", R"(,"SignUpDeliveries":[{"ItemId":1,"DeadlineDays":3651}])", nullptr, "DeadlineDays"},
        {"count that is no number", R"(,"SignUpDeliveries":[{"ItemId":1,"Count":"3"}])", nullptr, ""},
        {"no list", R"(,"SignUpDeliveries":{"ItemId":1})", nullptr, ""},
    };
    for (const Case& c : cases) {
        const std::string json =
            std::string(R"({"HashSecret":"x","CryptoCommonKey":"0123456789abcdef")") + c.entry + "}";
        if (c.expected) {
            EXPECT_EQ(rows(DevServer::DevServerSettings::Parse(json)), c.expected) << c.name;
            continue;
        }
        try {
            DevServer::DevServerSettings::Parse(json);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Sys::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The source tree's settings put nothing into a new box (the window run's script names the presents).
    EXPECT_FALSE(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath).SignUpDeliveries);
}

TEST(DevServerProcessTest, ServesTheSampleMasterDataArchive) {
    const auto archive = ReadBytes(DEVSERVER_SAMPLE_ARCHIVE);
    // Stops early with a clear message when the build has not made the archive, before a child
    // process is started for nothing.
    ASSERT_FALSE(archive.empty()) << "the sample master-data archive is not built";
    // Port 0 lets the system choose a free port, so parallel runs do not collide. ChildServer
    // learns the number from the child's first line.
    ChildServer child({DEVSERVER_EXECUTABLE, "--settings", DevServer::DevServerSettings::DefaultPath, "--port", "0"});
    ASSERT_GT(child.Port(), 0);

    // The test reads the same settings file as the child, which gives both sides one secret and
    // one key.
    const auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    httplib::Client client("127.0.0.1", child.Port());
    // An empty request is still encrypted. The hash below is made over this envelope, so the body
    // must be built first and sent unchanged: a second CryptBody call would have another vector
    // and no longer match the hash.
    const std::string body = CryptBody("", settings.CryptoCommonKey.Value());
    httplib::Headers headers = {
        {"X-APPS-REQUESTHASH", Hash("/app/get_master_data", body, "", settings.HashSecret.Value())}};
    auto res = client.Post("/app/get_master_data", headers, body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
    // The client opens it with the master key of the server information: the sample tables, as built.
    ASSERT_TRUE(settings.ServerInfo);
    const MasterData::Bytes served(res->body.begin(), res->body.end());
    // Decrypting what came over the wire has to give the zip the build kept beside the archive,
    // byte for byte. This covers the transfer and the key together.
    EXPECT_EQ(MasterTool::Decrypt(served, settings.ServerInfo->MasterCryptoKey),
              ReadBytes(DEVSERVER_SAMPLE_ARCHIVE ".zip"));

    // A wrong hash is refused in the envelope, in the clear.
    headers = {{"X-APPS-REQUESTHASH", std::string(64, '0')}};
    res = client.Post("/app/get_master_data", headers, body, "application/json");
    ASSERT_TRUE(res);
    // The answer can be searched as plain text only because a refusal is not encrypted.
    EXPECT_NE(res->body.find("\"result_code\":102"), std::string::npos);
    EXPECT_NE(res->body.find("\"time\":"), std::string::npos);
}

// Both servers run inside the test process here, so their settings can be changed without a file.
TEST(DevServerProcessTest, UnknownEndpointsAndBodiesThatAreNotEncrypted) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    DevServer::Server server(settings);
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());
    const std::string body = R"({"platform_id":2})";  // plain, though the server expects {"crypt": ...}
    // The hash is right for this body, so the missing crypt envelope is the one thing left to
    // refuse.
    httplib::Headers headers = {
        {"X-APPS-REQUESTHASH", Hash("/app/get_server_info", body, "", settings.HashSecret.Value())}};
    auto res = client.Post("/app/get_server_info", headers, body, "application/json");
    ASSERT_TRUE(res);
    // The comma belongs to the search: without it "result_code":10 would also be found in an
    // answer with 102, the wrong-hash code.
    EXPECT_NE(res->body.find("\"result_code\":10,"), std::string::npos);

    headers = {{"X-APPS-REQUESTHASH", Hash("/no/such", "", "", settings.HashSecret.Value())}};
    // With encryption off an empty plain body is acceptable, so the second server gets as far as
    // the unknown path. That is answered with HTTP status 404, not with a result code in an
    // envelope.
    settings.RequestEncryption = false;
    DevServer::Server plain(settings);
    plain.Start();
    httplib::Client plainClient("127.0.0.1", plain.Port());
    res = plainClient.Post("/no/such", headers, "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    server.Stop();
    plain.Stop();
}

TEST(DevServerProcessTest, ADamagedStoreStopsTheStartAndIsKept) {
    std::string folder = (std::filesystem::temp_directory_path() / "devserver-store-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so afterwards `folder` holds the
    // real name.
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::filesystem::path store = std::filesystem::path(folder) / "state.json";
    // JSON that breaks off inside the users list, as a half-written file would.
    const std::string damaged = "{\"version\":1,\"users\":[";
    std::ofstream(store, std::ios::binary) << damaged;
    // The settings file of the source tree, with the store named.
    std::ifstream in(DevServer::DevServerSettings::DefaultPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string key = "\"StoreFile\": null";
    // The replacement below works on the text, spacing included. If the settings file is laid out
    // differently, this stops the test, where a silent miss would start the server without a
    // store.
    ASSERT_NE(json.find(key), std::string::npos);
    // The new value is a bare file name, while the damaged file lies beside the copied settings.
    // The expected message therefore also depends on the name being resolved against the settings
    // file's folder.
    json.replace(json.find(key), key.size(), "\"StoreFile\": \"state.json\"");
    const auto settings = std::filesystem::path(folder) / "settings.json";
    std::ofstream(settings, std::ios::binary) << json;

    // The error text goes to a file for the check below, and standard output is dropped. The
    // single quotes keep a temporary path with spaces in one piece. std::system returns once the
    // executable has ended, which a refused start does by itself.
    const std::string command = std::string(DEVSERVER_EXECUTABLE) + " --settings '" + settings.string() +
                                "' --port 0 2>'" + folder +
                                "/err.txt' >/dev/null";
    const int status = std::system(command.c_str());
    // The exit status is meaningful only after a normal exit; a crash by a signal would stop here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(folder + "/err.txt");
    std::stringstream message;
    message << err.rdbuf();
    EXPECT_NE(message.str().find("game store is damaged"), std::string::npos) << message.str();
    std::ifstream kept(store, std::ios::binary);
    // The refused file has to be the same afterwards, byte for byte, so that its content can still
    // be rescued by hand.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
    std::filesystem::remove_all(folder);
}

namespace {

// A plain-protocol server of the settings file's secret, spoken to as a client would.
class PlainServer {
public:
    // The order matters: encryption is switched off before the server is made from the settings,
    // and the server is started before its port is asked for, since the client needs the real
    // number.
    explicit PlainServer(DevServer::DevServerSettings settings) : _settings(std::move(settings)) {
        _settings.RequestEncryption = false;
        _server = std::make_unique<DevServer::Server>(_settings);
        _server->Start();
        _client = std::make_unique<httplib::Client>("127.0.0.1", _server->Port());
    }
    // The server is stopped while the settings and the client still exist; members are destroyed
    // after this body.
    ~PlainServer() { _server->Stop(); }
    // The whole answer text of a protocol call.
    std::string Call(const std::string& path, const std::string& body, const std::string& session = "") {
        // A session has to appear twice, in the hashed text and in its own header. Call sends both
        // or neither. No HTTP answer at all gives an empty string, which then fails a caller's
        // search for a result code.
        httplib::Headers headers = {{"X-APPS-REQUESTHASH", Hash(path, body, session, _settings.HashSecret.Value())}};
        if (!session.empty()) headers.emplace("X-APPS-SESSIONID", session);
        auto res = _client->Post(path, headers, body, "application/json");
        return res ? res->body : std::string();
    }
    // The control endpoint is called without the hash header. Returns the HTTP status, or -1 when
    // no answer came.
    int Control(const std::string& body) {
        auto res = _client->Post("/__devserver/next", body, "application/json");
        return res ? res->status : -1;
    }
    DevServer::Server& Server() { return *_server; }

private:
    DevServer::DevServerSettings _settings;
    std::unique_ptr<DevServer::Server> _server;
    std::unique_ptr<httplib::Client> _client;
};

// Cuts the value out of the answer text, from behind the key to the next quote. In
// {"session_id":"ab12"} the key starts at 1 and is 14 long, the closing quote is at 19, and 19 - 1
// - 14 = 4 characters remain. It relies on JSON without a space after the colon. An answer without
// the key gives an empty string.
std::string SessionOf(const std::string& answer) {
    const std::string key = "\"session_id\":\"";
    const auto at = answer.find(key);
    if (at == std::string::npos) return {};
    return answer.substr(at + key.size(), answer.find('"', at + key.size()) - at - key.size());
}

}  // namespace

TEST(DevServerBoundsTest, TheRecordOfReceivedCallsKeepsTheLatestOnly) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    EXPECT_EQ(settings.MaxReceivedCalls, 100);
    settings.MaxReceivedCalls = 3;
    PlainServer server(settings);
    // Five numbered calls, one after the other, against a limit of three: 0 and 1 are dropped, and
    // 2, 3 and 4 remain with the oldest first.
    for (int i = 0; i < 5; ++i)
        server.Call("/app/check_maintenance_state", "{\"n\":" + std::to_string(i) + "}");
    const auto received = server.Server().Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].Json, "{\"n\":2}");
    EXPECT_EQ(received[2].Json, "{\"n\":4}");
}

TEST(DevServerBoundsTest, AnIdleSessionExpiresAndIsThenRefused) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    EXPECT_EQ(settings.SessionIdleSeconds, 3600);
    settings.SessionIdleSeconds = 1;
    PlainServer server(settings);
    std::vector<std::string> expired;
    // The callback may run on a thread of the server, so the list is guarded on both sides: here
    // while it grows and at the end of the test while it is compared.
    std::mutex mutex;
    server.Server().OnSessionsExpired([&](const std::vector<std::string>& ids) {
        std::lock_guard lock(mutex);
        expired.insert(expired.end(), ids.begin(), ids.end());
    });
    const std::string session = SessionOf(server.Call("/app/make_session", ""));
    ASSERT_FALSE(session.empty());
    EXPECT_NE(server.Call("/app/check_maintenance_state", "", session).find("\"result_code\":0"), std::string::npos);
    EXPECT_EQ(server.Server().SessionCount(), 1);

    // 1.3 seconds without a call is more than the limit of one second. The next call with the
    // session is answered 101, and the callback must have named this session exactly once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_NE(server.Call("/app/check_maintenance_state", "", session).find("\"result_code\":101"),
              std::string::npos);
    EXPECT_EQ(server.Server().SessionCount(), 0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(expired, std::vector<std::string>{session});
}

namespace {

// A connection to the server that sends the first part of a request and then nothing.
class HalfSentConnection {
public:
    // Connects and sends a request that breaks off inside a header name. The blank line that ends
    // the headers is missing, so the server has to go on reading. If the socket, the connection or
    // the send fails, Sent() stays false.
    explicit HalfSentConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 || ::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
        const std::string part = "POST /app/check_maintenance_state HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";
        // MSG_NOSIGNAL turns a connection closed by the other side into an error return. Otherwise
        // SIGPIPE would end the whole test program.
        _sent = ::send(_fd, part.data(), part.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(part.size());
    }
    ~HalfSentConnection() {
        if (_fd >= 0) ::close(_fd);
    }
    // The object owns its descriptor. A copy would close the same number twice, perhaps after it
    // was given to another connection.
    HalfSentConnection(const HalfSentConnection&) = delete;
    HalfSentConnection& operator=(const HalfSentConnection&) = delete;
    bool Sent() const { return _sent; }
    // Whether the server has closed the connection within `seconds` (whatever it answered before).
    bool ClosedWithin(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        char buffer[512];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return true;
        }
        return false;
    }

private:
    int _fd;
    bool _sent = false;
};

}  // namespace

// Slow or hostile clients cannot keep the others out: a hundred connections that send half a request and wait
// hold a worker each, another client is still answered at once, and the half-sent ones are closed after the read
// time-out.
TEST(DevServerBoundsTest, HalfSentRequestsNeitherStopOtherClientsNorStayOpen) {
    // The defaults are part of the test's arithmetic: 100 held connections out of 128 workers
    // leave 28 free for other clients.
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    EXPECT_EQ(settings.Workers, 128);
    EXPECT_EQ(settings.ReadTimeoutSeconds, 3);
    EXPECT_EQ(settings.WriteTimeoutSeconds, 5);
    PlainServer server(settings);
    std::vector<std::unique_ptr<HalfSentConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<HalfSentConnection>(server.Server().Port()));
        ASSERT_TRUE(slow.back()->Sent()) << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every one of them is accepted and waiting

    const auto start = std::chrono::steady_clock::now();
    httplib::Client client("127.0.0.1", server.Server().Port());
    // Limits of one second lie below the three-second read time-out, so a call that had to wait
    // for a slow connection fails and is not merely late.
    client.set_connection_timeout(std::chrono::seconds(1));
    client.set_read_timeout(std::chrono::seconds(1));
    const auto answer = server.Call("/app/check_maintenance_state", "");
    auto res = client.Get("/assets/none");
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(answer.find("\"result_code\":0"), std::string::npos) << answer;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_LT(took, 1.0) << "another client waited for the slow ones";

    // Each connection gets the read time-out of 3 seconds plus 3 to spare. The loop does not add
    // these up, since connections that were closed in the meantime report it at once.
    for (const auto& connection : slow) EXPECT_TRUE(connection->ClosedWithin(settings.ReadTimeoutSeconds + 3));
}

// While every worker is taken, a further client waits to be accepted, and is served once one is free.
TEST(DevServerBoundsTest, BeyondTheWorkersAClientWaitsForAFreeOne) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.Workers = 2;
    settings.ReadTimeoutSeconds = 1;
    PlainServer server(settings);
    HalfSentConnection first(server.Server().Port()), second(server.Server().Port());
    ASSERT_TRUE(first.Sent() && second.Sent());
    // Gives the server time to hand both connections to its two workers. About 0.8 seconds of
    // their one-second time-out are then left, which is why the call below must take more than 0.5
    // seconds and still end well before 4.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(server.Call("/app/check_maintenance_state", "").find("\"result_code\":0"), std::string::npos);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(took, 0.5) << "served while both workers were held";
    EXPECT_LT(took, 4.0);
}

TEST(DevServerSettingsTest, WorkersAndTimeOutsAreBounded) {
    // The object is left open on purpose: each entry added below carries the closing brace itself.
    const std::string base = R"({"HashSecret":"x","CryptoCommonKey":"0123456789abcdef")";
    const auto settings = DevServer::DevServerSettings::Parse(base + R"(,"Workers":4,"ReadTimeoutSeconds":0.5})");
    EXPECT_EQ(settings.Workers, 4);
    EXPECT_EQ(settings.ReadTimeoutSeconds, 0.5);
    // One value beyond each limit: no worker, 4097 workers, a time-out of 0, a negative one, and
    // 3601 seconds. Fractions such as 0.5 seconds are accepted above.
    for (const char* bad : {R"(,"Workers":0})", R"(,"Workers":4097})", R"(,"ReadTimeoutSeconds":0})",
                            R"(,"WriteTimeoutSeconds":-1})", R"(,"ReadTimeoutSeconds":3601})"})
        EXPECT_THROW(DevServer::DevServerSettings::Parse(base + bad), Sys::FormatException) << bad;
}

TEST(DevServerBoundsTest, TheControlEndpointRefusesADelayOutOfBounds) {
    PlainServer server(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath));
    // One past the upper limit, one below zero, and the largest 32-bit number are refused with
    // 400. A small delay is accepted, and so are flags sent without any delay.
    EXPECT_EQ(server.Control(R"({"delay_ms":30001})"), 400);
    EXPECT_EQ(server.Control(R"({"delay_ms":-1})"), 400);
    EXPECT_EQ(server.Control(R"({"delay_ms":2147483647})"), 400);
    EXPECT_EQ(server.Control(R"({"delay_ms":1})"), 200);
    EXPECT_EQ(server.Control(R"({"stall":true,"bad_crypt":true})"), 200);
}

namespace {

// The text counterpart of ReadBytes, with the same rule: a file that cannot be opened reads as
// empty.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The asset host: the content folder over GET under /assets, plain relative paths only.
TEST(DevServerContentTest, TheAssetHostServesTheContentFolderAndRefusesPathsThatLeaveIt) {
    const std::filesystem::path content = DEVSERVER_SAMPLE_CONTENT;
    const std::string catalog = "AssetBundle/Android/catalog_1.0.1_catalog.json";
    ASSERT_TRUE(std::filesystem::exists(content / catalog)) << "the sample content is not built";
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.ContentFolder = content.string();
    PlainServer server(settings);
    httplib::Client client("127.0.0.1", server.Server().Port());

    // Files of several kinds and depths, each compared with the one on disk, so that a conversion
    // or a cut-off on the way would show.
    for (const std::string& path : {catalog, std::string("AssetBundle/Android/catalog_1.0.1_catalog.hash"),
                                   std::string("AssetBundle/Android/bundles/shared.bundle"),
                                   std::string("AssetBundle/Android/bundles/pictures.bundle"),
                                   std::string("ExternalSounds/catalog_externals_sounds_update.txt"),
                                   std::string("ExternalSounds/CS_Voice_Common.awb")}) {
        auto res = client.Get("/assets/" + path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body, FileText(content / path)) << path;
    }
    auto res = client.Get("/assets/" + catalog);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // A well-formed path to nothing is 404. The malformed paths further down are 400, so the two
    // statuses tell a missing file from a refused path.
    res = client.Get("/assets/AssetBundle/Android/catalog_9.9.9_catalog.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    res = client.Get("/assets/AssetBundle");  // a folder is no file
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);

    // A file beside the content folder, which no path may reach.
    const auto outside = content.parent_path() / "content-road-outside.txt";
    std::ofstream(outside, std::ios::binary) << "outside";
    // The forms cover dot segments at the start and in the middle, the same dots percent-encoded,
    // a single dot, an empty segment, an empty path, an encoded backslash (%5c) and a colon as in
    // a drive name.
    for (const std::string& path :
         {std::string("/assets/../content-road-outside.txt"), std::string("/assets/AssetBundle/../../content-road-outside.txt"),
          std::string("/assets/%2e%2e/content-road-outside.txt"), std::string("/assets/AssetBundle/./Android/x"),
          std::string("/assets//etc/passwd"), std::string("/assets/"), std::string("/assets/a%5cb"),
          std::string("/assets/c:/x")}) {
        res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 400) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
    std::filesystem::remove(outside);
    // Protocol calls still need their POST.
    EXPECT_NE(server.Call("/app/check_maintenance_state", "").find("\"result_code\":0"), std::string::npos);
}

// Symbolic links are followed only while they stay inside the content folder: a link out of it (to a file, or to
// a folder) is a missing file.
TEST(DevServerContentTest, ALinkOutOfTheContentFolderIsNotServedAndOneInsideIs) {
    std::string pattern = (std::filesystem::temp_directory_path() / "devserver-links-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // Everything lies under one new folder, `content` beside `outside`, so that the links can lead
    // out of the one without touching anything else.
    const std::filesystem::path base = pattern;
    const auto content = base / "content";
    const auto outside = base / "outside";
    std::filesystem::create_directories(content / "inner");
    std::filesystem::create_directories(outside);
    std::ofstream(content / "inner/real.txt") << "inside";
    std::ofstream(outside / "secret.txt") << "outside";
    std::ofstream(base / "content-sibling.txt") << "outside";
    std::filesystem::create_symlink(content / "inner/real.txt", content / "alias.txt");
    std::filesystem::create_symlink("inner", content / "linked");  // a relative link to a folder inside
    std::filesystem::create_symlink("/etc/passwd", content / "passwd");
    std::filesystem::create_symlink(outside / "secret.txt", content / "secret.txt");
    std::filesystem::create_symlink(outside, content / "away");
    // The target's name begins with that of the content folder. Comparing the resolved paths as
    // mere text would take base/content-sibling.txt for something inside base/content; the
    // comparison has to respect whole path segments.
    std::filesystem::create_symlink("../content-sibling.txt", content / "sibling.txt");
    // Seen from `inner`, ".." is the content folder. inner/loop/inner/real.txt therefore leads
    // back to the real file and is served, while inner/loop alone is a folder and answers 404.
    std::filesystem::create_symlink("..", content / "inner/loop");  // back to the folder itself

    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.ContentFolder = content.string();
    PlainServer server(settings);
    httplib::Client client("127.0.0.1", server.Server().Port());
    for (const std::string path : {"inner/real.txt", "alias.txt", "linked/real.txt", "inner/loop/inner/real.txt"}) {
        auto res = client.Get("/assets/" + path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body, "inside") << path;
    }
    // These paths are well formed, so the answer is 404 as for a missing file and not 400. The two
    // searches make sure that no content of the targets slips into the answer text.
    for (const std::string path : {"passwd", "secret.txt", "away/secret.txt", "sibling.txt", "inner/loop"}) {
        auto res = client.Get("/assets/" + path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << path;
    }
    // remove_all deletes the links themselves and does not follow them, so their targets elsewhere
    // stay.
    std::filesystem::remove_all(base);
}

TEST(DevServerContentTest, TheServerInformationNamesTheServersOwnAssetHostUnlessTheSettingsNameOne) {
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    ASSERT_TRUE(settings.ServerInfo);
    EXPECT_TRUE(settings.ServerInfo->AssetBundleHostname.IsNull());
    EXPECT_TRUE(settings.ServerInfo->ResourcesHostname.IsNull());
    {
        // The block ends this server before the settings are changed for the next one.
        PlainServer server(settings);
        const std::string answer = server.Call("/app/get_server_info", R"({"platform_id":2,"version":"1.0.1"})");
        const std::string host = server.Server().AssetHostUrl();
        // The address holds the port the server really listens on, so it can be known only after
        // the start.
        EXPECT_EQ(host, "http://127.0.0.1:" + std::to_string(server.Server().Port()) + "/assets");
        EXPECT_NE(answer.find("\"asset_bundle_hostname\":\"" + host + "\""), std::string::npos) << answer;
        EXPECT_NE(answer.find("\"resources_hostname\":\"" + host + "\""), std::string::npos) << answer;
        EXPECT_NE(answer.find("\"catalog_key\":\"catalog\""), std::string::npos) << answer;
    }
    // A name given in the settings takes the place of the server's own address and is passed on
    // unchanged.
    settings.ServerInfo->AssetBundleHostname = "https://cdn.example.test/assets";
    PlainServer named(settings);
    const std::string answer = named.Call("/app/get_server_info", "{}");
    EXPECT_NE(answer.find("\"asset_bundle_hostname\":\"https://cdn.example.test/assets\""), std::string::npos) << answer;
}

TEST(DevServerProcessTest, TheExecutableServesTheBuildsSampleContentAtTheAddressItNames) {
    // Only the settings file and the port are given, so the executable has to find the sample
    // content without further help.
    ChildServer child({DEVSERVER_EXECUTABLE, "--settings", DevServer::DevServerSettings::DefaultPath, "--port", "0"});
    ASSERT_GT(child.Port(), 0);
    httplib::Client client("127.0.0.1", child.Port());
    auto res = client.Get("/assets/ExternalSounds/catalog_externals_sounds.csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, FileText(std::filesystem::path(DEVSERVER_SAMPLE_CONTENT) / "ExternalSounds/catalog_externals_sounds.csv"));
}

// The client's default profile (a run's scripts/run.sh) talks to this server: same secret, key and encryption.
TEST(DevServerSettingsTest, TheClientsDefaultProfileSpeaksTheServersSecretAndKey) {
    const auto server = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    // A path relative to the working directory: the test has to run from the source tree's root.
    // Otherwise the text is empty and the next check stops it.
    const std::string text = FileText("content/settings/FrameworkSettings.json");
    ASSERT_FALSE(text.empty());
    const auto client = Orvane::FrameworkSettings::Parse(text);
    ASSERT_TRUE(client && client->CurrentProfile);
    EXPECT_EQ(client->CurrentProfile->HashSecret, server.HashSecret.Value());
    EXPECT_EQ(client->CurrentProfile->CryptoCommonKey, server.CryptoCommonKey.Value());
    EXPECT_EQ(client->CurrentProfile->RequestEncryption, server.RequestEncryption);
    // Only the beginning of the address is compared; the port is left open here.
    EXPECT_EQ(client->CurrentProfile->BaseUri.rfind("http://127.0.0.1:", 0), 0u) << client->CurrentProfile->BaseUri;
}

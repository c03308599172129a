// The run's start as processes, as scripts/run.sh makes it: the local game server executable on a free loopback
// port with a store file, then the client executable headless for a number of frames on a fresh data folder,
// given the server's address. And the client's default profile speaks that server: the same secret, key and
// encryption switch.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


namespace {

// Where the value of the member `name` starts in a settings file's text (after its colon and spaces), from
// `from` on; npos when there is none.
std::size_t MemberValue(const std::string& text, const std::string& name, std::size_t from = 0) {
    const std::string key = "\"" + name + "\"";
    for (std::size_t at = text.find(key, from); at != std::string::npos; at = text.find(key, at + 1)) {
        std::size_t i = at + key.size();
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        return i;
    }
    return std::string::npos;
}

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a program with its output in a file (and extra environment entries); the process id.
pid_t Start(const std::vector<std::string>& args, const fs::path& output, const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& entry : env) putenv(const_cast<char*>(entry.c_str()));
        FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(126);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when it did not end in time (then it is killed).
int WaitFor(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("[Error]") || line.starts_with("[Exception]")) lines.push_back(line);
    return lines;
}

class RunProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("run-process-test-" + std::to_string(getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder / "data");
        // The source tree's server settings with a store file beside them, as the run script writes them.
        std::string settings = ReadFile(fs::path(CLIENT_SOURCE_DIR) / "tools/devserver/devserver-settings.json");
        const std::size_t store = MemberValue(settings, "StoreFile");
        ASSERT_NE(store, std::string::npos);
        ASSERT_EQ(settings.compare(store, 4, "null"), 0) << "no store file in the source tree's settings";
        const std::size_t key = settings.rfind("\"StoreFile\"", store);
        settings.replace(key, store + 4 - key, R"("StoreFile": "store.json")");
        ASSERT_NE(settings.find(R"("StoreFile": "store.json")"), std::string::npos);
        std::ofstream(_folder / "devserver-settings.json") << settings;
    }
    void TearDown() override {
        if (_server > 0) {
            kill(_server, SIGTERM);
            EXPECT_EQ(WaitFor(_server, 10), 0) << "the server stops on SIGTERM";
        }
        fs::remove_all(_folder);
    }
    // The server's port, once it listens.
    int StartServer() {
        const fs::path log = _folder / "devserver.log";
        _server = Start({std::string(CLIENT_BINARY_DIR) + "/tools/devserver/devserver", "--settings",
                         (_folder / "devserver-settings.json").string(), "--port", "0"},
                        log);
        const std::string prefix = "devserver listening on 127.0.0.1:";
        for (int i = 0; i < 200; ++i) {
            const std::string text = ReadFile(log);
            const auto at = text.find(prefix);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return std::stoi(text.substr(at + prefix.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the server did not report its port: " << ReadFile(log);
        return 0;
    }
    // One headless client run of `frames` frames on the test's data folder; its exit status and log.
    std::pair<int, std::string> RunClient(int port, int frames) {
        const fs::path log = _folder / "client.log";
        const pid_t client = Start({std::string(CLIENT_BINARY_DIR) + "/app/client", "--headless", "--frames",
                                    std::to_string(frames), "--server", "http://127.0.0.1:" + std::to_string(port),
                                    "--scenes", "Title"},
                                   log, {"XDG_DATA_HOME=" + (_folder / "data").string()});
        const int status = WaitFor(client, 120);
        return {status, ReadFile(log)};
    }

    fs::path _folder;
    pid_t _server = -1;
};

TEST_F(RunProcessTest, AHeadlessRunOnAFreshDataFolderTalksToTheServerAndTheNextRunKeepsItsMasterData) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const auto [status, log] = RunClient(port, 600);
    EXPECT_EQ(status, 0) << log;
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_NE(log.find("Recv " + address + "/app/get_server_info"), std::string::npos) << log;
    EXPECT_NE(log.find("マスターデータ取得完了"), std::string::npos) << "the master data downloaded";
    EXPECT_NE(log.find("Recv " + address + "/app/make_session"), std::string::npos) << "a session";
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>());
    EXPECT_TRUE(fs::exists(_folder / "data/tapclient")) << "the client's data folder";

    const auto [again, secondLog] = RunClient(port, 600);
    EXPECT_EQ(again, 0) << secondLog;
    EXPECT_EQ(secondLog.find("マスターデータ取得完了"), std::string::npos) << "the stored archive, no download";
    EXPECT_NE(secondLog.find("Recv " + address + "/app/make_session"), std::string::npos);
    EXPECT_EQ(ErrorLines(secondLog), std::vector<std::string>());
}

// A server address carrying user information is refused before anything runs, and never printed whole.
TEST_F(RunProcessTest, AServerAddressWithUserInformationIsAUsageError) {
    const fs::path log = _folder / "client.log";
    const pid_t client = Start({std::string(CLIENT_BINARY_DIR) + "/app/client", "--headless", "--frames", "1",
                                "--server", "http://u:p@127.0.0.1:1"},
                               log, {"XDG_DATA_HOME=" + (_folder / "data").string()});
    EXPECT_EQ(WaitFor(client, 30), 2);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("must not carry user information (user:password@host)"), std::string::npos) << text;
    EXPECT_NE(text.find("http://127.0.0.1:1"), std::string::npos) << text;
    EXPECT_EQ(text.find("u:p"), std::string::npos) << text;
    EXPECT_NE(text.find("usage: client"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(_folder / "data/tapclient")) << "nothing ran";
}

// The client's default profile and the local game server's settings share one secret, key and encryption
// switch (and so does the tests' profile): a mismatch fails every call's request hash.
TEST(RunProfileTest, TheClientsProfilesSpeakTheLocalGameServer) {
    const fs::path root = CLIENT_SOURCE_DIR;
    // The first value of a member in a settings file (each file holds one profile).
    const auto member = [](const std::string& text, const std::string& name) {
        for (std::size_t at = MemberValue(text, name); at != std::string::npos; at = MemberValue(text, name, at)) {
            if (text[at] == '"') {
                const std::size_t end = text.find('"', at + 1);
                if (end != std::string::npos) return text.substr(at, end - at + 1);
            }
            for (const char* word : {"true", "false"})
                if (text.compare(at, std::char_traits<char>::length(word), word) == 0) return std::string(word);
        }
        return std::string("(none)");
    };
    const std::string server = ReadFile(root / "tools/devserver/devserver-settings.json");
    for (const char* file : {"content/settings/FrameworkSettings.json", "content/settings/devserver-profile.json"}) {
        SCOPED_TRACE(file);
        const std::string profile = ReadFile(root / file);
        ASSERT_EQ(std::count(profile.begin(), profile.end(), '{'), 2) << "one profile";
        for (const char* name : {"HashSecret", "CryptoCommonKey", "RequestEncryption"}) {
            EXPECT_NE(member(server, name), "(none)") << name;
            EXPECT_EQ(member(profile, name), member(server, name)) << name;
        }
        EXPECT_TRUE(member(profile, "BaseUri").starts_with("\"http://127.0.0.1:")) << "the loopback address";
    }
}

}  // namespace

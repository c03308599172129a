/*
 * Holds the process-wide application settings in one shared record and queues the addresses the
 * client asks to open. The static getters and setters read and write that record directly, so a
 * change is visible to the next caller. OpenURL filters an address and appends it, and
 * TakeOpenURLRequests drains the queue, so each accepted request is handed out at most once. Quit
 * only raises a flag that the caller of QuitRequested has to act on.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <deque>
#include <iterator>

#include "platform/core/Debug.h"
#include "platform/core/WebAddress.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Screen.h"

namespace Engine {
namespace {

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME at /home/u the result is
// /home/u/.local/share/tapclient; with neither, the folder is relative to the working directory.
std::string DefaultPersistentPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tapclient";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tapclient";
    return "persistent";
}

struct State {
    std::string persistentDataPath = DefaultPersistentPath();
    std::string streamingAssetsPath = "content/streaming";
    RuntimePlatform platform = RuntimePlatform::Other;
    std::string version = "1.0.0";
    bool playing = false;
    bool focused = true;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = -1;
    std::string lastOpenedUrl;
    std::uint64_t openUrlCount = 0;
    std::deque<std::string> pendingUrls;
    bool quitRequested = false;
};

// The record is built on the first call, so it can be used during static initialization, and the
// environment is read at that moment.
State& S() {
    static State state;
    return state;
}

// "/data//" becomes "/data", while a lone "/" survives because the last character is never
// removed. The size test also keeps back() off an empty string.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

const std::string& Application::PersistentDataPath() { return S().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { S().persistentDataPath = WithoutTrailingSeparator(std::move(path)); }
const std::string& Application::StreamingAssetsPath() { return S().streamingAssetsPath; }
void Application::SetStreamingAssetsPath(std::string path) { S().streamingAssetsPath = WithoutTrailingSeparator(std::move(path)); }
RuntimePlatform Application::Platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
bool Application::IsEditor() {
    auto p = S().platform;
    return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::LinuxEditor;
}
const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }
bool Application::IsPlaying() { return S().playing; }
void Application::SetPlaying(bool playing) { S().playing = playing; }
bool Application::IsFocused() { return S().focused; }
void Application::SetFocused(bool focused) { S().focused = focused; }
NetworkReachability Application::InternetReachability() { return S().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { S().reachability = r; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
void Application::OpenURL(const std::string& url) {
    if (!Sys::WebAddress::IsOpenable(url)) {
        Sys::Debug::LogWarning("The address is not opened (only an absolute http or https address with a host and no "
                               "spaces or control characters is): " + Sys::WebAddress::ForLog(url));
        return;
    }
    State& s = S();
    s.lastOpenedUrl = url;
    ++s.openUrlCount;
    // Dropping the oldest before the append keeps at most MaxPendingURLs waiting: the 17th untaken
    // request pushes out the first. The count and the last address still include dropped requests.
    if (s.pendingUrls.size() >= MaxPendingURLs) s.pendingUrls.pop_front();
    s.pendingUrls.push_back(url);
}
const std::string& Application::LastOpenedURL() { return S().lastOpenedUrl; }
std::uint64_t Application::OpenURLCount() { return S().openUrlCount; }
std::vector<std::string> Application::TakeOpenURLRequests() {
    std::deque<std::string>& pending = S().pendingUrls;
    std::vector<std::string> taken(std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    // Moving the strings out leaves their emptied elements in the queue, so it must be cleared.
    pending.clear();
    return taken;
}
void Application::Quit() { S().quitRequested = true; }
bool Application::QuitRequested() { return S().quitRequested; }
void Application::ResetForTests() {
    // Assigning a fresh record also discards waiting addresses, the request count and a pending
    // quit, and reads the environment again.
    S() = State{};
    Screen::ResetForTests();
    SystemInfo::ResetForTests();
    PlayerPrefs::Reload();
}

}  // namespace Engine

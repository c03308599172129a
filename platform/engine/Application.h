#pragma once
// Facts about the running application and its folders. Folders are settings: a run points them at the user's
// data folder and content/streaming; tests point them at temporary folders.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class RuntimePlatform { OSXEditor, OSXPlayer, WindowsPlayer, WindowsEditor, IPhonePlayer, Android, LinuxPlayer,
                             LinuxEditor, WebGLPlayer, Other };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    // The folder for files the app writes and keeps (saves, downloads). No trailing separator.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The read-only folder of data shipped with the app. No trailing separator.
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool IsEditor();

    static const std::string& Version();
    static void SetVersion(std::string version);

    static bool IsPlaying();
    static bool IsFocused();
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Target frame rate of a real run; -1 means the platform default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens an address in the system browser. This is the one door of every address the client opens outside
    // itself: only an absolute http or https address with a host and no spaces or control characters
    // (Sys::WebAddress::IsOpenable) is taken; anything else is logged as a warning and ignored (not counted, not
    // recorded). Every call taken is one request, which the window backend opens once (the same address asked
    // for twice opens twice); a run without a window only records it.
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();
    // The requests made since the start (or the last reset).
    static std::uint64_t OpenURLCount();
    // The requests not yet opened, oldest first; the call empties them. At most MaxPendingURLs wait (the oldest
    // are dropped first), so a run without a window holds no growing list.
    static std::vector<std::string> TakeOpenURLRequests();
    static constexpr std::size_t MaxPendingURLs = 16;

    // Requests the loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Resets every setting to its default; tests call it between cases.
    static void ResetForTests();

    // Used by the loop.
    static void SetPlaying(bool playing);
    static void SetFocused(bool focused);
};

}  // namespace Engine

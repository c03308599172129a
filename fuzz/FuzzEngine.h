#pragma once
// The headless engine for fuzz targets that go through the client's frame-driven roads: booted once per process
// on a manual clock with its own persistent-data folder (on a memory file system when there is one, so that the
// roads' flushes to the disk cost little), log lines dropped.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Task.h"

namespace Fuzz {

class QuietLog final : public Sys::ILogHandler {
public:
    void LogFormat(Sys::LogType, const void*, std::string_view) override {}
    void LogException(const std::exception&, const void*) override {}
};

// The folder of this process's files; created on first use.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                   : std::filesystem::temp_directory_path();
        auto path = base / ("client-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline void BootEngine() {
    static const bool booted = [] {
        Sys::Debug::SetLogHandler(std::make_shared<QuietLog>());
        Engine::Application::SetPersistentDataPath((WorkFolder() / "persistent").string());
        Engine::Application::SetStreamingAssetsPath((WorkFolder() / "streaming").string());
        Engine::PlayerLoop::SetClock(std::make_shared<Engine::ManualClock>(1.0 / 60.0));
        Engine::PlayerLoop::SetBackend(nullptr);
        if (!Engine::SceneManager::IsRegistered("Fuzz")) Engine::SceneManager::RegisterScene("Fuzz", [](Engine::Scene&) {});
        Engine::PlayerLoop::Boot("Fuzz");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(WorkFolder(), ec);
        });
        return true;
    }();
    (void)booted;
}

// Runs frames until the task completes; false when it has not after `seconds` of wall time.
template <class T>
bool RunUntilDone(const Tasks::Task<T>& task, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Engine::PlayerLoop::RunFrames(1);
        if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return true;
}

}  // namespace Fuzz

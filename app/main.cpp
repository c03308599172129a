// The client program: registers the app's templates, scenes and start-up hooks, boots the logo scene and runs
// the frame loop. It reads the shipped data of its build (the build's streaming folder: local texts, cue sheets)
// and the settings folder of the source tree (content/settings: the server profiles, the audio key); the
// persistent data stay in the user's data folder.
//   client [--headless] [--frames N] [--server URL] [--scenes Title,Home,...] [--open Scene:Name]
// --frames N runs N frames and exits 0; without it the loop runs until the process is asked to quit.
// --server URL talks to the game server at that address (http or https, without user information) with the
// current profile's secret and keys (scripts/run.sh passes the address of the local game server it started). An
// address that breaks these rules, or a settings file that does not parse (its base address carrying user
// information among them), is a usage error (exit 2).
// --scenes changes to each listed scene in turn, each once the scene before it is ready; before a scene that
// needs a player it comes in through the title as a player would (the tap, the terms for a new player, the
// hand-over). --open runs, the first time the scene is ready, the opener its builder registered under the name
// (for example Title:Notice); an unknown pair is a usage error. Both are developer switches
// (app/program/DevStart.h).

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/scenes/SceneConst.h"
#include "app/common/state/VersionConst.h"
#include "app/program/DevStart.h"
#include "app/program/ProgramSetup.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Debug.h"
#include "platform/core/WebAddress.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Attribution.h"
#include "platform/services/HeadlessAttribution.h"
#include "platform/services/HeadlessPush.h"
#include "platform/services/Push.h"
#include "platform/services/PlaceholderAdNetwork.h"
#include "platform/window/WindowBackend.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested = true; }

// Draws nothing; paces frames to the target frame rate, so that N frames are N frames of the game's time and the
// server's answers arrive within them as they would in a window.
class LoopBackend final : public Engine::IBackend {
public:
    LoopBackend() : _next(std::chrono::steady_clock::now()) {}
    bool CloseRequested() override { return stopRequested; }
    void WaitForNextFrame() override {
        const int fps = Engine::Application::TargetFrameRate() > 0 ? Engine::Application::TargetFrameRate() : 60;
        _next += std::chrono::microseconds(1000000 / fps);
        const auto now = std::chrono::steady_clock::now();
        if (_next < now) _next = now;
        std::this_thread::sleep_until(_next);
    }

private:
    std::chrono::steady_clock::time_point _next;
};

int Usage() {
    std::cerr << "usage: client [--headless] [--frames N] [--server URL] [--scenes Name,Name,...] [--open Scene:Name]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 0;
    std::vector<SceneConst::Scene> visits;
    std::vector<std::string> opens;
    std::string server;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || n <= 0 || n > 100000000) return Usage();
            frames = static_cast<int>(n);
        } else if (arg == "--scenes" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            std::string name;
            while (std::getline(list, name, ',')) {
                auto scene = SceneConst::FromName(name);
                if (!scene) {
                    std::cerr << "unknown scene: " << name << "\n";
                    return Usage();
                }
                visits.push_back(*scene);
            }
        } else if (arg == "--server" && i + 1 < argc) {
            server = argv[++i];
            const bool absolute = (server.starts_with("http://") && server.size() > 7) ||
                                  (server.starts_with("https://") && server.size() > 8);
            if (!absolute || server.find_first_of("?# ") != std::string::npos) {
                std::cerr << "not a server address: " << Sys::WebAddress::ForLog(server) << "\n";
                return Usage();
            }
            if (Sys::WebAddress::HasUserInfo(server)) {
                std::cerr << "--server: the address " << Orvane::FrameworkSettings::UserInfoRule << ": "
                          << Sys::WebAddress::ForLog(server) << "\n";
                return Usage();
            }
        } else if (arg == "--open" && i + 1 < argc) {
            opens.push_back(argv[++i]);
        } else {
            return Usage();
        }
    }
    // The engine's version names the asset catalog and the client-version header: the app's own.
    Engine::Application::SetVersion(VersionConst::VersionAndroid);
    Engine::Application::SetStreamingAssetsPath(CLIENT_SHIPPED_DATA_DIR);
    const std::filesystem::path settings = CLIENT_SETTINGS_DIR;
    if (auto refusal = Orvane::FrameworkSettings::CheckFile((settings / "FrameworkSettings.json").string())) {
        std::cerr << "the settings file is refused: " << *refusal << "\n";
        return Usage();
    }
    ProgramSetup::Install((settings / "FrameworkSettings.json").string());

    DevStart::Options start;
    start.Visits = std::move(visits);
    for (const std::string& text : opens) {
        auto open = DevStart::ParseOpen(text);
        if (!open) {
            std::cerr << "unknown opener: " << text << "\n";
            return Usage();
        }
        start.Opens.push_back(*open);
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    std::shared_ptr<Engine::IBackend> backend;
    if (!headless) {
        try {
            backend = std::make_shared<Engine::WindowBackend>();
        } catch (const std::exception& e) {
            std::cerr << "no window (" << e.what() << "): running headless\n";
        }
        try {
            Audio::AudioSystem::SetBackend(std::make_shared<Audio::SdlAudioBackend>());
        } catch (const std::exception& e) {
            std::cerr << "no sound device (" << e.what() << "): sound runs silent\n";
        }
    }
    // A window run shows placeholder ads; a headless one keeps the scripted network's defaults. The attribution
    // stand-in writes what it is asked to the console.
    if (backend) Services::AdNetwork::SetBackend(std::make_shared<Services::PlaceholderAdNetwork>());
    Services::Attribution::SetBackend(std::make_shared<Services::HeadlessAttribution>(true));
    // The push service's stand-in answers its dependency check with 0 (available).
    Services::Push::SetBackend(std::make_shared<Services::HeadlessPush>());
    if (!backend) backend = std::make_shared<LoopBackend>();
    Engine::PlayerLoop::SetBackend(backend);
    Engine::PlayerLoop::SetClock(std::make_shared<Engine::WallClock>());

    DevStart::Install(std::move(start));
    if (!server.empty()) {
        // After the framework's start-up has applied the settings file's profile: the same profile at the given
        // address.
        Engine::PlayerLoop::AddAfterSceneLoadHook([server] {
            auto settings = Orvane::FrameworkSettings::Object();
            if (!settings || !settings->CurrentProfile) {
                Sys::Debug::LogError("--server: the settings name no current server profile");
                return;
            }
            Orvane::ServerProfile profile = *settings->CurrentProfile;
            profile.BaseUri = server;
            Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
        });
    }

    Engine::PlayerLoop::Boot(SceneConst::Name(SceneConst::Scene::Logo));
    Engine::PlayerLoop::Run(frames);
    Engine::PlayerLoop::Shutdown();
    return 0;
}

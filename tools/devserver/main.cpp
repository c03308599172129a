// devserver [--settings FILE] [--port N] [--master-data FILE]: the local game server on 127.0.0.1 until SIGINT or
// SIGTERM. Prints "devserver listening on 127.0.0.1:<port>" once it accepts connections. Without a master-data
// archive in the settings or on the command line it serves the build's sample archive.

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"


int main(int argc, char** argv) {
    std::string settingsPath = DevServer::DevServerSettings::DefaultPath;
    int port = 0;
    std::string masterData;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--settings" && i + 1 < argc) settingsPath = argv[++i];
        else if (arg == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (arg == "--master-data" && i + 1 < argc) masterData = argv[++i];
        else {
            std::cerr << "usage: devserver [--settings FILE] [--port N] [--master-data FILE]\n";
            return 2;
        }
    }
    try {
        auto settings = DevServer::DevServerSettings::Load(settingsPath);
        if (!masterData.empty()) {
            settings.MasterDataArchive = std::filesystem::absolute(masterData).string();
        } else if (settings.MasterDataArchive.IsNullOrEmpty()) {
#ifdef DEVSERVER_SAMPLE_MASTER_DATA
            settings.MasterDataArchive = std::string(DEVSERVER_SAMPLE_MASTER_DATA);
#endif
        }
        const std::string folder = std::filesystem::path(settingsPath).parent_path().string();
        // SIGINT and SIGTERM are taken by one thread (sigwait), which stops the server outside a signal handler.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        DevServer::GameState game;  // outlives the server that calls it
        DevServer::Server server(std::move(settings), folder.empty() ? "." : folder);
        game.Register(server);
        std::atomic<bool> signalled{false};
        std::thread stopper([&server, &signalled, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            signalled = true;
            server.Stop();
        });
        // Wakes the stopper when the server ends without a signal.
        auto release = [&] {
            if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
            stopper.join();
        };
        try {
            server.Listen(port, [](int bound) {
                std::cout << "devserver listening on 127.0.0.1:" << bound << std::endl;
            });
        } catch (...) {
            release();
            throw;
        }
        release();
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

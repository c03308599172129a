// devserver [--settings FILE] [--port N] [--master-data FILE]: the local game server on 127.0.0.1 until SIGINT or
// SIGTERM. Prints "devserver listening on 127.0.0.1:<port>" once it accepts connections. Without a master-data
// archive in the settings or on the command line it serves the build's sample archive.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/devserver/DevServer.h"

namespace {
DevServer::Server* g_server = nullptr;
void OnSignal(int) {
    if (g_server) g_server->Stop();
}
}  // namespace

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
        DevServer::Server server(std::move(settings), folder.empty() ? "." : folder);
        g_server = &server;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        server.Listen(port, [](int bound) {
            std::cout << "devserver listening on 127.0.0.1:" << bound << std::endl;
        });
        g_server = nullptr;
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

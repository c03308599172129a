// devserver [--settings FILE] [--port N]: the local game server on 127.0.0.1 until SIGINT or SIGTERM.
// Prints "devserver listening on 127.0.0.1:<port>" once it accepts connections.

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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--settings" && i + 1 < argc) settingsPath = argv[++i];
        else if (arg == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else {
            std::cerr << "usage: devserver [--settings FILE] [--port N]\n";
            return 2;
        }
    }
    try {
        auto settings = DevServer::DevServerSettings::Load(settingsPath);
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

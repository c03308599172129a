// devserver [--settings FILE] [--port N] [--master-data FILE]: the local game server on 127.0.0.1 until SIGINT or
// SIGTERM. Prints "devserver listening on 127.0.0.1:<port>" once it accepts connections.
//
// The master-data archive (the settings' or the command line's, else the build's sample archive) is read once at
// the start: the game rules come from it and "/app/get_master_data" serves exactly these bytes. The client opens
// it with the server information's master_crypto_key. The content build makes the sample archive with the
// container's default pass phrase (unless the build names a key file), so an archive that does not open under
// that key is opened with the default pass phrase and served encrypted under the key; one that opens under
// neither stops the start. Without any archive the rules have no tables (said on stderr).
//
// With a StoreFile in the settings, the game state is loaded from it at the start and written back after every
// change; a damaged store stops the start.
//
// The asset host ("/assets/...") serves the settings' ContentFolder, else the build's sample content (the
// assethost folder of the build: the asset catalog, its bundles and the downloadable sound files).

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "platform/core/Exception.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"
#include "tools/mastertool/MasterTool.h"

namespace {

std::filesystem::path FromSettingsFolder(const std::string& path, const std::string& folder) {
    std::filesystem::path p(path);
    return p.is_relative() ? std::filesystem::path(folder) / p : p;
}

// The archive served and the tables of its rules.
struct MasterArchive {
    MasterData::Bytes Served;
    DevServer::GameTables Tables;
};

MasterArchive OpenArchive(const std::filesystem::path& path, const Sys::NullableString& key) {
    const MasterData::Bytes bytes = MasterTool::ReadFileBytes(path);
    try {
        return {bytes, DevServer::GameTables::FromArchive(bytes, key)};
    } catch (const std::exception&) {
    }
    // Made with the container's default pass phrase (the content build's own): served under the client's key.
    try {
        const MasterData::Bytes zip = MasterTool::Decrypt(bytes, Sys::NullableString());
        return {MasterTool::Encrypt(zip, key), DevServer::GameTables::FromFiles(MasterTool::ReadZip(zip))};
    } catch (const std::exception&) {
        throw Sys::InvalidDataException("The master-data archive " + path.string() +
                                        " opens neither under the server information's master_crypto_key nor under"
                                        " the default pass phrase.");
    }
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
        const std::string folder = std::filesystem::path(settingsPath).parent_path().string();
        const std::string base = folder.empty() ? "." : folder;
        const Sys::NullableString key =
            settings.ServerInfo ? settings.ServerInfo->MasterCryptoKey : Sys::NullableString();
        std::filesystem::path archivePath;
        if (!masterData.empty()) {
            archivePath = std::filesystem::absolute(masterData);
        } else if (!settings.MasterDataArchive.IsNullOrEmpty()) {
            archivePath = FromSettingsFolder(settings.MasterDataArchive.Value(), base);
        } else {
#ifdef DEVSERVER_SAMPLE_MASTER_DATA
            if (std::filesystem::exists(DEVSERVER_SAMPLE_MASTER_DATA)) archivePath = DEVSERVER_SAMPLE_MASTER_DATA;
#endif
        }
        MasterArchive archive;
        if (!archivePath.empty()) {
            archive = OpenArchive(archivePath, key);
            settings.MasterDataArchive = archivePath.string();
        } else {
            settings.MasterDataArchive = Sys::NullableString();
            std::cerr << "devserver: no master-data archive; the game rules have no tables\n";
        }
        // SIGINT and SIGTERM are taken by one thread (sigwait), which stops the server outside a signal handler.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        DevServer::GameState game(std::move(archive.Tables));  // outlives the server that calls it
        if (!settings.StoreFile.IsNullOrEmpty()) game.UseStore(FromSettingsFolder(settings.StoreFile.Value(), base));
#ifdef DEVSERVER_SAMPLE_CONTENT
        if (settings.ContentFolder.IsNullOrEmpty() && std::filesystem::is_directory(DEVSERVER_SAMPLE_CONTENT))
            settings.ContentFolder = std::string(DEVSERVER_SAMPLE_CONTENT);
#endif
        if (settings.ContentFolder.IsNullOrEmpty()) std::cerr << "devserver: no content folder; the asset host serves nothing\n";
        const bool served = !settings.MasterDataArchive.IsNullOrEmpty();
        DevServer::Server server(std::move(settings), base);
        game.Register(server);
        if (served) {
            server.AddEndpoint("/app/get_master_data", [bytes = std::move(archive.Served)](const DevServer::Request&) {
                DevServer::Answer answer;
                answer.Binary = true;
                answer.BinaryBody = bytes;
                return answer;
            });
        }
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

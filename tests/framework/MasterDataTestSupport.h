#pragma once
// Helpers of the master-data tests: archives built by the table tool from the sample sources, a download hook
// that serves such an archive as the API client would, and the task pump.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/EncryptUtility.h"
#include "framework/FrameworkSettings.h"
#include "framework/MasterDataManager.h"
#include "framework/network/Api.h"
#include "platform/core/MemoryStream.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/tasks/Awaitables.h"
#include "tools/mastertool/MasterTool.h"

namespace MasterDataTest {

using Bytes = MasterData::Bytes;
using Tables = std::vector<MasterTool::TableFile>;

// The sample sources of the repository.
inline std::filesystem::path SampleSource(std::string_view relative) {
    return std::filesystem::path(CLIENT_SOURCE_DIR) / "content/masterdata" / relative;
}

// Every table source of the sample archive, built once.
inline const Tables& SampleTables() {
    static const Tables tables = MasterTool::BuildFolder(SampleSource("archive"));
    return tables;
}

inline Tables Without(Tables tables, std::string_view fileName) {
    std::erase_if(tables, [&](const MasterTool::TableFile& t) { return t.FileName == fileName; });
    return tables;
}

inline Bytes Archive(const Tables& tables, const std::string& key) {
    return MasterTool::Encrypt(MasterTool::WriteZip(tables), Sys::NullableString(key));
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    MasterTool::WriteFileBytes(path, bytes);
}

// SHA-256 computed by Python's hashlib, apart from the client's own code.
inline std::string PythonSha256(const Bytes& bytes, const std::filesystem::path& folder) {
    auto file = folder / "hash-input.bin";
    MasterTool::WriteFileBytes(file, bytes);
    std::string command = "python3 -c \"import hashlib,sys;print(hashlib.sha256(open(sys.argv[1],'rb').read())"
                          ".hexdigest())\" '" + file.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[128];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Runs the main loop until the task has completed (worker threads take real time: a frame every millisecond,
// for at most a minute).
template <class Task>
void Pump(const Task& task) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
        Engine::PlayerLoop::RunFrames(1);
        if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompleted()) << "the task did not complete";
}

// A download hook: writes the archive to the path it is given and answers a stream over it, or fails in one
// of the three ways the loader knows.
struct DownloadHook {
    enum class Mode { Serve, ErrorSet, NoResponse, Throw };
    Mode mode = Mode::Serve;
    Bytes archive;
    int calls = 0;
    std::vector<std::string> paths;
    std::shared_ptr<Orvane::MasterDataManager::DownloadResponse> lastResponse;
    std::vector<Sys::NullableString> hashAtCall;  // the version hash a request sent at that moment would carry

    Orvane::MasterDataManager::GetMasterDataDelegate Delegate() {
        return [this](std::string path) -> Tasks::Task<std::shared_ptr<Orvane::MasterDataManager::DownloadResponse>> {
            ++calls;
            paths.push_back(path);
            hashAtCall.push_back(Orvane::Network::Api::MasterDataVersionHash());
            co_await Tasks::NextFrame();
            auto response = std::make_shared<Orvane::MasterDataManager::DownloadResponse>();
            lastResponse = response;
            switch (mode) {
                case Mode::Serve:
                    WriteFile(path, archive);
                    response->Data = std::make_shared<Sys::MemoryStream>(archive);
                    break;
                case Mode::ErrorSet:
                    response->ResultCode = 108;
                    response->Error = std::make_shared<Orvane::Network::ErrorObject>();
                    response->Error->ErrorType = Orvane::Network::ApiErrorType::ServerError;
                    response->Error->ResponseCode = 108;
                    response->Error->Message = "server error";
                    response->Data = std::make_shared<Sys::MemoryStream>(Bytes{1, 2, 3});
                    break;
                case Mode::NoResponse: co_return nullptr;
                case Mode::Throw: throw Sys::IOException("connection lost");
            }
            co_return response;
        };
    }
};

// The settings the loader reads, fresh for each test: no version hash yet, and "local_texts" as the only local
// master. Apply() after the engine has booted (the framework settings are per engine run).
struct ScopedMasterSettings {
    ScopedMasterSettings() {
        // Sets the crypto library up on this thread before the worker pool starts: its exit clean-up then runs
        // after the pool's threads have ended, and their thread state is freed (else the leak checker reports it).
        (void)Orvane::EncryptUtility::CalcSha256(std::string_view());
        Orvane::Network::Api::SetMasterDataVersionHash(nullptr);
    }
    ~ScopedMasterSettings() { Orvane::Network::Api::SetMasterDataVersionHash(nullptr); }
    static void Apply() { Orvane::FrameworkSettings::Object()->LocalMasters = {"local_texts"}; }
    static Sys::NullableString Hash() { return Orvane::Network::Api::MasterDataVersionHash(); }
};

}  // namespace MasterDataTest

// Loading a large master-data archive (tens of MB of generated text rows) through the whole road: read the
// stored file, decrypt, hash, unzip, verify, publish. Beside it, in the same run, the raw throughput of each
// stage on the same bytes: decryption, SHA-256 and inflate. Every figure is bytes per second of the stage's
// input (the stored file for the load and the decryption, the zip for the hash and the inflate).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "MasterData/Tables.h"
#include "framework/CryptoFileStream.h"
#include "framework/EncryptUtility.h"
#include "framework/MasterDataManager.h"
#include "platform/core/MemoryStream.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/zip/ZipArchive.h"
#include "tools/mastertool/MasterTool.h"

namespace {

constexpr int TextRows = 200000;
const std::string Key = "bench-key";

MasterData::Bytes BuildTexts() {
    std::mt19937 random(7);
    const char* words[] = {"heart", "tap", "song", "costume", "stage", "gem", "ticket", "skill", "fever", "spot"};
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(words[random() % 10]) + std::to_string(random() % 1000) + " ";
        return s;
    };
    flatbuffers::FlatBufferBuilder b(64u << 20);
    std::vector<flatbuffers::Offset<MasterData::Fb::Text>> rows;
    rows.reserve(TextRows);
    for (int id = 1; id <= TextRows; ++id) {
        auto key = b.CreateString("TEXT_KEY_" + std::to_string(id));
        auto ja = b.CreateString(sentence(6));
        auto en = b.CreateString(sentence(6));
        auto zh = b.CreateString(sentence(6));
        rows.push_back(MasterData::Text::CreateText(b, id, key, ja, en, zh));
    }
    auto list = MasterData::Texts::CreateListVector(b, rows);
    b.Finish(MasterData::Texts::CreateTexts(b, list));
    return MasterData::Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

struct Data {
    MasterData::Bytes table, zip, archive;
    std::filesystem::path folder;
    Data() {
        table = BuildTexts();
        zip = MasterTool::WriteZip({{"texts", table}, {"items", table}});
        archive = MasterTool::Encrypt(zip, Sys::NullableString(Key));
        folder = std::filesystem::temp_directory_path() / ("masterdata-bench-" + std::to_string(std::random_device{}()));
        Engine::Application::SetPersistentDataPath(folder.string());
        Engine::Application::SetStreamingAssetsPath((folder / "streaming").string());
        Engine::PlayerLoop::SetClock(std::make_shared<Engine::ManualClock>());
        Engine::PlayerLoop::SetBackend(nullptr);
        if (!Engine::SceneManager::IsRegistered("Bench")) Engine::SceneManager::RegisterScene("Bench", [](Engine::Scene&) {});
        Engine::PlayerLoop::Boot("Bench");
        Orvane::MasterDataManager manager;
        std::filesystem::create_directories(std::filesystem::path(manager.FilePath()).parent_path());
        MasterTool::WriteFileBytes(manager.FilePath(), archive);
    }
    ~Data() {
        Engine::PlayerLoop::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Data& Get() {
    static Data data;
    return data;
}

void BM_LoadArchive(benchmark::State& state) {
    Data& d = Get();
    Orvane::MasterDataManager manager;
    auto quiet = Sys::Debug::SetLogHandler(std::make_shared<Sys::CaptureLogHandler>());
    for (auto _ : state) {
        manager.Release();
        auto task = manager.LoadAsync(Key);
        while (!task.IsCompleted()) Engine::PlayerLoop::RunFrames(1);
        task.GetResult();
        if (manager.LoadedCount() != 2) state.SkipWithError("tables missing");
    }
    Sys::Debug::SetLogHandler(quiet);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.archive.size()));
    state.counters["archive_MB"] = static_cast<double>(d.archive.size()) / 1e6;
}

void BM_Decrypt(benchmark::State& state) {
    Data& d = Get();
    std::vector<std::uint8_t> chunk(4096);
    for (auto _ : state) {
        auto input = std::make_shared<Sys::MemoryStream>(std::span<const std::uint8_t>(d.archive));
        Orvane::CryptoFileStream crypto(input, std::nullopt, Sys::NullableString(Key), Orvane::CryptoStreamMode::Read);
        std::size_t total = 0;
        while (std::size_t n = crypto.Read(chunk)) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.archive.size()));
}

void BM_Sha256(benchmark::State& state) {
    Data& d = Get();
    for (auto _ : state) benchmark::DoNotOptimize(Orvane::EncryptUtility::CalcSha256(d.zip));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.zip.size()));
}

void BM_Inflate(benchmark::State& state) {
    Data& d = Get();
    for (auto _ : state) {
        Zip::ZipArchive zip(d.zip);
        for (std::size_t i = 0; i < zip.EntryCount(); ++i) benchmark::DoNotOptimize(zip.ReadEntry(i).size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.zip.size()));
    state.counters["inflated_MB"] = 2.0 * static_cast<double>(d.table.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

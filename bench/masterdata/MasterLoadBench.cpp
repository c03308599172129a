// The master-data load through the whole road (read the stored file, decrypt, hash, unzip, verify, publish)
// next to the raw primitives on the same bytes, in the same run:
//   Raw_Decrypt  OpenSSL EVP AES-128-CBC of the container's ciphertext (with its PBKDF2 key derivation)
//   Raw_Sha256   OpenSSL SHA-256 of the decrypted zip
//   Raw_Inflate  zlib's raw inflate of every table entry into a buffer of its stated size, with zlib's CRC-32
//   Raw_Verify   FlatBuffers' Verifier of every table
//   Raw_Sum      the four in sequence: a plain implementation on zlib, the figure the load is held to.
// Two archives: "sample" (the repository's sample tables, built by the table tool) and "generated" (about 20 MB
// of generated text rows, ~66 MB of tables). Figures are bytes per second of the stored archive.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "MasterData/TableRegistry.h"
#include "MasterData/Tables.h"
#include "framework/CryptoFileStream.h"
#include "framework/MasterDataManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/zip/ZipArchive.h"
#include "tools/mastertool/MasterTool.h"

namespace {

const std::string Key = "bench-key";

template <class Row, class Root>
MasterData::Bytes BuildTextTable(int rows, unsigned seed) {
    std::mt19937 random(seed);
    const char* words[] = {"heart", "tap", "song", "costume", "stage", "gem", "ticket", "skill", "fever", "spot"};
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(words[random() % 10]) + std::to_string(random() % 1000) + " ";
        return s;
    };
    flatbuffers::FlatBufferBuilder b(64u << 20);
    std::vector<flatbuffers::Offset<typename Row::Fb>> list;
    list.reserve(static_cast<std::size_t>(rows));
    for (int id = 1; id <= rows; ++id) {
        auto key = b.CreateString("TEXT_KEY_" + std::to_string(id));
        auto ja = b.CreateString(sentence(6));
        auto en = b.CreateString(sentence(6));
        auto zh = b.CreateString(sentence(6));
        list.push_back(Row::Create(b, id, key, ja, en, zh));
    }
    auto vector = Root::CreateListVector(b, list);
    b.Finish(Root::Create(b, vector));
    return MasterData::Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

struct TextRow {
    using Fb = MasterData::Fb::Text;
    template <class... A>
    static auto Create(A&&... a) { return MasterData::Text::CreateText(std::forward<A>(a)...); }
};
struct TextRoot {
    template <class V>
    static auto CreateListVector(flatbuffers::FlatBufferBuilder& b, V& v) { return MasterData::Texts::CreateListVector(b, v); }
    template <class L>
    static auto Create(flatbuffers::FlatBufferBuilder& b, L l) { return MasterData::Texts::CreateTexts(b, l); }
};
struct LocalTextRow {
    using Fb = MasterData::Fb::LocalText;
    template <class... A>
    static auto Create(A&&... a) { return MasterData::LocalText::CreateLocalText(std::forward<A>(a)...); }
};
struct LocalTextRoot {
    template <class V>
    static auto CreateListVector(flatbuffers::FlatBufferBuilder& b, V& v) { return MasterData::LocalTexts::CreateListVector(b, v); }
    template <class L>
    static auto Create(flatbuffers::FlatBufferBuilder& b, L l) { return MasterData::LocalTexts::CreateLocalTexts(b, l); }
};

// One table entry of the zip: its name and where its deflated bytes lie.
struct RawEntry {
    std::string fileName;
    const std::uint8_t* data = nullptr;
    std::size_t compressed = 0, size = 0;
    std::uint32_t crc = 0;
};

struct Data {
    std::string name;
    std::vector<MasterTool::TableFile> tables;
    MasterData::Bytes zip, archive;
    std::vector<RawEntry> entries;
    std::size_t tableBytes = 0;

    void Finish() {
        zip = MasterTool::WriteZip(tables);
        archive = MasterTool::Encrypt(zip, Sys::NullableString(Key));
        Zip::ZipArchive z(zip);
        for (const auto& e : z.Entries()) {
            const std::uint8_t* local = zip.data() + e.LocalHeaderOffset;
            const std::size_t skip = 30 + (local[26] | local[27] << 8) + (local[28] | local[29] << 8);
            std::string file = e.Name.substr(e.Name.rfind('/') + 1);
            entries.push_back({file, local + skip, static_cast<std::size_t>(e.CompressedSize),
                               static_cast<std::size_t>(e.Size), e.Crc32});
            tableBytes += static_cast<std::size_t>(e.Size);
        }
    }
};

const Data& Sample() {
    static const Data data = [] {
        Data d;
        d.name = "sample";
        d.tables = MasterTool::BuildFolder(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/masterdata/archive");
        d.Finish();
        return d;
    }();
    return data;
}

const Data& Generated() {
    static const Data data = [] {
        Data d;
        d.name = "generated";
        d.tables = {{"texts", BuildTextTable<TextRow, TextRoot>(150000, 7)},
                    {"local_texts", BuildTextTable<LocalTextRow, LocalTextRoot>(150000, 8)}};
        d.Finish();
        return d;
    }();
    return data;
}

const Data& Pick(const benchmark::State& state) { return state.range(0) == 0 ? Sample() : Generated(); }

// The engine the loader runs on, and the stored archive where the loader finds it.
struct Engine {
    std::filesystem::path folder;
    Engine() {
        folder = std::filesystem::temp_directory_path() / ("masterdata-bench-" + std::to_string(std::random_device{}()));
        ::Engine::Application::SetPersistentDataPath(folder.string());
        ::Engine::Application::SetStreamingAssetsPath((folder / "streaming").string());
        ::Engine::PlayerLoop::SetClock(std::make_shared<::Engine::ManualClock>());
        ::Engine::PlayerLoop::SetBackend(nullptr);
        if (!::Engine::SceneManager::IsRegistered("Bench")) ::Engine::SceneManager::RegisterScene("Bench", [](::Engine::Scene&) {});
        ::Engine::PlayerLoop::Boot("Bench");
    }
    ~Engine() {
        ::Engine::PlayerLoop::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Store(const Data& d) {
        Orvane::MasterDataManager manager;
        std::filesystem::create_directories(std::filesystem::path(manager.FilePath()).parent_path());
        MasterTool::WriteFileBytes(manager.FilePath(), d.archive);
    }
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

void Label(benchmark::State& state, const Data& d) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.archive.size()));
    state.counters["archive_MB"] = static_cast<double>(d.archive.size()) / 1e6;
    state.counters["tables_MB"] = static_cast<double>(d.tableBytes) / 1e6;
    state.SetLabel(d.name);
}

// ---- the project's load ----

void BM_Load(benchmark::State& state) {
    const Data& d = Pick(state);
    TheEngine().Store(d);
    Orvane::MasterDataManager manager;
    auto quiet = Sys::Debug::SetLogHandler(std::make_shared<Sys::CaptureLogHandler>());
    for (auto _ : state) {
        manager.Release();
        auto task = manager.LoadAsync(Key);
        // Frames back to back meanwhile, each followed by a yield: a loop that only spun would take a core from
        // the worker on a busy machine.
        while (!task.IsCompleted()) {
            ::Engine::PlayerLoop::RunFrames(1);
            std::this_thread::yield();
        }
        task.GetResult();
        if (manager.LoadedCount() != d.tables.size()) state.SkipWithError("tables missing");
    }
    Sys::Debug::SetLogHandler(quiet);
    Label(state, d);
}

// ---- the raw primitives ----

std::size_t RawDecrypt(const Data& d, std::vector<std::uint8_t>& out) {
    const std::uint8_t* salt = d.archive.data();
    const std::uint8_t* iv = salt + 16;
    const std::uint8_t* cipher = salt + 32;
    const int cipherSize = static_cast<int>(d.archive.size() - 32);
    std::uint8_t key[16];
    if (PKCS5_PBKDF2_HMAC_SHA1(Key.data(), static_cast<int>(Key.size()), salt, 16, 1000, 16, key) != 1)
        throw std::runtime_error("pbkdf2");
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, tail = 0;
    if (EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv) != 1 ||
        EVP_DecryptUpdate(ctx, out.data(), &n, cipher, cipherSize) != 1 ||
        EVP_DecryptFinal_ex(ctx, out.data() + n, &tail) != 1)
        throw std::runtime_error("decrypt");
    EVP_CIPHER_CTX_free(ctx);
    return static_cast<std::size_t>(n + tail);
}

void RawSha256(const std::uint8_t* data, std::size_t size) {
    unsigned char digest[32];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) throw std::runtime_error("sha256");
    benchmark::DoNotOptimize(digest);
}

void RawInflate(const RawEntry& e, std::uint8_t* out) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
    z.next_in = const_cast<Bytef*>(e.data);
    z.avail_in = static_cast<uInt>(e.compressed);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(e.size);
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (r != Z_STREAM_END || z.total_out != e.size) throw std::runtime_error("inflate");
    if (crc32(0, out, static_cast<uInt>(e.size)) != e.crc) throw std::runtime_error("crc");
}

void RawVerify(const RawEntry& e, const std::uint8_t* data) {
    const MasterData::TableInfo* table = MasterData::FindTableByFileName(e.fileName);
    if (table == nullptr) throw std::runtime_error("no table " + e.fileName);
    table->Verify(std::span(data, e.size));  // FlatBuffers' Verifier of the table's root type
}

// Output buffers of the stated sizes, made once: the raw figures pay for no allocation.
struct Buffers {
    std::vector<std::uint8_t> plain;
    std::vector<std::vector<std::uint8_t>> tables;
    explicit Buffers(const Data& d) : plain(d.archive.size()) {
        for (const auto& e : d.entries) tables.emplace_back(e.size);
        for (std::size_t i = 0; i < d.entries.size(); ++i) RawInflate(d.entries[i], tables[i].data());
    }
};

void BM_Raw_Decrypt(benchmark::State& state) {
    const Data& d = Pick(state);
    Buffers b(d);
    for (auto _ : state) benchmark::DoNotOptimize(RawDecrypt(d, b.plain));
    Label(state, d);
}

void BM_Raw_Sha256(benchmark::State& state) {
    const Data& d = Pick(state);
    for (auto _ : state) RawSha256(d.zip.data(), d.zip.size());
    Label(state, d);
}

void BM_Raw_Inflate(benchmark::State& state) {
    const Data& d = Pick(state);
    Buffers b(d);
    for (auto _ : state) {
        for (std::size_t i = 0; i < d.entries.size(); ++i) RawInflate(d.entries[i], b.tables[i].data());
    }
    Label(state, d);
}

void BM_Raw_Verify(benchmark::State& state) {
    const Data& d = Pick(state);
    Buffers b(d);
    for (auto _ : state) {
        for (std::size_t i = 0; i < d.entries.size(); ++i) RawVerify(d.entries[i], b.tables[i].data());
    }
    Label(state, d);
}

void BM_Raw_Sum(benchmark::State& state) {
    const Data& d = Pick(state);
    Buffers b(d);
    for (auto _ : state) {
        const std::size_t plain = RawDecrypt(d, b.plain);
        RawSha256(b.plain.data() + 16, plain - 16);
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            RawInflate(d.entries[i], b.tables[i].data());
            RawVerify(d.entries[i], b.tables[i].data());
        }
    }
    Label(state, d);
}

// The project's own unzip alone (our directory reader, libdeflate, CRC, arrays of the stated sizes): the part
// of BM_Load that Raw_Inflate stands beside.
void BM_Project_Unzip(benchmark::State& state) {
    const Data& d = Pick(state);
    for (auto _ : state) {
        Zip::ZipArchive zip(d.zip);
        for (std::size_t i = 0; i < zip.EntryCount(); ++i) benchmark::DoNotOptimize(zip.ReadEntry(i));
    }
    Label(state, d);
}

}  // namespace

BENCHMARK(BM_Project_Unzip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Raw_Sum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Decrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Sha256)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Inflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Verify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

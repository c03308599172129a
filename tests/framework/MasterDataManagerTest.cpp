// The archive loader's roads with real archives built by the table tool: stored and valid, stored with another
// key, stored and corrupt, missing, the three failed downloads, damaged entries, and the local masters.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>

#include "MasterData/Tables.h"
#include "framework/MasterDataManager.h"
#include "framework/EncryptUtility.h"
#include "framework/SaveUtility.h"
#include "platform/engine/Application.h"
#include "platform/zip/ZipArchive.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HttpTestServer.h"

using namespace MasterDataTest;
using Orvane::MasterDataManager;

namespace {

class MasterDataManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        ScopedMasterSettings::Apply();
    }
    Tasks::Task<void> Load(const std::string& key) {
        auto task = _manager.LoadAsync(key);
        Pump(task);
        return task;
    }
    void Store(const Bytes& archive) { WriteFile(_manager.FilePath(), archive); }
    Bytes Zip() const { return MasterTool::WriteZip(SampleTables()); }
    bool Has(const char* line) { return Log().Contains(line); }

    ScopedMasterSettings _settings;
    MasterDataManager _manager;
    DownloadHook _hook;
};

template <class E>
void ExpectFault(const Tasks::Task<void>& task) {
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), E);
}

}  // namespace

TEST_F(MasterDataManagerTest, AStoredArchiveThatDecryptsAndUnzipsLoadsWithoutDownload) {
    Store(Archive(SampleTables(), "server-key"));
    _manager.SetDownloadDelegate(_hook.Delegate());
    auto task = Load("server-key");
    task.GetResult();
    EXPECT_EQ(_hook.calls, 0);
    EXPECT_TRUE(Has("ストレージのマスターデータの読込開始。"));
    EXPECT_TRUE(Has("マスターデータ読込完了"));
    EXPECT_FALSE(Has("マスターデータの読込完了"));
    // Every archive table but the local master is loaded.
    EXPECT_EQ(_manager.LoadedCount(), SampleTables().size());
    EXPECT_TRUE(_manager.IsLoaded(typeid(MasterData::Items)));
    EXPECT_TRUE(_manager.IsLoaded(typeid(MasterData::Friends)));  // file "consumable_items"
    EXPECT_FALSE(_manager.IsLoaded(typeid(MasterData::LocalTexts)));
    auto items = _manager.Get<MasterData::Items>();
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->ListByKey(10001).has_value());
}

TEST_F(MasterDataManagerTest, TheVersionHashIsTheSha256OfTheDecryptedZip) {
    Bytes zip = Zip();
    Store(MasterTool::Encrypt(zip, Sys::NullableString("k")));
    EXPECT_TRUE(ScopedMasterSettings::Hash().IsNull());
    auto task = _manager.LoadAsync("k");
    EXPECT_TRUE(ScopedMasterSettings::Hash().IsNull());  // published once the worker has completed
    Pump(task);
    task.GetResult();
    std::string expected = PythonSha256(zip, Temp().Path());
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(ScopedMasterSettings::Hash(), expected);
    EXPECT_TRUE(Has(("MasterData hash: " + expected).c_str()));
    // A release keeps the hash.
    _manager.Release();
    EXPECT_EQ(ScopedMasterSettings::Hash(), expected);
}

TEST_F(MasterDataManagerTest, AStoredArchiveOfAnotherKeyIsDownloadedAgain) {
    Store(Archive(SampleTables(), "old-key"));
    Bytes fresh = MasterTool::WriteZip(Without(SampleTables(), "helps"));
    _hook.archive = MasterTool::Encrypt(fresh, Sys::NullableString("new-key"));
    _manager.SetDownloadDelegate(_hook.Delegate());
    Load("new-key").GetResult();
    ASSERT_EQ(_hook.calls, 1);
    EXPECT_EQ(_hook.paths[0], _manager.FilePath());
    // A wrong key nearly always fails the padding; rarely the noise passes it and the zip check catches it.
    EXPECT_TRUE(Has("ストレージのマスターデータの展開に失敗した。") ||
                Has("ストレージのマスターデータが破損している可能性がある。"));
    EXPECT_TRUE(Has("最新のマスターデータを取得する。"));
    EXPECT_TRUE(Has("マスターデータの読込完了"));
    EXPECT_EQ(ScopedMasterSettings::Hash(), Orvane::EncryptUtility::CalcSha256(fresh));
    EXPECT_FALSE(_manager.IsLoaded(typeid(MasterData::Helps)));
    // The download rewrote the stored file: the next start loads it without a download.
    MasterDataManager next;
    auto again = next.LoadAsync("new-key");
    Pump(again);
    again.GetResult();
    EXPECT_EQ(_hook.calls, 1);
}

TEST_F(MasterDataManagerTest, AStoredArchiveThatIsNoZipLogsAndDownloadsKeepingItsHashFirst) {
    Bytes garbage(5000, 0x5a);
    Store(MasterTool::Encrypt(garbage, Sys::NullableString("k")));
    _hook.archive = Archive(SampleTables(), "k");
    _manager.SetDownloadDelegate(_hook.Delegate());
    Load("k").GetResult();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "ストレージのマスターデータが破損している可能性がある。"));
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 1);
    EXPECT_EQ(_hook.calls, 1);
    // The hash of the broken archive was stored before its unzip, so the download request carries it.
    ASSERT_EQ(_hook.hashAtCall.size(), 1u);
    EXPECT_EQ(_hook.hashAtCall[0], Orvane::EncryptUtility::CalcSha256(garbage));
    EXPECT_EQ(ScopedMasterSettings::Hash(), Orvane::EncryptUtility::CalcSha256(Zip()));
    EXPECT_EQ(_manager.LoadedCount(), SampleTables().size());
}

TEST_F(MasterDataManagerTest, AMissingArchiveIsDownloadedAndWithoutHookTheLoadFails) {
    {
        auto task = Load("k");
        ExpectFault<Sys::NullReferenceException>(task);
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "MasterDataManager.DownloadDelegateが登録されていない。"));
        EXPECT_FALSE(std::filesystem::exists(_manager.FilePath()));
        EXPECT_FALSE(Has("ストレージのマスターデータの読込開始。"));
    }
    _hook.archive = Archive(SampleTables(), "k");
    _manager.SetDownloadDelegate(_hook.Delegate());
    Load("k").GetResult();
    EXPECT_EQ(_hook.calls, 1);
    EXPECT_TRUE(std::filesystem::exists(_manager.FilePath()));
    EXPECT_EQ(_manager.LoadedCount(), SampleTables().size());
}

TEST_F(MasterDataManagerTest, EachKindOfFailedDownloadFailsTheLoadAndDisposesTheStream) {
    struct Case {
        DownloadHook::Mode mode;
        const char* kind;
    };
    for (Case c : {Case{DownloadHook::Mode::ErrorSet, "DownloadException"},
                   Case{DownloadHook::Mode::NoResponse, "NullReferenceException"},
                   Case{DownloadHook::Mode::Throw, "IOException"}}) {
        SCOPED_TRACE(c.kind);
        Log().Clear();
        DownloadHook hook;
        hook.mode = c.mode;
        _manager.SetDownloadDelegate(hook.Delegate());
        auto task = Load("k");
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.GetResult();
        } catch (const MasterDataManager::DownloadException& e) {
            EXPECT_EQ(c.mode, DownloadHook::Mode::ErrorSet);
            EXPECT_EQ(e.Response, hook.lastResponse);
            EXPECT_TRUE(hook.lastResponse->Data->IsDisposed());
        } catch (const std::exception& e) {
            EXPECT_STREQ(Sys::TypeNameOf(e), c.kind);
        }
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, std::string("マスターデータの読込に失敗した。\n") + c.kind));
        EXPECT_EQ(_manager.LoadedCount(), 0u);
    }
}

TEST_F(MasterDataManagerTest, AStoredArchiveWithADamagedTableEntryIsDownloadedAgain) {
    // One table entry whose directory lies: a stated size one short or one beyond the data, a wrong CRC-32, or
    // fewer compressed bytes than the deflate stream needs. Each is a damaged archive, never a partial table.
    struct Case {
        const char* what;
        std::size_t central, local;  // the field's offset in the central and in the local header (0: none)
        std::int64_t delta;          // added to the field
    };
    const Case cases[] = {
        {"stated size one short", 24, 22, -1},
        {"stated size one beyond", 24, 22, +1},
        {"wrong CRC", 16, 14, +1},
        {"deflate data cut short", 20, 18, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip = MasterTool::WriteZip({{"items", SampleTables()[0].Bytes}});
        for (std::size_t i = 0; i + 30 <= zip.size(); ++i) {
            std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | std::uint32_t(zip[i + 3]) << 24;
            std::size_t at = sig == 0x04034b50 ? i + c.local : sig == 0x02014b50 ? i + c.central : 0;
            if (!at) continue;
            std::uint32_t v = zip[at] | zip[at + 1] << 8 | zip[at + 2] << 16 | std::uint32_t(zip[at + 3]) << 24;
            v = static_cast<std::uint32_t>(v + c.delta);
            for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
        Log().Clear();
        _manager.Release();
        Store(MasterTool::Encrypt(zip, Sys::NullableString("k")));
        DownloadHook hook;
        hook.archive = Archive(SampleTables(), "k");
        _manager.SetDownloadDelegate(hook.Delegate());
        Load("k").GetResult();
        EXPECT_EQ(hook.calls, 1);
        EXPECT_TRUE(Has("ストレージのマスターデータが破損している可能性がある。"));
        EXPECT_EQ(Log().Count(Sys::LogType::Exception), 1);
        EXPECT_EQ(_manager.LoadedCount(), SampleTables().size());
    }
}

TEST_F(MasterDataManagerTest, TablesStatingMoreThanTheBudgetAreRefusedBeforeInflating) {
    // The budget is the table tool's own limit unless set otherwise.
    EXPECT_EQ(MasterDataManager::MaxArchiveSize, MasterTool::MaxZipTotal);
    struct BudgetScope {
        std::uint64_t saved = MasterDataManager::MaxArchiveSize;
        ~BudgetScope() { MasterDataManager::MaxArchiveSize = saved; }
    } scope;
    // 2 MiB of one byte deflate to a few KiB: the archive is small, its table is not.
    const Bytes bomb(2u << 20, 0);
    const Tables tables = {{"items", SampleTables()[0].Bytes}, {"more/texts", bomb}};
    MasterDataManager::MaxArchiveSize = 1u << 20;
    {
        _hook.archive = Archive(tables, "k");
        _manager.SetDownloadDelegate(_hook.Delegate());
        auto task = Load("k");
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.GetResult();
            ADD_FAILURE() << "over the budget but loaded";
        } catch (const Zip::InvalidArchiveException& e) {
            // Refused on the stated sizes: the damaged table (all zeros is no table) was never reached.
            EXPECT_NE(std::string(e.what()).find("budget"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(Has("マスターデータの読込に失敗した。\nInvalidArchiveException"));
        EXPECT_EQ(_manager.LoadedCount(), 0u);
    }
    // Stored over the budget: a damaged stored archive, downloaded again.
    Log().Clear();
    Store(Archive(tables, "k"));
    DownloadHook hook;
    hook.archive = Archive(SampleTables(), "k");
    _manager.SetDownloadDelegate(hook.Delegate());
    Load("k").GetResult();
    EXPECT_EQ(hook.calls, 1);
    EXPECT_TRUE(Has("ストレージのマスターデータが破損している可能性がある。"));
    // An entry that names no table is never inflated and does not count.
    _manager.Release();
    Store(Archive({{"items", SampleTables()[0].Bytes}, {"unknown_table", bomb}}, "k"));
    Load("k").GetResult();
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(_manager.LoadedCount(), 1u);
    // A decrypted archive larger than the budget is refused before it is read.
    MasterDataManager::MaxArchiveSize = 1024;
    _hook.archive = Archive(SampleTables(), "k");
    std::filesystem::remove(_manager.FilePath());
    _manager.SetDownloadDelegate(_hook.Delegate());
    auto task = Load("k");
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
    } catch (const Zip::InvalidArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("larger than its budget"), std::string::npos) << e.what();
    }
}

TEST_F(MasterDataManagerTest, AFailedStoredAttemptLeavesNoBufferForTheDownloadedLoad) {
    // The stored zip holds a sound items table first, then a damaged table: the attempt fails half-way.
    Tables stored = {{"items", SampleTables()[0].Bytes}, {"costs", Bytes(64, 0xff)}};
    for (const auto& t : SampleTables()) {
        if (t.FileName == "items") stored[0].Bytes = t.Bytes;
    }
    Store(MasterTool::Encrypt(MasterTool::WriteZip(stored), Sys::NullableString("k")));
    _hook.archive = Archive(Without(SampleTables(), "items"), "k");
    _manager.SetDownloadDelegate(_hook.Delegate());
    Load("k").GetResult();
    EXPECT_EQ(_hook.calls, 1);
    EXPECT_FALSE(_manager.IsLoaded(typeid(MasterData::Items)));
    EXPECT_TRUE(_manager.IsLoaded(typeid(MasterData::Costs)));
}

TEST_F(MasterDataManagerTest, ADamagedDownloadFailsAndPublishesNothing) {
    Tables tables = SampleTables();
    tables.push_back({"more/costs", Bytes(64, 0xff)});  // a later entry of the same table, damaged
    _hook.archive = Archive(tables, "k");
    _manager.SetDownloadDelegate(_hook.Delegate());
    auto task = Load("k");
    ExpectFault<Zip::InvalidArchiveException>(task);
    EXPECT_TRUE(Has("マスターデータの読込に失敗した。\nInvalidArchiveException"));
    EXPECT_EQ(_manager.LoadedCount(), 0u);
    // The hash still comes before the unzip.
    EXPECT_EQ(ScopedMasterSettings::Hash(), Orvane::EncryptUtility::CalcSha256(MasterTool::WriteZip(tables)));
}

TEST_F(MasterDataManagerTest, EntriesMatchByTheirExactFileNameAfterTheLastSlash) {
    Bytes items, texts, local;
    for (const auto& t : SampleTables()) {
        if (t.FileName == "items") items = t.Bytes;
        if (t.FileName == "texts") texts = t.Bytes;
    }
    local = MasterTool::BuildTable(*MasterData::FindTableByFileName("local_texts"),
                                   R"({"list":[{"id":1,"text_key":"A","ja":"a"}]})", "local");
    Tables tables = {{"folder/deeper/items", items}, {"texts.json", texts}, {"Texts", texts},
                     {"local_texts", local},         {"unknown_table", texts}, {"dir/", {}}};
    Store(Archive(tables, "k"));
    Load("k").GetResult();
    EXPECT_EQ(_manager.LoadedCount(), 1u);
    EXPECT_TRUE(_manager.IsLoaded(typeid(MasterData::Items)));
    EXPECT_FALSE(_manager.IsLoaded(typeid(MasterData::Texts)));
    EXPECT_FALSE(_manager.IsLoaded(typeid(MasterData::LocalTexts)));
}

TEST_F(MasterDataManagerTest, GetCachesTheRootUntilReleaseAndRowsOutliveTheRelease) {
    auto missing = _manager.Get<MasterData::Items>();
    EXPECT_FALSE(missing);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error,
                               "MasterData.Items は読み込まれていません。\nLoadLocalAsyncかLoadAsyncを実行しているか確認してください。"));
    Store(Archive(SampleTables(), "k"));
    Load("k").GetResult();
    auto first = _manager.Get<MasterData::Items>();
    auto second = _manager.Get<MasterData::Items>();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first == *second);
    auto row = first->ListByKey(10001);
    ASSERT_TRUE(row);
    _manager.Release();
    EXPECT_EQ(_manager.LoadedCount(), 0u);
    EXPECT_FALSE(_manager.Get<MasterData::Items>());
    EXPECT_EQ(row->Id(), 10001);  // the row keeps its bytes
    Load("k").GetResult();
    auto third = _manager.Get<MasterData::Items>();
    ASSERT_TRUE(third);
    EXPECT_FALSE(*third == *first);
}

TEST_F(MasterDataManagerTest, LocalMastersLoadFromTheStreamingFolder) {
    auto path = MasterDataManager::StreamingMasterDataDirectory() + "/local_texts";
    EXPECT_EQ(path, Engine::Application::StreamingAssetsPath() + "/MasterData/local_texts");
    {
        auto task = _manager.LoadLocalAsync();
        Pump(task);
        ExpectFault<Sys::FileNotFoundException>(task);
    }
    WriteFile(path, MasterTool::BuildLocalMaster(SampleSource("shipped/local_texts.json")));
    auto task = _manager.LoadLocalAsync();
    Pump(task);
    task.GetResult();
    EXPECT_EQ(_manager.LoadedCount(), 1u);
    auto texts = _manager.Get<MasterData::LocalTexts>();
    ASSERT_TRUE(texts);
    EXPECT_GT(texts->ListLength(), 0);

    // A damaged local master is refused; an empty list loads nothing.
    _manager.Release();
    WriteFile(path, MasterTool::Encrypt(Bytes(40, 0xee), Sys::NullableString()));
    auto damaged = _manager.LoadLocalAsync();
    Pump(damaged);
    ExpectFault<Sys::InvalidDataException>(damaged);
    Orvane::FrameworkSettings::Object()->LocalMasters.clear();
    auto none = _manager.LoadLocalAsync();
    Pump(none);
    none.GetResult();
    EXPECT_EQ(_manager.LoadedCount(), 0u);
}

TEST_F(MasterDataManagerTest, ALaterEntryOfOneTableReplacesTheEarlierOne) {
    const auto* items = MasterData::FindTableByFileName("items");
    Tables tables = {{"a/items", MasterTool::BuildTable(*items, R"({"list":[{"id": 1}]})", "a")},
                     {"b/items", MasterTool::BuildTable(*items, R"({"list":[{"id": 2}]})", "b")}};
    Store(Archive(tables, "k"));
    Load("k").GetResult();
    auto root = _manager.Get<MasterData::Items>();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ListLength(), 1);
    EXPECT_EQ(root->List(0)->Id(), 2);
}

TEST_F(MasterDataManagerTest, SomethingInTheWayOfTheStoredArchiveIsRemovedAndTheArchiveDownloaded) {
    // A folder (empty or not) or another kind of file at the archive's path would fail every start: it is a
    // damaged stored archive, removed, and the download takes its place.
    const std::string path = _manager.FilePath();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"an empty folder", [&] { std::filesystem::create_directories(path); }},
        {"a folder with files", [&] {
             std::filesystem::create_directories(path + "/inner");
             WriteFile(path + "/inner/file", Bytes(10, 1));
         }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        Log().Clear();
        _manager.Release();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        make();
        DownloadHook hook;
        hook.archive = Archive(SampleTables(), "k");
        _manager.SetDownloadDelegate(hook.Delegate());
        Load("k").GetResult();
        EXPECT_EQ(hook.calls, 1);
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "ストレージのマスターデータが破損している可能性がある。"));
        EXPECT_TRUE(Has("The stored master data was not a readable file and has been removed."));
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(_manager.LoadedCount(), SampleTables().size());
        // The next start loads the stored file without a download.
        MasterDataManager next;
        auto again = next.LoadAsync("k");
        Pump(again);
        again.GetResult();
        EXPECT_EQ(hook.calls, 1);
    }
}

TEST_F(MasterDataManagerTest, AnUnreadableOrUnremovableStoredArchiveIsSaidPlainly) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and removes everything; run as another user";
    const std::string path = _manager.FilePath();
    const auto folder = std::filesystem::path(path).parent_path();
    {
        // Unreadable: removed and downloaded again.
        Store(Archive(SampleTables(), "k"));
        std::filesystem::permissions(path, std::filesystem::perms::none);
        DownloadHook hook;
        hook.archive = Archive(SampleTables(), "k");
        _manager.SetDownloadDelegate(hook.Delegate());
        Load("k").GetResult();
        EXPECT_EQ(hook.calls, 1);
        EXPECT_TRUE(Has("The stored master data is unreadable"));
    }
    {
        // A folder in a folder the app may not change: it stays, and the log says why the download cannot land.
        Log().Clear();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        DownloadHook hook;
        hook.archive = Archive(SampleTables(), "k");
        _manager.SetDownloadDelegate(hook.Delegate());
        auto task = Load("k");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_TRUE(Has("cannot be removed"));
    }
}

TEST_F(MasterDataManagerTest, AJarPathIsReadThroughAWebRequest) {
    // The shipped folder served over HTTP on 127.0.0.1, named with the "jar:" prefix.
    const Bytes shipped = MasterTool::BuildLocalMaster(SampleSource("shipped/local_texts.json"));
    TestSupport::HttpTestServer host;
    std::vector<std::string> asked;
    std::mutex mutex;
    host.Server().set_keep_alive_max_count(1);  // no idle connection to wait for at the end
    host.Server().Get(R"(/app/(.*))", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            asked.push_back(request.path);
        }
        if (request.path == "/app/streaming/MasterData/local_texts") {
            response.set_content(std::string(shipped.begin(), shipped.end()), "application/octet-stream");
        } else {
            response.status = 404;
        }
    });
    host.Start();
    const std::string saved = Engine::Application::StreamingAssetsPath();
    struct Restore {
        std::string path;
        ~Restore() { Engine::Application::SetStreamingAssetsPath(path); }
    } restore{saved};
    Engine::Application::SetStreamingAssetsPath("jar:" + host.BaseUrl() + "/app/streaming");
    EXPECT_EQ(MasterDataManager::StreamingMasterDataDirectory(), "jar:" + host.BaseUrl() + "/app/streaming/MasterData");

    auto task = _manager.LoadLocalAsync();
    Pump(task);
    task.GetResult();
    EXPECT_EQ(_manager.LoadedCount(), 1u);
    auto texts = _manager.Get<MasterData::LocalTexts>();
    ASSERT_TRUE(texts);
    EXPECT_GT(texts->ListLength(), 0);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(asked, std::vector<std::string>{"/app/streaming/MasterData/local_texts"});
    }

    // A failed request fails the load with an I/O error naming the path; nothing is loaded.
    _manager.Release();
    Engine::Application::SetStreamingAssetsPath("jar:" + host.BaseUrl() + "/app/elsewhere");
    auto missing = _manager.LoadLocalAsync();
    Pump(missing);
    ExpectFault<Sys::IOException>(missing);
    EXPECT_EQ(_manager.LoadedCount(), 0u);
}

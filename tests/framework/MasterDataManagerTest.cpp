// The archive loader's roads with real archives built by the table tool: stored and valid, stored with another
// key, stored and corrupt, missing, the three failed downloads, damaged entries, and the local masters.
#include <gtest/gtest.h>

#include "MasterData/Tables.h"
#include "framework/MasterDataManager.h"
#include "framework/EncryptUtility.h"
#include "framework/SaveUtility.h"
#include "platform/engine/Application.h"
#include "platform/zip/ZipArchive.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/EngineFixture.h"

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

TEST_F(MasterDataManagerTest, AStoredArchiveWithATruncatedOrOverlongTableIsDownloadedAgain) {
    for (std::uint32_t delta : {0u, 1u}) {
        Bytes zip = MasterTool::WriteZip({{"items", SampleTables()[0].Bytes}});
        // Forge the stated size of the only entry in both headers: one short, then one beyond.
        std::uint32_t real = static_cast<std::uint32_t>(SampleTables()[0].Bytes.size());
        std::uint32_t forged = delta == 0 ? real - 1 : real + 1;
        for (std::size_t i = 0; i + 30 <= zip.size(); ++i) {
            std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | std::uint32_t(zip[i + 3]) << 24;
            std::size_t at = sig == 0x04034b50 ? i + 22 : sig == 0x02014b50 ? i + 24 : 0;
            for (int b = 0; at && b < 4; ++b) zip[at + b] = static_cast<std::uint8_t>(forged >> (8 * b));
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

TEST_F(MasterDataManagerTest, AStoredArchiveThatCannotBeReadFailsWithoutDownload) {
    std::filesystem::create_directories(_manager.FilePath());  // something is there, but no file
    _manager.SetDownloadDelegate(_hook.Delegate());
    auto task = Load("k");
    ExpectFault<Sys::FileNotFoundException>(task);
    try {
        task.GetResult();
    } catch (const Sys::FileNotFoundException& e) {
        EXPECT_STREQ(e.what(), "ストレージに保存されているマスターデータが存在しない。");
    }
    EXPECT_EQ(_hook.calls, 0);
    EXPECT_TRUE(ScopedMasterSettings::Hash().IsNull());
}

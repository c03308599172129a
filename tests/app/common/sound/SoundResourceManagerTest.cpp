/*
 * Runs the sound downloader against a local file host and a temporary folder. The usual order is
 * GetServerHash, then PrepareForDownload, which lists the server rows whose tag the local catalog
 * lacks, then DownloadSoundResource, which fetches them, updates the local catalog and stores the
 * new hash only if no file failed. IsNecessaryToDownload answers from the local and the server
 * hash, which are read through static methods. Song files are counted in the preparation but
 * skipped by the general download; DownloadSong fetches them one song at a time.
 */
#include "app/common/sound/SoundResourceManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/SaveUtility.h"
#include "tests/app/common/sound/SoundTestSupport.h"

namespace fs = std::filesystem;

class SoundResourceManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        _host.UseAsAssetHost();
        // The services are filled before Initialize, so the manager starts with this test's host
        // names and hash store.
        auto& services = SoundServices::Current();
        services.ResourcesHostname = [] { return Sys::NullableString("resources"); };
        services.HashStore = _store;
        services.PlayRecord = _record;
        _manager = std::make_shared<SoundResourceManager>();
        _manager->Initialize();
    }

    void Serve(const std::string& path, const std::string& content) { _host.Serve(path, content); }
    void Unserve(const std::string& path) { _host.Unserve(path); }
    int Hits(const std::string& path) { return _host.Hits(path); }
    // Binary mode keeps the line endings as written, so catalogs can be compared exactly. A file
    // that cannot be opened reads as an empty string, so a missing file has to be tested with
    // exists.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string LocalCatalog() const { return Read(External() / "catalog_download_sounds.csv"); }

    // Serves every catalog row's file (content = its path) and the hash file.
    void ServeCatalog(const std::string& hash, const std::vector<std::tuple<std::string, int, std::string>>& rows) {
        std::string csv = "FullName,Size,Tag\n";
        for (const auto& [path, size, tag] : rows) {
            csv += path + "," + std::to_string(size) + "," + tag + "\n";
            // The tag is part of the content, so a test can tell a file that was fetched again
            // from the one it replaced.
            Serve(path, "data of " + path + " " + tag);
        }
        Serve("catalog_externals_sounds.csv", csv);
        Serve("catalog_externals_sounds_update.txt", "Hash\n" + hash + "\n");
    }

    // Members are destroyed in reverse order, so the fixture lets go of the manager before the
    // host shuts down.
    SoundFileHost _host;
    std::shared_ptr<MemoryHashStore> _store = std::make_shared<MemoryHashStore>();
    std::shared_ptr<TestPlayRecord> _record = std::make_shared<TestPlayRecord>();
    std::shared_ptr<SoundResourceManager> _manager;
};

TEST_F(SoundResourceManagerTest, ServerHashSkipsHashLinesAndWaitsForTheServerInformation) {
    bool hostKnown = false;
    SoundServices::Current().ResourcesHostname = [&hostKnown] {
        return hostKnown ? Sys::NullableString("resources") : Sys::NullableString("");
    };
    // The first two lines begin with Hash and are skipped, so abc123 is the first line that
    // counts. The carriage return is cut off and the line after it is ignored.
    Serve("catalog_externals_sounds_update.txt", "Hash,x\r\nHashValue\r\nabc123\r\nnext\r\n");
    EXPECT_EQ(SoundResourceManager::LocalHash(), "");  // nothing stored yet
    auto task = _manager->GetServerHash();
    // The host name is still empty, so the task waits over the frames and asks again. It completes
    // only after hostKnown changes.
    Step(5);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(_manager->IsNecessaryToDownload());  // no server hash yet
    hostKnown = true;
    EXPECT_TRUE(Await(task));
    EXPECT_EQ(SoundResourceManager::ServerHash(), "abc123");
    EXPECT_TRUE(_manager->IsNecessaryToDownload());
}

TEST_F(SoundResourceManagerTest, AHashFileWithoutAHashOrAFailedFetchAsksForNoDownload) {
    // SetUp has already initialized the manager with an empty store, so the local hash has to be
    // read again after this change.
    _store->value = "stored";
    _manager->GetLocalHash();
    // Both lines begin with Hash, so no hash is left. The server hash then takes the local value,
    // the two are equal, and a broken hash file does not set off a download.
    Serve("catalog_externals_sounds_update.txt", "Hash1\nHash2\n");
    EXPECT_FALSE(Await(_manager->GetServerHash()));
    EXPECT_EQ(SoundResourceManager::ServerHash(), "stored");
    EXPECT_FALSE(_manager->IsNecessaryToDownload());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "SoundResourceManager.Initialize: Hash値の取得に失敗しました"));

    Unserve("catalog_externals_sounds_update.txt");
    EXPECT_FALSE(Await(_manager->GetServerHash()));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "■Hash取得エラー : "));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, " ： 404"));
}

TEST_F(SoundResourceManagerTest, AFirstDownloadFetchesEveryFileButSongsAndStoresTheHash) {
    ServeCatalog("h1", {{"CS_Bgm.acb", 100, "t1"},
                        {"CS_Bgm.awb", 2000, "t1"},
                        {"sub/CS_SE_Common.acb", 50, "t1"},
                        {"CS_Song002.acb", 10, "t1"},
                        {"CS_Song002.awb", 4000, "t1"}});
    ASSERT_TRUE(Await(_manager->GetServerHash()));
    ASSERT_TRUE(_manager->IsNecessaryToDownload());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    EXPECT_EQ(_manager->NumDownloadFile, 5);
    // The total includes the song rows: 100 + 2000 + 50 + 10 + 4000 = 6160.
    EXPECT_EQ(_manager->DownloadTotalSize, 6160);
    EXPECT_EQ(_manager->DownloadedFileCount, 0);
    EXPECT_FALSE(Log().Contains("■CheckCatalogForUpdate"));

    ASSERT_TRUE(Await(_manager->DownloadSoundResource()));
    EXPECT_FALSE(_manager->Downloading);
    // The two song rows are passed over, so the finished counts stay below the prepared ones: 3 of
    // 5 files and 100 + 2000 + 50 = 2150 bytes.
    EXPECT_EQ(_manager->DownloadedFileCount, 3);
    EXPECT_EQ(_manager->DownloadedFileSize, 2150);
    EXPECT_EQ(Read(External() / "CS_Bgm.awb"), "data of CS_Bgm.awb t1");
    EXPECT_EQ(Read(External() / "sub/CS_SE_Common.acb"), "data of sub/CS_SE_Common.acb t1");
    EXPECT_EQ(Hits("CS_Song002.awb"), 0);
    EXPECT_FALSE(fs::exists(External() / "CS_Song002.acb"));
    // The local catalog has no header line and lists only what was fetched. The song rows are
    // missing from it, so a later preparation lists them again.
    EXPECT_EQ(LocalCatalog(), "CS_Bgm.acb,100,t1\nCS_Bgm.awb,2000,t1\nsub/CS_SE_Common.acb,50,t1\n");
    EXPECT_EQ(_store->value, "h1");
    EXPECT_EQ(SoundResourceManager::LocalHash(), "h1");
    EXPECT_FALSE(_manager->IsNecessaryToDownload());
}

TEST_F(SoundResourceManagerTest, AChangedCatalogFetchesNewTagsOnlyWhateverTheSizes) {
    ServeCatalog("h1", {{"CS_Bgm.acb", 100, "t1"}, {"CS_Bgm.awb", 2000, "t1"}, {"CS_SE_Common.acb", 50, "t1"}});
    Await(_manager->GetServerHash());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    ASSERT_TRUE(Await(_manager->DownloadSoundResource()));

    // The same hash again: nothing to do.
    Await(_manager->GetServerHash());
    EXPECT_FALSE(_manager->IsNecessaryToDownload());

    ServeCatalog("h2", {{"CS_Bgm.acb", 120, "t2"},         // new tag
                        {"CS_Bgm.awb", 9999, "t1"},        // same tag, other size: kept
                        {"CS_SE_Common.acb", 50, "t1"},
                        {"CS_Voice_Common.acb", 70, "t1"}});  // new file
    Await(_manager->GetServerHash());
    ASSERT_TRUE(_manager->IsNecessaryToDownload());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    EXPECT_EQ(_manager->NumDownloadFile, 2);
    // Only the row with the new tag and the new file count: 120 + 70. The size change of
    // CS_Bgm.awb is not looked at, because the tag decides.
    EXPECT_EQ(_manager->DownloadTotalSize, 190);
    ASSERT_TRUE(Await(_manager->DownloadSoundResource()));
    EXPECT_EQ(Hits("CS_Bgm.acb"), 2);
    EXPECT_EQ(Hits("CS_Bgm.awb"), 1);
    EXPECT_EQ(Read(External() / "CS_Bgm.acb"), "data of CS_Bgm.acb t2");
    // Rows that were kept come first with their old values, so CS_Bgm.awb still says 2000 and not
    // 9999. The newly fetched rows follow in the order of the server catalog.
    EXPECT_EQ(LocalCatalog(), "CS_Bgm.awb,2000,t1\nCS_SE_Common.acb,50,t1\nCS_Bgm.acb,120,t2\nCS_Voice_Common.acb,70,t1\n");
    EXPECT_EQ(_store->value, "h2");
}

TEST_F(SoundResourceManagerTest, OneFailedFileKeepsTheOldHashAndIsListedAgainNextTime) {
    std::vector<std::tuple<std::string, int, std::string>> rows;
    for (int i = 0; i < 10; ++i) rows.emplace_back("file" + std::to_string(i) + ".acb", 10, "t");
    rows.emplace_back("CS_Song009.awb", 5, "t");
    ServeCatalog("h1", rows);
    // The catalog still lists the file, but the host now answers its request with an error.
    Unserve("file4.acb");
    Await(_manager->GetServerHash());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    EXPECT_EQ(_manager->NumDownloadFile, 11);
    EXPECT_FALSE(Await(_manager->DownloadSoundResource()));
    // A failed file does not stop the others: file5 to file9 are still fetched, which makes 9 of
    // 10.
    EXPECT_EQ(_manager->DownloadedFileCount, 9);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "■DownloadSoundResourceFile Fail:file4.acb"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "■DownloadSoundResourceFile エラーで中断"));
    // With the hash not stored, the next check asks for a download again. As file4 is not in the
    // local catalog either, the next run picks up that file without fetching the other nine again.
    EXPECT_FALSE(_store->value.has_value());
    EXPECT_TRUE(_manager->IsNecessaryToDownload());
    EXPECT_FALSE(fs::exists(External() / "file4.acb"));
    EXPECT_EQ(LocalCatalog().find("file4"), std::string::npos);

    Serve("file4.acb", "late");
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    EXPECT_EQ(_manager->NumDownloadFile, 2);  // the failed file and the song row
    // 10 for the failed file and 5 for the song row.
    EXPECT_EQ(_manager->DownloadTotalSize, 15);
    EXPECT_TRUE(Await(_manager->DownloadSoundResource()));
    // The song row is skipped, not failed, so it does not keep the hash from being stored.
    EXPECT_EQ(_store->value, "h1");
}

TEST_F(SoundResourceManagerTest, PathsThatLeaveTheSoundFolderAreFailedEntries) {
    // Six of the seven rows have a path that is refused. The last of those has a song name, and it
    // must count as a failure instead of being skipped quietly as a song.
    ServeCatalog("h1", {{"../escape.acb", 1, "t"},
                        {"/abs.acb", 1, "t"},
                        {"sub\\back.acb", 1, "t"},
                        {"sub/./dot.acb", 1, "t"},
                        {"c:drive.acb", 1, "t"},
                        {"../CS_Song666.acb", 1, "t"},
                        {"ok.acb", 1, "t"}});
    Await(_manager->GetServerHash());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    // The preparation still counts the refused rows; they are turned down one by one when the
    // download reaches them.
    EXPECT_EQ(_manager->NumDownloadFile, 7);
    EXPECT_FALSE(Await(_manager->DownloadSoundResource()));
    EXPECT_EQ(_manager->DownloadedFileCount, 1);
    for (const char* bad : {"../escape.acb", "/abs.acb", "sub\\back.acb", "sub/./dot.acb", "c:drive.acb", "../CS_Song666.acb"}) {
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, std::string("Rejected sound path: ") + bad)) << bad;
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, std::string("■DownloadSoundResourceFile Fail:") + bad)) << bad;
    }
    EXPECT_FALSE(fs::exists(External().parent_path() / "escape.acb"));
    EXPECT_FALSE(fs::exists(External() / "sub"));
    // A refused path is not even requested from the host.
    EXPECT_EQ(Hits("abs.acb") + Hits("escape.acb"), 0);
    EXPECT_EQ(LocalCatalog(), "ok.acb,1,t\n");
    EXPECT_FALSE(_store->value.has_value());
    // The single file call applies the same check, so it cannot be used to get round the catalog
    // run.
    EXPECT_FALSE(Await(_manager->DownloadSoundResourceFile("../escape.acb", false)));
}

TEST_F(SoundResourceManagerTest, MalformedCatalogsEndThePreparationWithAnError) {
    Await(_manager->GetServerHash());
    Serve("catalog_externals_sounds_update.txt", "h\n");
    struct Case {
        const char* name;
        std::string local;
        std::string server;
    };
    // A row needs three fields, path, size and tag, with a number for the size, and a path may
    // stand only once in the local catalog.
    const Case cases[] = {
        {"local path twice", "a.acb,1,t\na.acb,1,t\n", "FullName,Size,Tag\n"},
        {"local line too short", "a.acb,1\n", "FullName,Size,Tag\n"},
        {"server size not a number", "", "FullName,Size,Tag\na.acb,big,t\n"},
        {"server line too short", "", "a.acb,1\n"},
    };
    for (const Case& c : cases) {
        fs::create_directories(External());
        {
            // The inner block closes the stream, so the whole text is on disk before the
            // preparation reads it.
            std::ofstream out(External() / "catalog_download_sounds.csv", std::ios::binary | std::ios::trunc);
            out << c.local;
        }
        Serve("catalog_externals_sounds.csv", c.server);
        auto task = _manager->PrepareForDownload();
        // Polled by hand because the task is expected to fault, and the fault is checked before
        // GetResult throws it. The limit makes a task that hangs fail the assertion below instead
        // of blocking the run.
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(task.IsCompleted()) << c.name;
        EXPECT_TRUE(task.IsFaulted()) << c.name;
        EXPECT_THROW(task.GetResult(), Sys::Exception) << c.name;
    }
    // A catalog that cannot be fetched is an ordinary failure, with false and a log entry, while
    // malformed content faults the task.
    Unserve("catalog_externals_sounds.csv");
    EXPECT_FALSE(Await(_manager->PrepareForDownload()));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "■DownloadSoundResourceFileでエラー"));
}

TEST_F(SoundResourceManagerTest, DownloadSongFetchesBothFilesWithProgressOnTheStreamFile) {
    Serve("CS_Song002.acb", "bank");
    std::vector<float> progress;
    _manager->FileDownloadProgress().Subscribe([&](float p) { progress.push_back(p); });
    // The stream file arrives slowly in chunks, so progress is seen between 0 and 1.
    _host.SendSlowly("slow.awb");
    Serve("slow.acb", "bank");
    EXPECT_TRUE(Await(_manager->DownloadSong("slow")));
    EXPECT_EQ(fs::file_size(External() / "slow.awb"), SoundFileHost::SlowSize);
    EXPECT_TRUE(_manager->IsDownloadSong("slow"));
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // The bank file is fetched as well. If it reported a run of its own from 0 to 1, the series
    // would drop back to 0 and not be sorted.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));

    // A missing stream file fails the song; the local catalog and the hash are untouched.
    EXPECT_FALSE(_manager->IsDownloadSong("CS_Song002"));
    // Only the bank of this song is served, so the download fails on its second file, and a bank
    // alone does not make the song count as downloaded.
    EXPECT_FALSE(Await(_manager->DownloadSong("CS_Song002")));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "CS_Song002.awbのダウンロードに失敗しました。"));
    EXPECT_FALSE(_manager->IsDownloadSong("CS_Song002"));
    // Neither file is served here. The log names the acb, since that file is asked for first.
    EXPECT_FALSE(Await(_manager->DownloadSong("CS_Song404")));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "CS_Song404.acbのダウンロードに失敗しました。"));
    EXPECT_FALSE(Await(_manager->DownloadSong("../CS_Song002")));
    EXPECT_FALSE(_manager->IsDownloadSong("../slow"));
    EXPECT_FALSE(fs::exists(External() / "catalog_download_sounds.csv"));
    EXPECT_FALSE(_store->value.has_value());
}

TEST_F(SoundResourceManagerTest, SongSizesComeFromTheLocalCopyOfTheServerCatalog) {
    ServeCatalog("h1", {{"CS_Song002.acb", 10, "t"}, {"CS_Song002.awb", 4000, "t"}});
    Await(_manager->GetServerHash());
    // The preparation leaves a local copy of the server catalog, and the size lookups read that
    // copy, so no sound file has to be fetched first.
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    // Both files of the song are added up, 10 + 4000. A file that is not in the catalog counts as
    // 0.
    EXPECT_EQ(Await(_manager->DownloadSongSize("CS_Song002")), 4010);
    EXPECT_EQ(Await(_manager->DownloadFileSize("CS_Song003.acb")), 0);
}

TEST_F(SoundResourceManagerTest, CancellingStopsAfterTheFileInFlight) {
    ServeCatalog("h1", {{"a.acb", 1, "t"}, {"b.acb", 1, "t"}, {"c.acb", 1, "t"}});
    Await(_manager->GetServerHash());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    Tasks::CancellationTokenSource source;
    // The token is cancelled before the run starts, yet a.acb is still fetched: the token is
    // looked at after a file, not before it. The run then ends ahead of b.acb and stores no hash.
    source.Cancel();
    EXPECT_FALSE(Await(_manager->DownloadSoundResource(source.Token())));
    EXPECT_EQ(_manager->DownloadedFileCount, 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "中断"));
    EXPECT_EQ(Hits("b.acb"), 0);
    EXPECT_FALSE(_store->value.has_value());
}

TEST_F(SoundResourceManagerTest, DeletingTheCacheWipesFilesHashAndSongSelection) {
    ServeCatalog("h1", {{"CS_Bgm.acb", 1, "t"}});
    Await(_manager->GetServerHash());
    ASSERT_TRUE(Await(_manager->PrepareForDownload()));
    ASSERT_TRUE(Await(_manager->DownloadSoundResource()));
    ASSERT_FALSE(_manager->IsNecessaryToDownload());
    _record->entries = {{60002, true}};
    _manager->DeleteSoundCache();
    EXPECT_FALSE(fs::exists(External()));
    EXPECT_FALSE(_store->value.has_value());
    // The hash is null after the wipe, not the empty string a fresh store gives. It differs from
    // the server hash h1, so a download is wanted again.
    EXPECT_TRUE(SoundResourceManager::LocalHash().IsNull());
    // The wipe also resets the song selection once, because 60002 can no longer be played. The
    // shipped song 60001 is selected afterwards.
    EXPECT_EQ(_record->resets, 1);
    EXPECT_TRUE(_record->IsEntrySong(60001));
    EXPECT_FALSE(_record->IsEntrySong(60002));
    EXPECT_TRUE(_manager->IsNecessaryToDownload());
    EXPECT_FALSE(_manager->IsDownloadSong("CS_Bgm"));
}

TEST_F(SoundResourceManagerTest, ByDefaultTheHashIsKeptInTheEncryptedSaveStore) {
    // Without a store in the services the manager falls back to the save store. A new manager is
    // made because the one from SetUp was initialized with the memory store.
    SoundServices::Current().HashStore = nullptr;
    ServeCatalog("h7", {{"a.acb", 1, "t"}});
    auto manager = std::make_shared<SoundResourceManager>();
    manager->Initialize();
    EXPECT_EQ(SoundResourceManager::LocalHash(), "");
    Await(manager->GetServerHash());
    ASSERT_TRUE(Await(manager->PrepareForDownload()));
    ASSERT_TRUE(Await(manager->DownloadSoundResource()));
    ASSERT_TRUE(Orvane::SaveUtility::Exists("SOUND_RESOURCE_HASH_KEY"));
    EXPECT_EQ(Orvane::SaveUtility::Load<std::string>("SOUND_RESOURCE_HASH_KEY"), "h7");
    // A second manager stands for the next start of the app. Its DeleteSoundCache removes the
    // saved key itself, not just the value held in memory.
    auto next = std::make_shared<SoundResourceManager>();
    next->Initialize();
    EXPECT_EQ(SoundResourceManager::LocalHash(), "h7");
    next->DeleteSoundCache();
    EXPECT_FALSE(Orvane::SaveUtility::Exists("SOUND_RESOURCE_HASH_KEY"));
}

TEST_F(SoundResourceManagerTest, WithoutAnAssetHostNothingIsRequestedAndNothingIsAsked) {
    // A null host name means there is no server to ask. The hash check fails at once, and the
    // manager must not ask for a download it could not carry out.
    SoundServices::Current().AssetBundleHostname = [] { return Sys::NullableString(); };
    auto manager = std::make_shared<SoundResourceManager>();
    manager->Initialize();
    EXPECT_FALSE(Await(manager->GetServerHash()));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "s3アドレス取得失敗"));
    EXPECT_FALSE(manager->IsNecessaryToDownload());
    EXPECT_FALSE(Await(manager->PrepareForDownload()));
    EXPECT_FALSE(Await(manager->DownloadSong("CS_Song002")));
    // Counted over the whole test: the preparation and the song download also gave up before
    // sending a request.
    EXPECT_EQ(_host.Requests(), 0);
}

/*
 * Runs AddressablesUtility against a local asset host: naming, fetching, skipping and deleting
 * catalogs, then size and location queries on what was loaded. The fixture publishes one small
 * catalog in which all three assets also need the shared bundle, so sizes can be worked out by
 * hand. Tests drive the tasks with Pump and then look at the host's hit counts, the local folder,
 * the log and the versions left in Api. The settings are static, so SetUp assigns them before each
 * test and a test may change them freely.
 */
#include "framework-addressables/AddressablesUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

#include "framework/network/Api.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Sprite.h"
#include "tests/platform/assets/AssetHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineFixture.h"

// g++ 12 at -O3 (Release builds) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

using Orvane::AddressableAssets::AddressablesUtility;
using Orvane::AddressableAssets::MergeMode;
using Orvane::Network::Api;
using namespace AssetTest;
namespace fs = std::filesystem;

class AddressablesUtilityTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Catalogs loaded by an earlier test would otherwise still answer lookups and add to the
        // locator counts.
        Assets::Addressables::ResetForTests();
        Engine::Application::SetVersion("1.2.3");
        AddressablesUtility::RuntimeUrl = _host.BaseUrl();
        AddressablesUtility::BuildNumber = "000";
        AddressablesUtility::CatalogKey = nullptr;
        Api::ClientVersion.clear();
        Api::AssetBundleVersionHash = nullptr;
        _icon = PngHeader(8, 8);
        // A round 500 bytes, so a sum that misses the shared bundle or counts it twice is easy to
        // tell.
        _shared = std::string(500, 's');
        _host.Put(Remote("bundles/icons.bundle"), _icon);
        _host.Put(Remote("bundles/shared.bundle"), _shared);
        _host.Put(Remote("bundles/other.bundle"), "other");
        // Bundles are given by name, path and content. Assets are given by address, type, own
        // bundle, further bundles and extra keys, so "icon_set" finds both icon_a and icon_b.
        _catalog = CatalogText({{"icons", "bundles/icons.bundle", _icon},
                                {"shared", "bundles/shared.bundle", _shared},
                                {"other", "bundles/other.bundle", "other"}},
                               {{"icon_a", "sprite", "icons", {"shared"}, {"icon_set"}},
                                {"icon_b", "sprite", "icons", {"shared"}, {"icon_set"}},
                                {"text_c", "text", "other", {"shared"}, {}}});
        PublishCatalog("catalog_1.2.3_000", "h1");
    }
    void TearDown() override {
        Assets::Addressables::ResetForTests();
        AddressablesUtility::RuntimeUrl = nullptr;
        AddressablesUtility::BuildNumber = "000";
        EngineTest::TearDown();
    }
    static std::string Remote(const std::string& file) { return "/AssetBundle/Android/" + file; }
    // Puts the two files of one catalog on the host under the same base name. The catalog text is
    // the same for every name, so tests tell two published versions apart by the hash.
    void PublishCatalog(const std::string& name, const std::string& hash) {
        _host.Put(Remote(name + ".hash"), R"({"hash":")" + hash + R"(","asset_bundle_version":"1","commit_hash":"c","built_at":"t"})");
        _host.Put(Remote(name + ".json"), _catalog);
    }
    // Plain joining works because LocalCatalogPath ends in a slash, which the naming test checks.
    static std::string Local(const std::string& file) { return AddressablesUtility::LocalCatalogPath() + file; }
    // Opening an ofstream does not create missing folders, so they are made first.
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    AssetHost _host;
    std::string _icon, _shared, _catalog;
};

TEST_F(AddressablesUtilityTest, NamesFollowTheVersionTheServerKeyAndThePlatform) {
    EXPECT_EQ(AddressablesUtility::CatalogName(), "catalog_1.2.3_000");
    // The key is joined directly to the build number, so the underscore has to be part of the key;
    // a null key adds nothing.
    AddressablesUtility::CatalogKey = "_x";
    EXPECT_EQ(AddressablesUtility::CatalogName(), "catalog_1.2.3_000_x");
    EXPECT_EQ(AddressablesUtility::RemoteCatalogUrl(), _host.BaseUrl() + "/AssetBundle/Android/");
    // Only the platform folder of the URL changes, from Android to iOS; the host and the
    // AssetBundle part stay.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(AddressablesUtility::RemoteCatalogUrl(), _host.BaseUrl() + "/AssetBundle/iOS/");
    EXPECT_EQ(AddressablesUtility::LocalCatalogPath().back(), '/');
}

TEST_F(AddressablesUtilityTest, FirstRunFetchesTheCatalogLoadsItAndHandsTheVersionsToTheApiClient) {
    Pump(AddressablesUtility::Reinitialize());
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.hash")), 1);
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.json")), 1);
    EXPECT_TRUE(fs::exists(Local("catalog_1.2.3_000.hash")));
    EXPECT_TRUE(fs::exists(Local("catalog_1.2.3_000.json")));
    // One success line for the hash file and one for the catalog.
    EXPECT_EQ(Log().Count("<color=green>Download Success</color>"), 2);
    EXPECT_EQ(Api::ClientVersion, "1.2.3");
    // "h1" is the "hash" field of the published hash file, while the client version is the
    // application's own.
    EXPECT_EQ(Api::AssetBundleVersionHash, "h1");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=green>Addressables: BuildVersion 1.2.3, Hash h1</color>"));
    ASSERT_EQ(Assets::Addressables::ResourceLocators().size(), 1u);
    // The loaded catalog answers loads by address, its bundles fetched from the same host.
    auto sprite = Pump(Assets::Addressables::LoadAssetAsync<Engine::Sprite>("icon_a"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 8);
}

TEST_F(AddressablesUtilityTest, AnUnchangedCatalogIsNotFetchedAgainAndANewServerKeyFetchesAFreshOne) {
    Pump(AddressablesUtility::Reinitialize());
    // Comparing the total over all paths shows that the second run sends no request at all, not
    // even for the hash file. A catalog changed on the host under the same name would therefore go
    // unnoticed.
    const int hits = _host.TotalHits();
    Pump(AddressablesUtility::Reinitialize());
    EXPECT_EQ(_host.TotalHits(), hits);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=green>catalog_1.2.3_000 is exists. Skip Download.</color>"));
    EXPECT_EQ(Assets::Addressables::ResourceLocators().size(), 2u);  // each run loads the catalog again
    EXPECT_EQ(Api::AssetBundleVersionHash, "h1");

    // The build number is part of the file name, so the stored 000 files no longer match and the
    // run counts as having no catalog.
    AddressablesUtility::BuildNumber = "001";
    PublishCatalog("catalog_1.2.3_001", "h2");
    Pump(AddressablesUtility::Reinitialize());
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_001.hash")), 1);
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_001.json")), 1);
    EXPECT_EQ(Api::AssetBundleVersionHash, "h2");
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.json")));  // the missing new catalog emptied the folder first
}

TEST_F(AddressablesUtilityTest, HalfPresentCatalogs) {
    // Catalog without its hash file: both are fetched, nothing deleted first.
    Write(Local("catalog_1.2.3_000.json"), _catalog);
    // A witness: it is still there as long as nothing has emptied the folder.
    Write(Local("unrelated.txt"), "x");
    EXPECT_FALSE(AddressablesUtility::IsCatalogExists());
    EXPECT_TRUE(fs::exists(Local("unrelated.txt")));
    Pump(AddressablesUtility::Reinitialize());
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.hash")), 1);
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.json")), 1);
    // Hash file without its catalog: the folder is emptied.
    fs::remove(Local("catalog_1.2.3_000.json"));
    // The question itself has a side effect. Finding a hash file without its catalog, the call
    // deletes the files in the folder, the unrelated one included, before it answers false.
    EXPECT_FALSE(AddressablesUtility::IsCatalogExists());
    EXPECT_FALSE(fs::exists(Local("unrelated.txt")));
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.hash")));
}

TEST_F(AddressablesUtilityTest, OnlyACompletedSuccessfulTransferCounts) {
    struct Case {
        Net::Result result;
        bool ok;
        const char* line;
    };
    // One row for each result with the line it must log. InProgress counts as a failure too, and
    // the failures are written as ordinary log lines, not as errors.
    const Case cases[] = {
        {Net::Result::Success, true, "<color=green>Download Success</color>"},
        {Net::Result::ConnectionError, false, "<color=red>Connection error. Download Failed</color>"},
        {Net::Result::ProtocolError, false, "<color=red>Protocol error. Download Failed</color>"},
        {Net::Result::DataProcessingError, false, "<color=red>DataProcessingError. Download Failed</color>"},
        {Net::Result::InProgress, false, "<color=red>InProgress. Download Failed</color>"},
    };
    for (const auto& c : cases) {
        // Without this, the success line of the first case would still be found in the later ones.
        Log().Clear();
        EXPECT_EQ(AddressablesUtility::IsCatalogDownloadSuccess(c.result), c.ok) << c.line;
        EXPECT_TRUE(Log().Contains(Sys::LogType::Log, c.line)) << c.line;
        EXPECT_EQ(Log().Contains(Sys::LogType::Log, "<color=green>Download Success</color>"), c.ok);
    }
}

TEST_F(AddressablesUtilityTest, FailedDownloads) {
    // DownloadCatalog is called directly in this test, so its target folder is made by hand.
    fs::create_directories(AddressablesUtility::LocalCatalogPath());
    // Hash file missing on the host: the catalog is not asked for, and the load then faults.
    _host.Remove(Remote("catalog_1.2.3_000.hash"));
    EXPECT_FALSE(Pump(AddressablesUtility::DownloadCatalog()));
    // The hash file is asked for first, and its failure ends the download before the larger
    // catalog is requested.
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.json")), 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=red>Protocol error. Download Failed</color>"));
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.hash")));
    // The two calls report the same trouble differently: DownloadCatalog answers false, while
    // Reinitialize faults because there is no local file to load.
    EXPECT_THROW(Pump(AddressablesUtility::Reinitialize()), Sys::FileNotFoundException);

    // A catalog cut off half-way: false, and no partial file.
    PublishCatalog("catalog_1.2.3_000", "h1");
    // The host does have this file but breaks off while sending it, which gives a connection
    // error, whereas the missing file above gave a protocol error.
    _host.CutOff(Remote("catalog_1.2.3_000.json"));
    EXPECT_FALSE(Pump(AddressablesUtility::DownloadCatalog()));
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.json")));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=red>Connection error. Download Failed</color>"));

    // No host at all.
    Log().Clear();
    // The log was cleared first because the cut-off transfer already left the same line.
    AddressablesUtility::RuntimeUrl = "http://127.0.0.1:1";
    EXPECT_FALSE(Pump(AddressablesUtility::DownloadCatalog("x.hash")));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=red>Connection error. Download Failed</color>"));
}

TEST_F(AddressablesUtilityTest, AServerCatalogKeyThatLeavesTheFolderIsRefusedBeforeAnyFile) {
    // The name becomes "catalog_1.2.3_0/../../escape": the first ".." only cancels the
    // "catalog_1.2.3_0" part, the second climbs out of the catalog folder.
    AddressablesUtility::BuildNumber = "0/../../escape";
    EXPECT_THROW(Pump(AddressablesUtility::Reinitialize()), Sys::InvalidDataException);
    // For a single file name the refusal is a false result, not an exception.
    EXPECT_FALSE(Pump(AddressablesUtility::DownloadCatalog("../escape.hash")));
    // No hits means that both names were turned down before a request went out.
    EXPECT_EQ(_host.TotalHits(), 0);
}

TEST_F(AddressablesUtilityTest, AnUnparsableHashFileLeavesTheHashUnset) {
    // With both files in place the run skips the download, so it is this damaged hash file that
    // gets read.
    Write(Local("catalog_1.2.3_000.hash"), "{not json");
    Write(Local("catalog_1.2.3_000.json"), _catalog);
    // A value is set beforehand so that the null below proves the run cleared it, and not merely
    // that nobody ever set it.
    Api::AssetBundleVersionHash = "old";
    Pump(AddressablesUtility::Reinitialize());
    // A bad hash file costs only the hash: the run still finishes and logs an error, because the
    // catalog beside it is good.
    EXPECT_TRUE(Api::AssetBundleVersionHash.IsNull());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Json化に失敗しました。ファイル：" + Local("catalog_1.2.3_000.hash")));
    // A damaged catalog faults the task.
    Write(Local("catalog_1.2.3_000.json"), "{}");
    // The text "{}" is valid JSON but holds no catalog, so here the run faults, unlike with the
    // bad hash file.
    EXPECT_THROW(Pump(AddressablesUtility::Reinitialize()), Sys::InvalidDataException);
}

// The huge file is loaded in a child process, which reports the outcome and its memory growth as
// text; the parent then checks the folder and starts again.
TEST_F(AddressablesUtilityTest, AHugeCatalogOfEmptyRecordsIsRefusedCheaplyAndFetchedAgainAtTheNextStart) {
    // 60 MiB of empty bundle records: about 21 million records if they were all decoded.
    Write(Local("catalog_1.2.3_000.hash"), R"({"hash":"h0","asset_bundle_version":"1","commit_hash":"c","built_at":"t"})");
    {
        // The enclosing block closes the stream, so the whole file is on disk before the child
        // reads it.
        std::ofstream out(Local("catalog_1.2.3_000.json"), std::ios::binary);
        // The first record has no comma before it, so that each ",{}" added later keeps the JSON
        // valid.
        out << R"({"version":1,"bundles":[{})";
        const std::string block = [] {
            std::string b;
            for (int i = 0; i < 4096; ++i) b += ",{}";
            return b;
        }();
        // A block is 4096 records of 3 bytes, 12288 bytes, so the loop writes 5120 blocks:
        // 62914560 bytes and 20971520 records.
        for (std::size_t written = 0; written < (std::size_t(60) << 20); written += block.size()) out << block;
        out << R"(],"assets":[]})";
    }
    // The address limit and the peak mark belong to the child and leave the test process as it
    // was. Files deleted by the child are gone for the parent as well, which the checks further
    // down depend on.
    const std::string report = TestSupport::RunInChild([this]() -> std::string {
#if !defined(__SANITIZE_ADDRESS__)
        // Without the bound the load would take gigabytes: let it fail instead of straining the machine.
        rlimit limit{};
        // Allows 1 GiB of address space beyond what the process uses now. The address sanitizer
        // reserves a huge range of its own, so this step is left out in such builds.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(TestSupport::VirtualBytes() + (std::int64_t(1) << 30));
        setrlimit(RLIMIT_AS, &limit);
#endif
        // The peak is a high-water mark, so it has to be reset before the load; otherwise earlier,
        // larger use would be counted.
        if (!TestSupport::ResetPeakResident()) return "no peak mark";
        const std::int64_t before = TestSupport::ResidentBytes();
        std::string outcome;
        try {
            Pump(AddressablesUtility::Reinitialize());
            outcome = "accepted";
        } catch (const Sys::InvalidDataException&) {
            outcome = Log().Contains(Sys::LogType::Error, "too many entries") ? "refused" : "refused for another reason";
        } catch (const std::exception& e) {
            outcome = e.what();
        }
        // The shift by 20 turns bytes into MiB.
        return outcome + " " + std::to_string((TestSupport::PeakResidentBytes() - before) >> 20);
    });
    std::istringstream words(report);
    std::string outcome;
    std::int64_t peakMiB = -1;
    words >> outcome >> peakMiB;
    ASSERT_EQ(outcome, "refused") << report;
    // The file itself is read whole (60 MiB); the records read before the count ran out cost a few tens of MiB.
    EXPECT_LT(peakMiB, 200) << report;

    // The refused catalog is gone, so the next start fetches a fresh one.
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.json")));
    EXPECT_FALSE(fs::exists(Local("catalog_1.2.3_000.hash")));
    Pump(AddressablesUtility::Reinitialize());
    EXPECT_EQ(_host.Hits(Remote("catalog_1.2.3_000.json")), 1);
    EXPECT_EQ(Api::AssetBundleVersionHash, "h1");
    std::vector<Assets::LocationPtr> found;
    // Finding an address of the fixture's catalog shows that the fresh file was loaded, not just
    // fetched.
    EXPECT_TRUE(Assets::Addressables::Locate("icon_a", found));
}

TEST_F(AddressablesUtilityTest, DeletingNeedsTheFolder) {
    // Nothing has created the folder yet in this test, and deleting reports that by throwing
    // instead of quietly doing nothing.
    EXPECT_THROW(AddressablesUtility::DeleteCatalogFile(), Sys::DirectoryNotFoundException);
    Write(Local("a.json"), "x");
    // Only files are removed; a folder inside the catalog folder has to survive.
    fs::create_directories(Local("sub"));
    AddressablesUtility::DeleteCatalogFile();
    EXPECT_FALSE(fs::exists(Local("a.json")));
    EXPECT_TRUE(fs::exists(Local("sub")));
}

TEST_F(AddressablesUtilityTest, DownloadSizes) {
    Pump(AddressablesUtility::Reinitialize());
    const auto icon = static_cast<std::int64_t>(_icon.size()), shared = static_cast<std::int64_t>(_shared.size());
    // An asset costs its own bundle plus the ones it depends on, here the icon's bytes and the 500
    // shared ones.
    EXPECT_EQ(AddressablesUtility::CalculateDownloadSize("icon_a"), icon + shared);
    // Two keys sharing their bundles count them once.
    EXPECT_EQ(AddressablesUtility::CalculateDownloadSize(std::vector<std::string>{"icon_a", "icon_b"}), icon + shared);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウンロードサイズを計算::" + std::to_string(icon + shared) + "::keys::2"));
    // An unknown key gives 0, the same number as content already downloaded; only the log line
    // tells the two apart.
    EXPECT_EQ(AddressablesUtility::CalculateDownloadSize("nothing"), 0);
    EXPECT_EQ(Log().Count("ダウンロードサイズの取得に失敗した。"), 1);

    // A budget of 0 never gives the frame back: the sum is there at once.
    auto now = AddressablesUtility::CalculateDownloadSizeAsync(std::string("icon_a"), 0);
    // Checked before any Pump, so no frame has passed when the result is read.
    ASSERT_TRUE(now.IsCompleted());
    EXPECT_EQ(now.GetResult(), icon + shared);
    // An array counts only the first key that has locations.
    EXPECT_EQ(Pump(AddressablesUtility::CalculateDownloadSizeAsync(std::vector<std::string>{"nothing", "text_c", "icon_a"}, 1)),
              5 + shared);
    EXPECT_EQ(Pump(AddressablesUtility::CalculateDownloadSizeAsync(std::string("nothing"), 1)), 0);
    // The array call and the unknown key above add just one failure line between them.
    EXPECT_EQ(Log().Count("ダウンロードサイズの取得に失敗した。"), 2);

    // This caches the icon and shared bundles. Of the 505 bytes text_c needs, only the 5 of its
    // own bundle are then left, and icon_a adds nothing.
    Pump(Assets::Addressables::DownloadDependenciesAsync({"icon_a"}));
    EXPECT_EQ(AddressablesUtility::CalculateDownloadSize(std::vector<std::string>{"icon_a", "text_c"}), 5);
}

TEST_F(AddressablesUtilityTest, LocationsOfSeveralKeys) {
    Pump(AddressablesUtility::Reinitialize());
    std::vector<Assets::LocationPtr> l;
    // One location for each key, two in all.
    EXPECT_TRUE(AddressablesUtility::GetResourceLocations({"icon_a", "text_c"}, MergeMode::Union, l));
    EXPECT_EQ(l.size(), 2u);
    // The same vector is used again and ends with one entry, so the call replaces the old
    // contents. "icon_set" finds icon_a and icon_b, of which only icon_a is also found by the
    // second key.
    EXPECT_TRUE(AddressablesUtility::GetResourceLocations({"icon_set", "icon_a"}, MergeMode::Intersection, l));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->PrimaryKey, "icon_a");
    // A key that finds nothing empties the intersection, and an empty result is reported as false.
    EXPECT_FALSE(AddressablesUtility::GetResourceLocations({"icon_set", "nothing"}, MergeMode::Intersection, l));
    // Both keys are known here, but they have no location in common.
    EXPECT_FALSE(AddressablesUtility::GetResourceLocations({"icon_a", "text_c"}, MergeMode::Intersection, l));
    // With None the unknown key in front does not end the search; the two locations of "icon_set"
    // are the result.
    EXPECT_TRUE(AddressablesUtility::GetResourceLocations({"nothing", "icon_set"}, MergeMode::None, l));
    EXPECT_EQ(l.size(), 2u);
}

TEST_F(AddressablesUtilityTest, ABudgetOfOneMillisecondSpreadsALargeSumOverFrames) {
    // One asset over many small bundles, none of them cached: summing them takes well over a millisecond.
    std::vector<BundleSpec> bundles;
    // Holds b1 to b9999, the dependencies; b0 is left out because it is the asset's own bundle.
    // Each bundle is one byte, so the sum is 10000. None of them is put on the host, as the sizes
    // come from the catalog.
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        bundles.push_back({"b" + std::to_string(i), "b/" + std::to_string(i), "x"});
        if (i > 0) names.push_back("b" + std::to_string(i));
    }
    Assets::Addressables::LoadContentCatalog(CatalogText(bundles, {{"big", "text", "b0", names, {}}}), _host.BaseUrl());
    auto spread = AddressablesUtility::CalculateDownloadSizeAsync(std::string("big"), 1);
    // Relies on the sum taking longer than the one-millisecond budget; with far fewer bundles it
    // could finish in the first slice.
    EXPECT_FALSE(spread.IsCompleted());
    EXPECT_EQ(Pump(spread), 10000);
    // The same sum without a budget must finish inside the call and agree with the spread one.
    auto atOnce = AddressablesUtility::CalculateDownloadSizeAsync(std::string("big"), 0);
    ASSERT_TRUE(atOnce.IsCompleted());
    EXPECT_EQ(atOnce.GetResult(), 10000);
}

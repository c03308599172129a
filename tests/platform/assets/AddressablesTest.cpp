/*
 * Drives the asset system against a local HTTP host and checks sizes, downloads, cache, catalog
 * parsing and failures. The fixture resets the static Addressables state, puts three bundles on
 * the host and loads a catalog describing them; tests then change what the host serves and pump
 * frames until the returned tasks complete. The host's hit counts tell a transfer from a cache
 * read, which the loaded asset alone would not show. Because the state is static, it is reset both
 * before and after each test.
 */
#include "platform/assets/Addressables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/assets/AssetTypes.h"
#include "platform/core/Exception.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Awaitables.h"
#include "tests/platform/assets/AssetHost.h"
#include "tests/support/EngineFixture.h"

using Assets::Addressables;
using namespace AssetTest;
namespace fs = std::filesystem;

// Two assets, an icon and a story, each have their own bundle and both need the shared one; both
// carry the label "home". The bundles are 45, 3000 and 13 bytes, and the size checks build on
// these numbers.
class AddressablesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Addressables::ResetForTests();
        // Initialization is pumped to its end before the catalog is loaded.
        Pump(Addressables::InitializeAsync());
        _icon = PngHeader(64, 32);
        _shared = std::string(3000, 's');
        _host.Put("/b/icons.bundle", _icon);
        _host.Put("/b/shared.bundle", _shared);
        _host.Put("/b/story.bundle", "line 1\nline 2");
        // The contents given here must equal those put on the host, because the catalog's sizes
        // and hashes are computed from them. A mismatch would make the downloads fail their check.
        _catalog = CatalogText(
            {{"icons", "b/icons.bundle", _icon}, {"shared", "b/shared.bundle", _shared}, {"story", "b/story.bundle", "line 1\nline 2"}},
            {{"icon_11001", "sprite", "icons", {"shared"}, {"home"}},
             {"story_01", "text", "story", {"shared"}, {"home"}}});
        Addressables::LoadContentCatalog(_catalog, _host.BaseUrl() + "/");
    }
    void TearDown() override {
        Addressables::ResetForTests();
        EngineTest::TearDown();
    }

    AssetHost _host;
    std::string _icon, _shared, _catalog;
};

TEST_F(AddressablesTest, SizesCountEachBundleOnceAndDropToZeroOnceDownloaded) {
    const auto icon = static_cast<std::int64_t>(_icon.size()), shared = static_cast<std::int64_t>(_shared.size());
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), icon + shared);
    // 45 + 3000 + 13 = 3058: both assets need the shared bundle, but it is counted once.
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001", "story_01"}), icon + shared + 13);
    EXPECT_EQ(Addressables::GetDownloadSize({"home"}), icon + shared + 13);  // a label
    // An unknown key gives no value at all, which keeps it apart from 0, the answer when
    // everything is already cached.
    EXPECT_EQ(Addressables::GetDownloadSize({"nothing"}), std::nullopt);

    std::vector<float> progress;
    std::function<void(float)> report = [&progress](float p) { progress.push_back(p); };
    Pump(Addressables::DownloadDependenciesAsync({"icon_11001"}, report));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // Progress may repeat a value but must not go back, and it has to start at exactly 0 and end
    // at exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), 0);
    // The icon and shared bundles are cached now, so the label is missing only the 13 bytes of the
    // story.
    EXPECT_EQ(Addressables::GetDownloadSize({"home"}), 13);

    EXPECT_TRUE(Addressables::ClearCache());
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), icon + shared);
}

TEST_F(AddressablesTest, LoadByAddressDownloadsOnceThenReadsTheCache) {
    auto sprite = Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 32);
    // The sprite is named after its address in the catalog, not after its bundle or file.
    EXPECT_EQ(sprite->Name(), "icon_11001");
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1);
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);

    auto again = Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
    ASSERT_TRUE(again);
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1);  // from the cache

    auto text = Pump(Addressables::LoadAssetAsync<Assets::TextAsset>("story_01"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "line 1\nline 2");
    // The story depends on the shared bundle too, but the icon's load has already cached it, so
    // the count stays at 1.
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);
    // Asked for the wrong type: null, not an error.
    EXPECT_EQ(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("story_01")), nullptr);
    // A key that is in no catalog throws, unlike a known key asked for with the wrong type.
    EXPECT_THROW(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("nothing")), Sys::KeyNotFoundException);
}

TEST_F(AddressablesTest, FailedTransfersLeaveNothingInTheCache) {
    // Counts regular files at any depth below the bundle folder, so a partly written file would be
    // noticed wherever it lies.
    auto bundleFiles = [] {
        int n = 0;
        for (auto& e : fs::recursive_directory_iterator(Addressables::BundleFolder()))
            if (e.is_regular_file()) ++n;
        return n;
    };
    // Cut off half-way.
    _host.CutOff("/b/icons.bundle");
    // The host announces 45 bytes and sends 22 before it drops the connection. ADD_FAILURE covers
    // the case in which no exception comes at all.
    try {
        Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
        ADD_FAILURE() << "a cut-off transfer loaded";
    } catch (const Sys::IOException& e) {
        EXPECT_NE(std::string(e.what()).find("ConnectionError"), std::string::npos) << e.what();
    }
    // Missing on the host: the status code is in the message.
    _host.Remove("/b/icons.bundle");
    // The cut-off mark is still set, but the host looks for the file first, so the answer is a 404
    // and not another broken transfer.
    try {
        Pump(Addressables::DownloadDependenciesAsync({"icon_11001"}));
        ADD_FAILURE() << "a missing bundle downloaded";
    } catch (const Sys::IOException& e) {
        EXPECT_NE(std::string(e.what()).find("404"), std::string::npos) << e.what();
    }
    // Different bytes of the same size than the catalog's hash.
    _host.Put("/b/icons.bundle", PngHeader(65, 32));
    // A header for 65 by 32 is also 45 bytes long, so a size check would pass and only the hash
    // can tell the two apart.
    EXPECT_THROW(Pump(Addressables::DownloadDependenciesAsync({"icon_11001"})), Sys::InvalidDataException);
    // The icon bundle (fetched first) never entered the cache, not even partly.
    EXPECT_EQ(bundleFiles(), 0);
    // Once the host serves the right file, the load completes.
    _host.Put("/b/icons.bundle", _icon);
    EXPECT_TRUE(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001")));
    // The icon bundle and the shared bundle it depends on, one file each.
    EXPECT_EQ(bundleFiles(), 2);
}

TEST_F(AddressablesTest, CatalogsThatBreakTheFormatAreRefused) {
    // A well-formed entry: 64 hex digits pass as a hash here, since parsing fetches nothing to
    // compare with it. Cases built from it therefore fail for the one thing they change.
    const std::string bundle = R"({"name":"b","file":"b.bundle","size":1,"hash":")" + std::string(64, 'a') + R"("})";
    // In order: no JSON, another version, a file and then a name that climbs out of the folder, an
    // absolute file, a negative size, a malformed hash, a bundle listed twice, an asset in an
    // unknown bundle, an unknown type, and an asset without an address.
    const std::string bad[] = {
        "not json",
        R"({"version":2,"bundles":[],"assets":[]})",
        R"({"version":1,"bundles":[{"name":"b","file":"../b.bundle","size":1,"hash":")" + std::string(64, 'a') + R"("}]})",
        R"({"version":1,"bundles":[{"name":"../b","file":"b.bundle","size":1,"hash":")" + std::string(64, 'a') + R"("}]})",
        R"({"version":1,"bundles":[{"name":"b","file":"/abs/b","size":1,"hash":")" + std::string(64, 'a') + R"("}]})",
        R"({"version":1,"bundles":[{"name":"b","file":"b.bundle","size":-1,"hash":")" + std::string(64, 'a') + R"("}]})",
        R"({"version":1,"bundles":[{"name":"b","file":"b.bundle","size":1,"hash":"xyz"}]})",
        R"({"version":1,"bundles":[)" + bundle + "," + bundle + "]}",
        R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[{"address":"a","type":"sprite","bundle":"other"}]})",
        R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[{"address":"a","type":"video","bundle":"b"}]})",
        R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[{"type":"sprite","bundle":"b"}]})",
    };
    for (const auto& text : bad) EXPECT_THROW(Assets::ParseContentCatalog(text, "http://h/", "t"), Sys::InvalidDataException) << text;
}

TEST_F(AddressablesTest, CatalogListsAreBoundedWhileTheyAreRead) {
    const std::string bundle = R"({"name":"b","file":"b.bundle","size":1,"hash":")" + std::string(64, 'a') + R"("})";
    auto repeated = [](const std::string& item, std::size_t n) {
        std::string list;
        list.reserve((item.size() + 1) * n);
        // The inner += returns the list itself, so the separator and the item are appended in one
        // statement; the first item gets no comma.
        for (std::size_t i = 0; i < n; ++i) (list += i ? "," : "") += item;
        return list;
    };
    // Builds n assets with distinct addresses, a0, a1 and so on, all in the one bundle.
    auto assets = [&](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i)
            list += (i ? "," : "") + (R"({"address":"a)" + std::to_string(i) + R"(","type":"text","bundle":"b"})");
        return R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[)" + list + "]}";
    };
    // The limit on labels counts across the catalog, so the total is perAsset times count. The
    // assets share one address, which the parser accepts.
    auto labels = [&](std::size_t perAsset, std::size_t count) {
        const std::string asset =
            R"({"address":"x","type":"text","bundle":"b","labels":[)" + repeated(R"("l")", perAsset) + "]}";
        return R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[)" + repeated(asset, count) + "]}";
    };
    EXPECT_NO_THROW(Assets::ParseContentCatalog(assets(100000), "http://h/", "t"));
    // Ten assets with 100,000 labels each make 1,000,000, which still passes; 100,001 each make
    // 1,000,010, which is refused below.
    EXPECT_NO_THROW(Assets::ParseContentCatalog(labels(100000, 10), "http://h/", "t"));
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The empty bundles and null assets are no valid entries themselves. That they are refused for
    // their number, and not for their form, shows that the count is checked before the whole list
    // has been interpreted.
    const Case refused[] = {
        {"100,001 empty bundles", R"({"version":1,"bundles":[)" + repeated("{}", 100001) + "]}", "too many entries"},
        {"100,001 null assets", R"({"version":1,"bundles":[],"assets":[)" + repeated("null", 100001) + "]}",
         "too many entries"},
        {"100,001 assets", assets(100001), "too many entries"},
        {"1,000,001 labels", labels(100001, 10), "too many dependencies and labels"},
    };
    for (const Case& c : refused) {
        try {
            Assets::ParseContentCatalog(c.text, "http://h/", "t");
            ADD_FAILURE() << c.what << " accepted";
        } catch (const Sys::InvalidDataException& e) {
            // Other format errors throw the same exception type, so the message has to show which
            // limit was hit.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(AddressablesTest, PngSizesAreReadFromTheHeaderOnly) {
    auto header = PngHeader(3, 2);
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    auto size = Assets::ReadPngSize(bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 3);
    EXPECT_EQ(size->Height, 2);
    // The width lies in bytes 16 to 19 and the height in 20 to 23, so the first 20 bytes end just
    // before the height.
    EXPECT_FALSE(Assets::ReadPngSize(std::span(bytes).first(20)));
    auto zero = PngHeader(0, 2);
    EXPECT_FALSE(Assets::ReadPngSize(std::vector<std::uint8_t>(zero.begin(), zero.end())));
    // 1u << 30 is 1,073,741,824, a width the reader refuses as it refuses 0.
    auto huge = PngHeader(1u << 30, 2);
    EXPECT_FALSE(Assets::ReadPngSize(std::vector<std::uint8_t>(huge.begin(), huge.end())));
    // Breaks the signature while the dimensions stay readable, so the signature must be checked as
    // well.
    bytes[1] = 'X';
    EXPECT_FALSE(Assets::ReadPngSize(bytes));
}

// One location at a time: what the download screen plans are bundle locations, which a download by key cannot
// fetch (a bundle location has no dependencies of its own).
TEST_F(AddressablesTest, ALocationDownloadFetchesABundleLocationItselfAndAnAssetLocationItsDependencies) {
    std::vector<Assets::LocationPtr> icon;
    ASSERT_TRUE(Addressables::Locate("icon_11001", icon));
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_EQ(icon[0]->Dependencies.size(), 2u);
    // An asset's own bundle comes first among its dependencies and the ones its catalog entry
    // lists follow, so index 1 is the shared bundle.
    const Assets::LocationPtr shared = icon[0]->Dependencies[1];
    EXPECT_EQ(shared->PrimaryKey, "shared");
    EXPECT_TRUE(shared->Dependencies.empty());
    Pump(Addressables::DownloadDependenciesAsync({"shared"}));
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 0) << "by key, a bundle location downloads nothing";

    auto operation = Addressables::DownloadLocationAsync(shared);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->Status(), Assets::OperationStatus::None);
    std::vector<float> seen;
    // Frames are stepped by hand instead of with Pump so that the progress can be read between
    // them. The bound of 4000 rounds keeps a download that never finishes from hanging the test;
    // the assertion after the loop then fails.
    for (int i = 0; i < 4000 && !operation->IsDone(); ++i) {
        seen.push_back(operation->PercentComplete());
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Completion().IsCompleted());
    EXPECT_FALSE(operation->Completion().IsFaulted());
    EXPECT_EQ(operation->Status(), Assets::OperationStatus::Succeeded);
    EXPECT_EQ(operation->PercentComplete(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 0) << "only the bundle of the location";
    EXPECT_TRUE(shared->Data->IsCached());

    // Cached: done at once, nothing fetched.
    auto again = Addressables::DownloadLocationAsync(shared);
    // Done when the call returns, with no frame run in between.
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->Status(), Assets::OperationStatus::Succeeded);
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);

    // An asset location: the bundles it depends on that are missing.
    auto asset = Addressables::DownloadLocationAsync(icon[0]);
    // The shared bundle is cached by now, so only the icon bundle is fetched and the hit count of
    // the shared one stays at 1.
    Pump(asset->Completion());
    EXPECT_EQ(asset->Status(), Assets::OperationStatus::Succeeded);
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1);
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), 0);
}

TEST_F(AddressablesTest, TwoLocationDownloadsOfOneBundleShareOneTransfer) {
    std::vector<Assets::LocationPtr> icon, story;
    ASSERT_TRUE(Addressables::Locate("icon_11001", icon));
    ASSERT_TRUE(Addressables::Locate("story_01", story));
    // The two locations are reached through different assets but name the same bundle. Both
    // downloads start before a frame runs, so the second cannot find the bundle in the cache and
    // has to join the first transfer.
    auto first = Addressables::DownloadLocationAsync(icon[0]->Dependencies[1]);
    auto second = Addressables::DownloadLocationAsync(story[0]->Dependencies[1]);
    Pump(Tasks::WhenAll(std::vector<Tasks::Task<void>>{first->Completion(), second->Completion()}));
    EXPECT_EQ(first->Status(), Assets::OperationStatus::Succeeded);
    EXPECT_EQ(second->Status(), Assets::OperationStatus::Succeeded);
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);
}

TEST_F(AddressablesTest, AFailedLocationDownloadIsAnOutcomeNotAnEscape) {
    std::vector<Assets::LocationPtr> icon;
    ASSERT_TRUE(Addressables::Locate("icon_11001", icon));
    const Assets::LocationPtr bundle = icon[0]->Dependencies[0];
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* inError;
    };
    // The cases run in this order on one host, and each sets up what it needs. Put clears a
    // cut-off mark, so the second case puts the file back before it marks it, and the third is
    // free of the mark again.
    const Case cases[] = {
        {"missing on the host", [&] { _host.Remove("/b/icons.bundle"); }, "404"},
        {"cut off", [&] { _host.Put("/b/icons.bundle", _icon); _host.CutOff("/b/icons.bundle"); }, "ConnectionError"},
        {"other bytes", [&] { _host.Put("/b/icons.bundle", PngHeader(65, 32)); }, "does not match"},
    };
    for (const Case& c : cases) {
        c.arrange();
        auto operation = Addressables::DownloadLocationAsync(bundle);
        Pump(operation->Completion());
        // The completion task ends normally even though the download failed; the outcome is read
        // from Status and Error. A caller awaiting it needs no catch, but must check the status.
        EXPECT_FALSE(operation->Completion().IsFaulted()) << c.what;
        EXPECT_EQ(operation->Status(), Assets::OperationStatus::Failed) << c.what;
        // Progress reaches 1 on failure too, so it means finished and not succeeded.
        EXPECT_EQ(operation->PercentComplete(), 1.0f) << c.what;
        EXPECT_NE(operation->Error().find(c.inError), std::string::npos) << c.what << ": " << operation->Error();
        EXPECT_FALSE(bundle->Data->IsCached()) << c.what;
    }
    // A null location gives an operation that has already failed, not a null pointer or an
    // exception.
    auto none = Addressables::DownloadLocationAsync(nullptr);
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(none->Status(), Assets::OperationStatus::Failed);
}

TEST_F(AddressablesTest, ALoadByKeyMakesEveryAssetItLocatesInCatalogOrderEachAddressOnce) {
    const std::string badge = PngHeader(10, 12);
    _host.Put("/c/badge.bundle", badge);
    // Loading a second catalog adds to the first: the label "home" now finds assets in both.
    Addressables::LoadContentCatalog(CatalogText({{"badge", "c/badge.bundle", badge}},
                                                 {{"badge_1", "sprite", "badge", {}, {"home"}}}),
                                     _host.BaseUrl() + "/");
    // A null asset shows up as "(null)", so a failed load appears in the comparison instead of
    // crashing it.
    const auto names = [](const auto& assets) {
        std::vector<std::string> out;
        for (const auto& asset : assets) out.push_back(asset ? asset->Name() : "(null)");
        return out;
    };
    // A label: the first catalog's assets, then the second's; a text among them.
    const auto all = Pump(Addressables::LoadAssetObjectsAsync("home"));
    EXPECT_EQ(names(all), (std::vector<std::string>{"icon_11001", "story_01", "badge_1"}));
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1) << "a bundle two assets need is fetched once";
    EXPECT_EQ(_host.Hits("/c/badge.bundle"), 1);
    // Of one type: the others are left out.
    const auto sprites = Pump(Addressables::LoadAssetsAsync<Engine::Sprite>("home"));
    EXPECT_EQ(names(sprites), (std::vector<std::string>{"icon_11001", "badge_1"}));
    // The badge was made 10 wide and the icon 64, so this confirms that the second sprite comes
    // from the second catalog's bundle.
    EXPECT_EQ(sprites[1]->Width(), 10);
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1) << "from the cache";

    // The same catalog loaded again locates its assets twice: each still loads once.
    Addressables::LoadContentCatalog(_catalog, _host.BaseUrl() + "/");
    EXPECT_EQ(names(Pump(Addressables::LoadAssetObjectsAsync("home"))),
              (std::vector<std::string>{"icon_11001", "story_01", "badge_1"}));
    EXPECT_EQ(names(Pump(Addressables::LoadAssetsAsync<Engine::Sprite>("icon_11001"))), (std::vector<std::string>{"icon_11001"}));
    EXPECT_TRUE(Pump(Addressables::LoadAssetObjectsAsync("shared")).empty()) << "a bundle name locates no asset";
    EXPECT_THROW(Pump(Addressables::LoadAssetObjectsAsync("nothing")), Sys::KeyNotFoundException);

    // A bundle that cannot be fetched faults the load.
    EXPECT_TRUE(Addressables::ClearCache());
    // The cache has to be cleared first; otherwise the badge would be read from it and its absence
    // on the host would go unnoticed.
    _host.Remove("/c/badge.bundle");
    EXPECT_THROW(Pump(Addressables::LoadAssetsAsync<Engine::Sprite>("home")), Sys::IOException);
}

// The loaders as the program wires them: the master manager's resource wrapper, fed with an archive built by
// the table tool, is the loaders' table.

#include "app/common/loaders/ResourceLoaderManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/common/loaders/AddressablesUtil.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/platform/assets/AssetHost.h"

using namespace AssetTest;
namespace fs = std::filesystem;

// Gives each test the same small world: built-in files on disk, one bundle on a test host, and a
// resource table that points at both. Rows of type 2 name built-in resources, type 0 names catalog
// addresses, and type 1 stands for a type that cannot be loaded. Picture sizes differ, so a test
// can tell by width and height which file it was given.
class ResourceLoaderTest : public MasterTest::MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        // The addressables state is static and outlives a test, so it is reset here and again in
        // TearDown.
        Assets::Addressables::ResetForTests();
        Pump(Assets::Addressables::InitializeAsync());
        Write("pictures/icon_11001.png", PngHeader(16, 12));
        Write("pictures/icon_11003.png", PngHeader(4, 4));  // never read: row 100002 has no loadable type
        Write("pictures/broken.png", "not a picture");
        Write("story/script.txt", "hello");
        Engine::Resources::RegisterTemplate("Prefabs/Thing", [](Engine::GameObject&) {});
        _remote = PngHeader(40, 20);
        // The host serves the same bytes from which the catalog entry is built, so the two agree.
        _host.Put("/b/remote.bundle", _remote);
        Assets::Addressables::LoadContentCatalog(CatalogText({{"remote", "b/remote.bundle", _remote}},
                                                             {{"icon_remote", "sprite", "remote", {}, {}}}),
                                                 _host.BaseUrl());
        _wiring.emplace(_masters);
        // Row 0 is there on purpose: if an unknown path fell back to id 0, a real picture would
        // come out and the test would notice.
        ASSERT_TRUE(LoadRemote(MasterTest::Replace(MasterTest::SampleTables(), MasterTest::Table("resource_datas", R"({"list":[
            {"id": 0, "type": 2, "path": "pictures/icon_11001"},
            {"id": 100001, "type": 2, "path": "pictures/icon_11001"},
            {"id": 100002, "type": 1, "path": "pictures/icon_11003"},
            {"id": 100003, "type": 2, "path": ""},
            {"id": 100004, "type": 2, "path": "../../outside"},
            {"id": 100005, "type": 0, "path": "icon_remote"},
            {"id": 100006, "type": 2, "path": "story/script"},
            {"id": 100007, "type": 2, "path": "Prefabs/Thing"},
            {"id": 100008, "type": 0, "path": "missing_remote"},
            {"id": 100009, "type": 2, "path": "pictures/absent"},
            {"id": 100010, "type": 2, "path": "/abs/pictures/icon_11001"},
            {"id": 100011, "type": 2, "path": "pictures/broken"}]})"))));
        // Clears what the setup logged, so tests can count exact numbers of messages.
        Log().Clear();
    }
    void TearDown() override {
        // The wiring was built on the master objects of the base fixture, so it has to go before
        // the base tears them down.
        _wiring.reset();
        Engine::Resources::Unregister("Prefabs/Thing");
        Assets::Addressables::ResetForTests();
        MasterFixture::TearDown();
    }
    // The key is relative to the Resources folder and includes the file extension, which the table
    // rows leave out.
    static void Write(const std::string& key, const std::string& bytes) {
        fs::path file = fs::path(Engine::Application::StreamingAssetsPath()) / "Resources" / key;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete when the function returns.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Optional because it can only be built in SetUp, after the base fixture is ready, and must be
    // ended early in TearDown.
    std::optional<WiringTest::MasterWiringScope> _wiring;
    AssetHost _host;
    std::string _remote;
    // The test framework makes a new fixture object for each test, so both loaders begin with
    // empty caches.
    ResourceLoaderBase<Engine::Sprite> _images;
    ResourceLoaderBase<Assets::TextAsset> _texts;
};

TEST_F(ResourceLoaderTest, EmptyAndUnknownPathsGiveNull) {
    // An empty path is a normal case and gives null silently, whereas an unknown one also logs
    // that the master has no such entry.
    EXPECT_EQ(Pump(_images.LoadResourceByAddress("", true)), nullptr);
    EXPECT_EQ(Log().Count(Sys::LogType::Log), 0);
    EXPECT_EQ(Pump(_images.LoadResourceByAddress("nope", true)), nullptr);
    EXPECT_EQ(Log().Count("■resource_datasマスタに登録がないファイル:nope"), 1);
    EXPECT_EQ(_images.CachedCount(), 0u);  // resource id 0 was not loaded in its place
    // Rows 0 and 100001 share the path: the later row's id is the path's.
    auto found = Pump(_images.LoadResourceByAddress("pictures/icon_11001", true));
    ASSERT_TRUE(found);
    // Asks without caching and still gets the same object, which shows that the path was stored
    // under id 100001 and not under 0.
    EXPECT_EQ(Pump(_images.LoadResource(100001, false)), found);
    EXPECT_EQ(found->Width(), 16);
    EXPECT_EQ(found->Height(), 12);
    // The key carries the folder and the extension, although the row holds neither.
    EXPECT_EQ(found->TextureKey(), "Resources/pictures/icon_11001.png");
}

TEST_F(ResourceLoaderTest, CachingKeepsTheFirstObject) {
    auto first = Pump(_images.LoadResource(100001, true));
    ASSERT_TRUE(first);
    EXPECT_EQ(Pump(_images.LoadResource(100001, true)), first);
    EXPECT_EQ(Pump(_images.LoadResource(100001, false)), first);  // a cached entry is returned whatever useCache says
    // Without caching nothing is stored: each load makes a fresh object.
    auto a = Pump(_texts.LoadResource(100006, false));
    auto b = Pump(_texts.LoadResource(100006, false));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Text(), "hello");
    // Both results are still held here, so equal addresses cannot come from reused memory.
    EXPECT_NE(a, b);
    EXPECT_EQ(_texts.CachedCount(), 0u);
}

TEST_F(ResourceLoaderTest, StorageTypesAndPaths) {
    struct Case {
        int id;
        bool cachedNull;  // the null is remembered
    };
    // Unsupported storage type and a built-in path without a file: null, remembered.
    // Empty path or unknown id: null, not remembered.
    const Case cases[] = {{100002, true}, {100009, true}, {100003, false}, {424242, false}};
    for (const auto& c : cases) {
        // Read again for every case because earlier ones add to the cache: the first two rows
        // bring it from 0 to 1 to 2, and the last two leave it at 2.
        std::size_t before = _images.CachedCount();
        EXPECT_EQ(Pump(_images.LoadResource(c.id, true)), nullptr) << c.id;
        EXPECT_EQ(_images.CachedCount(), before + (c.cachedNull ? 1 : 0)) << c.id;
    }
    // Paths that would leave the resource folder are refused before any file is looked at.
    Write("../outside.png", PngHeader(1, 1));
    for (int id : {100004, 100010}) {
        // Cleared for each id, so that every refused path has to log its own error.
        Log().Clear();
        EXPECT_EQ(Pump(_images.LoadResource(id, true)), nullptr) << id;
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Not a resource key")) << id;
    }
    // A built-in file that is no picture fails the engine's load: the error reaches the caller, nothing is stored.
    std::size_t before = _images.CachedCount();
    auto broken = _images.LoadResource(100011, true);
    EXPECT_FALSE(broken.IsCompleted());  // the engine loads on the next frame
    EXPECT_THROW(Pump(broken), Sys::InvalidDataException);
    // Unlike the missing file above, a failed load leaves no null behind.
    EXPECT_EQ(_images.CachedCount(), before);
    // The asset type selects what is looked up: the same kind of row gives a registered template
    // here, with no file on disk.
    ResourceLoaderBase<Engine::Prefab> templates;
    auto prefab = Pump(templates.LoadResource(100007, true));
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->Path(), "Prefabs/Thing");
}

TEST_F(ResourceLoaderTest, AddressableEntriesComeFromTheAssetHost) {
    auto sprite = Pump(_images.LoadResourceByAddress("icon_remote", true));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 40);
    // Loading by address and by id meet in the same cache entry, so the bundle is fetched from the
    // host only once.
    EXPECT_EQ(Pump(_images.LoadResource(100005, true)), sprite);
    EXPECT_EQ(_host.Hits("/b/remote.bundle"), 1);
    // A failed load reaches the caller and caches nothing.
    std::size_t before = _images.CachedCount();
    // An address missing from the catalog throws, while a built-in path without a file gives a
    // remembered null.
    EXPECT_THROW(Pump(_images.LoadResource(100008, true)), Sys::KeyNotFoundException);
    EXPECT_EQ(_images.CachedCount(), before);
}

TEST_F(ResourceLoaderTest, ConcurrentAndBatchLoadsShareOneCachedObject) {
    auto a = _images.LoadResource(100005, true);
    // The second load is requested before the first has been pumped, so it cannot count on a
    // finished cache entry, yet both must end with one object.
    auto b = _images.LoadResource(100005, true);
    auto first = Pump(a);
    EXPECT_EQ(Pump(b), first);
    auto batch = Pump(_images.LoadResource(std::vector<int>{100001, 100002, 100001}));
    // The batch answers position by position: the repeated id gets the same object twice, and the
    // failed one keeps its place as null.
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_TRUE(batch[0]);
    EXPECT_EQ(batch[0], batch[2]);
    EXPECT_EQ(batch[1], nullptr);
}

TEST_F(ResourceLoaderTest, TheManagerReleasesItsThreeLoaders) {
    auto manager = ResourceLoaderManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(Pump(manager->ResourceImageLoader.LoadResource(100001, true)));
    manager->ReleaseAll();
    EXPECT_EQ(manager->ResourceImageLoader.CachedCount(), 0u);
    // Each of the three loaders logs its release, even though only the image loader was given
    // anything to hold.
    EXPECT_EQ(Log().Count("<color=yellow>S3のアセット全解放</color>"), 3);
}

TEST_F(ResourceLoaderTest, APictureLoadForTheScreensGivesNoneForWhatCannotBeLoadedWithItsWarning) {
    auto manager = ResourceLoaderManager::Instance();
    ASSERT_TRUE(manager);
    auto found = Pump(ResourceLoaderManager::LoadImageOrNone("pictures/icon_11001", "The icon could not be loaded"));
    ASSERT_TRUE(found);
    EXPECT_EQ(Pump(manager->ResourceImageLoader.LoadResource(100001, false)), found) << "through the cached loader";
    // An empty or unknown path is an expected answer and gives none without a warning. The count
    // is checked before the broken file is tried, so the single warning after it must come from
    // that file.
    EXPECT_EQ(Pump(ResourceLoaderManager::LoadImageOrNone("", "The icon could not be loaded")), nullptr);
    EXPECT_EQ(Pump(ResourceLoaderManager::LoadImageOrNone("nope", "The icon could not be loaded")), nullptr);
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 0);
    // A file that is no picture: the failure becomes none and one warning with the error.
    EXPECT_EQ(Pump(ResourceLoaderManager::LoadImageOrNone("pictures/broken", "The icon could not be loaded")), nullptr);
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "The icon could not be loaded: "));
}

TEST_F(ResourceLoaderTest, AddressablesUtilWarnsOfUnknownAddressesAndKeepsHandles) {
    using Brenvo::Common::Util::AddressablesUtil;
    // The lookup by address works from the catalog loaded in SetUp, without loading the sprite
    // first.
    EXPECT_TRUE(AddressablesUtil::AddressableResourceExists("icon_remote"));
    EXPECT_EQ(Pump(AddressablesUtil::LoadSpriteAsync("nowhere", true)), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "アドレスが見つかりません：nowhere"));
    EXPECT_TRUE(Pump(AddressablesUtil::LoadSpriteAsync("icon_remote", true)));
    EXPECT_TRUE(Pump(AddressablesUtil::LoadSpriteAsync("icon_remote", false)));
    // Three loads were asked for, but the unknown address leaves no handle. The flag decides which
    // list a handle joins, so the two successful loads give one entry in each.
    EXPECT_EQ(AddressablesUtil::m_ReleaseHandles.size(), 1u);
    EXPECT_EQ(AddressablesUtil::m_CacheHandles.size(), 1u);
    // The two lists are static and are emptied by separate calls, so both are needed to leave
    // nothing for a later test.
    AddressablesUtil::ReleaseAddressables();
    AddressablesUtil::ReleaseCacheAssets();
    EXPECT_TRUE(AddressablesUtil::m_ReleaseHandles.empty());
    EXPECT_TRUE(AddressablesUtil::m_CacheHandles.empty());
}

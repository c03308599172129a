// Pictures as the running client loads them: the sprite service and the resource loaders read the master
// manager's resource wrapper, which the program's master wiring installs; the master data come from archives
// built by the table tool, remote pictures from an asset host on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/loaders/ResourceTable.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/services/SpriteManager.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Application.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/platform/assets/AssetHost.h"

namespace {

namespace fs = std::filesystem;

class ResourceWiringTest : public MasterTest::MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        Assets::Addressables::ResetForTests();
        AssetTest::Pump(Assets::Addressables::InitializeAsync());
        AppSetup::RegisterTemplates();
        _wiring.emplace(_masters);
    }
    void TearDown() override {
        _wiring.reset();
        Assets::Addressables::ResetForTests();
        MasterFixture::TearDown();
    }
    static void WriteBuiltin(const std::string& key, const std::string& bytes) {
        fs::path file = fs::path(Engine::Application::StreamingAssetsPath()) / "Resources" / key;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string NotRegistered(const std::string& path) { return "■resource_datasマスタに登録がないファイル:" + path; }

    std::optional<WiringTest::MasterWiringScope> _wiring;
};

TEST_F(ResourceWiringTest, RowsOfTheSampleArchiveLoadThroughTheSpriteService) {
    // Item 11002's icon file is "Item/icon_gem", row 100003 of the sample: an addressable picture. Row 200001,
    // "Sprites/builtin_heart", is built in.
    AssetTest::AssetHost host;
    const std::string gem = AssetTest::PngHeader(40, 20);
    host.Put("/b/icons.bundle", gem);
    Assets::Addressables::LoadContentCatalog(
        AssetTest::CatalogText({{"icons", "b/icons.bundle", gem}}, {{"Item/icon_gem", "sprite", "icons", {}, {}}}),
        host.BaseUrl());
    WriteBuiltin("Sprites/builtin_heart.png", AssetTest::PngHeader(24, 24));
    auto sprites = SpriteManager::Instance();
    ASSERT_TRUE(sprites);

    // Before the first load the table lists nothing.
    EXPECT_EQ(AssetTest::Pump(sprites->GetSprite("Item/icon_gem")), nullptr);
    EXPECT_EQ(Log().Count(NotRegistered("Item/icon_gem")), 1);

    ASSERT_TRUE(LoadRemote(MasterTest::SampleTables()));
    auto icon = AssetTest::Pump(sprites->GetItemIcon(11002));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 40);
    EXPECT_EQ(icon->Height(), 20);
    EXPECT_EQ(host.Hits("/b/icons.bundle"), 1);
    EXPECT_EQ(AssetTest::Pump(ResourceLoaderManager::Instance()->ResourceImageLoader.LoadResource(100003, true)), icon);

    auto heart = AssetTest::Pump(sprites->GetSprite("Sprites/builtin_heart"));
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->Width(), 24);
    EXPECT_EQ(heart->TextureKey(), "Resources/Sprites/builtin_heart.png");

    // An unknown path: null and the table's one line, an information line.
    Log().Clear();
    EXPECT_EQ(AssetTest::Pump(sprites->GetSprite("Item/icon_nowhere")), nullptr);
    EXPECT_EQ(Log().Count(NotRegistered("Item/icon_nowhere")), 1);
    EXPECT_EQ(Log().Count(Sys::LogType::Log), 1);
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(ResourceWiringTest, ADuplicatedPathIsTheLaterRowsAndPathsOfEarlierLoadsKeepTheirIds) {
    WriteBuiltin("Icons/shared.png", AssetTest::PngHeader(8, 8));
    WriteBuiltin("Icons/old.png", AssetTest::PngHeader(6, 6));
    // Row 10 stores nothing loadable (type 1); row 20, later in the file, is the built-in picture.
    ASSERT_TRUE(LoadRemote(MasterTest::Replace(MasterTest::SampleTables(), MasterTest::Table("resource_datas", R"({"list":[
        {"id": 10, "type": 1, "path": "Icons/shared"},
        {"id": 20, "type": 2, "path": "Icons/shared"},
        {"id": 30, "type": 2, "path": "Icons/old"}]})"))));
    auto table = ResourceTables::Current();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Path2Id("Icons/shared"), 20);
    auto sprites = SpriteManager::Instance();
    auto shared = AssetTest::Pump(sprites->GetSprite("Icons/shared"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->Width(), 8);

    // A reload whose table no longer lists "Icons/old" and moves "Icons/shared" to id 40.
    ASSERT_TRUE(LoadRemote(MasterTest::Replace(MasterTest::SampleTables(), MasterTest::Table("resource_datas", R"({"list":[
        {"id": 40, "type": 2, "path": "Icons/shared"}]})"))));
    Log().Clear();
    EXPECT_EQ(table->Path2Id("Icons/shared"), 40);
    EXPECT_EQ(table->Path2Id("Icons/old"), 30);
    EXPECT_EQ(Log().Count(Sys::LogType::Log), 0);
    // The old id's row is gone: nothing loads, and the path is not reported as unknown.
    ResourceLoaderBase<Engine::Sprite> fresh;
    EXPECT_EQ(AssetTest::Pump(fresh.LoadResourceByAddress("Icons/old", true)), nullptr);
    EXPECT_EQ(Log().Count(NotRegistered("Icons/old")), 0);
    auto moved = AssetTest::Pump(fresh.LoadResourceByAddress("Icons/shared", true));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Width(), 8);
}

TEST_F(ResourceWiringTest, TheSampleSongsCoverArtComesFromTheBuildsAssetHostFolder) {
    // The build's sample catalog and its bundles, served from 127.0.0.1 as the local game server serves them.
    const fs::path folder = fs::path(WIRING_TEST_ASSET_HOST) / "AssetBundle/Android";
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    AssetTest::AssetHost host;
    for (const auto& entry : fs::directory_iterator(folder / "bundles"))
        host.Put("/bundles/" + entry.path().filename().string(), read(entry.path()));
    const std::string catalog = read(folder / "catalog_1.0.1_catalog.json");
    ASSERT_FALSE(catalog.empty()) << "the sample content is not built";
    Assets::Addressables::LoadContentCatalog(catalog, host.BaseUrl());
    ASSERT_TRUE(LoadRemote(MasterTest::SampleTables()));
    const auto& songs = _masters.Song().SongList();
    ASSERT_TRUE(songs);
    ASSERT_EQ(songs->size(), 3u);
    for (const auto& song : *songs) {
        SCOPED_TRACE(song.Id());
        auto cover = AssetTest::Pump(
            ResourceLoaderManager::Instance()->ResourceImageLoader.LoadResourceByAddress(song.CoverArt().Value(), true));
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->Width(), 240);
        EXPECT_EQ(cover->Height(), 240);
        EXPECT_EQ(host.Hits("/bundles/cover_" + std::to_string(song.Id()) + ".bundle"), 1);
    }
}

}  // namespace

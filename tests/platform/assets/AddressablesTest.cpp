#include "platform/assets/Addressables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/AssetTypes.h"
#include "platform/core/Exception.h"
#include "platform/engine/Sprite.h"
#include "tests/platform/assets/AssetHost.h"
#include "tests/support/EngineFixture.h"

using Assets::Addressables;
using namespace AssetTest;
namespace fs = std::filesystem;

class AddressablesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Addressables::ResetForTests();
        Pump(Addressables::InitializeAsync());
        _icon = PngHeader(64, 32);
        _shared = std::string(3000, 's');
        _host.Put("/b/icons.bundle", _icon);
        _host.Put("/b/shared.bundle", _shared);
        _host.Put("/b/story.bundle", "line 1\nline 2");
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
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001", "story_01"}), icon + shared + 13);
    EXPECT_EQ(Addressables::GetDownloadSize({"home"}), icon + shared + 13);  // a label
    EXPECT_EQ(Addressables::GetDownloadSize({"nothing"}), std::nullopt);

    std::vector<float> progress;
    std::function<void(float)> report = [&progress](float p) { progress.push_back(p); };
    Pump(Addressables::DownloadDependenciesAsync({"icon_11001"}, report));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), 0);
    EXPECT_EQ(Addressables::GetDownloadSize({"home"}), 13);

    EXPECT_TRUE(Addressables::ClearCache());
    EXPECT_EQ(Addressables::GetDownloadSize({"icon_11001"}), icon + shared);
}

TEST_F(AddressablesTest, LoadByAddressDownloadsOnceThenReadsTheCache) {
    auto sprite = Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 32);
    EXPECT_EQ(sprite->Name(), "icon_11001");
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1);
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);

    auto again = Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
    ASSERT_TRUE(again);
    EXPECT_EQ(_host.Hits("/b/icons.bundle"), 1);  // from the cache

    auto text = Pump(Addressables::LoadAssetAsync<Assets::TextAsset>("story_01"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "line 1\nline 2");
    EXPECT_EQ(_host.Hits("/b/shared.bundle"), 1);
    // Asked for the wrong type: null, not an error.
    EXPECT_EQ(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("story_01")), nullptr);
    EXPECT_THROW(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("nothing")), Sys::KeyNotFoundException);
}

TEST_F(AddressablesTest, FailedTransfersLeaveNothingInTheCache) {
    auto bundleFiles = [] {
        int n = 0;
        for (auto& e : fs::recursive_directory_iterator(Addressables::BundleFolder()))
            if (e.is_regular_file()) ++n;
        return n;
    };
    // Cut off half-way.
    _host.CutOff("/b/icons.bundle");
    try {
        Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001"));
        ADD_FAILURE() << "a cut-off transfer loaded";
    } catch (const Sys::IOException& e) {
        EXPECT_NE(std::string(e.what()).find("ConnectionError"), std::string::npos) << e.what();
    }
    // Missing on the host: the status code is in the message.
    _host.Remove("/b/icons.bundle");
    try {
        Pump(Addressables::DownloadDependenciesAsync({"icon_11001"}));
        ADD_FAILURE() << "a missing bundle downloaded";
    } catch (const Sys::IOException& e) {
        EXPECT_NE(std::string(e.what()).find("404"), std::string::npos) << e.what();
    }
    // Different bytes of the same size than the catalog's hash.
    _host.Put("/b/icons.bundle", PngHeader(65, 32));
    EXPECT_THROW(Pump(Addressables::DownloadDependenciesAsync({"icon_11001"})), Sys::InvalidDataException);
    // The icon bundle (fetched first) never entered the cache, not even partly.
    EXPECT_EQ(bundleFiles(), 0);
    // Once the host serves the right file, the load completes.
    _host.Put("/b/icons.bundle", _icon);
    EXPECT_TRUE(Pump(Addressables::LoadAssetAsync<Engine::Sprite>("icon_11001")));
    EXPECT_EQ(bundleFiles(), 2);
}

TEST_F(AddressablesTest, CatalogsThatBreakTheFormatAreRefused) {
    const std::string bundle = R"({"name":"b","file":"b.bundle","size":1,"hash":")" + std::string(64, 'a') + R"("})";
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
        for (std::size_t i = 0; i < n; ++i) (list += i ? "," : "") += item;
        return list;
    };
    auto assets = [&](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i)
            list += (i ? "," : "") + (R"({"address":"a)" + std::to_string(i) + R"(","type":"text","bundle":"b"})");
        return R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[)" + list + "]}";
    };
    auto labels = [&](std::size_t perAsset, std::size_t count) {
        const std::string asset =
            R"({"address":"x","type":"text","bundle":"b","labels":[)" + repeated(R"("l")", perAsset) + "]}";
        return R"({"version":1,"bundles":[)" + bundle + R"(],"assets":[)" + repeated(asset, count) + "]}";
    };
    EXPECT_NO_THROW(Assets::ParseContentCatalog(assets(100000), "http://h/", "t"));
    EXPECT_NO_THROW(Assets::ParseContentCatalog(labels(100000, 10), "http://h/", "t"));
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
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
    EXPECT_FALSE(Assets::ReadPngSize(std::span(bytes).first(20)));
    auto zero = PngHeader(0, 2);
    EXPECT_FALSE(Assets::ReadPngSize(std::vector<std::uint8_t>(zero.begin(), zero.end())));
    auto huge = PngHeader(1u << 30, 2);
    EXPECT_FALSE(Assets::ReadPngSize(std::vector<std::uint8_t>(huge.begin(), huge.end())));
    bytes[1] = 'X';
    EXPECT_FALSE(Assets::ReadPngSize(bytes));
}

// The download test component in a scene of its own against a local asset host: its five steps and their log
// lines, one copy of its template image per sprite of "default" and one for "bg_001"; an unreachable host ends the
// run with its log line and no fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/home/devtools/TestDownload.h"
#include "content/settings/BuildSettings.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/network/Api.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "tests/platform/assets/AssetHost.h"
#include "tests/support/EngineFixture.h"

namespace DevToolsTest {
namespace {

using Orvane::AddressableAssets::AddressablesUtility;
using namespace AssetTest;

// Runs the component against a private host filled with four small payload bundles, one shared
// bundle and a catalog. SetUp publishes the content and clears the process-wide delivery state,
// Place builds the scene, RunToTheEnd steps it until the run reports its end, and the tests then
// read the log, the copies and the object tree. Place must come before RunToTheEnd, and _list is
// unset until Place has run.
class TestDownloadTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::Addressables::ResetForTests();
        // The version and the build number below form the catalog's file name: "1.2.3" and "000"
        // give catalog_1.2.3_000. Change either and the two catalog paths served below must change
        // with it.
        Engine::Application::SetVersion("1.2.3");
        Engine::Application::SetStreamingAssetsPath((Temp().Path() / "streaming").string());
        AddressablesUtility::RuntimeUrl = nullptr;
        AddressablesUtility::BuildNumber = "000";
        AddressablesUtility::CatalogKey = nullptr;
        // Each picture has its own dimensions, so a loaded sprite can be traced to its bundle by
        // its width.
        _a = PngHeader(8, 8);
        _b = PngHeader(4, 2);
        _bg = PngHeader(16, 9);
        _shared = std::string(300, 's');
        _host.Put(Remote("bundles/a.bundle"), _a);
        _host.Put(Remote("bundles/b.bundle"), _b);
        _host.Put(Remote("bundles/bg.bundle"), _bg);
        _host.Put(Remote("bundles/texts.bundle"), "notice");
        _host.Put(Remote("bundles/shared.bundle"), _shared);
        // Row order matters, since the log is expected to follow it: sample_b stands before
        // sample_a on purpose. "shared" is a dependency of two entries, "sample_notice" carries
        // the label without being a sprite, and "bg_001" has no label, so it stays out of the size
        // of "default".
        const std::string catalog =
            CatalogText({{"a", "bundles/a.bundle", _a},
                         {"b", "bundles/b.bundle", _b},
                         {"bg", "bundles/bg.bundle", _bg},
                         {"texts", "bundles/texts.bundle", "notice"},
                         {"shared", "bundles/shared.bundle", _shared}},
                        {{"sample_b", "sprite", "b", {"shared"}, {"default"}},
                         {"sample_notice", "text", "texts", {"shared"}, {"default"}},
                         {"sample_a", "sprite", "a", {}, {"default"}},
                         {"bg_001", "sprite", "bg", {}, {}}});
        _host.Put(Remote("catalog_1.2.3_000.hash"), R"({"hash":"h1","asset_bundle_version":"1","commit_hash":"c","built_at":"t"})");
        _host.Put(Remote("catalog_1.2.3_000.json"), catalog);
        // Place instantiates this template and takes its Image, so the root must carry one.
        Engine::Resources::RegisterTemplate("Test/DownloadBg", [](Engine::GameObject& root) {
            Engine::UI::Place::Center(100, 100).ApplyTo(*root.AddComponent<Engine::RectTransform>());
            root.AddComponent<Engine::UI::Image>();
        });
    }
    void TearDown() override {
        // These values are static and would carry this test's host address and hash into the next
        // test in the process.
        Assets::Addressables::ResetForTests();
        AddressablesUtility::RuntimeUrl = nullptr;
        Orvane::Network::Api::AssetBundleVersionHash = nullptr;
        EngineTest::TearDown();
    }
    // Remote("bundles/a.bundle") gives "/AssetBundle/Android/bundles/a.bundle"; the catalog rows
    // hold the path without this prefix.
    static std::string Remote(const std::string& file) { return "/AssetBundle/Android/" + file; }

    // The test's scene: a canvas with the template image and the component pointed at `url`.
    Engine::Ref<TestDownload> Place(const std::string& url) {
        auto canvas = Engine::UI::MakeCanvas("Canvas");
        _list = Engine::UI::MakeRect(canvas, "List", Engine::UI::Place::Fill());
        // The template image is created under _list, which lets the tests count it and its copies
        // as children of one parent.
        auto bg = Engine::Instantiate(Engine::Resources::LoadTemplate("Test/DownloadBg"), &_list->GetGameObject());
        auto test = Engine::GameObject::Create("TestDownload")->AddComponent<TestDownload>();
        test->bg = bg->GetComponent<Engine::UI::Image>();
        test->_contentUrl = url;
        return test;
    }
    void RunToTheEnd(const Engine::Ref<TestDownload>& test) {
        // The assertion leaves only this helper when the limit of 30 is reached; the calling test
        // carries on with its own checks.
        ASSERT_TRUE(RunUntil([&] { return test->IsRunEnded(); }, 30));
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        // Errors and other entry types are dropped but the order is kept, because the test
        // compares positions in this list.
        for (const auto& entry : Log().Entries())
            if (entry.type == Sys::LogType::Log) lines.push_back(entry.message);
        return lines;
    }

    AssetHost _host;
    std::string _a, _b, _bg, _shared;
    Engine::Ref<Engine::RectTransform> _list;
};

TEST_F(TestDownloadTest, ItLogsTheSizeOfDefaultShowsEachOfItsSpritesAndThenBg001) {
    auto test = Place(_host.BaseUrl());
    RunToTheEnd(test);
    EXPECT_FALSE(test->IsRunFailed());
    EXPECT_EQ(AddressablesUtility::RuntimeUrl, _host.BaseUrl()) << "the delivery of the whole process points at the host";

    const std::vector<std::string> lines = LogLines();
    const auto at = [&](const std::string& line) {
        // A missing line gives -1. As sizeLine is asserted to be at least 0, each "greater than"
        // check in the chain also proves that its line was logged.
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
    };
    // The shared bundle counts once though two entries need it: both pictures, 6 bytes of "notice"
    // and 300 of shared. The text's bundle counts too, although no copy is made for it.
    const std::int64_t size = static_cast<std::int64_t>(_a.size() + _b.size() + std::string("notice").size() + _shared.size());
    const int sizeLine = at("assetDownloadSize::" + std::to_string(size));
    ASSERT_GE(sizeLine, 0) << ::testing::PrintToString(lines);
    // The sprites of "default" in catalog order, then the two paths.
    EXPECT_GT(at("sample_b"), sizeLine);
    EXPECT_GT(at("sample_a"), at("sample_b"));
    EXPECT_GT(at("BuildPath::" + Engine::Application::StreamingAssetsPath()), at("sample_a"));
    EXPECT_GT(at("RuntimePath::" + _host.BaseUrl()), at("BuildPath::" + Engine::Application::StreamingAssetsPath()));
    EXPECT_EQ(at("sample_notice"), -1) << "not a sprite";

    const auto& copies = test->Copies();
    ASSERT_EQ(copies.size(), 3u);
    const char* names[] = {"sample_b", "sample_a", "bg_001"};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ASSERT_TRUE(copies[i]);
        ASSERT_TRUE(copies[i]->GetSprite());
        EXPECT_EQ(copies[i]->GetSprite()->Name(), names[i]);
        EXPECT_EQ(copies[i]->GetGameObject().Parent(), &_list->GetGameObject()) << "under bg's parent";
    }
    // Width 16 comes from the header built for _bg, so the third copy shows that bundle's content
    // and not just its name.
    EXPECT_EQ(copies[2]->GetSprite()->Width(), 16);
    EXPECT_EQ(_list->GetGameObject().Children().size(), 4u) << "bg and its three copies";
}

TEST_F(TestDownloadTest, AnUnreachableHostEndsTheRunWithItsLogLine) {
    // Nothing is expected to listen on port 1 of the local machine, so the run fails without using
    // the test's host.
    auto test = Place("http://127.0.0.1:1");
    RunToTheEnd(test);
    EXPECT_TRUE(test->IsRunFailed());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "TestDownload: the run ended"));
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0) << "no fault escapes";
    EXPECT_TRUE(test->Copies().empty());
    // The one child is the template image itself; the failed run added no copy.
    EXPECT_EQ(_list->GetGameObject().Children().size(), 1u);
}

TEST_F(TestDownloadTest, WithoutAnAuthoredAddressItTakesTheBuildSetting) {
    auto holder = Engine::GameObject::Create("Inactive");
    // Switched off before the component is added, so the component never sits on an active object
    // and only the choice of address is tested.
    holder->SetActive(false);
    auto test = holder->AddComponent<TestDownload>();
    EXPECT_EQ(test->ContentUrl(), std::string(BuildSettings::DevelopmentContentUrl));
    EXPECT_FALSE(test->ContentUrl().empty());
    // Setting the field after a first read shows that ContentUrl() decides on each call: an
    // authored address wins over the build setting.
    test->_contentUrl = "http://127.0.0.1:8080";
    EXPECT_EQ(test->ContentUrl(), "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace DevToolsTest

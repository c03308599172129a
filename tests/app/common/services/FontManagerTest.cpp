/*
 * Checks how the font service settles the language at start-up and attaches the fallback font. A
 * template registered in SetUp hands the service two known font assets when its instance is first
 * made. The language is looked at in two places: the shared runtime data, which the service works
 * on, and the record on disk, which Store and Stored reach through records of their own. The last
 * test takes away read access to the record and runs the service in a child process.
 */
#include "app/common/services/FontManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>

#include "app/common/state/RuntimeData.h"
#include "platform/engine/Application.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ChildProcess.h"

// The option record on disk, read through a separate set of records (none: no saved options yet).
class FontManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _base = std::make_shared<Assets::FontAsset>("Base", "base.ttf");
        _dynamic = std::make_shared<Assets::FontAsset>("Dynamic", "dynamic.ttf");
        // The template captures the fixture, so TearDown has to unregister it before the fixture
        // goes away.
        Engine::Resources::RegisterTemplate("Prefabs/Manager/FontManager", [this](Engine::GameObject& root) {
            auto manager = root.AddComponent<FontManager>();
            manager->_baseFont = _base;
            manager->_dynamicFont = _dynamic;
        });
    }
    void TearDown() override {
        Engine::Resources::Unregister("Prefabs/Manager/FontManager");
        EngineTest::TearDown();
    }

    static void Store(std::optional<int> language) {
        LocalSaveData save;
        // Removing the record first makes no value mean no file at all, which is a different case
        // from a stored 0.
        save.RemoveOption();
        if (!language) return;
        save.OptionSettings().LanguageType.SetValue(*language);
        save.SaveOptionSettings();
    }
    static int Stored() {
        // A new set of records loaded from disk, so a value changed only in memory does not show
        // up here.
        LocalSaveData save;
        save.Load();
        return save.OptionSettings().LanguageType.Value();
    }

    std::shared_ptr<Assets::FontAsset> _base, _dynamic;
};

TEST_F(FontManagerTest, AnUnchosenLanguageBecomesJapaneseAndIsSaved) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    // No record and a stored 0 both count as not chosen and become 1; the values 1, 2 and 3 are
    // kept as they are.
    const Case cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        Store(c.stored);
        // None of the cases expects 7, so if the service trusted memory instead of loading the
        // record, the 7 would show.
        RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(7);  // reloaded, not kept
        FontManager::Instance()->CheckLanguage();
        EXPECT_EQ(RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value(), c.expected);
        EXPECT_EQ(Stored(), c.expected);
    }
}

TEST_F(FontManagerTest, InitializeAttachesTheDynamicFontAsFallback) {
    auto manager = FontManager::Instance();
    ASSERT_TRUE(manager);
    manager->Initialize();
    // Initialize alone has put a 1 on disk, which shows that it runs the language check too.
    EXPECT_EQ(Stored(), 1);
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    EXPECT_EQ(_base->FallbackFontTable()[0], _dynamic);
}

TEST_F(FontManagerTest, TheEditorWorksOnAFreshDynamicFont) {
    // Set before the service is made and initialised, since the platform decides whether the
    // shipped font asset or a new one is attached.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxEditor);
    auto manager = FontManager::Instance();
    manager->Initialize();
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    auto attached = _base->FallbackFontTable()[0];
    EXPECT_NE(attached, _dynamic);
    EXPECT_EQ(attached->SourceFile(), "dynamic.ttf");
    // The service's own field must move to the new asset as well, so that later work on the
    // dynamic font reaches the one attached as fallback.
    EXPECT_EQ(manager->_dynamicFont, attached);
}

TEST_F(FontManagerTest, ARecordUnreadableForAMomentLeavesTheStartGoingWithoutSaving) {
    namespace fs = std::filesystem;
    // 0 is the value the service would normally turn into 1 and save, so an unchanged file at the
    // end proves that the save was held back.
    Store(0);
    LocalSaveData().SaveUserData("uuid-1", 1, "ID-1");
    const fs::path option = Orvane::SaveUtility::GetEncryptSavePath(LocalSaveData::SaveKeyOption);
    auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string before = bytesOf(option);
    // The child runs without privileges and still needs the folders and the other records. Only
    // the option record is to be out of its reach.
    for (const fs::path& folder : {fs::path(Temp().Path()), fs::path(Orvane::SaveUtility::SavePath())})
        fs::permissions(folder, fs::perms::all);
    for (const auto& e : fs::directory_iterator(Orvane::SaveUtility::SavePath()))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::permissions(option, fs::perms::owner_read | fs::perms::owner_write);  // the child may not read it
    // Root ignores mode bits, so there the child's lower rights do the work. Without root the
    // child cannot become another user and would own the file, so the owner's access is taken away
    // too.
    if (::geteuid() != 0) fs::permissions(option, fs::perms::none);

    // An expectation that fails in the child would not reach this process, so the child returns
    // its complaints as text and an empty report means success.
    const std::string report = TestSupport::RunUnprivileged([&]() -> std::string {
        std::string complaints;
        FontManager::Instance()->CheckLanguage();  // does not raise
        auto& save = RuntimeData::Instance().LocalSaveData;
        if (save.OptionSettings().LanguageType.Value() != 1) complaints += "the language is not 1 in memory; ";
        if (!Log().Contains(Sys::LogType::Error, "could not be loaded")) complaints += "nothing was logged; ";
        return complaints;
    });
    EXPECT_EQ(report, "");
    // Read access must come back before the bytes can be compared here.
    fs::permissions(option, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(bytesOf(option), before) << "nothing was saved over the option record";
}

#include "app/common/services/FontManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/common/state/RuntimeData.h"
#include "platform/engine/Application.h"
#include "tests/support/EngineFixture.h"

// The option record on disk, read through a separate set of records (none: no saved options yet).
class FontManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _base = std::make_shared<Assets::FontAsset>("Base", "base.ttf");
        _dynamic = std::make_shared<Assets::FontAsset>("Dynamic", "dynamic.ttf");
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
        save.RemoveOption();
        if (!language) return;
        save.OptionSettings().LanguageType.SetValue(*language);
        save.SaveOptionSettings();
    }
    static int Stored() {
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
    const Case cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        Store(c.stored);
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
    EXPECT_EQ(Stored(), 1);
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    EXPECT_EQ(_base->FallbackFontTable()[0], _dynamic);
}

TEST_F(FontManagerTest, TheEditorWorksOnAFreshDynamicFont) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxEditor);
    auto manager = FontManager::Instance();
    manager->Initialize();
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    auto attached = _base->FallbackFontTable()[0];
    EXPECT_NE(attached, _dynamic);
    EXPECT_EQ(attached->SourceFile(), "dynamic.ttf");
    EXPECT_EQ(manager->_dynamicFont, attached);
}

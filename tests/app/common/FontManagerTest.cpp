/*
 * Tests the font service's language check and its fallback font without real save data. Hooks
 * replace the option record with two values, the stored language and the live one, and count the
 * loads and saves. A template registered under the prefab path supplies a manager holding two
 * known fonts. The tests then follow an unset language to its saved default and the dynamic font
 * into the base font's fallback table.
 */
#include "app/common/FontManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Application.h"
#include "tests/support/EngineFixture.h"

// The option record behind the font service's hooks: a stored language (none: no saved options yet).
class FontManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loading copies the stored value to the live one, and a missing record reads as 0, the
        // same as an unchosen language.
        LocalSaveDataStandIn::Load = [this] {
            ++_loads;
            _live = _stored.value_or(0);
        };
        LocalSaveDataStandIn::GetLanguageType = [this] { return _live; };
        LocalSaveDataStandIn::SetLanguageType = [this](int v) { _live = v; };
        // Only a save carries the live value over to the stored one, so a language that was set
        // but not saved would not show in _stored.
        LocalSaveDataStandIn::SaveOptionSettings = [this] {
            ++_saves;
            _stored = _live;
        };
        _base = std::make_shared<Assets::FontAsset>("Base", "base.ttf");
        _dynamic = std::make_shared<Assets::FontAsset>("Dynamic", "dynamic.ttf");
        Engine::Resources::RegisterTemplate("Prefabs/Manager/FontManager", [this](Engine::GameObject& root) {
            auto manager = root.AddComponent<FontManager>();
            manager->_baseFont = _base;
            manager->_dynamicFont = _dynamic;
        });
    }
    // The hooks and the template capture this fixture, so they have to go before it is destroyed.
    void TearDown() override {
        LocalSaveDataStandIn::Load = nullptr;
        LocalSaveDataStandIn::GetLanguageType = nullptr;
        LocalSaveDataStandIn::SetLanguageType = nullptr;
        LocalSaveDataStandIn::SaveOptionSettings = nullptr;
        Engine::Resources::Unregister("Prefabs/Manager/FontManager");
        EngineTest::TearDown();
    }

    std::optional<int> _stored;
    int _live = 0, _loads = 0, _saves = 0;
    std::shared_ptr<Assets::FontAsset> _base, _dynamic;
};

TEST_F(FontManagerTest, AnUnchosenLanguageBecomesJapaneseAndIsSaved) {
    struct Case {
        std::optional<int> stored;
        int expected;
        int saves;
    };
    // No record and 0 both end as 1 with one save; 1 to 3 are kept and nothing is saved.
    const Case cases[] = {{std::nullopt, 1, 1}, {0, 1, 1}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    for (const auto& c : cases) {
        _stored = c.stored;
        _loads = _saves = 0;
        FontManager::Instance()->CheckLanguage();
        EXPECT_EQ(_loads, 1);
        EXPECT_EQ(_stored, c.expected);
        EXPECT_EQ(_saves, c.saves);
    }
}

TEST_F(FontManagerTest, InitializeAttachesTheDynamicFontAsFallback) {
    auto manager = FontManager::Instance();
    ASSERT_TRUE(manager);
    manager->Initialize();
    // The stored 1 shows that Initialize runs the language check too.
    EXPECT_EQ(_stored, 1);
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    EXPECT_EQ(_base->FallbackFontTable()[0], _dynamic);
}

TEST_F(FontManagerTest, TheEditorWorksOnAFreshDynamicFont) {
    // The platform has to be set before Initialize, which chooses the font to attach. In the
    // editor that is a new font made from the same source file, and the manager then holds it in
    // place of the template's.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxEditor);
    auto manager = FontManager::Instance();
    manager->Initialize();
    ASSERT_EQ(_base->FallbackFontTable().size(), 1u);
    auto attached = _base->FallbackFontTable()[0];
    EXPECT_NE(attached, _dynamic);
    EXPECT_EQ(attached->SourceFile(), "dynamic.ttf");
    EXPECT_EQ(manager->_dynamicFont, attached);
}

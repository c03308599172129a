/*
 * Checks that stored preferences keep their text, type and value across Save and Reload, and that
 * Reload drops whatever was not saved.
 */
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using Engine::PlayerPrefs;

class PlayerPrefsTest : public TestSupport::EngineTest {};

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndReloadWithAwkwardText) {
    // The tab, line break and final backslash are characters that a line-based text format would
    // have to escape.
    PlayerPrefs::SetString("SaveCoolTime", "2026/12/26 9:30:00\tline\nnext\\");
    PlayerPrefs::SetInt("SelectProfileId", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("SaveCoolTime"));
    EXPECT_EQ(PlayerPrefs::GetString("SaveCoolTime"), "2026/12/26 9:30:00\tline\nnext\\");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectProfileId"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoolTime", 9), 9);  // another type answers the default
}

TEST_F(PlayerPrefsTest, UnsavedChangesAndDeletionsAreLostOnReload) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    // Neither this deletion nor the new key b is saved, so Reload brings a back and forgets b.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // Once followed by Save, the deletion outlasts the reload.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

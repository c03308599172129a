/*
 * Checks the fixed sound tables, the path builders, the relative path filter and the key read from
 * a settings file. Most of it is plain calls against literal values. Two tests touch state that
 * outlives a call: the application paths, which are reset at the end, and the resource registry,
 * where one loader is unregistered before the next is registered under the same path.
 */
#include "app/common/sound/SoundConst.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "tests/app/common/sound/SoundTestSupport.h"

TEST(SoundConstTest, ShippedSheetsAreTheFourInternalOnesAndTheShippedSong) {
    const std::pair<const char*, bool> cases[] = {
        {"CS_Bgm_internal", true}, {"CS_Jingle_internal", true}, {"CS_SE_internal", true},
        {"CS_Voice_internal", true}, {"CS_Song001", true},       {"CS_Song002", false},
        {"cs_se_internal", false},   {"CS_SE_Internal", false},  {"CS_Bgm", false},
        {"CS_SE_Common", false},     {"CS_Voice_Common", false}, {"", false},
    };
    // Names have to match in full and in case: CS_SE_internal is shipped, CS_SE_Internal is not. A
    // null pointer counts as not shipped.
    for (const auto& [name, internal] : cases) EXPECT_EQ(SoundConst::IsInternalCueSheet(std::string_view(name)), internal) << name;
    EXPECT_FALSE(SoundConst::IsInternalCueSheet(static_cast<const std::string*>(nullptr)));
}

TEST(SoundConstTest, TablesAndTunables) {
    const auto& infos = SoundConst::CueSheetInfos();
    ASSERT_EQ(infos.size(), 7u);
    EXPECT_EQ(infos[3].CueSheetName, "CS_SE_internal");
    EXPECT_FALSE(infos[3].HasAwb);
    EXPECT_TRUE(infos[6].HasAwb);
    const auto& table = SoundConst::TblInternalCueName();
    // The table is flat, with a sheet name at each even index tested and its cue right after it:
    // pair 11 sits at 22 and 23.
    EXPECT_EQ(table[0], "CS_Bgm_internal");
    EXPECT_EQ(table[1], "BGM001");
    EXPECT_EQ(table[2 * 11], "CS_SE_internal");
    EXPECT_EQ(table[2 * 11 + 1], "SE037");
    EXPECT_EQ(table[2 * 37 + 1], "Story_01_015_B");
    // One minute, 2 seconds and 500 ms: 60 + 2 + 0.5.
    EXPECT_FLOAT_EQ(SoundConst::TimeToSec(1, 2, 500), 62.5f);
    EXPECT_FLOAT_EQ(SoundConst::ColorModeBtnEnable.g, 130.0f / 255.0f);
}

TEST(SoundConstTest, LocalInstallPathUsesForwardSlashesAndEndsInTheSoundFolder) {
    TestSupport::TempDir dir;
    Engine::Application::SetPersistentDataPath(dir.Str() + "\\win\\style");
    const std::string path = SoundConst::GetLocalInstallPath();
    EXPECT_EQ(path.find('\\'), std::string::npos);
    EXPECT_TRUE(path.ends_with("/ExternalSounds/")) << path;
    Engine::Application::SetStreamingAssetsPath(dir.Str());
    EXPECT_EQ(SoundConst::GetInternalPath(), dir.Str() + "/Sounds/");
    // The paths are static state, so without the reset later tests in this process would still see
    // this test's folder.
    Engine::Application::ResetForTests();
}

TEST(SoundConstTest, OnlyPlainRelativePathsAreSafe) {
    // Accepted paths are non-empty segments joined by forward slashes. A leading, doubled or
    // trailing slash leaves an empty segment, and dot segments, backslashes, colons and line
    // breaks are refused too.
    const std::pair<const char*, bool> cases[] = {
        {"CS_Bgm.acb", true},   {"songs/CS_Song002.awb", true}, {"a/b/c", true},
        {"", false},            {"/etc/passwd", false},         {"../x.acb", false},
        {"a/../../x", false},   {"a/./b", false},               {".", false},
        {"a//b", false},        {"a/", false},                  {"a\\b", false},
        {"C:x", false},         {"a\nb", false},                {"..", false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(SoundConst::IsSafeRelativePath(path), safe) << path;
}

class SoundSettingsTest : public SoundTest {};

TEST_F(SoundSettingsTest, TheDecrypterKeyIsTheFirstLineOfTheSettingsFile) {
    EXPECT_EQ(SoundConst::SoundManagerVersion(), Key);  // the repository's setting
    const auto file = Temp().Path() / "sound.key";
    {
        std::ofstream out(file);
        // The carriage return must go along with the line feed, or the key would be 12345 plus an
        // invisible character.
        out << "12345\r\nignored\n";
    }
    Engine::Resources::Unregister(SoundSettings::ResourcePath);
    SoundSettings::RegisterLoader(file.string());
    EXPECT_EQ(SoundConst::SoundManagerVersion(), "12345");
    Engine::Resources::Unregister(SoundSettings::ResourcePath);
    // A file that does not exist gives an empty key and an error in the log, not an exception.
    SoundSettings::RegisterLoader((Temp().Path() / "missing.key").string());
    EXPECT_EQ(SoundConst::SoundManagerVersion(), "");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Sound settings missing"));
}

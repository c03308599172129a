#pragma once
// The developer scenes as the program builds them: the program's fixture (TestSupport::AppFixture) straight into a
// scene, with the developer tools' registration and the tapping game's effect templates, the cut-in jingles
// among the shipped cue sheets, and master tables of the tests' own beside the sample ones:
//
//   song   sheet        bpm  offset  files             cue length
//   60001  CS_Song001   150    0     lip               30 s
//   60002  CS_Song002    60  100     dance             30 s
//   60003  CS_Song003     0    0     none              30 s
//   60004  CS_Song004   120    0     none               2 s
//
//   costumes 30001 "uniform", 30002 "onepiece", 30004 "stage" (no row for 30003)
//   cut-ins: the sample rows, and 8 (condition item 30002) and 9 (an animation and a condition outside the lists)
//
// The lip file holds level (i / 30) % 5 for its first 300 lines (a level a second, 0 to 4 in turn) and 7 for
// the next 30 (from 10 s to 11 s).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/home/clicker/EffectTemplates.h"
#include "app/home/devtools/DevToolsSetup.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/audio/CueBank.h"
#include "platform/engine/Application.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/support/AppFixture.h"

namespace DevToolsTest {

inline constexpr const char* SongsJson = R"({"list":[
    {"id": 60001, "icon_file": "", "cover_art": "", "cue_sheet": "CS_Song001", "adx_file": "Song001", "bpm": 150.0, "offset": 0, "lip_file": "Test/lip", "dance_file": ""},
    {"id": 60002, "icon_file": "", "cover_art": "", "cue_sheet": "CS_Song002", "adx_file": "Song002", "bpm": 60.0, "offset": 100, "lip_file": "", "dance_file": "Test/dance"},
    {"id": 60003, "icon_file": "", "cover_art": "", "cue_sheet": "CS_Song003", "adx_file": "Song003", "bpm": 0.0, "offset": 0, "lip_file": "", "dance_file": ""},
    {"id": 60004, "icon_file": "", "cover_art": "", "cue_sheet": "CS_Song004", "adx_file": "Song004", "bpm": 120.0, "offset": 0, "lip_file": "", "dance_file": ""}]})";

inline constexpr const char* CostumesJson = R"({"list":[
    {"id": 30001, "growth_type_id": 302, "limit_count": 10, "skin_name": "uniform", "Variation": 2},
    {"id": 30002, "growth_type_id": 302, "limit_count": 10, "skin_name": "onepiece", "Variation": 1},
    {"id": 30004, "growth_type_id": 302, "limit_count": 10, "skin_name": "stage", "Variation": 3}]})";

// With the song's offset of 100 ms: A1 at once, AtoB at 0.9 s, B2 (beat 8) at 1.4 s, an unknown key at 1.9 s,
// and two steps at 2.9 s.
inline constexpr const char* DanceCsv = "0,A1\n1000,AtoB\n1500,B2_beat8\n2000,Z9\n3000,CtoA\n3000,A1\n";

// Row 8 names an item of the condition list; row 9 an animation of neither table and an item outside the list.
inline constexpr const char* ExtraCutIns = R"(,
    {"id": 8, "type": 3, "bgId": 4, "conditionItem": 30002, "open1": 1, "open2": 0, "anmL1": "mini_lumora2", "isTalkL1": 1, "iconL1": 12, "emoL1": 4, "anmR1": "mini_dorsen4", "isTalkR1": 1, "iconR1": 1, "emoR1": 1, "anmL2": "mini_lumora3_2", "isTalkL2": 1, "iconL2": 2, "emoL2": 2, "anmR2": "mini_dorsen3", "isTalkR2": 0, "iconR2": 3, "emoR2": 4},
    {"id": 9, "type": 3, "bgId": 1, "conditionItem": 12345, "open1": 0, "open2": 0, "anmL1": "mini_unknown", "isTalkL1": 0, "iconL1": 0, "emoL1": 0, "anmR1": "mini_dorsen9", "isTalkR1": 0, "iconR1": 0, "emoR1": 0, "anmL2": "mini_lumora1", "isTalkL2": 0, "iconL2": 0, "emoL2": 0, "anmR2": "mini_dorsen1", "isTalkR2": 0, "iconR2": 0, "emoR2": 0})";

class DevToolsFixture : public TestSupport::AppFixture {
protected:
    TestSupport::AppOptions ProgramOptions() const override {
        TestSupport::AppOptions options;
        options.ThroughTitle = false;
        options.Areas = {+[] {
            DevToolsSetup::Register();
            EffectTemplates::Register();
        }};
        options.TestTables = true;
        options.ShippedSounds = {{"CS_Jingle_internal", {"Jin_cutin001", "Jin_cutin002", "Jin_cutin003"}, true}};
        return options;
    }

    MasterDataTest::Tables MasterTables() override {
        auto tables = MasterTest::Replace(AppFixture::MasterTables(), MasterTest::Table("songs", SongsJson));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("costumes", CostumesJson));
        std::string cutIns = SampleSource("cut_ins.json");
        cutIns.insert(cutIns.rfind('}', cutIns.rfind(']')) + 1, ExtraCutIns);
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("cut_ins", cutIns));
        std::string resources = SampleSource("resource_datas.json");
        const std::string last = R"("path": "Story/bg_stage"})";
        resources.insert(resources.find(last) + last.size(), R"(,
    {"id": 200901, "type": 2, "acquisition_type": 0, "path": "Test/lip"},
    {"id": 200902, "type": 2, "acquisition_type": 0, "path": "Test/dance"})");
        return MasterTest::Replace(std::move(tables), MasterTest::Table("resource_datas", resources));
    }

    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::string key = ReadKey();
        WriteSong("CS_Song001", "Song001", 30000, key);
        WriteSong("CS_Song002", "Song002", 30000, key);
        WriteSong("CS_Song003", "Song003", 30000, key);
        WriteSong("CS_Song004", "Song004", 2000, key);
        std::string lip;
        for (int i = 0; i < 300; ++i) lip += std::to_string((i / 30) % 5) + "\n";
        for (int i = 0; i < 30; ++i) lip += "7\n";
        WriteBuiltin("Test/lip", lip);
        WriteBuiltin("Test/dance", DanceCsv);
        SoundManager::Instance()->InitializeSongCueSheet();
    }

    static std::string ReadKey() {
        std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/content/settings/sound.key", std::ios::binary);
        std::string key;
        std::getline(in, key);
        if (!key.empty() && key.back() == '\r') key.pop_back();
        return key;
    }
    static void WriteSong(const std::string& sheet, const std::string& cue, std::int64_t lengthMs, const std::string& key) {
        const bool shipped = SoundConst::IsInternalCueSheet(sheet);
        const std::filesystem::path folder = shipped
                                                 ? std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "Sounds"
                                                 : std::filesystem::path(SoundConst::GetLocalInstallPath());
        std::filesystem::create_directories(folder);
        Audio::WriteBankFiles(folder / (sheet + ".acb"), folder / (sheet + ".awb"), {{cue, lengthMs, true, {1, 2, 3, 4}}},
                              44100, key);
    }
    static void WriteBuiltin(const std::string& address, const std::string& text) {
        const auto file = std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "Resources" / (address + ".csv");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // The error lines logged so far (errors and exceptions).
    std::string ErrorLines() {
        std::string lines;
        for (const auto& entry : Log().Entries())
            if (entry.type == Sys::LogType::Error || entry.type == Sys::LogType::Exception) lines += entry.message + "\n";
        return lines;
    }
};

}  // namespace DevToolsTest

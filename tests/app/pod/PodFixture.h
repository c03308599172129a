#pragma once
// The music player as the program runs it: the program's registrations (AppSetup with the music player area,
// the sound and master wiring) on the headless engine with the manual clock (0.1 s frames), the sample master
// archive (built by the table tool, with the covers as built-in pictures and the restart margin of the test),
// the three sample songs' cue sheets written into the downloaded sound folder, and the play record of a fresh
// player. The scene is entered by a scene change from the home scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "app/pod/LmrPodPresenter.h"
#include "app/pod/PodSetup.h"
#include "app/wiring/SoundWiring.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/DateManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Random.h"
#include "platform/core/TimeZone.h"
#include "tests/app/common/sound/SoundTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/PngBytes.h"

namespace PodTest {

// The sample songs: id, cue sheet, cue and the cue's length in ms.
struct SampleSong {
    int id;
    const char* sheet;
    const char* cue;
    std::int64_t lengthMs;
};
inline constexpr SampleSong Songs[] = {{60001, "CS_Song001", "Song001", 10000},
                                       {60002, "CS_Song002", "Song002", 20000},
                                       {60003, "CS_Song003", "Song003", 40000}};

class PodFixture : public SoundTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        SoundTest::SetUp();
        SetFrameStep(0.1);
        // The program's registrations (app/main.cpp).
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json", {PodSetup::Register});
        SoundWiring::Install();
        _wiring.emplace(MasterManager::Instance());
        // A fresh player's records.
        auto& play = Play();
        play.CurrentSongId.SetValue(60001);
        play.PlayMode.SetValue(0);
        play.SongEntry = {{60001, true}, {60002, true}, {60003, true}};
        play.DownloadingSongId = 0;
        Options().VolumeBgm.SetValue(0.5f);
        Options().LanguageType.SetValue(2);
        Sys::Random::Shared().InitState(20240601);
    }
    void TearDown() override {
        Orvane::Network::DateManager::Instance().Reset();
        Sys::Clock::ResetForTests();
        Sys::TimeZone::UseSystem();
        SoundTest::TearDown();
        _wiring.reset();
        Play().SongEntry.clear();
        Play().CurrentSongId.SetValue(60001);
        Play().PlayMode.SetValue(0);
    }

    static LocalPlayData& Play() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }
    static LocalOptionSettings& Options() { return RuntimeData::Instance().LocalSaveData.OptionSettings(); }

    // The songs' sheets in the downloaded sound folder (60001 counts as downloaded without one).
    void WriteSongSheets(const std::vector<int>& ids = {60002, 60003}, bool with60001 = true) {
        for (const SampleSong& song : Songs) {
            const bool wanted = (song.id == 60001 && with60001) || std::find(ids.begin(), ids.end(), song.id) != ids.end();
            if (wanted) WriteSheet(song.sheet, {{song.cue, song.lengthMs}}, true);
        }
    }

    // The sample masters, the covers as built-in pictures (their files in the build-in resource folder) and the
    // restart margin given (none: the constant absent); songsJson replaces the song table.
    void LoadMasters(std::optional<std::string> margin = "3", std::optional<std::string> songsJson = std::nullopt) {
        using namespace MasterDataTest;
        Orvane::FrameworkSettings::Object()->LocalMasters = {"local_texts"};
        Tables tables = SampleTables();
        // The margin's row replaced (or dropped), the covers' rows made built-in (type 2).
        std::string constants = ReadText(SampleSource("archive/game_constants.json"));
        const std::size_t key = constants.find("\"DOUBLE_BACK_MARGIN\"");
        ASSERT_NE(key, std::string::npos);
        const std::size_t rowStart = constants.rfind('\n', key) + 1, rowEnd = constants.find('\n', key) + 1;
        constants.replace(rowStart, rowEnd - rowStart,
                          margin ? "    {\"id\": 2, \"text_key\": \"DOUBLE_BACK_MARGIN\", \"value\": \"" + *margin + "\"},\n"
                                 : std::string());
        tables = Replace(std::move(tables), "game_constants", constants);
        std::string resources = ReadText(SampleSource("archive/resource_datas.json"));
        const std::string addressable = "\"type\": 0, \"acquisition_type\": 1, \"path\": \"Song/";
        for (std::size_t at = resources.find(addressable); at != std::string::npos; at = resources.find(addressable, at))
            resources.replace(at, addressable.size(), "\"type\": 2, \"acquisition_type\": 1, \"path\": \"Song/");
        tables = Replace(std::move(tables), "resource_datas", resources);
        if (songsJson) tables = Replace(std::move(tables), "songs", *songsJson);
        WriteFile(Orvane::MasterDataManager::Instance().FilePath(), Archive(tables, ""));
        auto load = MasterManager::Instance().InitializeAsync();
        Pump(load);
        ASSERT_TRUE(load.GetResult());
        for (const SampleSong& song : Songs) {
            const auto file = Temp().Path() / "streaming" / "Resources" / "Song" / ("cover_" + std::to_string(song.id) + ".png");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << TestSupport::PngHeader(64, 64);
        }
    }

    // Boots the home scene (still the empty screen), loads the masters, maps the songs' cues as the title does
    // and enters the music player.
    void EnterPlayer(std::optional<std::string> margin = "3", std::optional<std::string> songsJson = std::nullopt) {
        // The start-up loads the records from the (empty) data folder: the test's values are put back after it.
        const int current = Play().CurrentSongId.Value(), mode = Play().PlayMode.Value();
        const std::map<std::int32_t, bool> entries = Play().SongEntry;
        const float volume = Options().VolumeBgm.Value();
        Boot("Home");
        Settle();
        Play().CurrentSongId.SetValue(current);
        Play().PlayMode.SetValue(mode);
        Play().SongEntry = entries;
        Options().VolumeBgm.SetValue(volume);
        Options().LanguageType.SetValue(2);
        LoadMasters(std::move(margin), std::move(songsJson));
        SoundManager::Instance()->InitializeSongCueSheet();
        SceneManager::Instance()->ChangeScene(SceneConst::Scene::LmrPod, true);
        Settle();
        ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), "LmrPod");
        _presenter = Orvane::Events::GetReference<LmrPodPresenter>();
        ASSERT_TRUE(_presenter);
        ASSERT_TRUE(Model()->IsInitialized());
        Settle();  // the first song prepared
    }

    void Settle() {
        int quiet = 0;
        for (int i = 0; i < 200 && quiet < 3; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            const bool loading = _presenter && _presenter->_model && _presenter->_model->IsPreparingSong();
            quiet = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() && !loading ? quiet + 1 : 0;
        }
        ASSERT_EQ(quiet, 3) << "the scene did not settle";
    }

    Engine::Ref<LmrPodModel> Model() const { return _presenter->_model; }
    Engine::Ref<LmrPodView> View() const { return _presenter->_view; }
    static Engine::Ref<SoundManager> Sound() { return SoundManager::Instance(); }
    static Engine::Ref<Audio::AudioPlayer> Track() { return Sound()->Track(SoundManager::TrackBgm); }
    static int Current() { return Play().CurrentSongId.Value(); }

    // What the play record's file holds.
    static int SavedCurrentSongId() {
        LocalSaveData saved;
        saved.Load();
        return saved.LocalPlayData().CurrentSongId.Value();
    }
    static int SavedPlayMode() {
        LocalSaveData saved;
        saved.Load();
        return saved.LocalPlayData().PlayMode.Value();
    }
    static std::map<std::int32_t, bool> SavedEntries() {
        LocalSaveData saved;
        saved.Load();
        return saved.LocalPlayData().SongEntry;
    }

    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static MasterDataTest::Tables Replace(MasterDataTest::Tables tables, const std::string& fileName, const std::string& json) {
        tables = MasterDataTest::Without(std::move(tables), fileName);
        tables.push_back({fileName, MasterTool::BuildTable(*MasterData::FindTableByFileName(fileName), json, fileName)});
        return tables;
    }

    Engine::Ref<LmrPodPresenter> _presenter;
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

}  // namespace PodTest

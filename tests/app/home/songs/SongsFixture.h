#pragma once
// The songs tab on the Home scene as the program builds it (the tapping game's fixture: the in-process game
// server, the headless engine at 60 frames a second, the sound wiring), with five songs of its own: their cue
// sheets written into the shipped and the downloaded sound folders, their lip and dance files as built-in
// resources. The player owns 60001, 60002, 60003 and 60005 and has every song entered; song 60001 is current.
//
//   song   sheet        bpm  offset  files               cue length
//   60001  CS_Song001   120  500     lip, dance A        30 s
//   60002  CS_Song002   150  0       dance B             30 s
//   60003  CS_Song003   120  0       none                30 s
//   60004  CS_Song004    60  0       none (not owned)    30 s
//   60005  CS_Song005   120  0       none                1 s

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/home/songs/TabSongModel.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/home/songs/TabSongView.h"
#include "tests/app/home/HomeFixture.h"

namespace SongsTest {

inline constexpr const char* SongsJson = R"({"list":[
    {"id": 60001, "icon_file": "Item/icon_song_60001", "cover_art": "", "cue_sheet": "CS_Song001", "adx_file": "Song001", "bpm": 120.0, "offset": 500, "lip_file": "Test/lip", "dance_file": "Test/dance_a"},
    {"id": 60002, "icon_file": "Item/icon_song_60002", "cover_art": "", "cue_sheet": "CS_Song002", "adx_file": "Song002", "bpm": 150.0, "offset": 0, "lip_file": "", "dance_file": "Test/dance_b"},
    {"id": 60003, "icon_file": "Item/icon_song_60003", "cover_art": "", "cue_sheet": "CS_Song003", "adx_file": "Song003", "bpm": 120.0, "offset": 0, "lip_file": "", "dance_file": ""},
    {"id": 60004, "icon_file": "Item/icon_song_60004", "cover_art": "", "cue_sheet": "CS_Song004", "adx_file": "Song004", "bpm": 60.0, "offset": 0, "lip_file": "", "dance_file": ""},
    {"id": 60005, "icon_file": "Item/icon_song_60005", "cover_art": "", "cue_sheet": "CS_Song005", "adx_file": "Song005", "bpm": 120.0, "offset": 0, "lip_file": "", "dance_file": ""}]})";

// Dance A: two steps before the audio starts at 500 ms, one at 10 s, an unknown key at 20 s.
inline constexpr const char* DanceA = "0,B1\n400,B2\n10000,C1\n20000,Z9\n";
inline constexpr const char* DanceB = "0,B1_beat2\n";

class SongsFixture : public ClickerTest::HomeFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        auto tables = MasterTest::Replace(HomeFixture::MasterTables(), MasterTest::Table("songs", SongsJson));
        std::string items = SampleSource("items.json");
        const std::string after = R"({"id": 60003, "rarity": 3, "IconFile": "Item/icon_song_60003"},)";
        items.insert(items.find(after) + after.size(), R"(
    {"id": 60004, "rarity": 1, "IconFile": "Item/icon_song_60004"},
    {"id": 60005, "rarity": 1, "IconFile": "Item/icon_song_60005"},)");
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("items", items));
        std::string resources = SampleSource("resource_datas.json");
        const std::string last = R"("path": "Story/bg_stage"})";
        resources.insert(resources.find(last) + last.size(), R"(,
    {"id": 200901, "type": 2, "acquisition_type": 0, "path": "Test/lip"},
    {"id": 200902, "type": 2, "acquisition_type": 0, "path": "Test/dance_a"},
    {"id": 200903, "type": 2, "acquisition_type": 0, "path": "Test/dance_b"})");
        return MasterTest::Replace(std::move(tables), MasterTest::Table("resource_datas", resources));
    }

    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::string key = ApiTest::ReadText(std::string(CLIENT_SOURCE_DIR) + "/content/settings/sound.key");
        _soundKey = key.substr(0, key.find_first_of("\r\n"));
        WriteSong("CS_Song001", "Song001", 30000);
        WriteSong("CS_Song002", "Song002", 30000);
        WriteSong("CS_Song003", "Song003", 30000);
        WriteSong("CS_Song004", "Song004", 30000);
        WriteSong("CS_Song005", "Song005", 1000);
        // Line i of the lip file holds i % 4 + 1, so a 0 means no sample.
        std::string lip;
        for (int i = 0; i < 900; ++i) lip += std::to_string(i % 4 + 1) + "\n";
        WriteBuiltin("Test/lip", lip);
        WriteBuiltin("Test/dance_a", DanceA);
        WriteBuiltin("Test/dance_b", DanceB);
        SoundManager::Instance()->InitializeSongCueSheet();
        SeedHome(10, 1000000);
        Seed([](DevServer::GameUser& user) {
            for (std::int32_t id : {60001, 60002, 60003, 60005}) {
                ::Server::Models::UserMusic song;
                song.MusicId = id;
                user.Musics.push_back(song);
            }
        });
        auto& play = Play();
        play.CurrentSongId.SetValue(60001);
        play.PlayMode.SetValue(0);
        play.SongEntry = {{60001, true}, {60002, true}, {60003, true}, {60004, true}, {60005, true}};
        Sys::Random::Shared().InitState(20240601);
    }

    // Enters Home, waits for the first song's preparation and takes the songs tab.
    void EnterSongs() {
        EnterHome();
        _songs = Orvane::Events::GetReference<TabSongPresenter>();
        ASSERT_TRUE(_songs);
        ASSERT_TRUE(_songs->_model && _songs->_view);
        WaitPrepared();
    }
    void WaitPrepared() {
        ASSERT_TRUE(RunUntil([&] { return !Songs().IsPreparing(); }, 10)) << "the preparation did not end";
    }
    // The standing-by song through its bridge and its start, as the heroine's animations end.
    void StartStandingSong() {
        WaitPrepared();
        ASSERT_TRUE(Songs().IsStandbySong());
        _songs->OnCostumeAnimationEnd();
        _songs->OnCostumeAnimationEnd();
        ASSERT_EQ(Songs().ConnectStep(), 2);
    }
    // Frames until the dance clock reaches ms.
    void StepToClock(double ms) {
        for (int i = 0; i < 100000 && Songs().DanceClockMsec() < ms; ++i) Step();
    }

    static Engine::Ref<SoundManager> Sound() { return SoundManager::Instance(); }
    TabSongModel& Songs() { return *_songs->_model; }
    TabSongView& SongsView() { return *_songs->_view; }
    Engine::Ref<SongItem> Row(std::int32_t id) {
        for (auto& item : SongsView().SongItems())
            if (item && item->Id() == id) return item;
        return {};
    }
    static LocalPlayData& Play() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }
    // What the play record's file holds.
    static std::int32_t SavedCurrentSongId() {
        LocalSaveData saved;
        saved.Load();
        return saved.LocalPlayData().CurrentSongId.Value();
    }
    static std::int32_t SavedPlayMode() {
        LocalSaveData saved;
        saved.Load();
        return saved.LocalPlayData().PlayMode.Value();
    }

    void WriteSong(const std::string& sheet, const std::string& cue, std::int64_t lengthMs) const {
        const bool shipped = SoundConst::IsInternalCueSheet(sheet);
        const std::filesystem::path folder = shipped
                                                 ? std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "Sounds"
                                                 : std::filesystem::path(SoundConst::GetLocalInstallPath());
        std::filesystem::create_directories(folder);
        Audio::WriteBankFiles(folder / (sheet + ".acb"), folder / (sheet + ".awb"), {{cue, lengthMs, true, {1, 2, 3, 4}}},
                              44100, _soundKey);
    }
    static void WriteBuiltin(const std::string& address, const std::string& text) {
        const auto file = std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "Resources" / (address + ".csv");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::string _soundKey;
    Engine::Ref<TabSongPresenter> _songs;
};

}  // namespace SongsTest

#pragma once
// The songs tab's model: the home screen's song player. It keeps the playlist (the downloaded songs, in master
// order, and the entered ones among them), picks the next song by the play mode, prepares a song and starts it
// behind a bridging animation, releases the song's audio once the dance clock reaches the song's offset, and
// frame by frame turns the song's lip file into mouth levels and its dance file into the heroine's animations and
// speed, published as streams for the costume tab.
//
// Start sequence: EntryBySongId prepares (connect step 0, the song stands by, its audio paused); the first
// ConnectToStart starts the bridging animation at 60 BPM (step 1; in the tutorial the song starts at once); the
// next one starts the song (step 2, the dance clock runs from the server time, the current song is saved); the
// audio follows at the song's offset. The tab calls ConnectToStart when the heroine's animation ends while a song
// stands by, and every frame of a fever run.
//
// Per frame, in order: the song end (the audio released and stopped, no song standing by, no preparation
// running, the home scene current: the next song is prepared), the mouth level, the audio release, the debug
// clock, the dance steps (never ahead of the audio) and the fallback loop of ANM_C2 for a song without dance file.
//
// Next song: mode 0 the next downloaded song in list order, mode 1 the current song, then as mode 0, mode 2 the
// shuffle history (SongShuffle batches); songs not entered are passed over. Each mode tries every downloaded song
// at most once (the shuffle at most one fresh batch); without a result it keeps the current song.
//
// Preparations: a later one wins. An earlier preparation stops at its next resumption without touching the
// song's state, and the reader stores only the later one's files. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/home/costume/CostumeConst.h"
#include "app/home/songs/CsvReader.h"
#include "app/master/MasterHomeTables.h"
#include "framework/ModelBase.h"
#include "platform/core/DateTime.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

// An animation for the heroine: its id and the time already played into it (ms of the song, at its speed).
struct SongAnime {
    std::int32_t AnmId = 0;
    float Offset = 0;
    bool operator==(const SongAnime&) const = default;
};

// A line of the dance log: whether a dance step played (else the fallback loop), the step's time, the dance clock
// when it played (ms) and its key (none for the fallback).
struct DanceLog {
    bool IsDance = false;
    std::int32_t Msec = 0;
    std::int32_t ClockMsec = 0;
    std::optional<std::string> Key;
};

// The moment a song's audio is released: the song's offset and the dance clock (ms).
struct StartAdx {
    std::int32_t Offset = 0;
    std::int32_t ClockMsec = 0;
};

class TabSongModel final : public Orvane::ModelBase {
public:
    // Publishes every master song row, counts the entered songs, lists the downloaded ones and installs the
    // per-frame rules.
    void Initialize() override;

    // The play record's values.
    Rx::ReadOnlyReactiveProperty<std::int32_t> PlayMode() const;
    Rx::ReadOnlyReactiveProperty<std::int32_t> CurrentSongId() const;
    Rx::ReadOnlyReactiveProperty<std::int32_t> EntryCnt() const { return _entryCnt; }
    Rx::Observable<MasterData::Song> OnAddSongItem() const { return _subAddSongItem; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> MouthLv() const { return _mouthLv; }
    Rx::Observable<SongAnime> AnmType() const { return _anmType; }
    Rx::ReadOnlyReactiveProperty<float> TimeScale() const { return _timeScale; }
    Rx::Observable<std::int32_t> OnMotionConnect() const { return _subMotionConnect; }
    Rx::Observable<DanceLog> OnDanceLog() const { return _subDanceLog; }
    Rx::ReadOnlyReactiveProperty<float> Bpm() const { return _bpm; }
    Rx::Observable<std::int32_t> OnSetOffset() const { return _subSetOffset; }
    Rx::Observable<StartAdx> OnStartADX() const { return _subStartADX; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> DanceMsec() const { return _danceMsec; }
    bool IsStandbySong() const { return _standbySongId != 0; }

    // EntryCnt = the master songs that are entered and downloaded.
    void CheckEntryCnt();
    // The downloaded master songs, in table order.
    void ResetHasSongList();
    // Writes the entry into the play record (saved with its next save) and recounts.
    void ChangeEntry(bool isEntry, std::int32_t songId);
    // Stores the mode in the play record and saves the record.
    void SetPlayMode(std::int32_t playMode);
    // Prepares the current song, or the next one when the current song is not entered (not awaited).
    void Play1stSong();
    // The play button's filter: with no song standing by, a song other than the current one; else one other than
    // the standing-by song.
    bool IsChangeSong(std::int32_t songId) const;
    // Prepares a song: connect step 0, the music stops, the unused assets are released, the song stands by, its
    // audio is prepared paused, then its lip and dance files are read when it names them.
    Tasks::Task<void> EntryBySongId(std::int32_t songId);
    // Advances the start of the standing-by song: 0 the bridge, 1 the song, 2 nothing.
    void ConnectToStart();
    // Mouth level 0 and the heroine back to ANM_A1.
    void CheckAnime();
    std::int32_t NextSongId();
    std::int32_t GetRndSong();
    // The animation that bridges the pose at the end of currentAnm to the pose at the start of nextAnm.
    static std::int32_t ConnectAnime(std::int32_t currentAnm, std::int32_t nextAnm);
    // Starts the standing-by song at once (no bridge).
    void EntryToStart();
    void PlayBySongId(std::int32_t songId);

    // What the model holds, for tests and tools.
    const std::vector<std::int32_t>& HasSongs() const { return _hasSongs; }
    const std::vector<int>& RndSongs() const { return _rndSongs; }
    int PlayIndex() const { return _playIndex; }
    int RndIndex() const { return _rndIndex; }
    std::int32_t StandbySongId() const { return _standbySongId; }
    int ConnectStep() const { return _connectStep; }
    bool UseMouthAnime() const { return _useMouthAnime; }
    bool UseDanceFile() const { return _useDanceFile; }
    bool IsStartADX() const { return _isStartADX; }
    std::int32_t LastAnm() const { return _lastAnm; }
    // A preparation is running.
    bool IsPreparing() const { return _preparing > 0; }
    const CsvReader& Reader() const { return _csvReader; }
    // The dance clock in ms (server time since the song started); very large before the first song.
    double DanceClockMsec() const;
    // A value truncated toward zero and held within the int range; NaN gives 0.
    static std::int32_t ClampToInt(double value);

private:
    void UpdateFrame();
    void MotionConnect();
    std::int32_t PlaySong(std::int32_t songId);
    void SetAnime(std::int32_t anmId, float offset);
    void StartADX();
    void PlayDanceSteps();
    void PlayFallbackDance();
    void SaveRecord();
    static bool IsEntered(std::int32_t songId);

    CsvReader _csvReader;
    Rx::ReplaySubject<MasterData::Song> _subAddSongItem;
    Rx::ReactiveProperty<std::int32_t> _mouthLv{0};
    Rx::ReplaySubject<SongAnime> _anmType;
    Rx::ReactiveProperty<float> _timeScale{1.0f};
    Rx::ReactiveProperty<std::int32_t> _entryCnt{0};
    Rx::Subject<DanceLog> _subDanceLog;
    Rx::ReactiveProperty<float> _bpm{1.0f};
    Rx::Subject<std::int32_t> _subSetOffset;
    Rx::Subject<StartAdx> _subStartADX;
    Rx::ReactiveProperty<std::int32_t> _danceMsec{0};
    Rx::Subject<std::int32_t> _subMotionConnect;
    bool _isUseSoundDebug = true;
    bool _useMouthAnime = false;
    float _baseTimeScale = 1;
    float _bpmRate = 1;
    std::int32_t _lastAnm = CostumeConst::ANM_A1;
    bool _useDanceFile = false;
    std::int32_t _standbySongId = 0;
    int _connectStep = 0;
    std::vector<std::int32_t> _hasSongs;
    std::vector<int> _rndSongs;
    int _playIndex = 0;
    int _rndIndex = 0;
    float _nextAnmTime = 0;
    Sys::DateTime _playStartDateTime = Sys::DateTime::MinValue();
    std::int32_t _playOffset = 0;
    bool _isStartADX = false;
    int _entryRequest = 0;  // the latest preparation
    int _preparing = 0;  // preparations running
};

/*
 * Drives song playback as a small state machine advanced by calls from the tab and by a per-frame
 * update. EntryBySongId loads a song and makes it stand by, ConnectToStart or EntryToStart hands
 * it to PlaySong, and UpdateFrame then releases the audio, feeds mouth levels and animations, and
 * prepares a following song at the end. The standby id, the connect step and the audio flag
 * together decide which of these may run. Request numbers and a running count keep overlapping
 * preparations apart.
 */
#include "app/home/songs/TabSongModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SongShuffle.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/costume/CostumeConst.h"
#include "app/master/MasterManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

using ServerDateTime = Orvane::Network::ServerDateTime;

// The tempo of the bridging animation.
constexpr float BridgeBpm = 60.0f;

// Gives a reference into the save data, so writes through it change the record in memory;
// SaveRecord puts them into storage.
LocalPlayData& Play() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }

// Returns a copy, empty when the table has no list, so callers can loop without a null test.
std::vector<MasterData::Song> MasterSongs() {
    const auto& list = MasterManager::Instance().Song().SongList();
    return list ? *list : std::vector<MasterData::Song>{};
}

bool IsDownloaded(std::int32_t songId) {
    auto sound = SoundManager::Instance();
    return sound && sound->IsDownloadSong(songId);
}

bool IsHomeScene() {
    auto scenes = SceneManager::Instance();
    return scenes && scenes->CurrentScene() == SceneConst::Scene::Home;
}

// A song's tempo; a tempo that is not a positive number counts as the base tempo.
float SongBpm(const std::optional<MasterData::Song>& song) {
    // The result is used as a divisor in PlaySong, so zero, negative, infinite and NaN tempos must
    // not get through. An unknown song takes the base tempo here and passes without a warning.
    const float bpm = song ? song->Bpm() : SoundConst::BaseBpm;
    if (std::isfinite(bpm) && bpm > 0) return bpm;
    Sys::Debug::LogWarning("Song " + std::to_string(song ? song->Id() : 0) + " has no usable tempo (" +
                           std::to_string(bpm) + "); it plays at " + std::to_string(SoundConst::BaseBpm) + " BPM.");
    return SoundConst::BaseBpm;
}

// Counts a running preparation for as long as the preparation's frame lives.
class PreparingMark {
public:
    PreparingMark(Engine::Ref<TabSongModel> model, int& counter) : _model(std::move(model)), _counter(&counter) { ++*_counter; }
    // The counter is a field of the model, so its pointer dangles once the model is gone; the
    // reference is tested before the decrement. Running in the destructor covers early returns and
    // exceptions too.
    ~PreparingMark() {
        if (_model) --*_counter;
    }
    // A copy would decrement the counter twice for one increment.
    PreparingMark(const PreparingMark&) = delete;
    PreparingMark& operator=(const PreparingMark&) = delete;

private:
    Engine::Ref<TabSongModel> _model;
    int* _counter;
};

}  // namespace

Rx::ReadOnlyReactiveProperty<std::int32_t> TabSongModel::PlayMode() const { return Play().PlayMode; }

Rx::ReadOnlyReactiveProperty<std::int32_t> TabSongModel::CurrentSongId() const { return Play().CurrentSongId; }

bool TabSongModel::IsEntered(std::int32_t songId) {
    auto sound = SoundManager::Instance();
    return sound && sound->IsEntrySong(songId);
}

// The song list and entry count are filled before the frame updates are installed, and the
// initialized flag is raised last.
void TabSongModel::Initialize() {
    for (const MasterData::Song& song : MasterSongs()) _subAddSongItem.OnNext(song);
    CheckEntryCnt();
    ResetHasSongList();
    Rx::EveryUpdate().Subscribe([this] { UpdateFrame(); }).AddTo(this);
    SetIsInitialized(true);
}

void TabSongModel::CheckEntryCnt() {
    int count = 0;
    for (const MasterData::Song& song : MasterSongs())
        if (IsEntered(song.Id())) ++count;
    _entryCnt.SetValue(count);
}

// The play index is left alone even if the list shrinks; NextSongId wraps it. With index 7 and 3
// songs left, the next try is (7 + 1) % 3 = 2.
void TabSongModel::ResetHasSongList() {
    _hasSongs.clear();
    for (const MasterData::Song& song : MasterSongs())
        if (IsDownloaded(song.Id())) _hasSongs.push_back(song.Id());
}

void TabSongModel::ChangeEntry(bool isEntry, std::int32_t songId) {
    Play().SetEntrySong(songId, isEntry);
    CheckEntryCnt();
}

void TabSongModel::SetPlayMode(std::int32_t playMode) {
    Play().PlayMode.SetValue(playMode);
    SaveRecord();
}

// A failed save is logged and swallowed, so playback goes on with the values held in memory.
void TabSongModel::SaveRecord() {
    try {
        RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(std::string("The play record could not be saved: ") + e.what());
    }
}

// Falling back to NextSongId also moves the list or shuffle position, not just the choice of song.
void TabSongModel::Play1stSong() {
    const std::int32_t current = Play().CurrentSongId.Value();
    const std::int32_t song = IsEntered(current) ? current : NextSongId();
    EntryBySongId(song).Forget();
}

bool TabSongModel::IsChangeSong(std::int32_t songId) const {
    if (_standbySongId == 0) return songId != Play().CurrentSongId.Value();
    return songId != _standbySongId;
}

Tasks::Task<void> TabSongModel::EntryBySongId(std::int32_t songId) {
    // The frame may outlive the model, and a later preparation may overtake this one: every resumption checks.
    Engine::Ref<TabSongModel> self(this);
    // Taking a new number makes earlier preparations fail their comparison at their next
    // resumption.
    const int request = ++_entryRequest;
    PreparingMark mark(self, _preparing);
    // Below step 2 UpdateFrame does not release audio, so the new song stays paused until it has
    // been started.
    _connectStep = 0;
    if (auto sound = SoundManager::Instance()) sound->StopBgm();
    Engine::AsyncOperationPtr unload = Engine::Resources::UnloadUnusedAssets();
    co_await Tasks::WaitFor(unload);
    // The model reference is tested first, because the request number can only be read from a
    // living model.
    if (!self || request != self->_entryRequest) co_return;
    // Set only after the unload, once this request is known to be the latest. Until then the
    // running count alone keeps UpdateFrame from preparing another song.
    _standbySongId = songId;
    const std::optional<MasterData::Song> song = MasterManager::Instance().Song().GetItemById(songId);
    // The names are copied into the frame before the next await, so the later steps do not depend
    // on the master table.
    const std::string cue = song ? song->AdxFile().Value() : std::string();
    const std::string lipFile = song ? song->LipFile().Value() : std::string();
    const std::string danceFile = song ? song->DanceFile().Value() : std::string();
    if (auto sound = SoundManager::Instance()) {
        co_await sound->SetBgm(cue);
        if (!self || request != self->_entryRequest) co_return;
    }
    // Cleared first, so a song without a lip file, or one whose read fails, does not use the
    // previous song's setting.
    _useMouthAnime = false;
    if (!lipFile.empty()) {
        const bool read = co_await _csvReader.ReadLipCsv(lipFile);
        if (!self || request != self->_entryRequest) co_return;
        _useMouthAnime = read;
    }
    _useDanceFile = false;
    if (!danceFile.empty()) {
        const bool read = co_await _csvReader.ReadDanceCsv(danceFile);
        if (!self || request != self->_entryRequest) co_return;
        _useDanceFile = read;
    }
}

// In step 1 the standby id is cleared after PlaySong has used it; clearing it lets UpdateFrame
// begin the dance.
void TabSongModel::ConnectToStart() {
    if (_connectStep == 0) {
        MotionConnect();
    } else if (_connectStep == 1) {
        if (_standbySongId != 0) PlaySong(_standbySongId);
        _standbySongId = 0;
        _connectStep = 2;
    }
}

void TabSongModel::MotionConnect() {
    _mouthLv.SetValue(0);
    // The tutorial skips the bridge: step 1 is set and the method re-entered, so a single call
    // goes from step 0 to 2.
    if (RuntimeData::Instance().IsTutorial()) {
        _connectStep = 1;
        ConnectToStart();
        return;
    }
    _timeScale.SetValue(BridgeBpm / SoundConst::BaseBpm);
    _baseTimeScale = BridgeBpm / SoundConst::BaseBpm;
    _bpmRate = SoundConst::BaseBpm / BridgeBpm;
    _bpm.SetValue(BridgeBpm);
    // Without a dance file, or when its first key is unknown, the bridge leads back to the start
    // pose of the last animation.
    std::int32_t nextPose = _lastAnm;
    if (_useDanceFile) {
        const std::optional<std::string> key = _csvReader.NextDanceAnimeName();
        const auto& keys = CostumeConst::DanceKeyToAnimeId();
        if (key)
            if (auto it = keys.find(*key); it != keys.end()) nextPose = it->second;
    }
    SetAnime(ConnectAnime(_lastAnm, nextPose), 0);
    _connectStep = 1;
    _subMotionConnect.OnNext(_standbySongId);
}

// Expects the audio and files to be prepared already. It resets the per-song timing, publishes
// offset and tempo, and restarts the dance clock.
std::int32_t TabSongModel::PlaySong(std::int32_t songId) {
    // Lets UpdateFrame release the audio again once the clock reaches the new offset.
    _isStartADX = false;
    const std::optional<MasterData::Song> song = MasterManager::Instance().Song().GetItemById(songId);
    _playOffset = song ? song->Offset() : 0;
    _subSetOffset.OnNext(_playOffset);
    _mouthLv.SetValue(0);
    Play().CurrentSongId.SetValue(songId);
    SaveRecord();
    // Moves the list position to this song, so list order continues from it even when it was
    // picked by hand or by shuffle. A song not in the list leaves the position unchanged.
    if (auto at = std::find(_hasSongs.begin(), _hasSongs.end(), songId); at != _hasSongs.end())
        _playIndex = static_cast<int>(at - _hasSongs.begin());
    const float bpm = SongBpm(song);
    _baseTimeScale = bpm / SoundConst::BaseBpm;
    _timeScale.SetValue(_baseTimeScale);
    _bpmRate = SoundConst::BaseBpm / bpm;
    _bpm.SetValue(bpm);
    _nextAnmTime = 0;
    // With a dance file the first animation comes from its steps instead.
    if (!_useDanceFile) {
        SetAnime(CostumeConst::ANM_C2, 0);
        _subDanceLog.OnNext(DanceLog{false, 0, 0, std::nullopt});
    }
    _playStartDateTime = ServerDateTime::Now();
    return songId;
}

// Remembers the animation because MotionConnect needs its end pose for the next bridge.
void TabSongModel::SetAnime(std::int32_t anmId, float offset) {
    _lastAnm = anmId;
    _anmType.OnNext(SongAnime{anmId, offset});
}

void TabSongModel::StartADX() {
    _isStartADX = true;
    if (auto sound = SoundManager::Instance()) sound->PauseBgm(false);
}

void TabSongModel::CheckAnime() {
    _mouthLv.SetValue(0);
    SetAnime(CostumeConst::ANM_A1, 0);
}

std::int32_t TabSongModel::NextSongId() {
    const std::int32_t current = Play().CurrentSongId.Value();
    if (_hasSongs.empty()) return current;
    const std::int32_t mode = Play().PlayMode.Value();
    if (mode == SoundConst::PlayModeShuffle) {
        // The rest of the history, then at most one fresh batch (every downloaded song once).
        bool appended = false;
        for (;;) {
            // Tested before GetRndSong, which moves the index and may append. With 5 entries and
            // index 3, the first pass reads entry 4, the second appends a batch, and the loop ends
            // when another batch would be needed.
            const bool appends = _rndIndex + 1 >= static_cast<int>(_rndSongs.size());
            if (appends && appended) break;
            appended = appended || appends;
            const std::int32_t song = GetRndSong();
            if (IsEntered(song)) return song;
        }
        return current;
    }
    // A current song that is no longer entered falls through to list order.
    if (mode == SoundConst::PlayModeOne && IsEntered(current)) return current;
    const int count = static_cast<int>(_hasSongs.size());
    for (int tries = 0; tries < count; ++tries) {
        // As many tries as songs visit each position once, ending where the search began: with 3
        // songs and index 2 the order is 0, 1, 2.
        _playIndex = (std::max(0, _playIndex) + 1) % count;
        const std::int32_t song = _hasSongs[static_cast<std::size_t>(_playIndex)];
        if (IsEntered(song)) return song;
    }
    return current;
}

std::int32_t TabSongModel::GetRndSong() {
    _rndIndex += 1;
    if (_rndIndex >= static_cast<int>(_rndSongs.size()))
        SongShuffle::AppendBatch(_rndSongs, _hasSongs, Play().CurrentSongId.Value());
    if (_rndSongs.empty()) return Play().CurrentSongId.Value();
    // Keeps the index in range when the batch is too short. With an empty history and one song,
    // the index becomes 1, the size 1, and 1 % 1 gives 0.
    if (_rndIndex >= static_cast<int>(_rndSongs.size())) _rndIndex %= static_cast<int>(_rndSongs.size());
    return _rndSongs[static_cast<std::size_t>(_rndIndex)];
}

// Builds the id from digits: the last digit of the current animation, a 1, then the hundreds digit
// of the next. From 123 to 456 this gives 3 × 100 + 10 + 4 = 314. After ANM_F the next animation
// is used directly.
std::int32_t TabSongModel::ConnectAnime(std::int32_t currentAnm, std::int32_t nextAnm) {
    if (currentAnm == CostumeConst::ANM_F) return nextAnm;
    return currentAnm % 10 * 100 + 10 + nextAnm / 100 % 10;
}

void TabSongModel::EntryToStart() {
    if (_standbySongId != 0) PlaySong(_standbySongId);
    _standbySongId = 0;
    _connectStep = 2;
}

// Leaves the standby id and the connect step as they are, and ignores id 0.
void TabSongModel::PlayBySongId(std::int32_t songId) {
    if (songId != 0) PlaySong(songId);
}

double TabSongModel::DanceClockMsec() const { return (ServerDateTime::Now() - _playStartDateTime).TotalMilliseconds(); }

// The limits are tested before the cast, since converting an out-of-range double to an integer is
// undefined. 12.9 gives 12, -12.9 gives -12 and 3e9 gives 2147483647.
std::int32_t TabSongModel::ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void TabSongModel::UpdateFrame() {
    auto sound = SoundManager::Instance();
    const double clock = DanceClockMsec();
    // The audio flag stays set from the last song until PlaySong clears it, and the music is
    // stopped during a preparation. Without the standby and running-count tests, each such frame
    // would start another preparation.
    if (_isStartADX && sound && !sound->IsPlayBgm() && _standbySongId == 0 && _preparing == 0 && IsHomeScene())
        EntryBySongId(NextSongId()).Forget();
    if (_useMouthAnime) _mouthLv.SetValue(_csvReader.TimeToMouthLv(sound ? sound->PlayBgmTime() : 0.0f));
    // With an offset of 500 the audio starts on the first frame at or after 500 ms; a zero or
    // negative offset is met on the first frame.
    if (_connectStep > 1 && !_isStartADX && clock >= static_cast<double>(_playOffset)) {
        _subStartADX.OnNext(StartAdx{_playOffset, ClampToInt(clock)});
        StartADX();
    }
    if (_isUseSoundDebug) _danceMsec.SetValue(ClampToInt(clock));
    // While a song stands by, the queue may already hold its steps; playing them now would use
    // them up before the song starts.
    if (_standbySongId != 0) return;
    if (_useDanceFile) PlayDanceSteps();
    else PlayFallbackDance();
}

void TabSongModel::PlayDanceSteps() {
    auto sound = SoundManager::Instance();
    // Music time converted to the dance clock: at offset 500 and 2.0 s played this is 2500, so a
    // clock of 2600 is held back to 2500. Before the release it equals the offset, and later steps
    // wait.
    const double audio = static_cast<double>(sound ? sound->PlayBgmTime() : 0.0f) * 1000.0 + _playOffset;
    const double now = std::min(DanceClockMsec(), audio);
    const auto& keys = CostumeConst::DanceKeyToAnimeId();
    // A slow frame can make several steps due; all are taken in order, so their tempo changes add
    // up correctly and the last known key decides the pose.
    while (_csvReader.DanceCount() > 0 && static_cast<double>(_csvReader.NextDanceMsec()) <= now) {
        const std::int32_t msec = _csvReader.NextDanceMsec();
        const std::string key = _csvReader.NextDanceAnimeName().value_or(std::string());
        const float tempo = _csvReader.NextDanceChangeTempo();
        const float stepScale = _csvReader.NextDanceTimeScale();
        // Applied before the step's own scale is computed, and even when the key turns out to be
        // unknown.
        if (tempo > 0) {
            _baseTimeScale = tempo / SoundConst::BaseBpm;
            _bpmRate = SoundConst::BaseBpm / tempo;
            _bpm.SetValue(tempo);
        }
        if (auto it = keys.find(key); it != keys.end()) {
            const float scale = stepScale * _baseTimeScale;
            // Skips the part already missed: a step at 1000 played at 1030 with scale 1.5 starts
            // at 30 / 1.5 = 20. A zero scale starts at 0 to avoid the division.
            SetAnime(it->second, scale != 0 ? static_cast<float>((now - msec) / static_cast<double>(scale)) : 0.0f);
            _timeScale.SetValue(scale);
            _subDanceLog.OnNext(DanceLog{true, msec, ClampToInt(now), key});
        } else {
            Sys::Debug::LogError("不正なDanceKeyです:" + key);
        }
        // Runs for unknown keys too; otherwise the same step would stay due and the loop would not
        // end.
        _csvReader.SetNextDance();
    }
}

void TabSongModel::PlayFallbackDance() {
    auto sound = SoundManager::Instance();
    const float played = sound ? sound->PlayBgmTime() : 0.0f;
    if (played < _nextAnmTime) return;
    // Adds to the due time rather than to the played time, so late frames cause no drift: due at
    // 4.0 and noticed at 4.02, a loop of 4 is next due at 8.0. At twice the base tempo the rate is
    // 0.5 and the interval halves.
    _nextAnmTime += CostumeConst::LumoraAnimeMaster().at(CostumeConst::ANM_C2).Time * _bpmRate;
    SetAnime(CostumeConst::ANM_C2, 0);
}

/*
 * Runs the music player: picks the song, prepares its track and publishes its title, cover, times
 * and play state. Initialize builds the song list, restores the saved song paused and starts two
 * timers; the frame timer calls UpdatePlaying, which goes on to the next song when the BGM has
 * ended. Next, previous and automatic moves take an id from _hasSongs or, in shuffle, from the
 * history _rndSongs, with _playIndex and _rndIndex as the places in them. All of them end in
 * SetSong, whose request number lets the latest choice win.
 */
#include "app/pod/LmrPodModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/common/sound/SongShuffle.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

LocalPlayData& Play() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }

// A missing master list becomes an empty one, so the loops over it simply do nothing.
std::vector<MasterData::Song> MasterSongs() {
    const auto& list = MasterManager::Instance().Song().SongList();
    return list ? *list : std::vector<MasterData::Song>{};
}

bool IsDownloaded(int songId) {
    auto sound = SoundManager::Instance();
    return sound && sound->IsDownloadSong(songId);
}

std::string SongName(int songId) { return MasterManager::Instance().Text().GetSongName(songId).Value(); }

// The device's local time, cut to the whole minute.
Sys::DateTime LocalMinute() {
    const Sys::DateTime now = Sys::DateTime::Now();
    // The ticks less their remainder within the minute: 12:34:56 becomes 12:34:00.
    return Sys::DateTime(now.Ticks() - now.Ticks() % Sys::TimeSpan::TicksPerMinute, Sys::DateTimeKind::Local);
}

}  // namespace

int LmrPodModel::CurrentSongId() { return Play().CurrentSongId.Value(); }

Rx::ReadOnlyReactiveProperty<int> LmrPodModel::PlayMode() const { return Play().PlayMode; }

bool LmrPodModel::IsEntered(int songId) {
    auto sound = SoundManager::Instance();
    return sound && sound->IsEntrySong(songId);
}

bool LmrPodModel::AnyListedEntered() const { return std::any_of(_hasSongs.begin(), _hasSongs.end(), IsEntered); }

void LmrPodModel::Initialize() {
    if (auto sound = SoundManager::Instance()) {
        sound->StopAll();
        sound->ReloadTracks().Forget();
    }
    _doubleBackMargin = MasterManager::Instance().GameConstant().GetFloat(DoubleBackMarginKey);
    for (const MasterData::Song& song : MasterSongs()) {
        // The rows announced here are the same downloaded songs, in the same order, that
        // ResetHasSongList keeps.
        if (!IsDownloaded(song.Id())) continue;
        _addPodItem.OnNext(LmrPodSong{IsEntered(song.Id()), song.Id(), SongName(song.Id())});
    }
    _volume.SetValue(RuntimeData::Instance().LocalSaveData.OptionSettings().VolumeBgm.Value());
    ChangePlayMode(Play().PlayMode.Value());
    // Must come before Set1stSong, which searches this list for an entered song and for the song's
    // place.
    ResetHasSongList();
    Set1stSong();
    Rx::Interval(1.0)
        .Subscribe([this](std::int64_t) {
            _clock.SetValue(LocalMinute());
            // The sign is dropped, so a level reported as -1 is published as 1.
            _battery.SetValue(std::abs(Engine::SystemInfo::BatteryLevel()));
        })
        .AddTo(this);
    // Paused frames are filtered out; otherwise a BGM that is not playing because of the pause
    // would be taken for a song that has ended.
    Rx::EveryUpdate()
        .Where([this](const Rx::Unit&) { return _isPlay.Value(); })
        .Subscribe([this] { UpdatePlaying(); })
        .AddTo(this);
    SetIsInitialized(true);
}

// Reached only while _isPlay is set, so a silent BGM here means the song is over or never started.
// SetSong clears _isPlay before it prepares a track, which keeps this from choosing yet another
// song during the load.
void LmrPodModel::UpdatePlaying() {
    auto sound = SoundManager::Instance();
    if (!sound) return;
    if (!sound->IsPlayBgm()) {
        // A song the sound service could not prepare (no length) would be chosen again frame after frame.
        if (!(_songMaxSec.Value() > 0)) {
            Sys::Debug::LogWarning("The music player stops: song " + std::to_string(CurrentSongId()) + " cannot be played.");
            PlaySong(false);
            return;
        }
        // Nothing entered to go on to: the player pauses on its song instead of asking again every frame.
        if (!TryNextSong(false)) {
            PlaySong(false);
            return;
        }
    }
    const float position = sound->BgmPositionSec();
    // A position of 0 or less leaves the published time as it was.
    if (position > 0) _songPlaySec.SetValue(position);
}

void LmrPodModel::ChangePlayMode(int playMode) {
    Play().PlayMode.SetValue(playMode);
    SaveRecord();
}

void LmrPodModel::SaveRecord() {
    // A failed save is logged and goes no further, so choosing a song or a mode still works for
    // the running session.
    try {
        RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(std::string("The play record could not be saved: ") + e.what());
    }
}

void LmrPodModel::ResetHasSongList() {
    _hasSongs.clear();
    for (const MasterData::Song& song : MasterSongs())
        if (IsDownloaded(song.Id())) _hasSongs.push_back(song.Id());
}

void LmrPodModel::Set1stSong() {
    int song = CurrentSongId();
    // The saved song is kept if it is still entered; otherwise the search moves on from it. As it
    // is not entered, the repeat-one mode cannot return it.
    if (!IsEntered(song)) {
        std::optional<int> next = FindNextSong(false);
        if (next) song = *next;
        else Sys::Debug::LogWarning("The music player has no entered song; it keeps song " + std::to_string(song) + ".");
    }
    // The song is prepared but not started.
    SetSong(song, false).Forget();
    auto at = std::find(_hasSongs.begin(), _hasSongs.end(), CurrentSongId());
    if (at != _hasSongs.end()) _playIndex = static_cast<int>(at - _hasSongs.begin());
}

void LmrPodModel::ChangeEntry(bool isEntry, int songId) {
    Play().SetEntrySong(songId, isEntry);
    CheckEntryCnt();
}

// Counted afresh each time, so setting an entry to the value it already has does not shift the
// number.
void LmrPodModel::CheckEntryCnt() {
    int count = 0;
    for (const MasterData::Song& song : MasterSongs())
        if (IsEntered(song.Id())) ++count;
    _entryCnt.SetValue(count);
}

void LmrPodModel::PlayPause() { PlaySong(!_isPlay.Value()); }

void LmrPodModel::PlaySong(bool isPlay) {
    // PauseBgm takes the opposite flag: true pauses.
    if (auto sound = SoundManager::Instance()) sound->PauseBgm(!isPlay);
    _isPlay.SetValue(isPlay);
}

Tasks::Task<void> LmrPodModel::SetSong(int songId, bool isPlay) {
    // The frame may outlive the model: every resumption checks that it still lives.
    Engine::Ref<LmrPodModel> self(this);
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    // Each call takes the next number and gives up once a later one exists. If A (1) is loading
    // while B (2) and C (3) are chosen, A ends its load without starting to play, B wakes, sees 3
    // and returns, and C loads.
    const int request = ++_setSongRequest;
    // The choice is stored and its title and cover are published before any wait, so the screen
    // follows the tap even while a track loads.
    Play().CurrentSongId.SetValue(songId);
    SaveRecord();
    auto at = std::find(_hasSongs.begin(), _hasSongs.end(), songId);
    if (at != _hasSongs.end()) _playIndex = static_cast<int>(at - _hasSongs.begin());
    // Pausing first also stops UpdatePlaying until the new track is ready.
    PlaySong(false);
    const std::optional<MasterData::Song> song = MasterManager::Instance().Song().GetItemById(songId);
    _songTitle.SetValue(SongName(songId));
    _coverArt.SetValue(song ? song->CoverArt().Value() : std::string());
    _songPlaySec.SetValue(0.0f);

    // One song is prepared at a time, so that the track ends on the latest choice: a choice made while another
    // prepares waits for it, and only the latest waiting one goes on.
    if (_isLoadingBgm) {
        std::function<bool()> loading = [self] { return self && self->_isLoadingBgm; };
        co_await Tasks::WaitWhile(loading, token);
        if (!self) co_return;
    }
    if (request != _setSongRequest) co_return;
    auto sound = SoundManager::Instance();
    const std::string cue = song ? song->AdxFile().Value() : std::string();
    float length = 0;
    if (sound) {
        _isLoadingBgm = true;
        try {
            length = co_await sound->SetBgm(cue);
        } catch (...) {
            // The flag is cleared on failure too, or every later choice would wait for this load
            // without end.
            if (self) self->_isLoadingBgm = false;
            throw;
        }
        if (!self) co_return;
        _isLoadingBgm = false;
    }
    // A later choice came during the load; the length and play state are left for it to set.
    if (request != _setSongRequest) co_return;
    // Set before playing starts, since UpdatePlaying takes a length of 0 for a song that cannot be
    // played.
    _songMaxSec.SetValue(length);
    PlaySong(isPlay);
}

void LmrPodModel::RestartSong() {
    auto sound = SoundManager::Instance();
    // Early in the song this goes to the previous one, later back to the start: with a margin of 3
    // seconds, 2 seconds in means previous and 5 means restart. Without a sound manager the
    // position counts as 0.
    const float position = sound ? sound->BgmPositionSec() : 0.0f;
    if (position < _doubleBackMargin) PrevSong();
    else Seek(0);
}

// Returns the next entered song and moves the list or shuffle place as it searches. With isForce
// the repeat-one mode does not hold the current song.
std::optional<int> LmrPodModel::FindNextSong(bool isForce) {
    const int mode = Play().PlayMode.Value();
    const int current = CurrentSongId();
    if (mode == SoundConst::PlayModeOne && !isForce && current != 0 && IsEntered(current)) return current;
    // Every pass below looks at a listed song; without an entered one among them no pass can succeed.
    if (!AnyListedEntered()) return std::nullopt;
    const int count = static_cast<int>(_hasSongs.size());
    // A listed song is entered, so the list's next turn meets it within one round, and the shuffle history
    // within the rest of its batch and one fresh batch (every listed song once).
    const int passes = mode == SoundConst::PlayModeShuffle
                           ? std::max(0, static_cast<int>(_rndSongs.size()) - 1 - _rndIndex) + 2 * count + 1
                           : count;
    // The bound keeps the search finite. With 10 songs in the history, the place at 7 and 5
    // listed, shuffle gets 2 + 10 + 1 = 13 passes.
    for (int pass = 0; pass < passes; ++pass) {
        int song = 0;
        if (mode == SoundConst::PlayModeShuffle) {
            song = GetRndSong(true);
        } else {
            // The turn wraps and ends on the place it started from: from place 2 of 4 it visits 3,
            // 0, 1, 2, so a sole entered song is found again.
            _playIndex = (std::max(0, _playIndex) + 1) % count;
            song = _hasSongs[static_cast<std::size_t>(_playIndex)];
        }
        if (IsEntered(song)) return song;
    }
    return std::nullopt;
}

void LmrPodModel::NextSong(bool isForce) { TryNextSong(isForce); }

bool LmrPodModel::TryNextSong(bool isForce) {
    std::optional<int> song = FindNextSong(isForce);
    if (!song) {
        Sys::Debug::LogWarning("The music player has no entered song to go on to; it keeps song " +
                               std::to_string(CurrentSongId()) + ".");
        return false;
    }
    // _isPlay is read as the argument, before SetSong pauses, so a playing player goes on playing
    // and a paused one stays paused.
    SetSong(*song, _isPlay.Value()).Forget();
    return true;
}

void LmrPodModel::PrevSong() {
    int song = 0;
    if (Play().PlayMode.Value() == SoundConst::PlayModeShuffle) {
        song = GetRndSong(false);
    } else {
        // Checked before the remainders below, which would divide by zero on an empty list.
        if (_hasSongs.empty()) {
            Sys::Debug::LogWarning("The music player lists no song to go back to.");
            return;
        }
        const int count = static_cast<int>(_hasSongs.size());
        // Adding count before taking 1 keeps the result from going negative: from place 0 of 4 it
        // gives 3. The inner remainder brings a place beyond the list's end back into range.
        _playIndex = (std::max(0, _playIndex) % count + count - 1) % count;
        song = _hasSongs[static_cast<std::size_t>(_playIndex)];
    }
    // When the song before is not entered, the player searches forward, forced so that repeat-one
    // does not simply answer with the current song.
    if (IsEntered(song)) SetSong(song, _isPlay.Value()).Forget();
    else NextSong(true);
}

// Steps through the shuffle history, so going back meets the songs in the order they came. Back
// stops at place 0; forward past the end adds a batch, so from place 9 of 10 the next song is the
// first of the new batch.
int LmrPodModel::GetRndSong(bool isForward) {
    const int before = static_cast<int>(_rndSongs.size());
    _rndIndex = isForward ? _rndIndex + 1 : std::max(0, _rndIndex - 1);
    if (_rndIndex >= before) SongShuffle::AppendBatch(_rndSongs, _hasSongs, CurrentSongId());
    if (_rndSongs.empty()) return CurrentSongId();
    // Only matters when the batch added nothing: place 10 of 10 then wraps to 0.
    if (_rndIndex >= static_cast<int>(_rndSongs.size())) _rndIndex %= static_cast<int>(_rndSongs.size());
    return _rndSongs[static_cast<std::size_t>(_rndIndex)];
}

void LmrPodModel::Seek(float seekSec) {
    if (auto sound = SoundManager::Instance()) sound->SeekBgmTime(seekSec);
}

// Goes to the same saved option from which Initialize took the starting volume.
void LmrPodModel::SetVolume(float volume) { RuntimeData::Instance().LocalSaveData.OptionSettings().VolumeBgm.SetValue(volume); }

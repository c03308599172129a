#pragma once
// The music player's model. It plays the downloaded songs that are entered in the playlist on the sound
// service's BGM track and shares the play record's current song, play mode and entries with the home screen's
// songs tab (the record is saved on every choice of song and every change of mode; entries are saved with the
// record's next save). Main thread only.
//
// Next song, by play mode: shuffle (2) the next song of the shuffle history; repeat one (1) the current song
// unless forced; otherwise (0, or 1 forced) the next listed song, wrapping around. A song that is not entered is
// passed over (every later pass counts as forced); when no listed song is entered, or none is listed, the player
// keeps its song and state (logged as a warning), and a song that ends then leaves the player paused. Previous
// song goes back one listed song (or one step of the shuffle history, stopping at its first entry) and, when
// that song is not entered, on as a forced next song. A song the sound service cannot prepare (no length) stops
// the player when it ends or fails to start, instead of being passed over frame after frame.

#include <optional>
#include <string>
#include <vector>

#include "app/pod/LmrPodItem.h"
#include "framework/ModelBase.h"
#include "platform/core/DateTime.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class LmrPodModel final : public Orvane::ModelBase {
public:
    static constexpr const char* DoubleBackMarginKey = "DOUBLE_BACK_MARGIN";

    // Stops all sound, reads the restart margin, lists the downloaded songs, takes the option record's volume,
    // stores the play mode, chooses the first song (paused), then starts the clock-and-battery timer (first tick
    // after 1 s) and the per-frame rule of the playing song.
    void Initialize() override;

    Rx::ReadOnlyReactiveProperty<int> EntryCnt() const { return _entryCnt; }
    Rx::ReadOnlyReactiveProperty<std::string> SongTitle() const { return _songTitle; }
    Rx::ReadOnlyReactiveProperty<std::string> CoverArt() const { return _coverArt; }
    Rx::ReadOnlyReactiveProperty<float> SongPlaySec() const { return _songPlaySec; }
    Rx::ReadOnlyReactiveProperty<float> SongMaxSec() const { return _songMaxSec; }
    Rx::ReadOnlyReactiveProperty<bool> IsPlay() const { return _isPlay; }
    Rx::ReadOnlyReactiveProperty<float> Volume() const { return _volume; }
    // The play record's mode.
    Rx::ReadOnlyReactiveProperty<int> PlayMode() const;
    Rx::ReadOnlyReactiveProperty<Sys::DateTime> Clock() const { return _clock; }
    Rx::ReadOnlyReactiveProperty<float> Battery() const { return _battery; }
    // One item per playlist row, replayed to every new subscriber.
    Rx::Observable<LmrPodSong> OnAddPodItem() const { return _addPodItem; }

    // Stores the mode in the play record and saves the record.
    void ChangePlayMode(int playMode);
    // The downloaded master songs, in table order.
    void ResetHasSongList();
    void Set1stSong();
    // Writes the entry into the play record (saved with its next save) and recounts.
    void ChangeEntry(bool isEntry, int songId);
    // The number of master songs that are entered and downloaded.
    void CheckEntryCnt();
    void PlayPause();
    void PlaySong(bool isPlay);
    void Pause() { PlaySong(false); }
    // Makes the song current (saved), shows its title, cover and length and prepares it; then plays it when
    // isPlay. A newer choice made while this one prepares wins: this one then stops after showing its title.
    Tasks::Task<void> SetSong(int songId, bool isPlay);
    // Early in a song (its position below the margin) the previous song, else the song again from 0.
    void RestartSong();
    void PrevSong();
    void NextSong(bool isForce);
    int GetRndSong(bool isForward);
    void Seek(float seekSec);
    // Writes the option record's BGM volume (the sound service follows it); neither saves the record nor
    // changes Volume.
    void SetVolume(float volume);

    // What the player holds, for tests and tools.
    const std::vector<int>& HasSongs() const { return _hasSongs; }
    const std::vector<int>& RndSongs() const { return _rndSongs; }
    int PlayIndex() const { return _playIndex; }
    int RndIndex() const { return _rndIndex; }
    float DoubleBackMargin() const { return _doubleBackMargin; }
    // A song's cue is being prepared.
    bool IsPreparingSong() const { return _isLoadingBgm; }
    static int CurrentSongId();

private:
    static bool IsEntered(int songId);
    bool AnyListedEntered() const;
    // The next song by the play mode, moving the play index or the shuffle cursor; none when no listed song is
    // entered (nothing moved then).
    std::optional<int> FindNextSong(bool isForce);
    // NextSong; false when there was nothing to go on to.
    bool TryNextSong(bool isForce);
    void UpdatePlaying();
    void SaveRecord();

    Rx::ReactiveProperty<int> _entryCnt{0};
    Rx::ReactiveProperty<std::string> _songTitle{std::string()};
    Rx::ReactiveProperty<std::string> _coverArt{std::string()};
    Rx::ReactiveProperty<float> _songPlaySec{0.0f};
    Rx::ReactiveProperty<float> _songMaxSec{0.0f};
    Rx::ReactiveProperty<bool> _isPlay{false};
    Rx::ReactiveProperty<float> _volume{1.0f};
    Rx::ReactiveProperty<Sys::DateTime> _clock{Sys::DateTime()};
    Rx::ReactiveProperty<float> _battery{1.0f};
    Rx::ReplaySubject<LmrPodSong> _addPodItem;
    std::vector<int> _hasSongs;
    std::vector<int> _rndSongs;
    int _playIndex = 0;
    int _rndIndex = 0;
    float _doubleBackMargin = 0;
    int _setSongRequest = 0;  // the latest SetSong
    bool _isLoadingBgm = false;
};

#pragma once
// The app's sound service: background music and songs, jingles, voice lines with lip sync, a single-shot tap
// sound and sound effects, played on a fixed set of tracks (the middleware players of its template, in order):
//   0 music and songs, 1 jingles, 2 voice lines (lip-sync source), 3 single shot, 4.. sound effects in rotation.
// Keeps the cue → sheet map, the sheets registered with the middleware (sheets of the sheet table and the
// start-up sheets for the whole run; at most one streamed song sheet), the option volumes, the focus pause and
// the advert mute. Main thread only; the asynchronous operations continue at the frame update and end with an
// OperationCanceledException when the service is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/common/sound/SoundResourceManager.h"
#include "framework/Singleton.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"

class SoundManager final : public Orvane::Singleton<SoundManager> {
public:
    static constexpr int TrackBgm = 0, TrackJgl = 1, TrackVic = 2, TrackSp = 3, TrackSe = 4;
    // The players the tracks need: four fixed tracks and at least one sound-effect track.
    static constexpr int MinPlayers = 5;
    static constexpr const char* TemplatePath = "Prefabs/Manager/SoundManager";
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute(TemplatePath); }
    // Registers the template: the middleware's root, playerCount players and the lip analyser, then the service.
    static void RegisterTemplate(int playerCount = 8);

    // Start-up set-up. A template with fewer than MinPlayers players is an InvalidOperationException (the service
    // then stays uninitialised).
    void Initialize();
    bool IsInitialize() const { return _isInitialize; }
    void SetVersion(const std::string& version);

    Tasks::Task<void> InitDefaultCueSheet(std::string cueSheetName, bool hasAwb);
    Tasks::Task<void> InitInternalCueSheets() { return InitCuSheets(true); }
    Tasks::Task<void> InitExternalCueSheets() { return InitCuSheets(false); }
    void InitializeInternalCueName();
    void InitializeSongCueSheet();
    Tasks::Task<void> AddCueSheet(std::string cueSheetName, bool useAwb);
    Tasks::Task<void> AddAndRemoveCueSheet(std::string cueSheetName, bool useAwb);
    bool IsStandbyCueSheet(const std::string& cueSheetName) const;
    Tasks::Task<void> ReloadTracks();

    void PlayTrack(int trackNo, const std::string& cueName);
    void StopTrack(int trackNo);
    void PlayBgm(const std::string& cueName) { PlayBgm(cueName, true); }
    void PlayBgm(const std::string& cueName, bool isLoop);
    bool IsPlayBgm() const;
    void StopBgm();
    // Prepares a song on track 0 without playing it; its length in seconds (0 for an unmapped cue).
    Tasks::Task<float> SetBgm(std::string cueName);
    void PauseBgm(bool isPause);
    bool SeekBgmTime(float sec);
    float GetBgmTime() const;
    // The play time of the BGM track since it last (re)started, in seconds (a seek of a playing track restarts it).
    float PlayBgmTime() const;
    // Where the BGM track stands in its cue, in seconds: its start time plus its play time while it is preparing
    // or playing (paused included), its start time otherwise (not started yet, stopped or ended).
    float BgmPositionSec() const;
    std::int64_t PlayBgmMsec() const;
    void SetBgmVolume(float volume) { SetTrackVolume(TrackBgm, volume); }
    void PlayJgl(const std::string& cueName) { PlayTrack(TrackJgl, cueName); }
    void StopJgl() { StopTrack(TrackJgl); }
    void PlayVic(const std::string& cueName, bool useLipSync);
    bool IsPlayVic() const;
    void StopVic() { StopTrack(TrackVic); }
    void PlaySp(const std::string& cueName) { PlayTrack(TrackSp, cueName); }
    void StopSp() { StopTrack(TrackSp); }
    void PlaySe(const std::string& cueName);
    Tasks::Task<void> PlaySe(std::string cueName, float startTime);
    void StopSeAll();
    void StopAll();
    void SetVolume(float volume);
    void SetTrackVolume(int trackId, float volume);
    void PauseAll(bool isPause);
    void PlayToPauseAll();
    void PauseToPlayAll();
    void MuteAll(bool isMute);
    static int LipHeightToMouthLv(float lipHeight);

    Rx::ReadOnlyReactiveProperty<int> MouthLv() const { return _mouthLv; }
    bool IsTalkLipSync = false;
    std::shared_ptr<SoundResourceManager> ResourceManager;

    bool IsDownloadSong(int songId) const;
    bool IsEntrySong(int songId) const;

    // For tests and tools.
    int StopAllCalls() const { return _stopAllCalls; }
    const std::unordered_map<std::string, std::string>& CueSheetMap() const { return _cueSheets; }
    const std::vector<std::string>& DefaultCueSheets() const { return _defaultCueSheets; }
    const std::vector<std::string>& StandbyCueSheets() const { return _standbyCueSheets; }
    Engine::Ref<Audio::AudioPlayer> Track(int index) const;
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Tasks::Task<void> InitCuSheets(bool isInternal);
    Audio::AudioPlayer* Player(int index) const;
    void ApplyVolume(int track, float optionValue);
    std::string SheetOrFallback(const std::string& cueName, const char* fallback);

    Engine::Ref<Audio::AudioRoot> _root;
    std::unordered_map<std::string, std::string> _cueSheets;
    std::vector<std::string> _defaultCueSheets;
    std::vector<std::string> _standbyCueSheets;
    std::vector<Engine::Ref<Audio::AudioPlayer>> _tracks;
    int _seTrackNum = 0;
    int _seTrackIdx = 0;
    bool _execPlay = false;
    bool _isMute = false;
    std::vector<int> _suspendTracks;
    bool _isSuspend = false;
    bool _isPauseAll = false;
    Engine::Ref<Audio::LipAnalyzer> _lipSync;
    Audio::MouthInfo _mouthInfo;
    Rx::ReactiveProperty<int> _mouthLv{0};
    bool _isInitialize = false;
    int _stopAllCalls = 0;
};

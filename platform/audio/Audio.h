#pragma once
// The audio middleware: cue sheets registered by name, players that play a cue of a sheet, a decrypter key, and
// a lip analyser that reads a mouth level from a playing voice. Main thread only (bank files load on a worker).
//
// - Cue sheets: AudioRoot::AddCueSheetAsync registers a sheet at once as loading and reads its files on a worker
//   thread; the sheet stops loading in a later frame, with its bank or, when a file is missing or bad, without
//   (the failure is logged). Relative paths resolve inside the streaming-assets folder. Adding a name again
//   replaces the sheet; RemoveCueSheet forgets it (players keep the cue they are playing).
// - Players: Play looks up the player's sheet and cue now; a missing sheet, a sheet still loading or without a
//   bank, or a cue absent from the bank gives Status Error. Otherwise the player is Preparing until its next
//   frame update, then Playing. Play time counts milliseconds of playing since the cue started (not while
//   paused); a cue without loop ends (PlayEnded) when start time + play time reaches its length. Pause is a
//   state of the player that survives Play and Stop.
// - The backend does the output: the headless one (default) plays nothing, advances play time with the engine
//   clock (unscaled) and answers scripted lip levels.
// Everything here is forgotten on an engine reset.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/CueBank.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Audio {

class AudioPlayer;

struct CueSheet {
    std::string name;
    std::string acbFile, awbFile;  // as given
    bool loading = true;
    std::shared_ptr<const CueBank> bank;  // null while or when loading failed
    std::string error;
};

struct DecrypterConfig {
    std::string key;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void OnPlay(AudioPlayer& /*player*/) {}
    virtual void OnStop(AudioPlayer& /*player*/) {}
    // Every frame of a playing player (volume and pause may have changed).
    virtual void OnUpdate(AudioPlayer& /*player*/) {}
    // Lip height 0 to 1 of what the player is playing now.
    virtual float LipHeight(const AudioPlayer& player) = 0;
};

// Plays nothing; lip heights come from scripts per cue: the height of the last key at or before the player's
// position (start time + play time), 0 before the first key and while the player is not playing.
class HeadlessAudioBackend final : public IAudioBackend {
public:
    struct LipKey {
        std::int64_t atMs;
        float height;
    };
    void SetLipScript(const std::string& cueName, std::vector<LipKey> keys);
    float LipHeight(const AudioPlayer& player) override;

private:
    std::map<std::string, std::vector<LipKey>> _scripts;
};

class AudioSystem {
public:
    // Sets the key of enciphered banks. An empty key is an ArgumentException.
    static void InitializeDecrypter(const DecrypterConfig& config);
    static bool IsDecrypterInitialized();
    static const std::string& DecrypterKey();

    // Null restores the headless backend.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    // The headless backend in use, or null when another backend is set.
    static HeadlessAudioBackend* Headless();

    static std::shared_ptr<CueSheet> GetCueSheet(const std::string& name);
    static void Reset();
};

// The middleware's root component: the registered cue sheets (one list for the whole process).
class AudioRoot : public Engine::Component {
public:
    // Registers the sheet and starts loading it; awbFile empty: no stream file.
    std::shared_ptr<CueSheet> AddCueSheetAsync(const std::string& name, const std::string& acbFile,
                                               const std::string& awbFile);
    void RemoveCueSheet(const std::string& name);
    std::shared_ptr<CueSheet> GetCueSheet(const std::string& name) const { return AudioSystem::GetCueSheet(name); }
    // In registration order.
    std::vector<std::shared_ptr<CueSheet>> CueSheets() const;
};

enum class PlayerStatus { Stop, Prep, Playing, PlayEnd, Error };

class AudioPlayer : public Engine::Component {
public:
    std::string cueSheet;
    std::string cueName;
    bool loop = false;
    int startTime = 0;  // milliseconds
    float volume = 1.0f;

    PlayerStatus Status() const { return _status; }
    std::int64_t Time() const { return static_cast<std::int64_t>(_playMs); }
    // Milliseconds into the cue: start time + play time (within the cue when it loops).
    std::int64_t Position() const;
    // The cue being played (length and data), null when none.
    const CueEntry* PlayingCue() const;
    const std::shared_ptr<const CueBank>& PlayingBank() const { return _bank; }
    void Play();
    void Stop();
    void Pause(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    PlayerStatus _status = PlayerStatus::Stop;
    double _playMs = 0;
    bool _paused = false;
    std::shared_ptr<const CueBank> _bank;  // keeps the playing cue's bank
    const CueEntry* _cue = nullptr;
};

struct MouthInfo {
    float lipHeight = 0;
};

class LipAnalyzer : public Engine::Component {
public:
    // Analyses the player from now on; a null or destroyed player is an ArgumentNullException.
    void AttachToPlayer(const Engine::Ref<AudioPlayer>& player);
    void Detach() { _player.Reset(); }
    bool IsAttached() const { return _player.IsAlive(); }
    // The current mouth shape; all zero without a live attached player.
    MouthInfo GetInfo() const;

private:
    Engine::Ref<AudioPlayer> _player;
};

}  // namespace Audio

#pragma once
// Plays the players' cues through an SDL2 audio device: 16-bit mono at 44.1 kHz, one voice per playing player,
// mixed with each player's volume on SDL's audio thread (the voices are guarded by a mutex; nothing else is
// shared with that thread). A cue's audio data are read (and deciphered) when it starts. Lip height: the RMS
// level of the 40 ms of the voice around its position, × 4, capped at 1.
//
//   Audio::AudioSystem::SetBackend(std::make_shared<Audio::SdlAudioBackend>());
//
// The constructor raises Sys::InvalidOperationException when no audio device opens (keep the headless one).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Audio.h"

namespace Audio {

class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int OutputRate = 44100;

    // openDevice false: no device (the mixer is driven by hand, for tests).
    explicit SdlAudioBackend(bool openDevice = true);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void OnPlay(AudioPlayer& player) override;
    void OnStop(AudioPlayer& player) override;
    void OnUpdate(AudioPlayer& player) override;
    float LipHeight(const AudioPlayer& player) override;

    // Mixes the next frames of every voice into out (what the device callback does).
    void Mix(std::int16_t* out, int frames);
    int VoiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        double step = 1;  // source samples per output sample
        double position = 0;
        float volume = 1;
        bool paused = false;
        bool loop = false;
        int sourceRate = OutputRate;
    };
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    mutable std::mutex _mutex;
    std::map<int, Voice> _voices;  // by player instance id
    std::uint32_t _device = 0;
};

}  // namespace Audio

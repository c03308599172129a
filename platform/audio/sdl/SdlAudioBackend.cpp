/*
 * Turns player events into a map of voices and renders that map to 16-bit samples. A start decodes
 * the whole cue into a paused voice, each update copies volume and pause state from the player,
 * and a stop erases the voice. Mixing advances a fractional position in the voice, and the lip
 * level is measured around that same position, so these paths take one mutex. The device is
 * optional: without it, mixing runs only when called directly.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/CueBank.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

namespace Audio {

SdlAudioBackend::SdlAudioBackend(bool openDevice) {
    if (!openDevice) return;
    // SDL counts subsystem starts, so each successful one needs a matching quit, here or in the
    // destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw Sys::InvalidOperationException(std::string("SDL audio unavailable: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the requested format, so the mixer can ignore what
    // the hardware uses.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        // Copied before the quit because SDL owns the error text; the quit is needed here because
        // a throwing constructor never runs the destructor.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw Sys::InvalidOperationException("No audio device: " + error);
    }
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);  // waits for the callback to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

void SdlAudioBackend::OnPlay(AudioPlayer& player) {
    const CueEntry* cue = player.PlayingCue();
    const auto& bank = player.PlayingBank();
    if (!cue || !bank) return;
    Voice voice;
    try {
        const std::vector<std::uint8_t> bytes = bank->ReadWaveData(*cue, AudioSystem::DecrypterKey());
        auto samples = std::make_shared<std::vector<std::int16_t>>(bytes.size() / 2);
        // Low byte first: 0x34 0x12 becomes 0x1234, and 0xFF 0xFF becomes -1. An odd last byte is
        // dropped.
        for (std::size_t i = 0; i < samples->size(); ++i)
            (*samples)[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        voice.samples = std::move(samples);
    } catch (const std::exception& e) {
        Sys::Debug::LogError("Cue " + cue->name + " cannot be played: " + e.what());
        return;
    }
    voice.sourceRate = bank->SampleRate();
    // A 22050 Hz bank gives 0.5, so each source sample is heard twice.
    voice.step = static_cast<double>(voice.sourceRate) / OutputRate;
    voice.position = static_cast<double>(player.startTime) * voice.sourceRate / 1000.0;
    if (voice.position < 0) voice.position = 0;
    voice.volume = player.volume;
    voice.paused = true;  // preparing: silent until the player's next frame
    voice.loop = player.loop;
    // Locked only now, so reading and deciphering never hold up the audio thread.
    std::lock_guard lock(_mutex);
    _voices[player.GetInstanceID()] = std::move(voice);
}

void SdlAudioBackend::OnStop(AudioPlayer& player) {
    std::lock_guard lock(_mutex);
    _voices.erase(player.GetInstanceID());
}

void SdlAudioBackend::OnUpdate(AudioPlayer& player) {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(player.GetInstanceID());
    if (it == _voices.end()) return;
    it->second.volume = player.volume;
    it->second.paused = player.IsPaused();
}

// A steady amplitude of 4096 has an RMS of 0.125 and returns 0.5; from 8192 upwards the result is
// 1.
float SdlAudioBackend::LipHeight(const AudioPlayer& player) {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(player.GetInstanceID());
    if (it == _voices.end() || player.Status() != PlayerStatus::Playing) return 0;
    const Voice& v = it->second;
    const auto& s = *v.samples;
    if (s.empty()) return 0;
    const auto half = static_cast<std::ptrdiff_t>(v.sourceRate / 50);  // 20 ms each side
    const auto centre = static_cast<std::ptrdiff_t>(v.position);
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, centre - half);
    const std::ptrdiff_t to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.size()), centre + half);
    // A start time far past the end leaves an empty window, which would divide by zero below.
    if (to <= from) return 0;
    double sum = 0;
    for (std::ptrdiff_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    const double rms = std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
    return static_cast<float>(std::min(1.0, rms * 4.0));
}

void SdlAudioBackend::Mix(std::int16_t* out, int frames) {
    // Summed as float so that loud voices cannot wrap: 30000 + 10000 is clamped to 32767 at the
    // end.
    std::vector<float> mix(static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    {
        std::lock_guard lock(_mutex);
        for (auto& [id, v] : _voices) {
            const auto& s = *v.samples;
            if (v.paused || s.empty()) continue;
            for (int i = 0; i < frames; ++i) {
                auto index = static_cast<std::size_t>(v.position);
                if (index >= s.size()) {
                    // A finished voice stays in the map, silent but still counted, until OnStop
                    // erases it.
                    if (!v.loop) break;
                    // Keeps the fraction across the loop: position 10.5 in 10 samples becomes 0.5.
                    v.position = std::fmod(v.position, static_cast<double>(s.size()));
                    index = static_cast<std::size_t>(v.position);
                }
                mix[static_cast<std::size_t>(i)] += static_cast<float>(s[index]) * v.volume;
                v.position += v.step;
            }
        }
    }
    for (int i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix[static_cast<std::size_t>(i)], -32768.0f, 32767.0f));
}

int SdlAudioBackend::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

}  // namespace Audio

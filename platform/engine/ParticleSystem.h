#pragma once
// The particle system, headless: it keeps its playing state and counts the particles it was asked to emit;
// nothing is simulated or drawn.
//
// - Play starts a run of Duration seconds of scaled game time; without looping the system stops by itself
//   when the run is over (IsPlaying turns false as soon as the time has passed). Play while playing goes on with the run.
// - With PlayOnAwake (the default) the system plays whenever it is enabled (object activation included);
//   disabling it stops it.
// - Emit(n) emits n particles at once, playing or not; EmittedCount sums them until Clear.

#include <cstdint>

#include "platform/engine/Component.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    void Play();
    // Stops emitting; clear also forgets the emitted particles.
    void Stop(bool clear = false);
    void Clear() { _emitted = 0; }
    void Emit(int count);

    bool IsPlaying() const;
    bool IsStopped() const { return !IsPlaying(); }
    // Seconds of the current run (0 when stopped).
    float Time() const;
    std::int64_t EmittedCount() const { return _emitted; }

    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _duration = 5;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _playing = false;
    double _startTime = 0;
    std::int64_t _emitted = 0;
};

}  // namespace Engine

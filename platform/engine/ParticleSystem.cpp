#include "platform/engine/ParticleSystem.h"

#include <cmath>
#include <limits>

#include "platform/engine/Time.h"

namespace Engine {

void ParticleSystem::Play() {
    if (IsPlaying()) return;
    _playing = true;
    _startTime = Engine::Time::TimeAsDouble();
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (_emitted > std::numeric_limits<std::int64_t>::max() - count) return;  // saturates
    _emitted += count;
}

bool ParticleSystem::IsPlaying() const {
    if (!_playing) return false;
    return _loop || Engine::Time::TimeAsDouble() - _startTime < static_cast<double>(_duration) - 1e-6;
}

float ParticleSystem::Time() const {
    if (!IsPlaying()) return 0;
    const double t = Engine::Time::TimeAsDouble() - _startTime;
    return static_cast<float>(_loop && _duration > 0 ? std::fmod(t, static_cast<double>(_duration)) : t);
}

void ParticleSystem::SetDuration(float seconds) { _duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
    if (_playing && !IsPlaying()) _playing = false;  // the run is over
}

}  // namespace Engine

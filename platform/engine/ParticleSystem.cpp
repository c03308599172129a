/*
 * Models particles without stepping them: each stored entry holds only an origin, a velocity and a
 * birth time, and LiveParticles works out position, age and fade from the current game time when
 * asked. Emit and the rate-driven Update both end in Spawn, which counts the request, drops
 * expired entries and fills the room left under the cap. Whether a run is on depends on both a
 * flag and the elapsed time, so IsPlaying can turn false before Update clears the flag.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiGraphics.h"

namespace Engine {

namespace {
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
// Frame times add up with rounding errors: a life ends a hair early rather than a frame late.
constexpr double Slack = 1e-6;
}  // namespace

void ParticleSystem::Play() {
    if (IsPlaying()) return;
    _playing = true;
    _startTime = Engine::Time::TimeAsDouble();
    _rateCarry = 0;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _emitted = 0;
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Spawn(count);
}

void ParticleSystem::Spawn(std::int64_t count) {
    // The counter sticks at its maximum, since signed overflow would be undefined behaviour.
    if (_emitted > std::numeric_limits<std::int64_t>::max() - count) _emitted = std::numeric_limits<std::int64_t>::max();
    else _emitted += count;
    // Expired entries go first, otherwise they would take up room that new particles could use.
    DropExpired();
    if (_lifetime <= 0) return;
    const std::int64_t room = static_cast<std::int64_t>(_maxParticles) - static_cast<std::int64_t>(_particles.size());
    // With a cap of 1000 and 990 entries stored, a count of 25 stores 10, though all 25 were
    // counted above. Room is negative after the cap is lowered below the stored size, hence the
    // floor of 0.
    const std::int64_t shown = std::min(count, std::max<std::int64_t>(room, 0));
    const Vector3 origin = GetTransform().Position();
    const double now = Engine::Time::TimeAsDouble();
    const float base = std::atan2(_direction.y, _direction.x);
    for (std::int64_t k = 0; k < shown; ++k) {
        // A golden-ratio sequence spreads the directions evenly and the same way in every run.
        const double share = std::fmod(static_cast<double>(_spawnIndex++) * 0.6180339887498949, 1.0) - 0.5;
        // The share runs from -0.5 to 0.5, so directions stay within half the spread on either
        // side of the base. With a spread of 90 degrees, index 0 turns by -45 degrees and index 1
        // by about +10.6.
        const float angle = base + static_cast<float>(share) * _spread * (Mathf::PI / 180.0f);
        const Vector2 dir = _direction == Vector2{} ? Vector2{} : Vector2{std::cos(angle), std::sin(angle)};
        _particles.push_back({origin, dir * _speed, now});
    }
}

void ParticleSystem::DropExpired() {
    const double now = Engine::Time::TimeAsDouble();
    const double life = _lifetime;
    std::erase_if(_particles, [&](const Born& p) { return now - p.time >= life - Slack || now < p.time; });
}

std::vector<Particle> ParticleSystem::LiveParticles() const {
    std::vector<Particle> out;
    const double now = Engine::Time::TimeAsDouble();
    for (const Born& p : _particles) {
        const double age = now - p.time;
        // The same limits as in DropExpired, so entries not yet erased stay out of the result. A
        // zero lifetime is skipped here too, which keeps the fade below from dividing by zero.
        if (age < 0 || age >= static_cast<double>(_lifetime) - Slack) continue;
        const float a = static_cast<float>(age);
        Particle live;
        live.position = {p.origin.x + p.velocity.x * a, p.origin.y + p.velocity.y * a, p.origin.z};
        live.size = _size;
        live.color = _color;
        live.color.a *= 1.0f - a / _lifetime;
        live.age = a;
        out.push_back(live);
    }
    return out;
}

int ParticleSystem::ParticleCount() const { return static_cast<int>(LiveParticles().size()); }

bool ParticleSystem::IsPlaying() const {
    if (!_playing) return false;
    return _loop || Engine::Time::TimeAsDouble() - _startTime < static_cast<double>(_duration) - 1e-6;
}

float ParticleSystem::Time() const {
    if (!IsPlaying()) return 0;
    const double t = Engine::Time::TimeAsDouble() - _startTime;
    // A looping run of 5 seconds reports 2 after 12 seconds. A zero duration bypasses fmod, which
    // would give NaN.
    return static_cast<float>(_loop && _duration > 0 ? std::fmod(t, static_cast<double>(_duration)) : t);
}

void ParticleSystem::SetDuration(float seconds) { _duration = NonNegative(seconds); }
void ParticleSystem::SetStartLifetime(float seconds) { _lifetime = NonNegative(seconds); }
void ParticleSystem::SetStartSpeed(float unitsPerSecond) { _speed = NonNegative(unitsPerSecond); }
void ParticleSystem::SetSpreadAngle(float degrees) { _spread = std::min(NonNegative(degrees), 360.0f); }
void ParticleSystem::SetStartSize(float units) { _size = NonNegative(units); }
void ParticleSystem::SetRateOverTime(float perSecond) { _rate = NonNegative(perSecond); }

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
    if (_playing && !IsPlaying()) _playing = false;  // the run is over
    if (_playing && _rate > 0) {
        // Fractions carry over between frames: 30 per second at 0.02 s adds 0.6, so the first
        // frame spawns nothing and the second reaches 1.2, spawns one and keeps 0.2.
        _rateCarry += static_cast<double>(_rate) * Engine::Time::DeltaTime();
        const double whole = std::floor(_rateCarry);
        if (whole >= 1) {
            _rateCarry -= whole;
            Spawn(static_cast<std::int64_t>(std::min(whole, 1e6)));
        }
    } else if (!_particles.empty()) {
        DropExpired();
    }
}

}  // namespace Engine

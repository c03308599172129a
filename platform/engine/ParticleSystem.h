#pragma once
// The particle system: its playing state, the count of what it emitted, and short-lived particles that the
// window backend draws (tests read the counts and the live particles; nothing is drawn headless).
//
// - Play starts a run of Duration seconds of scaled game time; without looping the system stops by itself
//   when the run is over (IsPlaying turns false as soon as the time has passed). Play while playing goes on with the run.
// - With PlayOnAwake (the default) the system plays whenever it is enabled (object activation included);
//   disabling it stops it.
// - Emit(n) emits n particles at once, playing or not; while playing, RateOverTime particles per second are
//   emitted in the system's per-frame hook. EmittedCount sums both until Clear.
// - Each particle lives StartLifetime seconds of scaled game time: it starts at the system's world position
//   of the moment it was emitted (a system that moves later leaves it where it is), drifts at StartSpeed
//   along Direction turned by a fixed per-particle share of SpreadAngle, and fades out linearly. At most
//   MaxParticles live at once; an emission beyond that is counted but not shown.
// - The window draws each live particle as the system's sprite (StartSize world units square, StartColor
//   tinted; a plain square without a sprite) and, when the system has a text source, that label's current text
//   at the particle. Clear and Stop(true) forget the live particles too.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace Engine {

namespace UI {
class Text;
}

// One live particle as it stands in the current frame.
struct Particle {
    Vector3 position;  // world
    float size = 0;    // world units
    Color color;       // StartColor with the fade applied to its alpha
    float age = 0;     // seconds since it was emitted
};

class ParticleSystem : public Component {
public:
    void Play();
    // Stops emitting; clear also forgets the emitted particles.
    void Stop(bool clear = false);
    void Clear();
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

    // What each particle looks like and how it moves. Negative or non-finite numbers count as 0.
    float StartLifetime() const { return _lifetime; }
    void SetStartLifetime(float seconds);
    float StartSpeed() const { return _speed; }
    void SetStartSpeed(float unitsPerSecond);
    Vector2 Direction() const { return _direction; }
    void SetDirection(Vector2 direction) { _direction = direction.Normalized(); }
    float SpreadAngle() const { return _spread; }
    void SetSpreadAngle(float degrees);
    float StartSize() const { return _size; }
    void SetStartSize(float units);
    Color StartColor() const { return _color; }
    void SetStartColor(Color c) { _color = c; }
    float RateOverTime() const { return _rate; }
    void SetRateOverTime(float perSecond);
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count > 0 ? count : 0; }
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The label whose current text every live particle shows (none by default).
    const Ref<UI::Text>& TextSource() const { return _textSource; }
    void SetTextSource(Ref<UI::Text> text) { _textSource = std::move(text); }

    // The particles alive now, oldest first.
    std::vector<Particle> LiveParticles() const;
    int ParticleCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Born {
        Vector3 origin;
        Vector2 velocity;
        double time;
    };
    void Spawn(std::int64_t count);
    void DropExpired();

    float _duration = 5;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _playing = false;
    double _startTime = 0;
    std::int64_t _emitted = 0;

    float _lifetime = 1;
    float _speed = 1;
    Vector2 _direction{0, 1};
    float _spread = 0;
    float _size = 0.3f;
    Color _color = Color::White();
    float _rate = 0;
    double _rateCarry = 0;
    int _maxParticles = 1000;
    SpritePtr _sprite;
    int _sortingOrder = 0;
    Ref<UI::Text> _textSource;
    std::vector<Born> _particles;
    std::uint32_t _spawnIndex = 0;
};

}  // namespace Engine

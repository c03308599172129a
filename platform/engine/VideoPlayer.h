#pragma once
// The video player, headless: it plays nothing and keeps the timeline of the clip on unscaled engine time.
//
// - Play (which also prepares) takes effect from the next frame: IsPlaying is false in the frame of the call
//   and true from the frame after it until the clip's length of unscaled time has passed since the call
//   (a looping player stays playing). A zero-length clip never reports playing.
// - LoopPointReached is raised in the player's Update once the clip's end has been reached (at each end when
//   looping); a non-looping player then stops.
// - With PlayOnAwake (the default) the player plays when it is enabled; disabling it stops it.
// - Stop returns to the start and forgets the preparation.

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/engine/Component.h"

namespace Engine {

struct VideoClip {
    std::string name;
    double length = 0;  // seconds
};

class VideoPlayer : public Component {
public:
    void SetClip(std::shared_ptr<const VideoClip> clip);
    const std::shared_ptr<const VideoClip>& Clip() const { return _clip; }
    // The clip's length in seconds (0 without a clip).
    double Length() const;

    void Prepare();
    bool IsPrepared() const { return _prepared; }
    void Play();
    void Stop();

    bool IsPlaying() const;
    // Seconds into the clip (wrapped when looping, held at the end otherwise).
    double CurrentTime() const;

    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    Sys::Event<VideoPlayer&>& LoopPointReached() { return _loopPointReached; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double Elapsed() const;
    bool Started() const;

    std::shared_ptr<const VideoClip> _clip;
    bool _prepared = false;
    bool _playing = false;  // between Play and Stop or the end
    bool _looping = false;
    bool _playOnAwake = true;
    int _playFrame = 0;
    double _startRealtime = 0;
    long long _endsReported = 0;
    Sys::Event<VideoPlayer&> _loopPointReached;
};

}  // namespace Engine

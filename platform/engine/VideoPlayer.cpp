/*
 * Derives a clip's playing state and position from the real time passed since Play; no timer is
 * advanced frame by frame. Play stores the frame number and the time, Started holds everything at
 * the start until a later frame, and Elapsed then feeds IsPlaying, CurrentTime and Update. Update
 * raises the end event, and _endsReported remembers how many ends of a looping clip were already
 * announced.
 */
#include "platform/engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/engine/Time.h"

namespace Engine {
namespace {
// Frame times summed in floating point fall a hair short of round lengths; this much counts as reached.
constexpr double Tolerance = 1e-6;
// A huge frame over a short looping clip reports at most this many ends.
constexpr long long MaxEndsPerFrame = 1000;
}  // namespace

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    Stop();
    _clip = std::move(clip);
}

double VideoPlayer::Length() const {
    if (!_clip || !std::isfinite(_clip->length) || _clip->length < 0) return 0;
    return _clip->length;
}

void VideoPlayer::Prepare() {
    if (!_clip) {
        Sys::Debug::LogWarning("VideoPlayer: no clip to prepare.");
        return;
    }
    _prepared = true;
}

void VideoPlayer::Play() {
    if (!_clip) {
        Sys::Debug::LogWarning("VideoPlayer: no clip to play.");
        return;
    }
    if (_playing) return;
    _prepared = true;
    _playing = true;
    _playFrame = Time::FrameCount();
    _startRealtime = Time::RealtimeAsDouble();
    _endsReported = 0;
}

void VideoPlayer::Stop() {
    _playing = false;
    _prepared = false;
    _endsReported = 0;
}

bool VideoPlayer::Started() const { return _playing && Time::FrameCount() > _playFrame; }

double VideoPlayer::Elapsed() const { return Started() ? Time::RealtimeAsDouble() - _startRealtime : 0.0; }

bool VideoPlayer::IsPlaying() const {
    if (!Started()) return false;
    const double length = Length();
    if (length <= 0) return false;
    return _looping || Elapsed() + Tolerance < length;
}

double VideoPlayer::CurrentTime() const {
    const double length = Length();
    const double t = Elapsed();
    if (length <= 0) return 0;
    return _looping ? std::fmod(t, length) : std::min(t, length);
}

void VideoPlayer::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    if (!Started()) return;
    const double length = Length();
    const double t = Elapsed();
    // A looping clip of length 0 is treated as a single run, which keeps the division below away
    // from zero.
    if (!_looping || length <= 0) {
        if (t + Tolerance < length) return;
        // Cleared before the event, since Play returns early while _playing is set and a handler
        // may want to restart.
        _playing = false;
        _loopPointReached.Raise(*this);
        return;
    }
    const double ends = std::floor((t + Tolerance) / length);
    if (ends > 1e15) return;
    const long long reached = static_cast<long long>(ends);
    // With length 0.01 and t = 20, reached is 2000; if none were reported, the count jumps to 1000
    // and 1000 events follow.
    if (reached - _endsReported > MaxEndsPerFrame) _endsReported = reached - MaxEndsPerFrame;
    while (_playing && _endsReported < reached) {
        ++_endsReported;
        _loopPointReached.Raise(*this);
    }
}

}  // namespace Engine

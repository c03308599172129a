/*
 * Counts an operation down by one per Advance; the final action runs before done and progress are
 * set, and Completed is raised last.
 */
#include "platform/engine/AsyncOperation.h"

namespace Engine {

void AsyncOperation::Finish() {
    _done = true;
    _progress = 1.0f;
    _completed.Raise(*this);
}

FrameOperation::FrameOperation(int frames, std::function<void()> onFinish)
    : _framesLeft(frames), _onFinish(std::move(onFinish)) {}

bool FrameOperation::Advance() {
    if (_done) return true;
    if (--_framesLeft > 0) return false;
    if (_onFinish) _onFinish();
    Finish();
    return true;
}

}  // namespace Engine

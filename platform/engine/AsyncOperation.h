#pragma once
// An engine operation that advances over frames (scene loads and unloads, asset unloads, resource loads).
// Operations advance in the first phase of each frame; Completed is raised once, when IsDone turns true. A routine
// waits for one as for any other wait instruction.

#include <functional>
#include <memory>

#include "platform/core/Event.h"
#include "platform/engine/YieldInstruction.h"

namespace Engine {

class AsyncOperation : public YieldInstruction {
public:
    virtual ~AsyncOperation() = default;
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // A held load stops at progress 0.9 until activation is allowed.
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Sys::Event<AsyncOperation&>& Completed() { return _completed; }

    // Used by the engine: one step per frame; returns true once done.
    virtual bool Advance() = 0;

protected:
    void Finish();
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    Sys::Event<AsyncOperation&> _completed;
};

// An operation that finishes after a given number of frames and then runs a final action.
class FrameOperation final : public AsyncOperation {
public:
    FrameOperation(int frames, std::function<void()> onFinish);
    bool Advance() override;

private:
    int _framesLeft;
    std::function<void()> _onFinish;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine

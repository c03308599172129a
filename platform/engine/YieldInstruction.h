#pragma once
// What a routine can wait for: some seconds of game time or of real time, the end of the frame, or an engine
// operation (every AsyncOperation is one). The task library turns each of them into its main-loop wait
// (Tasks::WaitFor); a null instruction stands for the next frame.

#include <memory>

namespace Engine {

class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
};

// Seconds of scaled game time (a time scale of 0 holds the wait).
class WaitForSeconds final : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }

private:
    float _seconds;
};

// Seconds of real time, whatever the time scale.
class WaitForSecondsRealtime final : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }

private:
    float _seconds;
};

// The end of the current frame, after rendering.
class WaitForEndOfFrame final : public YieldInstruction {};

using YieldInstructionPtr = std::shared_ptr<const YieldInstruction>;

}  // namespace Engine

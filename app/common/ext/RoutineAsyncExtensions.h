#pragma once
// Awaiting engine waits from a task: GetAwaiter(instruction) starts, on the main loop, a wait as a routine that
// yields the instruction once would (some seconds of game or real time, the end of the frame, an engine
// operation such as a resource request, null for the next frame), and completes once it is over; the awaiting
// code resumes on the main thread. GetAwaiter(routine) completes when the routine ends (a stopped routine ends
// quietly; a failing one passes its error on).

#include <memory>

#include "platform/engine/YieldInstruction.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

class RoutineAsyncExtensions {
public:
    static Tasks::Task<void> GetAwaiter(Engine::YieldInstructionPtr instruction) {
        co_await Tasks::WaitForInstruction(instruction);
    }

    static Tasks::Task<void> GetAwaiter(const Tasks::Routine& routine) {
        if (!routine.GetTask().IsValid()) return Tasks::CompletedTask();
        return routine.GetTask();
    }
};

#pragma once
// Fire and forget: the task runs on; a cancellation is swallowed and any other failure is logged as an
// unhandled exception on the game thread, never reported to the caller.

#include "platform/core/Debug.h"
#include "platform/tasks/Task.h"

class TaskExtension {
public:
    template <class T>
    static void Forget(Tasks::Task<T> task) {
        if (!task.IsValid()) return;
        Observe(std::move(task)).Forget();
    }

private:
    template <class T>
    static Tasks::Task<void> Observe(Tasks::Task<T> task) {
        try {
            co_await task;
        } catch (const Sys::OperationCanceledException&) {
        } catch (const std::exception& e) {
            Sys::Debug::LogException(e);
        } catch (...) {
            Sys::Debug::LogError("UnhandledException in a task: unknown error");
        }
    }
};

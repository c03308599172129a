#pragma once
// Fire and forget: the task runs on; a cancellation is swallowed and any other failure is logged as an
// unhandled exception on the game thread, never reported to the caller.
// ToRoutine: the task as a routine of a host component, which looks at the task once per frame and ends when
// the task ends (with the task's failure, if any), or quietly when the host goes or the routine is stopped; the
// task itself runs on in either case.

#include <functional>
#include <string>

#include "platform/core/Debug.h"
#include "platform/engine/Component.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

class TaskExtension {
public:
    template <class T>
    static void Forget(Tasks::Task<T> task) {
        if (!task.IsValid()) return;
        Observe(std::move(task)).Forget();
    }

    template <class T>
    static Tasks::Routine ToRoutine(const Engine::Component& host, Tasks::Task<T> task) {
        if (!task.IsValid()) throw Sys::ArgumentNullException("The task to run as a routine is empty.");
        std::function<Tasks::Task<void>(Tasks::CancellationToken)> body = [task](Tasks::CancellationToken token) {
            return WaitForTask(task, std::move(token));
        };
        return Tasks::StartRoutine(host, std::move(body));
    }

    // The task's result, or a default T when it fails by anything but a cancellation (a warning with `what`
    // and the error is logged). The task is awaited outside the try block (g++ 12).
    template <class T>
    static Tasks::Task<T> ResultOrDefault(Tasks::Task<T> task, std::string what) {
        std::function<bool()> done = [task] { return task.IsCompleted(); };
        co_await Tasks::WaitUntil(done);
        std::string failure;
        try {
            co_return task.GetResult();
        } catch (const Sys::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        Sys::Debug::LogWarning(what + ": " + failure);
        co_return T{};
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

    template <class T>
    static Tasks::Task<void> WaitForTask(Tasks::Task<T> task, Tasks::CancellationToken token) {
        std::function<bool()> ended = [task] { return task.IsCompleted(); };
        co_await Tasks::WaitUntil(std::move(ended), std::move(token));
        task.GetResult();  // the task's failure becomes the routine's
    }
};

#pragma once
// Awaiting a tween: the task completes with the tween when it completes. A handler is appended after the
// tween's own on-complete handlers and removes itself when it runs, so a later completion of the same tween
// (after a restart) does not complete anything again. A tween killed before it completes never completes the
// task.

#include <memory>

#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"

class TweenExt {
public:
    static Tasks::Task<Tween::Handle> GetAwaiter(Tween::Handle tween) {
        Tasks::TaskCompletionSource<Tween::Handle> source;
        auto token = std::make_shared<Tween::CallbackToken>(0);
        // The handler holds the tween weakly: a tween killed before completing must not keep itself alive.
        std::weak_ptr<Tween::detail::Core> weak = tween.CorePtr();
        *token = tween.AddOnComplete([source, weak, token]() mutable {
            Tween::Handle self(weak.lock());
            self.RemoveOnComplete(*token);
            source.TrySetResult(self);
        });
        return source.GetTask();
    }
};

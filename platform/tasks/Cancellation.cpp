/*
 * Delivers cancellation through one shared state per source: registering stores callbacks there,
 * and cancelling sets its flag, then raises and clears them.
 */
#include "platform/tasks/Cancellation.h"

namespace Tasks {

Sys::EventToken CancellationToken::Register(std::function<void()> fn) const {
    if (!_state) return 0;
    // Too late to be raised, so fn runs now; the 0 returned is ignored by Unregister.
    if (_state->cancelled) {
        fn();
        return 0;
    }
    return _state->callbacks.Add(std::move(fn));
}

void CancellationToken::Unregister(Sys::EventToken token) const {
    if (_state && token) _state->callbacks.Remove(token);
}

void CancellationTokenSource::Cancel() {
    if (_state->cancelled) return;
    // Set before raising, so a callback that calls Cancel again returns at once.
    _state->cancelled = true;
    auto state = _state;  // a callback may drop the last source
    state->callbacks.Raise();
    state->callbacks.Clear();
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const CancellationToken& a, const CancellationToken& b) {
    CancellationTokenSource linked;
    // Weak, so callbacks left on a and b don't keep the linked state alive.
    std::weak_ptr<detail::CancelState> weak = linked._state;
    auto cancel = [weak] {
        if (auto s = weak.lock()) {
            CancellationTokenSource view;
            view._state = s;
            view.Cancel();
        }
    };
    a.Register(cancel);
    b.Register(cancel);
    return linked;
}

}  // namespace Tasks

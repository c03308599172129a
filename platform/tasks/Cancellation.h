#pragma once
// Cancellation sources and tokens. A token is a cheap copyable view of its source; a default token never cancels.
// Callbacks registered on a token run once, synchronously inside Cancel(), on the canceller's thread (the main
// thread in this client).

#include <functional>
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Exception.h"

namespace Tasks {

namespace detail {
struct CancelState {
    bool cancelled = false;
    Sys::Event<> callbacks;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }
    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw Sys::OperationCanceledException("The operation was canceled.");
    }
    // Runs fn when the token is cancelled (at once when it already is). Returns a token for Unregister.
    Sys::EventToken Register(std::function<void()> fn) const;
    void Unregister(Sys::EventToken token) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::CancelState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled; }
    // Cancels once; later calls do nothing.
    void Cancel();
    // A source that is cancelled when any of the given tokens is.
    static CancellationTokenSource CreateLinked(const CancellationToken& a, const CancellationToken& b = {});

private:
    std::shared_ptr<detail::CancelState> _state;
};

}  // namespace Tasks

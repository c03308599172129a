/*
 * Hands the dependency check to a replaceable backend and raises that backend's token and message
 * events on the main loop. Connect() gives an installed backend a sink whose posted jobs raise the
 * event only if the same backend is still installed when they run. Backend and events share one
 * static state that an engine reset empties.
 */
#include "platform/services/Push.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"
#include "platform/services/HeadlessPush.h"

namespace Services {

namespace {

struct PushState {
    std::shared_ptr<IPushBackend> backend;
    Sys::Event<const void*, const TokenReceivedEventArgs&> tokenReceived;
    Sys::Event<const void*, const MessageReceivedEventArgs&> messageReceived;
};

PushState& S() {
    static PushState state;
    static const bool reset = detail::OnEngineReset([] {
        state.backend.reset();
        state.tokenReceived.Clear();
        state.messageReceived.Clear();
    });
    (void)reset;
    return state;
}

// The events of a backend, from any thread, are raised on the main loop while that backend is still installed.
void Connect(const std::shared_ptr<IPushBackend>& backend) {
    // Weak, because the backend holds this sink: a strong pointer in it would keep the backend
    // alive forever.
    std::weak_ptr<IPushBackend> weak = backend;
    // Serves only as the identity passed to handlers and is not dereferenced here; the lock in
    // each job keeps the backend alive during the raise.
    const void* sender = backend.get();
    backend->SetEventSink(
        [weak, sender](const std::string& token) {
            Engine::PlayerLoop::Post([weak, sender, token] {
                auto live = weak.lock();
                if (!live || live != S().backend) return;
                S().tokenReceived.Raise(sender, TokenReceivedEventArgs{token});
            });
        },
        [weak, sender](const PushMessage& message) {
            Engine::PlayerLoop::Post([weak, sender, message] {
                auto live = weak.lock();
                if (!live || live != S().backend) return;
                S().messageReceived.Raise(sender, MessageReceivedEventArgs{message});
            });
        });
}

}  // namespace

void Push::SetBackend(std::shared_ptr<IPushBackend> backend) {
    // Connected before it is installed: an event from another thread in between is only posted,
    // and its job compares backends later. Null just empties the slot, and Backend() then makes
    // and connects a default.
    if (backend) Connect(backend);
    S().backend = std::move(backend);
}

std::shared_ptr<IPushBackend> Push::Backend() {
    auto& state = S();
    if (!state.backend) {
        state.backend = std::make_shared<HeadlessPush>();
        Connect(state.backend);
    }
    return state.backend;
}

void Push::CheckAndFixDependenciesAsync(std::function<void(int status)> onDone) {
    auto shared = std::make_shared<const std::function<void(int)>>(std::move(onDone));
    Backend()->CheckAndFixDependenciesAsync([shared](int status) {
        Engine::PlayerLoop::Post([shared, status] {
            if (*shared) (*shared)(status);
        });
    });
}

Sys::Event<const void*, const TokenReceivedEventArgs&>& Push::TokenReceived() { return S().tokenReceived; }

Sys::Event<const void*, const MessageReceivedEventArgs&>& Push::MessageReceived() { return S().messageReceived; }

}  // namespace Services

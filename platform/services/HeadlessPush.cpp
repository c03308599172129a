/*
 * Answers dependency checks and passes tokens and messages to the registered sinks, copying what a
 * job needs under the mutex and dispatching after its release.
 */
#include "platform/services/HeadlessPush.h"

namespace Services {

void HeadlessPush::SetDependencyStatus(int status) {
    std::lock_guard lock(_mutex);
    _status = status;
}

int HeadlessPush::CheckCalls() const {
    std::lock_guard lock(_mutex);
    return _checks;
}

void HeadlessPush::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    int status = 0;
    {
        std::lock_guard lock(_mutex);
        ++_checks;
        status = _status;
    }
    // The check is counted even when there is no callback to answer.
    if (!done) return;
    _thread.Dispatch([done = std::move(done), status] { done(status); });
}

// Replaces both sinks together; an empty function turns its kind of delivery off. Jobs already
// queued keep the sink they copied.
void HeadlessPush::SetEventSink(std::function<void(const std::string& token)> onToken,
                                std::function<void(const PushMessage& message)> onMessage) {
    std::lock_guard lock(_mutex);
    _onToken = std::move(onToken);
    _onMessage = std::move(onMessage);
}

void HeadlessPush::SendToken(const std::string& token) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(_mutex);
        sink = _onToken;
    }
    // Without a sink the token is dropped, not kept for a later SetEventSink.
    if (sink) _thread.Dispatch([sink, token] { sink(token); });
}

void HeadlessPush::SendMessage(const PushMessage& message) {
    std::function<void(const PushMessage&)> sink;
    {
        std::lock_guard lock(_mutex);
        sink = _onMessage;
    }
    if (sink) _thread.Dispatch([sink, message] { sink(message); });
}

}  // namespace Services

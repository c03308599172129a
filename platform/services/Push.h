#pragma once
// The push-notification service as the game sees it: an asynchronous check of the service's dependencies on the
// device (answering a status, 0 = available) and two events, a new registration token and an incoming message.
// The SDK sits behind IPushBackend and answers on threads of its own; the facade posts every answer and event to
// the main loop (Engine::PlayerLoop::Post) before game code sees it.
//
// The backend is a stand-in (HeadlessPush by default, answering 0; an engine reset puts a fresh one back and
// forgets the event handlers).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace Services {

// The dependency status of the push service: 0 available, anything else a reason it is not.
enum class PushDependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdateRequired = 6,
    UnavailableOther = 7,
};

struct PushMessage {
    std::string From;
    std::string MessageId;
    std::map<std::string, std::string> Data;
};

struct TokenReceivedEventArgs {
    std::string Token;
};

struct MessageReceivedEventArgs {
    PushMessage Message;
};

// The SDK. Called on the main thread only; it answers and raises its events on threads of its own.
class IPushBackend {
public:
    virtual ~IPushBackend() = default;
    // Checks and, where it can, fixes the service's dependencies; `done` gets the status once.
    virtual void CheckAndFixDependenciesAsync(std::function<void(int status)> done) = 0;
    // Where the SDK delivers its events (set by the facade when the backend is installed).
    virtual void SetEventSink(std::function<void(const std::string& token)> onToken,
                              std::function<void(const PushMessage& message)> onMessage) = 0;
};

class Push {
public:
    // Main thread. Null puts a fresh default back.
    static void SetBackend(std::shared_ptr<IPushBackend> backend);
    static std::shared_ptr<IPushBackend> Backend();

    // onDone runs on the main loop with the status.
    static void CheckAndFixDependenciesAsync(std::function<void(int status)> onDone);
    // Raised on the main loop; the sender is the backend that delivered the event.
    static Sys::Event<const void*, const TokenReceivedEventArgs&>& TokenReceived();
    static Sys::Event<const void*, const MessageReceivedEventArgs&>& MessageReceived();
};

}  // namespace Services

#pragma once
// The push service without a server: answers each dependency check on its own thread with the scripted status
// (0, available, by default) and delivers the tokens and messages a test sends, from the same thread. It counts
// the checks.

#include <functional>
#include <mutex>
#include <string>

#include "platform/services/Push.h"
#include "platform/services/SdkThread.h"

namespace Services {

class HeadlessPush final : public IPushBackend {
public:
    void SetDependencyStatus(int status);
    int CheckCalls() const;
    // Delivers a registration token or a message as the SDK would, from its thread.
    void SendToken(const std::string& token);
    void SendMessage(const PushMessage& message);
    SdkThread& Thread() { return _thread; }

    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    void SetEventSink(std::function<void(const std::string& token)> onToken,
                      std::function<void(const PushMessage& message)> onMessage) override;

private:
    mutable std::mutex _mutex;
    int _status = 0;
    int _checks = 0;
    std::function<void(const std::string&)> _onToken;
    std::function<void(const PushMessage&)> _onMessage;
    SdkThread _thread;  // last: it ends first
};

}  // namespace Services

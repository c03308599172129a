#pragma once
// The second ad network without a screen: records its application id and start requests and answers each start
// on its own thread with the scripted outcome (success, "" by default).

#include <mutex>
#include <string>
#include <vector>

#include "platform/services/MediationNetwork.h"
#include "platform/services/SdkThread.h"

namespace Services {

class HeadlessMediationNetwork final : public IMediationBackend {
public:
    void SetStartOutcome(bool success, std::string message);
    std::vector<std::string> ApplicationIds() const;
    int StartCalls() const;
    SdkThread& Thread() { return _thread; }

    void SetApplicationId(const std::string& applicationId) override;
    void Start(std::function<void(bool success, std::string message)> onStarted) override;

private:
    mutable std::mutex _mutex;
    bool _success = true;
    std::string _message;
    std::vector<std::string> _applicationIds;
    int _starts = 0;
    SdkThread _thread;  // last: it ends first
};

}  // namespace Services

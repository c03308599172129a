/*
 * Records ids and starts under one mutex and answers each start from the outcome set at that
 * moment.
 */
#include "platform/services/HeadlessMediationNetwork.h"

namespace Services {

void HeadlessMediationNetwork::SetStartOutcome(bool success, std::string message) {
    std::lock_guard lock(_mutex);
    _success = success;
    _message = std::move(message);
}

std::vector<std::string> HeadlessMediationNetwork::ApplicationIds() const {
    std::lock_guard lock(_mutex);
    return _applicationIds;
}

int HeadlessMediationNetwork::StartCalls() const {
    std::lock_guard lock(_mutex);
    return _starts;
}

void HeadlessMediationNetwork::SetApplicationId(const std::string& applicationId) {
    std::lock_guard lock(_mutex);
    // Appends without comparing, so an id set twice is listed twice.
    _applicationIds.push_back(applicationId);
}

void HeadlessMediationNetwork::Start(std::function<void(bool success, std::string message)> onStarted) {
    bool success = false;
    std::string message;
    {
        std::lock_guard lock(_mutex);
        ++_starts;
        // Copied under the lock, so a later SetStartOutcome doesn't change an answer already
        // queued.
        success = _success;
        message = _message;
    }
    // A start without a callback has already been counted above.
    if (!onStarted) return;
    _thread.Dispatch([onStarted = std::move(onStarted), success, message = std::move(message)] {
        onStarted(success, message);
    });
}

}  // namespace Services

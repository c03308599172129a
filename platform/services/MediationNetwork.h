#pragma once
// The second ad network. Its ads reach the game through the first network's mediation; the game only gives it
// its application id and starts it. Its start callback comes on a thread of the SDK's and is posted to the main
// loop here. The backend is a stand-in (HeadlessMediationNetwork by default; an engine reset puts a fresh one
// back).

#include <functional>
#include <memory>
#include <string>

namespace Services {

// The second network's SDK. Called on the main thread only; it calls back on a thread of its own.
class IMediationBackend {
public:
    virtual ~IMediationBackend() = default;
    virtual void SetApplicationId(const std::string& applicationId) = 0;
    virtual void Start(std::function<void(bool success, std::string message)> onStarted) = 0;
};

class MediationNetwork {
public:
    // Main thread. Null puts a fresh default back.
    static void SetBackend(std::shared_ptr<IMediationBackend> backend);
    static std::shared_ptr<IMediationBackend> Backend();

    static void SetApplicationId(const std::string& applicationId);
    // onStarted runs on the main loop with the SDK's success flag and message.
    static void Start(std::function<void(bool success, const std::string& message)> onStarted);
};

}  // namespace Services

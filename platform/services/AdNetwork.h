#pragma once
// The rewarded-video ad network as the game sees it: start the SDK, then create rewarded ads per ad unit id (see
// RewardedAd). The SDK itself sits behind IAdNetworkBackend and calls back on threads of its own; AdNetwork and
// RewardedAd post every callback to the main loop (Engine::PlayerLoop::Post), so game code only ever runs there.
//
// The backend is a stand-in: HeadlessAdNetwork (scripted per unit id, the default) or PlaceholderAdNetwork (a
// window run). An engine reset puts a fresh default back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Services {

// The default request: no targeting, no extras.
struct AdRequest {};

struct AdError {
    int Code = 0;
    std::string Message;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// What an impression earned: micro units of the currency (1000000 = 1.0).
struct AdValue {
    std::int64_t ValueMicros = 0;
    std::string CurrencyCode;
};

// What the SDK reports about one rewarded ad, on a thread of the SDK's.
class IRewardedAdListener {
public:
    virtual ~IRewardedAdListener() = default;
    virtual void AdLoaded() = 0;
    virtual void AdFailedToLoad(AdError error) = 0;
    virtual void AdOpening() = 0;
    virtual void AdFailedToShow(AdError error) = 0;
    virtual void UserEarnedReward(Reward reward) = 0;
    virtual void AdClosed() = 0;
    virtual void Paid(AdValue value) = 0;
};

// One rewarded ad inside the SDK. Called on the main thread only.
class IRewardedAdBackend {
public:
    virtual ~IRewardedAdBackend() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The ad network's SDK. Called on the main thread only; it calls back on threads of its own.
class IAdNetworkBackend {
public:
    virtual ~IAdNetworkBackend() = default;
    // onComplete is called once the SDK has started (never when it does not start).
    virtual void Start(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<IRewardedAdBackend> CreateRewardedAd(const std::string& unitId,
                                                                 std::shared_ptr<IRewardedAdListener> listener) = 0;
};

class AdNetwork {
public:
    // Main thread. Null puts a fresh default (headless) network back.
    static void SetBackend(std::shared_ptr<IAdNetworkBackend> backend);
    static std::shared_ptr<IAdNetworkBackend> Backend();

    // Starts the SDK; onComplete runs on the main loop once it has started.
    static void Initialize(std::function<void()> onComplete);
};

}  // namespace Services

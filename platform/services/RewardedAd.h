#pragma once
// One rewarded video ad of the ad network, for one ad unit id: load it, ask whether it is loaded, show it. Its
// events are raised on the main loop, posted there from the SDK's thread. Main thread only.
//
// An ad on screen keeps itself alive until its closed or failed-to-show event has been raised (as the SDK keeps
// a shown ad), so its owner may drop or replace it while it plays and still hear how it ends. The events of an
// ad that is gone otherwise are dropped.

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/AdNetwork.h"

namespace Services {

class RewardedAd final : public std::enable_shared_from_this<RewardedAd> {
public:
    // A new ad of the current network (AdNetwork::Backend()) for the unit id; the SDK's errors pass on.
    static std::shared_ptr<RewardedAd> Create(const std::string& unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& UnitId() const { return _unitId; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

    Sys::Event<> OnAdLoaded;
    Sys::Event<const AdError&> OnAdFailedToLoad;
    Sys::Event<> OnAdOpening;
    Sys::Event<const AdError&> OnAdFailedToShow;
    Sys::Event<const Reward&> OnUserEarnedReward;
    Sys::Event<> OnAdClosed;
    Sys::Event<const AdValue&> OnPaidEvent;

private:
    class Listener;
    explicit RewardedAd(std::string unitId);

    std::string _unitId;
    std::shared_ptr<IRewardedAdBackend> _backend;
};

}  // namespace Services

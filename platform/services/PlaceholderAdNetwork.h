#pragma once
// The ad network of a window run: ads load after a moment, and showing one covers the screen with a placeholder
// naming its ad unit id for a few seconds, then reports the reward as earned and the ad as closed. A person
// running the client can so watch the whole road of a rewarded ad. Built on HeadlessAdNetwork's script.

#include <memory>

#include "platform/services/HeadlessAdNetwork.h"

namespace Services {

class PlaceholderAdNetwork final : public IAdNetworkBackend {
public:
    static constexpr std::chrono::milliseconds LoadTime{500};
    static constexpr std::chrono::milliseconds ScreenTime{3000};
    // Above every canvas of the game.
    static constexpr int SortingOrder = 32000;

    explicit PlaceholderAdNetwork(std::chrono::milliseconds loadTime = LoadTime,
                                  std::chrono::milliseconds screenTime = ScreenTime);

    void Start(std::function<void()> onComplete) override { _network->Start(std::move(onComplete)); }
    std::shared_ptr<IRewardedAdBackend> CreateRewardedAd(const std::string& unitId,
                                                         std::shared_ptr<IRewardedAdListener> listener) override;

private:
    class Ad;
    class Listener;
    std::shared_ptr<HeadlessAdNetwork> _network;
};

}  // namespace Services

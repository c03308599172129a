#pragma once
// The rewarded video ads of the whole app (a component singleton without a template, kept for the run).
// Initialize starts the two ad networks and, once the first has started, prepares one rewarded ad per row of the
// master advertisement table. A watch request shows the prepared ad, or offers the no-ad dialog; the reward is
// claimed from the server with a state: 2 skip ticket used, 3 no ad and the player confirmed, 4 ad watched.
// Sound is muted while an ad plays, and each impression's revenue goes to the attribution service.
//
// Every network callback reaches the handlers here on the main loop (platform/services posts them there); the
// claim after an earned reward waits for the end of that frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "platform/services/RewardedAd.h"
#include "platform/tasks/Task.h"

class AdvertisementAPI;

class AdMobManager final : public Orvane::Singleton<AdMobManager> {
public:
    static constexpr std::int32_t StateSkipTicket = 2;
    static constexpr std::int32_t StateNoAd = 3;
    static constexpr std::int32_t StateWatched = 4;
    // More stored ads than this make the service ready even when the network never finished starting.
    static constexpr std::size_t ReadyAdCount = 4;
    static constexpr const char* RevenueSource = "admob_sdk";
    static constexpr const char* NotReadyTitle = "広告準備未完了";
    static constexpr const char* NotReadyBody =
        "広告の初期化がよばれていないか\n失敗しています。\n_isInitialize = {0}\n_rewardedAds.Count:{1}";

    AdMobManager();
    ~AdMobManager() override;

    // After the master data are loaded (the title's pre-login step).
    void Initialize();
    // A new ad for the unit id with the handlers below attached, loading with the default request.
    std::shared_ptr<Services::RewardedAd> CreateAndLoadRewardedAd(const std::string& unitId);
    // The confirm dialog's "watch": shows the prepared ad of the advertisement, or offers the no-ad dialog.
    Tasks::Task<void> UserChoseToWatchAd(std::int32_t advertisementId, std::int32_t chooseIndex);
    // The confirm dialog's "skip": claims with state 2 at once; no ad is shown.
    void UseSkipTicket(std::int32_t advertisementId, std::int32_t chooseIndex);

private:
    void OnAdNetworkStarted();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const Services::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const Services::AdError& error);
    void HandleUserEarnedReward(const Services::Reward& reward);
    void HandleRewardedAdClosed();
    void HandlePaidEvent(const Services::AdValue& value);
    bool IsReady() const;
    std::string UnitIdOf(std::int32_t advertisementId) const;
    // A fresh loading ad for the advertisement's unit id in place of the stored one (a refusal is logged).
    void ReplaceAd(std::int32_t advertisementId);
    void OpenNotReadyDialog();
    void OpenNoAdDialog();
    // Not awaited; a failure has shown the server client's error dialog.
    void Claim(std::int32_t advertisementId, std::int32_t state, std::int32_t chooseIndex, bool atEndOfFrame);

    std::shared_ptr<AdvertisementAPI> _advertisementAPI;
    std::map<std::int32_t, std::shared_ptr<Services::RewardedAd>> _rewardedAds;
    std::int32_t _lastAdvertisementId = 0;
    std::int32_t _lastHomeRewardChanceId = 0;
    bool _isInitialize = false;
    bool _isPlayingMovie = false;
};

/*
 * Keeps one rewarded ad per advertisement row, shows it on request and claims the reward from the
 * server. Once the ad network has started, the ads are created and begin loading;
 * UserChoseToWatchAd then shows the stored ad or falls back to the no-ad dialog. The ad's events
 * carry no offer, so the handlers rely on the ids remembered by the last watch request and on the
 * playing flag. Watching, the no-ad dialog and the skip ticket all end in Claim, told apart by
 * their state value.
 */
#include "app/ads/AdMobManager.h"

#include <exception>

#include "app/api/AdvertisementAPI.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "content/settings/BuildSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/engine/Resources.h"
#include "platform/services/Attribution.h"
#include "platform/services/MediationNetwork.h"
#include "platform/tasks/Awaitables.h"

namespace {

std::string Text(const Sys::NullableString& text) { return std::string(text.View()); }

// The shared pointer is held by value, so the API object outlives the manager if that is destroyed
// while the request runs. The optional wait puts the request at the end of the current frame.
Tasks::Task<void> ClaimTask(std::shared_ptr<AdvertisementAPI> api, std::int32_t advertisementId, std::int32_t state,
                            std::int32_t chooseIndex, bool atEndOfFrame) {
    if (atEndOfFrame) co_await Tasks::WaitForEndOfFrame();
    co_await api->ReceiveAdReward(advertisementId, state, chooseIndex);
}

// Without a sound manager there is nothing to mute and the call does nothing.
void MuteAll(bool mute) {
    if (auto sound = SoundManager::Instance()) sound->MuteAll(mute);
}

}  // namespace

AdMobManager::AdMobManager() : _advertisementAPI(std::make_shared<AdvertisementAPI>()) {}

AdMobManager::~AdMobManager() = default;

void AdMobManager::Initialize() {
    // The id is set before Start, which begins the mediation's initialisation.
    Services::MediationNetwork::SetApplicationId(std::string(BuildSettings::AdMediationAppId));
    Services::MediationNetwork::Start([](bool success, const std::string& message) {
        Sys::Debug::Log(Sys::Format("メディエーションの初期化 isSuccess = {0}, message = {1}", success, message));
    });
    Engine::Ref<AdMobManager> self(this);
    // Ad creation waits for this start alone; the mediation callback above only logs its outcome.
    Services::AdNetwork::Initialize([self] {
        if (self) self->OnAdNetworkStarted();
    });
}

void AdMobManager::OnAdNetworkStarted() {
    const auto& rows = MasterManager::Instance().Advertisement().AdvertisementList();
    try {
        // With no advertisement list the loop is skipped and the manager still becomes ready. A
        // watch request then finds no stored ad and takes the no-ad road.
        if (rows) {
            for (const MasterData::Advertisement& row : *rows)
                _rewardedAds[row.Id()] = CreateAndLoadRewardedAd(Text(row.AndroidUnitId()));
        }
    } catch (const std::exception& e) {
        // The ads made so far stay; the service is not ready unless enough of them were made.
        Sys::Debug::LogError("広告の作成に失敗しました");
        Sys::Debug::LogException(e);
        return;
    }
    _isInitialize = true;
}

// The handlers are attached before LoadAd, so no event of the load can be missed. They hold a
// tested reference to the manager, as an ad may report after it is gone.
std::shared_ptr<Services::RewardedAd> AdMobManager::CreateAndLoadRewardedAd(const std::string& unitId) {
    auto ad = Services::RewardedAd::Create(unitId);
    Engine::Ref<AdMobManager> self(this);
    ad->OnAdLoaded.Add([self] {
        if (self) self->HandleRewardedAdLoaded();
    });
    ad->OnAdFailedToLoad.Add([self](const Services::AdError& error) {
        if (self) self->HandleRewardedAdFailedToLoad(error);
    });
    ad->OnAdOpening.Add([self] {
        if (self) self->HandleRewardedAdOpening();
    });
    ad->OnAdFailedToShow.Add([self](const Services::AdError& error) {
        if (self) self->HandleRewardedAdFailedToShow(error);
    });
    ad->OnUserEarnedReward.Add([self](const Services::Reward& reward) {
        if (self) self->HandleUserEarnedReward(reward);
    });
    ad->OnAdClosed.Add([self] {
        if (self) self->HandleRewardedAdClosed();
    });
    ad->OnPaidEvent.Add([self](const Services::AdValue& value) {
        if (self) self->HandlePaidEvent(value);
    });
    ad->LoadAd(Services::AdRequest{});
    return ad;
}

// Loads and showings that fail are silent: the next watch request finds the ad not loaded.
void AdMobManager::HandleRewardedAdLoaded() {}
void AdMobManager::HandleRewardedAdFailedToLoad(const Services::AdError&) {}
void AdMobManager::HandleRewardedAdFailedToShow(const Services::AdError&) {}

// Silences the game's sound while the ad is open; HandleRewardedAdClosed turns it back on.
void AdMobManager::HandleRewardedAdOpening() { MuteAll(true); }

void AdMobManager::HandleUserEarnedReward(const Services::Reward&) {
    // An ad is used once: the next one for the same offer starts loading at once.
    ReplaceAd(_lastAdvertisementId);
    if (!_isPlayingMovie) return;  // the ad was closed first: nothing to claim
    // Cleared before the claim, so a second reward event from the same showing claims nothing.
    _isPlayingMovie = false;
    Claim(_lastAdvertisementId, StateWatched, _lastHomeRewardChanceId, true);
}

void AdMobManager::HandleRewardedAdClosed() {
    _isPlayingMovie = false;
    MuteAll(false);
}

// The value arrives in millionths of the currency unit: 12500 micros become 0.0125.
void AdMobManager::HandlePaidEvent(const Services::AdValue& value) {
    // In single precision, as the revenue has always been reported.
    const float amount = static_cast<float>(value.ValueMicros) / 1000000.0f;
    Services::Attribution::TrackAdRevenue({RevenueSource, amount, value.CurrencyCode});
}

// Either condition is enough: creation ran to its end, or it broke off with more than ReadyAdCount
// ads stored. Exactly ReadyAdCount ads do not suffice.
bool AdMobManager::IsReady() const { return _isInitialize || _rewardedAds.size() > ReadyAdCount; }

std::string AdMobManager::UnitIdOf(std::int32_t advertisementId) const {
    return Text(MasterManager::Instance().Advertisement().UnitId(advertisementId));
}

Tasks::Task<void> AdMobManager::UserChoseToWatchAd(std::int32_t advertisementId, std::int32_t chooseIndex) {
    if (!IsReady()) {
        OpenNotReadyDialog();
        co_return;
    }
    // Remembered before the ad is looked up, because the reward handler and the no-ad dialog both
    // claim with these two values.
    _lastAdvertisementId = advertisementId;
    _lastHomeRewardChanceId = chooseIndex;
    // An offer without a stored ad (no master row) counts as not loaded.
    auto found = _rewardedAds.find(advertisementId);
    std::shared_ptr<Services::RewardedAd> ad = found != _rewardedAds.end() ? found->second : nullptr;
    if (ad && ad->IsLoaded()) {
        // The token belongs to this object's destruction, so the wait below does not outlast the
        // manager. The local shared pointer keeps the ad alive meanwhile, even if the stored one
        // is replaced.
        const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
        // Free what nothing uses before the ad takes its memory.
        co_await Tasks::WaitFor(Engine::Resources::UnloadUnusedAssets(), token);
        // Set only after the wait, directly before showing, since the reward handler claims only
        // while it is set.
        _isPlayingMovie = true;
        ad->Show();
        co_return;
    }
    // Starts a fresh load, so a later request for this offer may find an ad ready.
    ReplaceAd(advertisementId);
    OpenNoAdDialog();
}

void AdMobManager::ReplaceAd(std::int32_t advertisementId) {
    try {
        // The new ad is made before the map is touched, so an exception neither overwrites the
        // stored ad nor adds an empty entry.
        _rewardedAds[advertisementId] = CreateAndLoadRewardedAd(UnitIdOf(advertisementId));
    } catch (const std::exception& e) {
        // The earned reward is still claimed and the no-ad dialog still opens; the old ad stays, not loaded.
        Sys::Debug::LogException(e);
    }
}

// No ad is involved, so the ids go straight to the claim and the remembered ones stay as they
// were.
void AdMobManager::UseSkipTicket(std::int32_t advertisementId, std::int32_t chooseIndex) {
    Claim(advertisementId, StateSkipTicket, chooseIndex, false);
}

void AdMobManager::OpenNotReadyDialog() {
    // The body shows the initialised flag and the number of stored ads, the two values IsReady
    // judges by.
    auto param = std::make_shared<CommonDialogParameter>(
        NotReadyTitle, Sys::Format(NotReadyBody, _isInitialize, static_cast<std::int32_t>(_rewardedAds.size())));
    CommonDialog::Open<CommonDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<CommonDialogView>();
    });
}

void AdMobManager::OpenNoAdDialog() {
    MasterText& texts = MasterManager::Instance().Text();
    auto param = std::make_shared<CommonDialogParameter>(Text(texts.GetTextByKey("ADS_NOTHING_TITLE")),
                                                         Text(texts.GetTextByKey("ADS_NOTHING_BODY")));
    Engine::Ref<AdMobManager> self(this);
    CommonDialog::Open<CommonDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<CommonDialogView>();
        // Whichever button closes the dialog, the claim goes out with the no-ad state. The ids are
        // read at the click, not when the dialog opens.
        if (self) self->Claim(self->_lastAdvertisementId, StateNoAd, self->_lastHomeRewardChanceId, false);
    });
}

// Returns at once; the outcome of the request is not reported back to the manager.
void AdMobManager::Claim(std::int32_t advertisementId, std::int32_t state, std::int32_t chooseIndex,
                         bool atEndOfFrame) {
    TaskExtension::Forget(ClaimTask(_advertisementAPI, advertisementId, state, chooseIndex, atEndOfFrame));
}

/*
 * Turns one backend ad into an object whose events are raised on the main loop. Create() ties a
 * Listener to the ad by weak pointer and gets the backend ad for it; the listener's callbacks post
 * jobs that raise the matching event. Show() puts the ad into a static list that owns it, and the
 * job for a close or a failed show takes it out again.
 */
#include "platform/services/RewardedAd.h"

#include <algorithm>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/services/EngineReset.h"

namespace Services {

namespace {

// The ads on screen, kept alive until their showing has ended (main thread).
std::vector<std::shared_ptr<RewardedAd>>& Showing() {
    static std::vector<std::shared_ptr<RewardedAd>> showing;
    static const bool reset = detail::OnEngineReset([] { showing.clear(); });
    (void)reset;
    return showing;
}

// Does nothing for an ad that is not listed, for example after an engine reset has cleared the
// list.
void EndShowing(const std::shared_ptr<RewardedAd>& ad) {
    auto& showing = Showing();
    showing.erase(std::remove(showing.begin(), showing.end(), ad), showing.end());
}

}  // namespace

// Runs on the SDK's threads: every callback becomes a main-loop job that raises the ad's event, if the ad is
// still there by then.
class RewardedAd::Listener final : public IRewardedAdListener {
public:
    // Weak, because the ad owns its backend ad, which may hold this listener; a strong pointer
    // would close a cycle.
    std::weak_ptr<RewardedAd> ad;

    void AdLoaded() override {
        Post([](RewardedAd& a) { a.OnAdLoaded.Raise(); });
    }
    void AdFailedToLoad(AdError error) override {
        Post([error = std::move(error)](RewardedAd& a) { a.OnAdFailedToLoad.Raise(error); });
    }
    void AdOpening() override {
        Post([](RewardedAd& a) { a.OnAdOpening.Raise(); });
    }
    void AdFailedToShow(AdError error) override {
        Post([error = std::move(error)](RewardedAd& a) { a.OnAdFailedToShow.Raise(error); }, true);
    }
    void UserEarnedReward(Reward reward) override {
        // A reward does not end the showing, so the ad stays listed until its close.
        Post([reward = std::move(reward)](RewardedAd& a) { a.OnUserEarnedReward.Raise(reward); });
    }
    void AdClosed() override {
        Post([](RewardedAd& a) { a.OnAdClosed.Raise(); }, true);
    }
    void Paid(AdValue value) override {
        Post([value = std::move(value)](RewardedAd& a) { a.OnPaidEvent.Raise(value); });
    }

private:
    template <class F>
    void Post(F raise, bool endsShowing = false) {
        Engine::PlayerLoop::Post([weak = ad, raise = std::move(raise), endsShowing] {
            std::shared_ptr<RewardedAd> self = weak.lock();
            if (!self) return;
            // Delisted before the handlers run, so a handler that calls Show() again keeps its new
            // entry. The local strong pointer holds the ad through the raise even if the list had
            // the last other reference.
            if (endsShowing) EndShowing(self);
            raise(*self);
        });
    }
};

RewardedAd::RewardedAd(std::string unitId) : _unitId(std::move(unitId)) {}

RewardedAd::~RewardedAd() = default;

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& unitId) {
    std::shared_ptr<RewardedAd> ad(new RewardedAd(unitId));
    auto listener = std::make_shared<Listener>();
    listener->ad = ad;
    ad->_backend = AdNetwork::Backend()->CreateRewardedAd(unitId, listener);
    // Refusing a null backend ad here lets the other methods use _backend unchecked.
    if (!ad->_backend) {
        std::string message = "the ad network made no ad for ";
        message.append(unitId);
        throw Sys::InvalidOperationException(message);
    }
    return ad;
}

void RewardedAd::LoadAd(const AdRequest& request) { _backend->Load(request); }

bool RewardedAd::IsLoaded() const { return _backend->IsLoaded(); }

void RewardedAd::Show() {
    auto& showing = Showing();
    auto self = shared_from_this();
    // Listed before the backend starts, so a callback that ends the showing finds the entry, and
    // listed once even when Show() is repeated.
    if (std::find(showing.begin(), showing.end(), self) == showing.end()) showing.push_back(self);
    _backend->Show();
}

}  // namespace Services

#pragma once
// The ad network without a screen: what each ad does is scripted per ad unit id, and every request is recorded.
// Callbacks come on the network's own thread (Thread(), which a test may hold to let them through one by one).
//
//   auto network = std::make_shared<Services::HeadlessAdNetwork>();
//   network->SetScript("unit/3", {.LoadOutcome = Services::HeadlessAdNetwork::Load::NeverFinishes});
//   Services::AdNetwork::SetBackend(network);
//
// An ad loads once per load request and is used up by its showing. A unit id without a script of its own uses the
// default script; an empty unit id always fails to load, as an invalid one does.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/SdkThread.h"

namespace Services {

class HeadlessAdNetwork final : public IAdNetworkBackend {
public:
    enum class Load { Succeeds, Fails, NeverFinishes };
    // What a showing reports, in the script's order.
    enum class Event { Opening, FailedToShow, EarnedReward, Closed, Paid };

    struct AdScript {
        Load LoadOutcome = Load::Succeeds;
        std::vector<Event> Show{Event::Opening, Event::EarnedReward, Event::Closed};
        Reward Earned{"Reward", 1};
        AdValue PaidValue{0, "USD"};  // what a Paid event reports
        // Time between the opening and the next event (a placeholder's time on screen).
        std::chrono::milliseconds ShowDuration{0};
        std::chrono::milliseconds LoadDuration{0};
        // The SDK refuses to make an ad for the unit id (InvalidOperationException).
        bool CreationFails = false;
    };

    // What the network was asked, in order.
    enum class CallKind { Start, Create, Load, Show };
    struct Call {
        CallKind Kind;
        std::string UnitId;  // empty for Start
    };

    HeadlessAdNetwork();
    ~HeadlessAdNetwork() override;

    void SetStartCompletes(bool completes);
    void SetScript(const std::string& unitId, AdScript script);
    void SetDefaultScript(AdScript script);

    SdkThread& Thread() { return _core->thread; }
    std::vector<Call> Calls() const;
    // How often the network was asked this for the unit id (any unit id when empty).
    int CountOf(CallKind kind, const std::string& unitId = "") const;

    void Start(std::function<void()> onComplete) override;
    std::shared_ptr<IRewardedAdBackend> CreateRewardedAd(const std::string& unitId,
                                                         std::shared_ptr<IRewardedAdListener> listener) override;

private:
    // Shared with the network's ads; the thread's jobs never hold it.
    struct Core {
        mutable std::mutex mutex;
        bool startCompletes = true;
        AdScript defaultScript;
        std::unordered_map<std::string, AdScript> scripts;
        std::vector<Call> calls;
        SdkThread thread;  // last: it ends first

        AdScript ScriptOf(const std::string& unitId) const;
        void Record(CallKind kind, const std::string& unitId);
    };
    class Ad;

    std::shared_ptr<Core> _core;
};

}  // namespace Services

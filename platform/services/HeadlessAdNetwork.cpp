/*
 * Plays back scripted ads: each load or show looks up the script of the ad's unit id and turns it
 * into delayed listener calls on the network's thread. The ads share one Core with the network,
 * which holds the scripts, the call record and that thread. A successful load raises a flag on the
 * ad and a show takes it down again, so a show needs a finished load before it. Requests are
 * recorded before their outcome is decided, so refused and failed ones count too.
 */
#include "platform/services/HeadlessAdNetwork.h"

#include <atomic>

#include "platform/core/Exception.h"

namespace Services {

namespace {
constexpr int ErrorInvalidRequest = 1;
constexpr int ErrorNoFill = 3;
constexpr int ErrorNotReady = 4;
}  // namespace

// Returns a copy, so the caller can go on reading the script without the lock while a setter
// replaces it.
HeadlessAdNetwork::AdScript HeadlessAdNetwork::Core::ScriptOf(const std::string& unitId) const {
    std::lock_guard lock(mutex);
    auto it = scripts.find(unitId);
    return it != scripts.end() ? it->second : defaultScript;
}

// Locks the mutex itself. A std::mutex can't be locked twice by one thread, so callers must not
// hold it already.
void HeadlessAdNetwork::Core::Record(CallKind kind, const std::string& unitId) {
    std::lock_guard lock(mutex);
    calls.push_back({kind, unitId});
}

class HeadlessAdNetwork::Ad final : public IRewardedAdBackend {
public:
    Ad(std::shared_ptr<Core> core, std::string unitId, std::shared_ptr<IRewardedAdListener> listener)
        : _core(std::move(core)), _unitId(std::move(unitId)), _listener(std::move(listener)),
          _loaded(std::make_shared<std::atomic<bool>>(false)) {}

    void Load(const AdRequest&) override {
        _core->Record(CallKind::Load, _unitId);
        const AdScript script = _core->ScriptOf(_unitId);
        // The jobs capture these shared pointers instead of this, so a callback still works when
        // the ad is destroyed before its delay has passed.
        auto listener = _listener;
        auto loaded = _loaded;
        // Comes before the scripted outcome, so even a script that succeeds can't load an empty
        // id. The script's LoadDuration still applies.
        if (_unitId.empty()) {
            _core->thread.Dispatch([listener] { listener->AdFailedToLoad({ErrorInvalidRequest, "Invalid ad unit id"}); },
                                   script.LoadDuration);
            return;
        }
        switch (script.LoadOutcome) {
            case HeadlessAdNetwork::Load::Succeeds:
                _core->thread.Dispatch(
                    [listener, loaded] {
                        // Set before the callback, so a listener that calls Show from AdLoaded
                        // finds the ad ready.
                        loaded->store(true);
                        listener->AdLoaded();
                    },
                    script.LoadDuration);
                break;
            case HeadlessAdNetwork::Load::Fails:
                _core->thread.Dispatch([listener] { listener->AdFailedToLoad({ErrorNoFill, "No fill"}); },
                                       script.LoadDuration);
                break;
            case HeadlessAdNetwork::Load::NeverFinishes:
                break;
        }
    }

    bool IsLoaded() const override { return _loaded->load(); }

    void Show() override {
        _core->Record(CallKind::Show, _unitId);
        auto listener = _listener;
        // The exchange tests and clears the flag in one step, so of two shows after one load the
        // second reports that the ad is not ready.
        if (!_loaded->exchange(false)) {
            _core->thread.Dispatch([listener] { listener->AdFailedToShow({ErrorNotReady, "The ad is not ready"}); });
            return;
        }
        const AdScript script = _core->ScriptOf(_unitId);
        // Running delay for the events. With the default event order and a ShowDuration of 500 ms,
        // Opening gets 0, EarnedReward 500 and Closed 500; events listed before Opening get 0.
        std::chrono::milliseconds at{0};
        for (Event event : script.Show) {
            _core->thread.Dispatch([listener, event, script] { Raise(*listener, event, script); }, at);
            if (event == Event::Opening) at += script.ShowDuration;
        }
    }

private:
    static void Raise(IRewardedAdListener& listener, Event event, const AdScript& script) {
        switch (event) {
            case Event::Opening: listener.AdOpening(); break;
            case Event::FailedToShow: listener.AdFailedToShow({ErrorNotReady, "The ad failed to show"}); break;
            case Event::EarnedReward: listener.UserEarnedReward(script.Earned); break;
            case Event::Closed: listener.AdClosed(); break;
            case Event::Paid: listener.Paid(script.PaidValue); break;
        }
    }

    std::shared_ptr<Core> _core;
    std::string _unitId;
    std::shared_ptr<IRewardedAdListener> _listener;
    std::shared_ptr<std::atomic<bool>> _loaded;
};

HeadlessAdNetwork::HeadlessAdNetwork() : _core(std::make_shared<Core>()) {}

HeadlessAdNetwork::~HeadlessAdNetwork() = default;

void HeadlessAdNetwork::SetStartCompletes(bool completes) {
    std::lock_guard lock(_core->mutex);
    _core->startCompletes = completes;
}

void HeadlessAdNetwork::SetScript(const std::string& unitId, AdScript script) {
    std::lock_guard lock(_core->mutex);
    _core->scripts[unitId] = std::move(script);
}

void HeadlessAdNetwork::SetDefaultScript(AdScript script) {
    std::lock_guard lock(_core->mutex);
    _core->defaultScript = std::move(script);
}

std::vector<HeadlessAdNetwork::Call> HeadlessAdNetwork::Calls() const {
    std::lock_guard lock(_core->mutex);
    return _core->calls;
}

// An empty unitId matches every call of the kind: after loads of "a" and "b", the count for Load
// is 2, and 1 when "a" is given.
int HeadlessAdNetwork::CountOf(CallKind kind, const std::string& unitId) const {
    std::lock_guard lock(_core->mutex);
    int count = 0;
    for (const Call& call : _core->calls)
        if (call.Kind == kind && (unitId.empty() || call.UnitId == unitId)) ++count;
    return count;
}

void HeadlessAdNetwork::Start(std::function<void()> onComplete) {
    _core->Record(CallKind::Start, "");
    bool completes = false;
    {
        // Read in its own scope after Record has released the mutex. When completion is switched
        // off, the start is recorded but onComplete is dropped.
        std::lock_guard lock(_core->mutex);
        completes = _core->startCompletes;
    }
    if (completes && onComplete) _core->thread.Dispatch(std::move(onComplete));
}

std::shared_ptr<IRewardedAdBackend> HeadlessAdNetwork::CreateRewardedAd(const std::string& unitId,
                                                                        std::shared_ptr<IRewardedAdListener> listener) {
    _core->Record(CallKind::Create, unitId);
    if (_core->ScriptOf(unitId).CreationFails) {
        std::string message = "the ad network refused an ad for ";
        message.append(unitId);
        throw Sys::InvalidOperationException(message);
    }
    // The ad takes its own reference to Core, so it remains usable after the network object is
    // gone.
    return std::make_shared<Ad>(_core, unitId, std::move(listener));
}

}  // namespace Services

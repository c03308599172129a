/*
 * Wraps each ad of a scripted headless network so that showing it also draws a full-screen cover.
 * Ad wraps the calls going in and Listener the callbacks coming out, and the two share one Cover.
 * Show() builds the cover, and the callbacks for a reward, a close or a failed show post its
 * removal to the main loop.
 */
#include "platform/services/PlaceholderAdNetwork.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/UiBuild.h"

namespace Services {

namespace {

// The cover of one showing; touched on the main thread only.
struct Cover {
    Engine::Ref<Engine::GameObject> object;
};

void Build(Cover& cover, const std::string& unitId) {
    namespace UI = Engine::UI;
    auto canvas = UI::MakeCanvas("PlaceholderAd", PlaceholderAdNetwork::SortingOrder);
    // A scene load during the showing must not take the cover with it.
    Engine::Object::DontDestroyOnLoad(&canvas->GetGameObject());
    auto back = UI::MakeImage(canvas, "Back", UI::Place::Fill(), Engine::Color(0.1f, 0.1f, 0.1f, 0.95f));
    UI::MakeText(back, "Caption", UI::Place::Center(900, 120, 0, 120), "AD", 72, Engine::Color::White());
    UI::MakeText(back, "UnitId", UI::Place::Center(900, 120, 0, -40), unitId, 36, Engine::Color::White());
    cover.object = canvas->GameObjectRef();
}

// Posts the removal, since the callbacks may come on another thread. A second removal finds the
// reference empty and does nothing, so a reward followed by a close destroys the canvas once.
void Remove(const std::shared_ptr<Cover>& cover) {
    Engine::PlayerLoop::Post([cover] {
        if (cover->object) Engine::Object::Destroy(cover->object.Get());
        cover->object.Reset();
    });
}

}  // namespace

// Takes the cover away before the game hears that the showing ended.
class PlaceholderAdNetwork::Listener final : public IRewardedAdListener {
public:
    Listener(std::shared_ptr<IRewardedAdListener> inner, std::shared_ptr<Cover> cover)
        : _inner(std::move(inner)), _cover(std::move(cover)) {}
    void AdLoaded() override { _inner->AdLoaded(); }
    void AdFailedToLoad(AdError error) override { _inner->AdFailedToLoad(std::move(error)); }
    void AdOpening() override { _inner->AdOpening(); }
    void AdFailedToShow(AdError error) override {
        // Queued before the inner listener hears of the failure, so a job that listener posts
        // comes after the removal in the queue.
        Remove(_cover);
        _inner->AdFailedToShow(std::move(error));
    }
    void UserEarnedReward(Reward reward) override {
        Remove(_cover);
        _inner->UserEarnedReward(std::move(reward));
    }
    void AdClosed() override {
        Remove(_cover);
        _inner->AdClosed();
    }
    void Paid(AdValue value) override { _inner->Paid(std::move(value)); }

private:
    std::shared_ptr<IRewardedAdListener> _inner;
    std::shared_ptr<Cover> _cover;
};

class PlaceholderAdNetwork::Ad final : public IRewardedAdBackend {
public:
    Ad(std::shared_ptr<IRewardedAdBackend> inner, std::string unitId, std::shared_ptr<Cover> cover)
        : _inner(std::move(inner)), _unitId(std::move(unitId)), _cover(std::move(cover)) {}
    void Load(const AdRequest& request) override { _inner->Load(request); }
    bool IsLoaded() const override { return _inner->IsLoaded(); }
    void Show() override {
        // An ad that is not loaded gets no cover, but the call still goes on to the inner ad. The
        // second test keeps a repeated Show() from building another canvas and losing the
        // reference to the first.
        if (_inner->IsLoaded() && !_cover->object) Build(*_cover, _unitId);
        _inner->Show();
    }

private:
    std::shared_ptr<IRewardedAdBackend> _inner;
    std::string _unitId;
    std::shared_ptr<Cover> _cover;
};

PlaceholderAdNetwork::PlaceholderAdNetwork(std::chrono::milliseconds loadTime, std::chrono::milliseconds screenTime)
    : _network(std::make_shared<HeadlessAdNetwork>()) {
    HeadlessAdNetwork::AdScript script;
    script.LoadDuration = loadTime;
    script.ShowDuration = screenTime;
    _network->SetDefaultScript(script);
}

std::shared_ptr<IRewardedAdBackend> PlaceholderAdNetwork::CreateRewardedAd(
    const std::string& unitId, std::shared_ptr<IRewardedAdListener> listener) {
    // One cover per ad. It is what the listener and the ad wrapper share, so neither has to own
    // the other.
    auto cover = std::make_shared<Cover>();
    auto inner = _network->CreateRewardedAd(unitId, std::make_shared<Listener>(std::move(listener), cover));
    return std::make_shared<Ad>(std::move(inner), unitId, std::move(cover));
}

}  // namespace Services

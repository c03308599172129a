/*
 * Starts the costume tab: finds its view, has the heroine created, dresses her in the saved
 * costume and then reports ready. PlaceCostume must have linked view and presenter before this
 * start-up runs.
 */
#include "app/home/TabCostumePresenter.h"

#include "app/common/state/RuntimeData.h"
#include "app/home/HomeTabs.h"
#include "platform/tasks/Awaitables.h"

std::int32_t TabCostumePresenter::SelectCostume() const { return RuntimeData::Instance().SelectCostume(); }

std::int32_t TabCostumePresenter::SelectVariation() const {
    return RuntimeData::Instance().LocalSaveData.LocalPlayData().GetCostumeVariation(SelectCostume());
}

Rx::Observable<Rx::Unit> TabCostumePresenter::OnEndAnimation() const {
    // Until start-up has set the view, the result is not tied to the heroine, so subscribe after
    // it.
    if (!_view) return {};
    return _view->OnEndAnimation();
}

void TabCostumePresenter::Initialize() { InitializeAsync(); }

Tasks::Task<void> TabCostumePresenter::InitializeAsync() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    _view = Engine::Ref<TabCostumeView>(dynamic_cast<TabCostumeView*>(_baseView.Get()));
    SetTabActive(false);
    if (_view) {
        _view->Initialize();
        co_await _view->InitializeAsync();
        // If the presenter was destroyed during the wait, the task ends here and never reports
        // ready.
        destroyed.ThrowIfCancellationRequested();
        _view->Select(SelectCostume(), SelectVariation(), false);
    }
    // Reached even without a view or a heroine template, so a missing one does not hold back the
    // ready report.
    SetIsInitialized(true);
}

void HomeTabs::PlaceCostume(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = MakeEmptyPanel(tabArea, "TabCostume")->AddComponent<TabCostumeView>();
    view->_canvas = Engine::Ref<Engine::GameObject>(view->GetGameObject());
    // The heroine's root in the world, beside the presenters; the bottom bar zooms it.
    Engine::GameObject* sceneRoot = presenters.Parent();
    view->_charParent = Engine::GameObject::Create("LumoraRoot", sceneRoot ? sceneRoot : &presenters);
    presenters.AddComponent<TabCostumePresenter>()->_baseView = view;
}

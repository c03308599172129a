/*
 * Joins the missions model and view in two steps. Initialize subscribes to mission changes and
 * prepares both sides, and OnInitializedScene then binds their streams once. From there lists, tab
 * and time flow from model to view, while clicks flow from view to model. Reward presses pass a
 * flag that drops further presses while a flow is waiting. PlaceMission creates the objects and
 * sets the references that all of this needs.
 */
#include "app/home/mission/TabMissionPresenter.h"

#include <memory>
#include <string>

#include "app/common/state/RuntimeData.h"
#include "app/home/tabs/HomeTabs.h"
#include "platform/core/Exception.h"

// Goes to a static method, so counts are taken even when no model is set or the tab is hidden.
void TabMissionPresenter::AddCondition(std::int32_t conditionType, std::int32_t count) {
    TabMissionModel::AddCondition(conditionType, count);
}

void TabMissionPresenter::Initialize() {
    Engine::Ref<TabMissionModel> model = _model;
    RuntimeData::Instance().OnUpdateUserMissions().Subscribe([model] {
        if (model) model->UpdateUserMissions();
    }).AddTo(this);
    // Falls back to the base reference when only that one was set.
    if (!_view && _baseView) _view = _baseView.As<TabMissionView>();
    // Marks the tab hidden before the model starts its clock; with false no reports or fetch are
    // started.
    SetTabActive(false);
    if (_model) _model->Initialize();
    if (_view) _view->Initialize();
    SetIsInitialized(true);
}

void TabMissionPresenter::SetTabActive(bool isActive) {
    if (_model) {
        _model->IsShowMissionTab = isActive;
        if (isActive) _model->GetAndUpdateMissions().Forget();
    }
    TabPresenter::SetTabActive(isActive);
}

void TabMissionPresenter::OnInitializedScene() {
    // A second binding would handle every click and list twice. The flag is set only past this
    // check, so a call made while the model or view is missing can be repeated later.
    if (_isInitEvens || !_model || !_view) return;
    _isInitEvens = true;
    Engine::Ref<TabMissionView> view = _view;
    Engine::Ref<TabMissionModel> model = _model;
    // Lists published before this point are not lost, as the subject replays them on subscription.
    model->OnUpdateItemList()
        .Subscribe([view](const std::shared_ptr<TabMissionModel::ItemList>& list) {
            if (view) view->RefreshScrollView(list);
        })
        .AddTo(this);
    model->SelectTab()
        .Subscribe([view](const std::int32_t& tab) {
            if (view) view->SelectMissionTab(tab);
        })
        .AddTo(this);
    model->LeftTime()
        .Subscribe([view](const std::string& text) {
            if (view) view->UpdateLeftTime(text);
        })
        .AddTo(this);
    // The view does not mark the clicked tab itself: the click changes the model's selection,
    // which returns through the SelectTab binding above.
    view->OnTabTouch()
        .Subscribe([model](const std::int32_t& tab) {
            if (model) model->ChangeMissionTab(tab);
        })
        .AddTo(this);
    view->OnGetMissionReward().Subscribe([this](const std::int32_t& id) { OnGetMissionReward(id); }).AddTo(this);
}

void TabMissionPresenter::OnGetMissionReward(std::int32_t missionId) {
    if (_isMissionRewardWait) return;
    RunRewardFlow(missionId).Forget();
}

Tasks::Task<void> TabMissionPresenter::RunRewardFlow(std::int32_t missionId) {
    Engine::Ref<TabMissionPresenter> self(this);
    Engine::Ref<TabMissionModel> model = _model;
    _isMissionRewardWait = true;
    // The cancellation is caught here so that the flag below is cleared in that case too;
    // otherwise later presses would be ignored.
    try {
        if (model) co_await model->GetMissionReward(missionId);
    } catch (const Sys::OperationCanceledException&) {
        // The tab went with its scene while the question was open.
    }
    // The presenter may have been destroyed during the await, so its field is touched only if it
    // still exists.
    if (self) _isMissionRewardWait = false;
}

void HomeTabs::PlaceMission(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    Engine::Ref<TabMissionView> view = TabMissionView::Build(tabArea);
    auto object = Engine::GameObject::Create("TabMission", &presenters);
    auto presenter = object->AddComponent<TabMissionPresenter>();
    // Model and presenter share one object, while the view sits on its own panel under the tab
    // area.
    presenter->_model = object->AddComponent<TabMissionModel>();
    presenter->_view = view;
    presenter->_baseView = view;
}

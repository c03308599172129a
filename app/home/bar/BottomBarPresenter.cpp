/*
 * Ties the bar to the six home tabs. A click reaches ChangeTab through the view's stream, which
 * sets the zoom, switches the tabs on or off and writes the result back to the bar. The tabs can
 * be switched only after OnInitializedScene has looked them up.
 */
#include "app/home/bar/BottomBarPresenter.h"

#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/lumora/TabLumoraPresenter.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "framework/Events.h"

namespace {

template <class Tab>
Engine::Ref<TabPresenter> Find() {
    return Engine::Ref<TabPresenter>(Orvane::Events::GetReference<Tab>());
}

}  // namespace

void BottomBarPresenter::Initialize() {
    if (_view) {
        _view->Initialize();
        _view->OnClickBtn().Subscribe([this](const std::int32_t& tabId) { ChangeTab(tabId); }).AddTo(this);
    }
    // Must follow the view's Initialize, which reads the layout positions that the zoom shifts
    // from.
    SetZoom(true);
    SetIsInitialized(true);
}

void BottomBarPresenter::OnInitializedScene() {
    // A repeated call would otherwise end in ChangeTab and close the tab the player has open.
    if (_isInitEvens) return;
    _isInitEvens = true;
    _tabPresenters[LmrConst::TabLumora] = Find<TabLumoraPresenter>();
    _tabPresenters[LmrConst::TabMission] = Find<TabMissionPresenter>();
    _tabPresenters[LmrConst::TabSong] = Find<TabSongPresenter>();
    _tabPresenters[LmrConst::TabCostume] = Find<TabCostumePresenter>();
    _tabPresenters[LmrConst::TabAccessory] = Find<TabAccessoryPresenter>();
    _tabPresenters[LmrConst::TabSpot] = Find<TabSpotPresenter>();
    ChangeTab(LmrConst::TabOther);
}

void BottomBarPresenter::OnDestroy() {
    _tabPresenters.clear();
    PresenterBase::OnDestroy();
}

// The bar shows the resulting tab too: a call from outside the bar (the full view) must not leave a highlight
// that the bar's own click handler would take for the open tab.
void BottomBarPresenter::ChangeTab(std::int32_t tabId) {
    // Asking for the open tab closes it: with tab 2 active, ChangeTab(2) goes on as TabOther.
    if (tabId == _activeTabId) tabId = LmrConst::TabOther;
    SetZoom(tabId == LmrConst::TabOther);
    for (auto& [id, tab] : _tabPresenters)
        if (tab) tab->SetTabActive(id == tabId);
    _activeTabId = tabId;
    if (_view) _view->SelectBtn(tabId);
}

void BottomBarPresenter::SetZoom(bool isZoom) {
    if (_view) _view->SetZoom(isZoom);
}

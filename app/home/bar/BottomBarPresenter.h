#pragma once
// The bottom bar's presenter: it keeps at most one home tab open. A click on the bar, or a call from the home
// screen (the full view), opens a tab or closes the open one; with no tab open the bar zooms in. The tab
// presenters are taken from the event bus once the scene is ready; a tab that is missing is skipped.

#include <cstdint>
#include <map>

#include "app/common/state/LmrConst.h"
#include "app/home/bar/BottomBarView.h"
#include "app/home/tabs/TabPresenter.h"
#include "framework/PresenterBase.h"
#include "platform/engine/Math.h"

class BottomBarPresenter final : public Orvane::PresenterBase {
public:
    void OnInitializedScene() override;
    // Opens the tab (the open tab again, or TabOther, closes every tab) and shows it on the bar.
    void ChangeTab(std::int32_t tabId);
    // The bar's world position at the view's initialisation.
    Engine::Vector2 PosBottomBar() const { return _view ? _view->PosBottomBar() : Engine::Vector2{}; }
    void SetZoom(bool isZoom);
    std::int32_t ActiveTabId() const { return _activeTabId; }

    // Set in the scene.
    Engine::Ref<BottomBarView> _view;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    std::map<std::int32_t, Engine::Ref<TabPresenter>> _tabPresenters;
    bool _isInitEvens = false;
    std::int32_t _activeTabId = LmrConst::TabOther;
};

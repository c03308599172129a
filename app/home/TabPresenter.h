#pragma once
// The base of the six home tab presenters (heroine, missions, songs, costumes, accessories, spots). It holds its
// tab's view; the bottom bar keeps at most one tab open by calling SetTabActive on each.

#include "app/home/TabView.h"
#include "framework/PresenterBase.h"

class TabPresenter : public Orvane::PresenterBase {
public:
    // Shows or hides the tab's panel.
    virtual void SetTabActive(bool isActive);

    Engine::Ref<TabView> _baseView;

protected:
    // Reports the presenter initialised; tabs with a start-up of their own override it.
    void Initialize() override { SetIsInitialized(true); }
};

#pragma once
// The base of the six home tab presenters (heroine, missions, songs, costumes, accessories, spots). It holds its
// tab's view; the bottom bar keeps at most one tab open by calling SetTabActive on each.

#include <functional>

#include "app/home/tabs/TabView.h"
#include "framework/PresenterBase.h"

class TabPresenter : public Orvane::PresenterBase {
public:
    // Shows or hides the tab's panel.
    virtual void SetTabActive(bool isActive);

    Engine::Ref<TabView> _baseView;

protected:
    // Reports the presenter initialised; tabs with a start-up of their own override it.
    void Initialize() override { SetIsInitialized(true); }

    // For a tab that draws the home record (the user's spot, costume and placements) at its start. The record
    // comes with the title's hand-over, or else with the tapping game's start-up fetch after the tab's start.
    // While the runtime store names no spot at the call, `draw` runs once, for the first home record that names
    // one, in the frame after it was stored (so the placements and items of the same answer are stored too),
    // unless `isDrawn` tells that the tab drew a spot meanwhile (then later records are not drawn either). With a
    // spot named at the call, nothing happens. Bound for the presenter's lifetime.
    void DrawLateHomeRecord(std::function<bool()> isDrawn, std::function<void()> draw);
};

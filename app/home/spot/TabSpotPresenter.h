#pragma once
// The spots tab (tab 5 of the bottom bar): its model publishes the master spots, its view lists them as rows and
// draws the chosen spot as the home screen's background with its colour grading. Choosing an owned spot and
// levelling one up go through the tapping game's presenter, which pays, reports to the server and keeps the
// user's state; the tab takes the tapping game's level-up button states and growth descriptions of spots.
// The costume and accessory tabs subscribe to OnChangeSpot.

#include <cstdint>

#include "app/home/spot/TabSpotModel.h"
#include "app/home/spot/TabSpotView.h"
#include "app/home/tabs/TabPresenter.h"
#include "platform/rx/Observable.h"

class ClickerPresenter;

class TabSpotPresenter final : public TabPresenter {
public:
    // The spot now shown (the runtime store's home record).
    std::int32_t SelectSpot() const;
    // The spot ids the player chooses in the tab, after the rows were re-marked and the background redrawn.
    Rx::Observable<std::int32_t> OnChangeSpot() const;

    // Once: the tapping game's presenter, the rows from the model, the view's choice and level-up to the tapping
    // game, its spot level-up states and descriptions to the rows.
    void OnInitializedScene() override;
    // Sorts the rows (owned first) when shown, then shows or hides the panel.
    void SetTabActive(bool isActive) override;

    // Set in the scene.
    Engine::Ref<TabSpotModel> _model;
    // Taken from the base's view at initialisation.
    Engine::Ref<TabSpotView> _view;
    Engine::Ref<ClickerPresenter> _clickerPresenter;
    bool _isInitEvens = false;

protected:
    void Initialize() override;

private:
    Engine::Ref<TabSpotView> View() const;
};

#pragma once
// The accessory tab (tab 4 of the bottom bar): accessories are dragged onto a slot of the current spot or into
// the heroine's hand, a placed one in a spot is taken off by a tap on its row, and each is levelled up. The tab
// writes nothing to the server: a drop goes to the tapping game's PutAccessory, a tap to its RemoveAccessory and
// a level-up to LvUpAccessory (the model draws the drop or the removal first). While an accessory is dragged the
// tapping game ignores taps on the bonus hearts (IsAccessoryDrag). The costume tab puts the hand accessory on
// the heroine from OnChangeHandAccessory.

#include <cstdint>

#include "app/home/accessory/TabAccessoryModel.h"
#include "app/home/accessory/TabAccessoryView.h"
#include "app/home/tabs/TabPresenter.h"
#include "platform/rx/Observable.h"

class ClickerPresenter;

class TabAccessoryPresenter final : public TabPresenter {
public:
    // Whether a dragged accessory is shown.
    bool IsAccessoryDrag() const;
    // The accessories put into the hand (the model's replaying stream).
    Rx::Observable<std::int32_t> OnChangeHandAccessory() const;

    // Once: the tapping game's presenter, the model's streams to the view, the view's drops, taps and level-ups
    // to the tapping game, its accessory level-up states and descriptions to the rows, the spot change; then the
    // hand category.
    void OnInitializedScene() override;
    // Re-marks the chosen category when shown, then shows or hides the panel.
    void SetTabActive(bool isActive) override;

    // Set in the scene.
    Engine::Ref<TabAccessoryModel> _model;
    // Taken from the base's view at initialisation.
    Engine::Ref<TabAccessoryView> _view;
    Engine::Ref<ClickerPresenter> _clickerPresenter;
    bool _isInitEvens = false;

protected:
    void Initialize() override;

private:
    Engine::Ref<TabAccessoryView> View() const;
    // Lays out the spot's slots and publishes the states and pictures of its accessories.
    void LoadSpot(std::int32_t spotId);
};

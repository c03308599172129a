#pragma once
// The costume tab (tab 3 of the bottom bar) and the owner of the heroine on the home screen. It reports ready
// only once she stands in the saved costume and look (put on at once, without the curtain and without telling the
// tapping game), so the home scene does not start before her. Once the scene is ready it creates the rows and
// binds, once: a costume change the player asked for to the tapping game's ChangeCostume (then the look is stored
// in the play record in memory), a level-up to LvUpCostume, the fever's run to the fever dance, the tapping
// game's costume level-up states and descriptions to the rows, the voice's mouth level while the voice lip-syncs,
// the spot change to her shoes and the accessory tab's hand accessory to her hand. The songs tab's mouth level,
// dance animations and playback speed come through BindSongStreams.

#include <cstdint>
#include <utility>

#include "app/home/costume/TabCostumeModel.h"
#include "app/home/costume/TabCostumeView.h"
#include "app/home/tabs/TabPresenter.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class ClickerPresenter;

class TabCostumePresenter final : public TabPresenter {
public:
    // The costume worn on the chosen spot, and its saved look.
    std::int32_t SelectCostume() const;
    std::int32_t SelectVariation() const;
    // (costume id, look) of each change the player asked for, once it is on the heroine.
    Rx::Observable<std::pair<std::int32_t, std::int32_t>> OnChangeCostume() const;
    // One item each time an animation of the heroine on track 0 completes (a looping one once per cycle).
    Rx::Observable<Rx::Unit> OnEndAnimation() const;

    void OnInitializedScene() override;
    // Sorts the rows (owned first) when shown, then shows or hides the panel.
    void SetTabActive(bool isActive) override;

    // The songs tab's streams, bound for the presenter's lifetime: the song's mouth level (a level above 0 ends
    // the voice's lip sync), its dance animations (animation id, offset; the first value is skipped, and values
    // are dropped while the fever runs), and its playback speed.
    void BindSongStreams(Rx::Observable<std::int32_t> mouthLv, Rx::Observable<std::pair<std::int32_t, float>> anmType,
                         Rx::Observable<float> timeScale);
    // One song mouth level, as BindSongStreams applies it.
    void OnSongMouthLv(std::int32_t mouthLv);

    // Set in the scene.
    Engine::Ref<TabCostumeModel> _model;
    // Taken from the base's view at initialisation.
    Engine::Ref<TabCostumeView> _view;
    Engine::Ref<ClickerPresenter> _clickerPresenter;
    bool _isInitEvens = false;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> InitializeAsync();
    // The worn costume of a home record that arrives after the start, put on as the start puts it on.
    void DressOnLateHomeRecord();
    Engine::Ref<TabCostumeView> View() const;
    bool IsFeverRun() const;
};

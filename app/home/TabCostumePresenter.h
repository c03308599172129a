#pragma once
// The costume tab's presenter, so far its start-up: the owner of the heroine. It reports ready only once she
// stands in the saved costume, so the home scene does not start before her. The rows, the costume changes and
// the streams that drive her come with the tab's own screen.

#include <cstdint>

#include "app/home/TabCostumeView.h"
#include "app/home/TabPresenter.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class TabCostumePresenter final : public TabPresenter {
public:
    // The costume worn on the chosen spot, and its saved look.
    std::int32_t SelectCostume() const;
    std::int32_t SelectVariation() const;
    // One item each time an animation of the heroine on track 0 completes (a looping one once per cycle).
    Rx::Observable<Rx::Unit> OnEndAnimation() const;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> InitializeAsync();

    Engine::Ref<TabCostumeView> _view;
};

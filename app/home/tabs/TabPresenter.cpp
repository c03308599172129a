#include "app/home/tabs/TabPresenter.h"

#include <memory>
#include <utility>

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"

namespace {

bool StoreNamesSpot() { return LmrConst::CategoryOf(RuntimeData::Instance().SelectSpot()) == LmrConst::CategorySpot; }

}  // namespace

void TabPresenter::SetTabActive(bool isActive) {
    if (_baseView) _baseView->ShowCanvas(isActive);
}

void TabPresenter::DrawLateHomeRecord(std::function<bool()> isDrawn, std::function<void()> draw) {
    if (StoreNamesSpot() || !draw) return;
    // A spot drawn meanwhile ends the wait: the records after it are changes that do not come from the tab.
    auto drawnMeanwhile = std::make_shared<bool>(false);
    RuntimeData::Instance()
        .OnUpdateUserHome()
        .ObserveOnMainThread()
        .Where([isDrawn = std::move(isDrawn), drawnMeanwhile](const Rx::Unit&) {
            if (isDrawn && isDrawn()) *drawnMeanwhile = true;
            return *drawnMeanwhile || StoreNamesSpot();
        })
        .First()
        .Subscribe([draw = std::move(draw), drawnMeanwhile] {
            if (!*drawnMeanwhile) draw();
        })
        .AddTo(this);
}

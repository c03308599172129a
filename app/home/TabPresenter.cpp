/*
 * Passes a tab's open or closed state to its view, if set.
 */
#include "app/home/TabPresenter.h"

void TabPresenter::SetTabActive(bool isActive) {
    if (_baseView) _baseView->ShowCanvas(isActive);
}

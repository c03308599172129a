/*
 * Switches a tab's panel on or off, doing nothing without one.
 */
#include "app/home/tabs/TabView.h"

void TabView::ShowCanvas(bool isShow) {
    if (_canvas) _canvas->SetActive(isShow);
}

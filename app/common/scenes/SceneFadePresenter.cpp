/*
 * Turns fade requests into target opacities for the view; without a view they do nothing, yet the
 * presenter still becomes initialized.
 */
#include "app/common/scenes/SceneFadePresenter.h"

void SceneFadePresenter::Initialize() {
    if (_view) _view->Initialize(false);  // a freshly loaded cover starts clear
    SetIsInitialized(true);
}

void SceneFadePresenter::FadeIn() {
    if (_view) _view->SetFade(0.0f);
}

void SceneFadePresenter::FadeOut() {
    if (_view) _view->SetFade(1.0f);
}

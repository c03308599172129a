#pragma once
// What the program registers for rewarded ads, and what a scene builder places for them.
//   AdsSetup::RegisterTemplates();               // at start-up, beside AppSetup's templates
//   AdsSetup::PlaceConfirmDialog(*dialogLayer);  // in the builder of a scene that offers ads (Home)

#include "app/ads/AdsConfirmDialogPresenter.h"
#include "platform/engine/GameObject.h"

class AdsSetup {
public:
    // The ad confirm dialog's template (AdsConfirmDialogView::TemplatePath).
    static void RegisterTemplates();
    // The confirm dialog's presenter with its view prototype, made from the template under `dialogLayer` (the
    // canvas the scene keeps its dialogs under).
    static Engine::Ref<AdsConfirmDialogPresenter> PlaceConfirmDialog(Engine::GameObject& dialogLayer);
};

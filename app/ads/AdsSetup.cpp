/*
 * Registers the confirm dialog's builder under its template path, and makes the dialog's view and
 * presenter under a scene's dialog layer. RegisterTemplates has to run before PlaceConfirmDialog,
 * which throws when the template cannot be loaded.
 */
#include "app/ads/AdsSetup.h"

#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"

void AdsSetup::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(AdsConfirmDialogView::TemplatePath, AdsConfirmDialogView::Build);
}

Engine::Ref<AdsConfirmDialogPresenter> AdsSetup::PlaceConfirmDialog(Engine::GameObject& dialogLayer) {
    auto prefab = Engine::Resources::LoadTemplate(AdsConfirmDialogView::TemplatePath);
    if (!prefab) throw Sys::InvalidOperationException("the ad confirm dialog's template is not registered");
    Engine::Ref<Engine::GameObject> view = Engine::Instantiate(prefab, &dialogLayer);
    auto presenter = Engine::GameObject::Create("AdsConfirmDialogPresenter", &dialogLayer)
                         ->AddComponent<AdsConfirmDialogPresenter>();
    // Both fields refer to the same view: this one by its ad-specific type, the next as the base
    // presenter's prototype.
    presenter->_dialogView = view->GetComponent<AdsConfirmDialogView>();
    presenter->_view = presenter->_dialogView;
    return presenter;
}

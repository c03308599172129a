/*
 * Puts the cut-in editor scene together under one root and hands the presenter its model and view.
 * The view is made before the presenter so that there is a reference to hand over; the model is
 * added to the presenter's own object.
 */
#include "app/home/devtools/CutInEditBuilder.h"

#include "app/common/ui/CommonDialogTemplates.h"
#include "app/home/HomeSetup.h"
#include "app/home/clicker/CutInDialogBuilder.h"
#include "app/home/devtools/CutInEditPresenter.h"
#include "app/home/devtools/DevToolsSetup.h"

void CutInEditBuilder::Build(Engine::GameObject& root) {
    HomeSetup::MakeHomeCamera(root);
    // The dialog first: it registers the background pictures the form previews.
    CutInDialogBuilder::Build(root);
    Engine::Ref<CutInEditView> view = CutInEditView::Build(root);
    auto editor = Engine::GameObject::Create("CutInEdit", &root);
    auto presenter = editor->AddComponent<CutInEditPresenter>();
    presenter->_model = editor->AddComponent<CutInEditModel>();
    presenter->_view = view;
    CommonDialogTemplates::Build(root);
    DevToolsSetup::PlaceFrameRateOverlay(root);
}

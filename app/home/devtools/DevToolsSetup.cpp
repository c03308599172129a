/*
 * Hands the scene set-up the builder functions for two scenes, and assembles a frame-rate overlay
 * from a canvas, a panel and a text. The overlay's view is given the panel and the text, its
 * presenter is given the view, and both components sit on the canvas object.
 */
#include "app/home/devtools/DevToolsSetup.h"

#include "app/common/scenes/AppSetup.h"
#include "app/home/devtools/CutInEditBuilder.h"
#include "app/home/devtools/MouthTestBuilder.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

void DevToolsSetup::Register() {
    AppSetup::RegisterScene(SceneConst::Scene::CutInEdit, CutInEditBuilder::Build);
    AppSetup::RegisterScene(SceneConst::Scene::MouthTest, MouthTestBuilder::Build);
}

Engine::Ref<Orvane::DebugMenuPresenter> DevToolsSetup::PlaceFrameRateOverlay(Engine::GameObject& root) {
    namespace UI = Engine::UI;
    auto canvas = UI::MakeCanvas("FrameRateOverlay", FrameRateSortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto panel = UI::MakeImage(canvas, "FpsRoot", UI::Place::Anchored({1, 1}, 200, 56, -16, -16), Engine::Color{0, 0, 0, 0.55f});
    // Neither the panel nor its text is a raycast target, so a press on that corner reaches the
    // controls beneath.
    panel->SetRaycastTarget(false);
    auto value = UI::MakeText(panel, "FpsValue", UI::Place::Fill(6), "0.00", 30, Engine::Color::White(),
                              UI::TextAnchor::MiddleRight);
    value->SetRaycastTarget(false);
    auto view = canvas->GetGameObject().AddComponent<Orvane::DebugMenuView>();
    view->_fpsRoot = panel->GameObjectRef();
    view->_fpsValue = value;
    auto presenter = canvas->GetGameObject().AddComponent<Orvane::DebugMenuPresenter>();
    presenter->_view = view;
    return presenter;
}

/*
 * Builds a simple placeholder screen whose presenter reports the scene, lifts the fade once ready
 * and moves on at the first tap. Build wires the full-screen button to Leave, which asks the scene
 * manager for the change.
 */
#include "app/common/scenes/StandInScenePresenter.h"

#include "app/common/scenes/SceneManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

void StandInScenePresenter::Build(Engine::GameObject& root, SceneConst::Scene scene, SceneConst::Scene next) {
    namespace UI = Engine::UI;
    auto canvas = UI::MakeCanvas(std::string(SceneConst::Name(scene)) + "Canvas", 0, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    UI::MakeImage(canvas, "Background", UI::Place::Fill(), Engine::Color::FromBytes(255, 236, 242));
    // The presenter sits on the canvas below root, so Initialize looks for the SceneBase among its
    // parents.
    auto presenter = canvas->GetGameObject().AddComponent<StandInScenePresenter>();
    // Initialize reports this number and Leave uses _next; left unset, they would be Logo and
    // Home.
    presenter->_scene = scene;
    presenter->_next = next;
    Engine::Ref<StandInScenePresenter> self(presenter);
    // Alpha 0 keeps the button invisible while it covers the whole canvas; the handler tests its
    // reference before calling Leave.
    auto tap = UI::MakeButton(canvas, "BtnScreen", UI::Place::Fill(), "", [self] {
        if (self) self->Leave();
    }, Engine::Color(0, 0, 0, 0));
    // Both labels lie over the button, so they are taken out of ray casting to let taps through.
    UI::MakeText(canvas, "SceneName", UI::Place::Center(1000, 160), std::string(SceneConst::Name(scene)), 80,
                 Engine::Color::FromBytes(80, 80, 80))
        ->SetRaycastTarget(false);
    UI::MakeText(canvas, "TapToContinue", UI::Place::Center(1000, 80, 0, -200), "TAP", 48, Engine::Color::FromBytes(80, 80, 80))
        ->SetRaycastTarget(false);
}

void StandInScenePresenter::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), _scene);
    SetIsInitialized(true);
}

void StandInScenePresenter::OnInitializedScene() { SceneManager::FadeIn(); }

void StandInScenePresenter::Leave() {
    // Further taps during the fade end here, so the change is requested at most once.
    if (_left) return;
    _left = true;
    if (auto manager = SceneManager::Instance()) manager->ChangeScene(_next, true);
}

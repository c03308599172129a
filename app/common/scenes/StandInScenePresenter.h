#pragma once
// A scene whose screen has not been built yet but that the start-up road enters: it shows the scene's name, and
// a tap anywhere ends it as the finished scene will (LoginBonus: to Home with fade). It reports its root and
// scene number to the scene manager, as every scene presenter does, and reveals the scene once ready.

#include "app/common/scenes/SceneConst.h"
#include "framework/PresenterBase.h"
#include "platform/engine/GameObject.h"

class StandInScenePresenter final : public Orvane::PresenterBase {
public:
    // The name on a canvas of its own, a full-screen tap area and the presenter under root.
    static void Build(Engine::GameObject& root, SceneConst::Scene scene, SceneConst::Scene next);

    // The tap: the change to the next scene with fade (once).
    void Leave();

    SceneConst::Scene _scene = SceneConst::Scene::Logo;  // authored
    SceneConst::Scene _next = SceneConst::Scene::Home;    // authored
    void OnInitializedScene() override;

protected:
    void Initialize() override;

private:
    bool _left = false;
};

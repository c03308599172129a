#pragma once
// The app's scene switcher over the framework's scene roots. It refuses a change to the scene already shown,
// before any scene has reported its root, and after the server day has rolled over (the day-change dialog takes
// over); otherwise it stops all sound, starts the fade to black without waiting for it and hands the scene's
// name to the current root. Each scene's presenter reports its root and number through SetCurrentScene, which
// also sets the screen-sleep rule (never sleep in the music player).

#include "app/common/scenes/SceneConst.h"
#include "framework/SceneBase.h"
#include "framework/Singleton.h"

class SceneManager final : public Orvane::Singleton<SceneManager> {
public:
    void ChangeScene(SceneConst::Scene scene, bool useFade);
    void SetCurrentScene(Engine::Ref<Orvane::SceneBase> sceneBase, SceneConst::Scene scene);
    // Reveal or cover the screen through the first fade presenter on the event bus, when there is one.
    static void FadeIn();
    static void FadeOut();

    SceneConst::Scene CurrentScene() const { return _currentScene; }
    SceneConst::Scene PrevScene() const { return _prevScene; }

private:
    Engine::Ref<Orvane::SceneBase> _sceneBase;
    SceneConst::Scene _currentScene = SceneConst::Scene::Logo;
    SceneConst::Scene _prevScene = SceneConst::Scene::Logo;
};

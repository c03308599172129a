/*
 * Switches scenes through the current root and tracks the current and previous scene numbers. A
 * change first passes three checks, then the numbers are updated and the root is asked to load the
 * scene by name. The new scene's presenter completes the cycle by handing over its own root
 * through SetCurrentScene.
 */
#include "app/common/scenes/SceneManager.h"

#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/sound/SoundManager.h"
#include "framework/Events.h"
#include "framework/network/DateManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/Screen.h"

void SceneManager::ChangeScene(SceneConst::Scene scene, bool useFade) {
    // The current number is updated when a change is requested, so a repeated request for the same
    // target already stops here.
    if (scene == _currentScene) {
        Sys::Debug::Log("同一シーンには遷移できません：" + SceneConst::Name(scene));
        return;
    }
    if (!_sceneBase) {
        Sys::Debug::Log("基本となるSceneBaseが未設定のためシーン切り替えできません");
        return;
    }
    // After the server day has changed only the day-change dialog's way back to the start is open.
    if (Orvane::Network::DateManager::Instance().CheckNextDay()) return;
    // Placed after the checks so that a refused change leaves the sound playing.
    if (auto sound = SoundManager::Instance()) sound->StopAll();
    if (useFade) FadeOut();
    // Has to come before the next assignment: going from Title to Home leaves Title here.
    _prevScene = _currentScene;
    _currentScene = scene;
    _sceneBase->ChangeScene(SceneConst::Name(scene));
}

void SceneManager::SetCurrentScene(Engine::Ref<Orvane::SceneBase> sceneBase, SceneConst::Scene scene) {
    _sceneBase = sceneBase;
    _currentScene = scene;
    // Set on each report, so the scene after LmrPod puts the system setting back.
    Engine::Screen::SetSleepTimeout(scene == SceneConst::Scene::LmrPod ? Engine::SleepTimeout::NeverSleep
                                                                      : Engine::SleepTimeout::SystemSetting);
}

void SceneManager::FadeIn() {
    if (auto fade = Orvane::Events::GetReference<SceneFadePresenter>()) fade->FadeIn();
}

void SceneManager::FadeOut() {
    if (auto fade = Orvane::Events::GetReference<SceneFadePresenter>()) fade->FadeOut();
}

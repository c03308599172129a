/*
 * Hands the scene's three effect texts to the effect manager once the base scene's start has run.
 */
#include "app/home/clicker/EffectScene.h"

#include "app/home/clicker/EffectManager.h"

void EffectScene::Start() {
    Orvane::SceneBase::Start();
    if (auto manager = EffectManager::Instance())
        manager->AssignEffectTexts({_txtEffects.begin(), _txtEffects.end()});
}

/*
 * Hands the music player's row template and scene builder to the app's registries.
 */
#include "app/pod/PodSetup.h"

#include "app/common/scenes/AppSetup.h"
#include "app/pod/LmrPodScene.h"
#include "app/pod/LmrPodView.h"

void PodSetup::Register() {
    LmrPodView::RegisterTemplates();
    AppSetup::RegisterScene(SceneConst::Scene::LmrPod, LmrPodScene::Build);
}

/*
 * Maps the story list and story player scenes to the functions that build them.
 */
#include "app/story/StorySetup.h"

#include "app/common/scenes/AppSetup.h"
#include "app/story/list/StoryListScene.h"
#include "app/story/play/StoryPlayScene.h"

void StorySetup::Register() {
    AppSetup::RegisterScene(SceneConst::Scene::StoryList, StoryListScene::Build);
    AppSetup::RegisterScene(SceneConst::Scene::StoryPlay, StoryPlayScene::Build);
}

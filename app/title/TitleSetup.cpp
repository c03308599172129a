/*
 * Passes AppSetup the builders of two scenes and two named openers, both belonging to the title
 * scene; it keeps no state of its own.
 */
#include "app/title/TitleSetup.h"

#include "app/common/scenes/AppSetup.h"
#include "app/title/logo/LogoScene.h"
#include "app/title/title/TitleScene.h"

void TitleSetup::Register() {
    AppSetup::RegisterScene(SceneConst::Scene::Logo, LogoScene::Build);
    AppSetup::RegisterScene(SceneConst::Scene::Title, TitleScene::Build);
    AppSetup::RegisterOpener(SceneConst::Scene::Title, "Notice", TitleScene::OpenNotice);
    AppSetup::RegisterOpener(SceneConst::Scene::Title, "TakeOverExt", TitleScene::OpenTakeOverExt);
}

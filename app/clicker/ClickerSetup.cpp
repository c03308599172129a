/*
 * Registers the Home scene and builds its object tree. Register hands over two functions: one puts
 * an EffectScene on the root, the other, BuildHome, finds it there and fills the rest in. The
 * camera has to exist before the view, which is built with it.
 */
#include "app/clicker/ClickerSetup.h"

#include <string>

#include "app/clicker/ClickerView.h"
#include "app/clicker/CutInDialogBuilder.h"
#include "app/clicker/EffectScene.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/EmptyScenePresenter.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

void ClickerSetup::Register() {
    ClickerView::RegisterTemplates();
    AppSetup::RegisterScene(
        SceneConst::Scene::Home,
        [](Engine::GameObject& root) { return Engine::Ref<Orvane::SceneBase>(root.AddComponent<EffectScene>()); },
        BuildHome);
}

Engine::Ref<Engine::Camera> ClickerSetup::MakeHomeCamera(Engine::GameObject& root) {
    auto object = Engine::GameObject::Create("Main Camera", &root);
    object->GetTransform().SetLocalPosition({0, 0, -10});
    auto camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(HomeCameraSize);
    camera->SetBackgroundColor(Engine::Color::FromBytes(255, 236, 240));
    return camera;
}

void ClickerSetup::BuildHome(Engine::GameObject& root) {
    // Comes back empty if the root has no EffectScene; the texts are then still built, but handed
    // to nobody.
    auto scene = root.GetComponent<EffectScene>();
    // The effect texts: never drawn themselves, the number particles show their text.
    auto texts = Engine::UI::MakeCanvas("EffectTexts", 0, &root);
    for (std::size_t i = 0; i < 3; ++i) {
        auto text = Engine::UI::MakeText(texts, "TxtEffect" + std::to_string(i), Engine::UI::Place::Center(200, 60), "",
                                         40, Engine::Color::FromBytes(233, 84, 128));
        // The index ties each text to its slot, so TxtEffect0 to TxtEffect2 land in slots 0 to 2;
        // the loop bound has to stay within the size of _txtEffects.
        if (scene) scene->_txtEffects[i] = text;
    }
    // Switches off the whole canvas, which hides all three texts at once while the scene keeps its
    // references to them.
    texts->GetGameObject().SetActive(false);

    auto camera = MakeHomeCamera(root);
    ClickerView::Build(root, camera);

    // The fever cut-in dialog and its dialog presenter, above the view.
    CutInDialogBuilder::Build(root);

    root.AddComponent<EmptyScenePresenter>()->_scene = SceneConst::Scene::Home;
}

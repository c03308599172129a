#include "app/common/scenes/AppSetup.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/scenes/EmptyScenePresenter.h"
#include "app/common/scenes/EntryPoint.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/StandInScenePresenter.h"
#include "app/common/services/AdjustManager.h"
#include "app/common/services/FontManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/common/ui/ScriptableUIColorSetting.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/SceneBase.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiBuild.h"
#include "platform/json/Formatter.h"

namespace {

// A button picture of one colour (8 x 8 pixels, stretched over the button).
Engine::SpritePtr ButtonSprite(const std::string& name, Engine::Color color) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 8 * 8; ++i)
        pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(name, 8, 8, std::move(pixels));
}

// A tab picture of one colour (8 x 8 pixels): the left tab rounds its top-left corner, the right tab its
// top-right corner, the centre tab is square.
Engine::SpritePtr TabSprite(const std::string& name, Engine::Color color, LmrConst::TabSpriteType shape) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
    const auto cut = [shape](int x, int y) {
        const int corner = y == 0 ? 2 : y == 1 ? 1 : 0;  // pixels left out of each rounded corner's row
        if (shape == LmrConst::TabSpriteType::L) return x < corner;
        if (shape == LmrConst::TabSpriteType::R) return x >= 8 - corner;
        return false;
    };
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), cut(x, y) ? std::uint8_t{0} : byte(color.a)});
    return Engine::Sprite::FromPixels(name, 8, 8, std::move(pixels));
}

std::vector<Engine::SpritePtr> TabSet(const std::string& name, Engine::Color color) {
    return {TabSprite(name + "_l", color, LmrConst::TabSpriteType::L), TabSprite(name + "_c", color, LmrConst::TabSpriteType::C),
            TabSprite(name + "_r", color, LmrConst::TabSpriteType::R)};
}

// The sprite service's button pictures, one per colour type: pink, blue, white, black, grey and locked; and its
// tab pictures, pink and white, each as left, centre and right tab.
void BuildSpriteManager(Engine::GameObject& root) {
    auto sprites = root.AddComponent<SpriteManager>();
    sprites->_sprButton = {ButtonSprite("btn_pink", LmrConst::ColorEnableBtn),
                           ButtonSprite("btn_blue", Engine::Color::FromBytes(96, 156, 232)),
                           ButtonSprite("btn_white", Engine::Color::White()),
                           ButtonSprite("btn_black", Engine::Color::FromBytes(64, 60, 58)),
                           ButtonSprite("btn_gray", Engine::Color::FromBytes(190, 186, 182)),
                           ButtonSprite("btn_locked", LmrConst::ColorDisableBtn)};
    sprites->_sprTabP = TabSet("tab_pink", LmrConst::ColorEnableBtn);
    sprites->_sprTabW = TabSet("tab_white", Engine::Color::White());
}

}  // namespace

void AppSetup::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(AdjustManager::TemplatePath, [](Engine::GameObject& root) { root.AddComponent<AdjustManager>(); });
    Engine::Resources::RegisterTemplate("Prefabs/Manager/SpriteManager", BuildSpriteManager);
    SoundManager::RegisterTemplate();
    Engine::Resources::RegisterTemplate("Prefabs/Manager/FontManager", [](Engine::GameObject& root) { root.AddComponent<FontManager>(); });
}

namespace {
std::map<std::pair<int, std::string>, AppSetup::Opener>& Openers() {
    static std::map<std::pair<int, std::string>, AppSetup::Opener> openers;
    return openers;
}

void BuildFade(Engine::GameObject& root) {
    // A full-screen cover above every other canvas.
    auto canvas = Engine::UI::MakeCanvas("SceneFade", 10000, &root);
    auto view = canvas->GetGameObject().AddComponent<SceneFadeView>();
    view->_imgFill = Engine::UI::MakeImage(canvas, "Fill", Engine::UI::Place::Fill(), Engine::Color::Black());
    view->_objAnimation = Engine::UI::MakeRect(canvas, "Animation", Engine::UI::Place::Center(160, 160))->GameObjectRef();
    canvas->GetGameObject().AddComponent<SceneFadePresenter>()->_view = view;
}
}  // namespace

void AppSetup::RegisterScenes() {
    // The fade has a scene of its own whose root is marked _dontDestroy: the logo scene, the first of every run,
    // loads it as a sub-scene and no change ever unloads it, so one cover fades every change of the run.
    Engine::SceneManager::RegisterScene(FadeSceneName, [](Engine::Scene&) {
        auto root = Engine::GameObject::Create(FadeSceneName);
        root->AddComponent<Orvane::SceneBase>()->_dontDestroy = true;
        BuildFade(*root);
    });
    // An empty screen still carries the standard dialogs, so that the call queue's error dialog shows there.
    for (SceneConst::Scene scene : SceneConst::All())
        RegisterScene(scene, [scene](Engine::GameObject& root) {
            root.AddComponent<EmptyScenePresenter>()->_scene = scene;
            CommonDialogTemplates::Build(root);
        });
    // The login bonus is entered by the title's hand-over before its own screen exists: its name, and a tap to
    // Home with fade.
    RegisterScene(SceneConst::Scene::LoginBonus, [](Engine::GameObject& root) {
        StandInScenePresenter::Build(root, SceneConst::Scene::LoginBonus, SceneConst::Scene::Home);
        CommonDialogTemplates::Build(root);
    });
}

void AppSetup::RegisterScene(SceneConst::Scene scene, SceneContent content) {
    RegisterScene(scene, [](Engine::GameObject& root) { return Engine::Ref<Orvane::SceneBase>(root.AddComponent<Orvane::SceneBase>()); },
                  std::move(content));
}

void AppSetup::RegisterScene(SceneConst::Scene scene, SceneRoot makeRoot, SceneContent content) {
    Engine::SceneManager::RegisterScene(SceneConst::Name(scene), [scene, makeRoot = std::move(makeRoot),
                                                                  content = std::move(content)](Engine::Scene&) {
        auto root = Engine::GameObject::Create(SceneConst::Name(scene));
        Engine::Ref<Orvane::SceneBase> sceneBase = makeRoot ? makeRoot(*root) : Engine::Ref<Orvane::SceneBase>();
        if (!sceneBase) sceneBase = root->AddComponent<Orvane::SceneBase>();
        if (scene == SceneConst::Scene::Logo) sceneBase->PreloadScenes = {Orvane::SceneObject(FadeSceneName)};
        if (content) content(*root);
    });
}

void AppSetup::InstallResolverLookup() {
    Orvane::OrvaneFramework::SetResolverInstaller([](std::string_view typeName, std::string_view propertyName) {
        // The codec's registry keeps each class's Instance accessor; no other property can be read.
        if (propertyName != "Instance") return false;
        const Json::IJsonFormatterResolver* generated = Json::ResolverRegistry::Find(typeName);
        if (!generated) return false;
        std::vector<const Json::IJsonFormatterResolver*> chain{generated, &Json::BuiltinResolver::Instance()};
        Json::SetDefaultResolver(std::make_shared<Json::CompositeResolver>(std::move(chain)));
        return true;
    });
}

void AppSetup::InstallStartupHooks() {
    Engine::PlayerLoop::AddBeforeSceneLoadHook([] { EntryPoint::OnBeforeSceneLoadRuntimeMethod(); });
    Engine::PlayerLoop::AddAfterSceneLoadHook([] { Orvane::OrvaneFramework::Init(); });
}

void AppSetup::RegisterOpener(SceneConst::Scene scene, const std::string& name, Opener opener) {
    Openers()[{static_cast<int>(scene), name}] = std::move(opener);
}

AppSetup::Opener AppSetup::FindOpener(SceneConst::Scene scene, const std::string& name) {
    const auto found = Openers().find({static_cast<int>(scene), name});
    return found == Openers().end() ? Opener() : found->second;
}

void AppSetup::Install(const std::string& settingsFile, std::initializer_list<AreaRegistration> areas) {
    Openers().clear();
    Orvane::FrameworkSettings::RegisterLoader(settingsFile);
    // The audio decrypter key lives beside the framework settings.
    SoundSettings::RegisterLoader((std::filesystem::path(settingsFile).parent_path() / "sound.key").string());
    // So does the UI colour table.
    ScriptableUIColorSetting::RegisterLoader((std::filesystem::path(settingsFile).parent_path() / "UIColorSetting.json").string());
    RegisterTemplates();
    RegisterScenes();
    for (AreaRegistration area : areas)
        if (area) area();
    InstallResolverLookup();
    InstallStartupHooks();
}

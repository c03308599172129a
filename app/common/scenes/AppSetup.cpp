#include "app/common/scenes/AppSetup.h"

#include <filesystem>
#include <map>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/common/scenes/EmptyScenePresenter.h"
#include "app/common/scenes/EntryPoint.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/services/AdjustManager.h"
#include "app/common/services/FontManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/SceneBase.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiBuild.h"
#include "platform/json/Formatter.h"

void AppSetup::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(AdjustManager::TemplatePath, [](Engine::GameObject& root) { root.AddComponent<AdjustManager>(); });
    Engine::Resources::RegisterTemplate("Prefabs/Manager/SpriteManager", [](Engine::GameObject& root) {
        auto sprites = root.AddComponent<SpriteManager>();
        // The button pictures of the colour types pink, blue, white and black (one colour each).
        const std::pair<const char*, Engine::Color> buttons[] = {
            {"btn_pink", Engine::Color::FromBytes(245, 115, 157)},
            {"btn_blue", Engine::Color::FromBytes(92, 160, 230)},
            {"btn_white", Engine::Color::FromBytes(255, 255, 255)},
            {"btn_black", Engine::Color::FromBytes(64, 60, 62)},
        };
        for (const auto& [name, color] : buttons) {
            const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
            std::vector<std::uint8_t> pixels;
            for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
            sprites->_sprButton.push_back(Engine::Sprite::FromPixels(name, 2, 2, std::move(pixels)));
        }
    });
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
    RegisterTemplates();
    RegisterScenes();
    for (AreaRegistration area : areas)
        if (area) area();
    InstallResolverLookup();
    InstallStartupHooks();
}

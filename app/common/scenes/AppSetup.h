#pragma once
// What the program registers before it boots: the service templates, the scenes of SceneConst, the settings
// loader, the JSON resolver lookup and the two start-up hooks (the entry hook before the first scene, the
// framework's after it). Screen areas also register their scenes' developer openers here (the program's
// `--open Scene:Name`).

#include <functional>
#include <initializer_list>
#include <string>

#include "app/common/scenes/SceneConst.h"
#include "platform/engine/GameObject.h"

namespace Orvane {
class SceneBase;
}

class AppSetup {
public:
    static void RegisterTemplates();
    // The scene that holds the fade cover (root marked _dontDestroy), loaded by the logo scene.
    static constexpr const char* FadeSceneName = "SceneFade";
    // What a screen area places under a scene's root (presenters, models, views, dialogs).
    using SceneContent = std::function<void(Engine::GameObject& root)>;
    // Registers the scene under its name: a root object named after it with its SceneBase (the logo scene lists
    // the fade scene among its sub-scenes), then the content under the root.
    static void RegisterScene(SceneConst::Scene scene, SceneContent content);
    // Adds the scene base to a scene's root: a screen whose root is a subclass of SceneBase gives its own.
    using SceneRoot = std::function<Engine::Ref<Orvane::SceneBase>(Engine::GameObject& root)>;
    // The same with the root's scene base made by makeRoot.
    static void RegisterScene(SceneConst::Scene scene, SceneRoot makeRoot, SceneContent content);
    // Every scene of SceneConst as an empty screen (its root, an EmptyScenePresenter and the standard dialogs of
    // CommonDialogTemplates), and the fade scene.
    static void RegisterScenes();
    static void InstallStartupHooks();
    // Lets the framework's start-up find a JSON resolver class through the codec's class registry.
    static void InstallResolverLookup();
    // A screen area's registration (one per area, e.g. TitleSetup::Register): it replaces the empty screens of
    // its scenes through RegisterScene and registers its templates.
    using AreaRegistration = void (*)();
    // All of the above, with the settings file read from settingsFile; then each area registers its screens.
    // The openers registered by an earlier Install are forgotten first.
    static void Install(const std::string& settingsFile, std::initializer_list<AreaRegistration> areas = {});

    // A developer opener of a scene: what the program runs for `--open Scene:Name` the first time that scene is
    // ready (a dialog of the scene, say). An area registers it beside the scene's builder; the same name again
    // replaces it.
    using Opener = std::function<void()>;
    static void RegisterOpener(SceneConst::Scene scene, const std::string& name, Opener opener);
    // The opener registered under the pair, or an empty function.
    static Opener FindOpener(SceneConst::Scene scene, const std::string& name);
};

#pragma once
// What the program registers before it boots: the service templates, the scenes of SceneConst, the settings
// loader, the JSON resolver lookup and the two start-up hooks (the entry hook before the first scene, the
// framework's after it).

#include <string>

class AppSetup {
public:
    static void RegisterTemplates();
    // The scene that holds the fade cover (root marked _dontDestroy), loaded by the logo scene.
    static constexpr const char* FadeSceneName = "SceneFade";
    // Every scene of SceneConst is for now an empty screen: a root with its SceneBase and scene presenter; the
    // logo scene lists the fade scene among its sub-scenes.
    static void RegisterScenes();
    static void InstallStartupHooks();
    // Lets the framework's start-up find a JSON resolver class through the codec's class registry.
    static void InstallResolverLookup();
    // All of the above, with the settings file read from settingsFile.
    static void Install(const std::string& settingsFile);
};

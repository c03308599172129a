#pragma once
// The program's developer start (app/main.cpp's --scenes and --open):
// - --scenes A,B,...: the program changes to each listed scene in turn, each once the scene before it is ready.
//   A scene other than Logo and Title needs a signed-in player, and the title's start-up forgets the session: so
//   before such a scene, unless the player came in through the title since its last start-up, the runner goes
//   to the title (from the logo at once), waits for the end of its start-up, taps its screen, agrees to the
//   terms when a new player is asked, and waits for the title's hand-over (the first story, Home or the login
//   bonus); then it changes to the listed scene unless the hand-over reached it. A title that cannot log in
//   (its pre-login failed or its start-up broke off) ends the visits with an error line.
// - --open Scene:Name: the first time that scene is ready, the opener its builder registered under Name
//   (AppSetup::RegisterOpener) runs once.
// Ready means the scene change is over and, two frames on, the scene's presenters were told.

#include <optional>
#include <string>
#include <vector>

#include "app/common/scenes/SceneConst.h"

class DevStart {
public:
    struct OpenRequest {
        SceneConst::Scene Scene = SceneConst::Scene::Logo;
        std::string Name;
    };
    struct Options {
        std::vector<SceneConst::Scene> Visits;
        std::vector<OpenRequest> Opens;
    };

    // "Scene:Name" for a scene of SceneConst and a name its builder registered; none otherwise (a usage error).
    // Call after the program's registrations.
    static std::optional<OpenRequest> ParseOpen(const std::string& text);
    // Adds the per-frame runner of the options (nothing to do without visits or openers).
    static void Install(Options options);
    // Whether a scene needs a signed-in player (every scene but the logo and the title).
    static bool NeedsPlayer(SceneConst::Scene scene);
};

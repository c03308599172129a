#pragma once
// The program's developer start (app/main.cpp's --scenes and --open):
// - --scenes A,B,...: a player is signed in first (SignIn), then the program changes to each listed scene in
//   turn, each once the scene before it is ready. The title's start-up forgets the session (its server-information
//   call), so when a listed scene is the title and another change follows, the sign-in runs again once the
//   title's start-up has ended, before that change.
// - --open Scene:Name: the first time that scene is ready, the opener its builder registered under Name
//   (AppSetup::RegisterOpener) runs once.
// Ready means the scene change is over and, two frames on, the scene's presenters were told.

#include <optional>
#include <string>
#include <vector>

#include "app/common/scenes/SceneConst.h"
#include "platform/tasks/Task.h"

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

    // The sign-in of a --scenes start, as the title brings a player in: the local texts, the server information,
    // the master data (downloaded through BasicAPI's download hook when the stored archive is missing or
    // unusable), the song cue sheets, the fever gauge levels and the limit-over table, the session, the sign-up on
    // a first run, the login, then the ad service's start. False (with an error line) when a call failed.
    static Tasks::Task<bool> SignIn();
};

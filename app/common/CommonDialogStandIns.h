#pragma once
// Stand-in for the button and dialog sound effect, which the sound service owns. It keeps the cue name and the
// contract the real service has; replace the calls with SoundConst / SoundManager::PlaySe as that lands.

#include <functional>
#include <string>

// The sound effects of buttons and dialogs. PlaySe forwards to the installed player; without one nothing plays.
struct UiSoundStandIn {
    static constexpr const char* SeOk01 = "SE_ok001";
    static inline std::function<void(const std::string&)> Player;
    static void PlaySe(const std::string& cueName) {
        if (Player) Player(cueName);
    }
};

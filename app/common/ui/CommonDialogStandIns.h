#pragma once
// The button and dialog sound effect. The sound service owns the playing: the app connects the player to
// SoundManager::PlaySe at start-up (SoundWiring), so this library need not depend on the sound service's state.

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

#pragma once
// The app's scenes by number; a scene's name is the name of its value, and that name is what is loaded.

#include <array>
#include <optional>
#include <string>

class SceneConst {
public:
    enum class Scene {
        Logo = 0,
        Title = 1,
        Home = 2,
        StoryList = 3,
        StoryPlay = 4,
        LmrPod = 5,  // the music player
        LoginBonus = 6,
        Gacha = 7,
        Event = 8,
        Passport = 9,
        Download = 10,
        MouthTest = 11,
        CutInEdit = 12,
    };
    static constexpr int SceneCount = 13;

    static const std::string& Name(Scene scene);
    static std::optional<Scene> FromName(const std::string& name);
    static const std::array<Scene, SceneCount>& All();
};

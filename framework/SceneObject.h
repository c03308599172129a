#pragma once
// An authorable holder of a scene name (the sub-scenes a scene root lists).

#include <string>
#include <utility>

namespace Orvane {

class SceneObject {
public:
    SceneObject() = default;
    SceneObject(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    SceneObject(const char* sceneName) : _sceneName(sceneName ? sceneName : "") {}
    const std::string& SceneName() const { return _sceneName; }
    operator const std::string&() const { return _sceneName; }

private:
    std::string _sceneName;
};

}  // namespace Orvane

#pragma once
// The resources built into the app: assets registered with Engine::Resources, else files of the built-in resource
// folder (<streaming assets>/Resources). A path is a resource key (see platform/assets/AssetKey.h): an unsafe one
// is refused before any file is touched.

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"

class BuiltinResources {
public:
    static std::string Folder();
    // Null when nothing is found. Pictures: the path as given, else with ".png"; texts: as given, ".txt", ".csv".
    // Throws Sys::InvalidDataException for a picture file that is not a PNG.
    static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path);
    static std::shared_ptr<Assets::TextAsset> LoadText(const std::string& path);
    static std::shared_ptr<Engine::Prefab> LoadTemplate(const std::string& path);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    // The engine's asynchronous load of a built-in resource of type T (done on the next frame): a registered T,
    // else the folder's file as Load<T> reads it. A file that cannot be read fails the request (its Error).
    template <class T>
    static std::shared_ptr<Engine::ResourceRequest> LoadAsync(const std::string& path) {
        std::function<std::shared_ptr<T>()> file = [path] { return Load<T>(path); };
        return Engine::Resources::LoadAsync<T>(path, std::move(file));
    }
};

template <>
inline std::shared_ptr<Engine::Sprite> BuiltinResources::Load<Engine::Sprite>(const std::string& path) { return LoadSprite(path); }
template <>
inline std::shared_ptr<Assets::TextAsset> BuiltinResources::Load<Assets::TextAsset>(const std::string& path) { return LoadText(path); }
template <>
inline std::shared_ptr<Engine::Prefab> BuiltinResources::Load<Engine::Prefab>(const std::string& path) { return LoadTemplate(path); }

#pragma once
// Resources by path: object templates (builders that make a fresh object tree with its authored values) and
// assets (settings and other loaded data). Templates and asset loaders are registered at start-up by the code
// that owns them. Instantiating a template, or cloning a live object made from one, runs its builder again, so a
// copy carries authored values only, never run-time state.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"

namespace Engine {

// The base of loaded assets.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

class Prefab final : public Asset {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string path, Builder builder);
    const std::string& Path() const { return _path; }
    const Builder& Build() const { return _builder; }

private:
    std::string _path;
    Builder _builder;
};

// An asynchronous resource load. It loads in the first phase of the next frame and is then done: GetAsset is the
// asset (null when there is none of the asked type), Error the failure of the load, if any (the asset is then
// null). The engine never raises the failure itself; whoever waits for the request takes it from Error.
class ResourceRequest final : public AsyncOperation {
public:
    explicit ResourceRequest(std::function<std::shared_ptr<Asset>()> load);
    const std::shared_ptr<Asset>& GetAsset() const { return _asset; }
    std::exception_ptr Error() const { return _error; }
    bool Advance() override;

private:
    std::function<std::shared_ptr<Asset>()> _load;
    std::shared_ptr<Asset> _asset;
    std::exception_ptr _error;
};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>()>;

    // A template under a path such as "Prefabs/Manager/FontManager". The builder fills a fresh root object whose
    // name is the last path segment.
    static std::shared_ptr<const Prefab> RegisterTemplate(const std::string& path, Prefab::Builder builder);
    // An asset under a path, made by the loader on first load and cached until unused assets are unloaded.
    static void RegisterAsset(const std::string& path, Loader loader);
    static void Unregister(const std::string& path);

    // The template at path, or null.
    static std::shared_ptr<const Prefab> LoadTemplate(const std::string& path);
    // The asset at path when it is a T, else null (a missing or mistyped resource is not an error).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }
    static std::shared_ptr<Asset> LoadAsset(const std::string& path);

    // Load<T>(path) as a request that completes on the next frame. When no T is registered at the path, `fallback`
    // (when given) makes the asset instead: the app's own built-in files.
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path,
                                                      std::function<std::shared_ptr<T>()> fallback = {}) {
        return StartRequest([path, fallback]() -> std::shared_ptr<Asset> {
            if (auto asset = Load<T>(path)) return asset;
            if (fallback) return fallback();
            return nullptr;
        });
    }
    // Queues a request whose load runs on the next frame.
    static std::shared_ptr<ResourceRequest> StartRequest(std::function<std::shared_ptr<Asset>()> load);

    // Drops cached assets that nothing else holds; finishes on the next frame.
    static AsyncOperationPtr UnloadUnusedAssets();
    static int CachedAssetCount();
};

// A new object tree from a template, as a root of the active scene or under parent (local values as authored).
// Creation hooks run when the whole tree is built.
Ref<GameObject> Instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent = nullptr);
// A copy of an object that was made from a template: the template is built again (authored values only).
// Throws NotSupportedException for an object that was not made from a template.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, GameObject* parent = nullptr);
// The same for a component: the matching component of the copy.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, GameObject* parent = nullptr)
    requires(std::is_base_of_v<Component, T>);

namespace detail {
// The component at the same place (child path and component index) in another tree of the same shape.
Component* MatchingComponent(const Component& original, GameObject& originalRoot, GameObject& copyRoot);
GameObject& TemplateRootOf(GameObject& object);
}  // namespace detail

template <class T>
Ref<T> Instantiate(const Ref<T>& original, GameObject* parent)
    requires(std::is_base_of_v<Component, T>)
{
    GameObject& root = detail::TemplateRootOf(original->GetGameObject());
    Ref<GameObject> copy = Instantiate(Ref<GameObject>(root), parent);
    return Ref<T>(dynamic_cast<T*>(detail::MatchingComponent(*original, root, *copy)));
}

}  // namespace Engine

/*
 * Keeps one registry from path to template or asset loader, and builds object trees from the
 * templates. Synchronous loads read the registry directly, while requests and unloading are queued
 * as operations that run later. Instantiate brackets a template's builder between BeginBuild and
 * EndBuild, and cloning a live object goes back to the template it came from. The helpers at the
 * end find the template root of an object and the counterpart of a component in a copy.
 */
#include "platform/engine/Resources.h"

#include <unordered_map>

#include "platform/engine/World.h"

namespace Engine {

namespace detail {
void QueueOperation(AsyncOperationPtr op);
}

namespace {

// A template entry has only prefab set; an asset entry has a loader and, after a successful load,
// cached.
struct Entry {
    std::shared_ptr<const Prefab> prefab;
    Resources::Loader loader;
    std::shared_ptr<Asset> cached;
};

// Created on first use, so code that registers during static initialization finds it ready.
std::unordered_map<std::string, Entry>& Registry() {
    static std::unordered_map<std::string, Entry> registry;
    return registry;
}

// "Prefabs/Manager/FontManager" gives "FontManager"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Prefab::Prefab(std::string path, Builder builder) : _path(std::move(path)), _builder(std::move(builder)) {
    SetName(LastSegment(_path));
}

std::shared_ptr<const Prefab> Resources::RegisterTemplate(const std::string& path, Prefab::Builder builder) {
    auto prefab = std::make_shared<const Prefab>(path, std::move(builder));
    Registry()[path] = Entry{prefab, nullptr, nullptr};
    return prefab;
}

// The whole entry is replaced, so registering a path again also drops the registry's hold on its
// cached asset.
void Resources::RegisterAsset(const std::string& path, Loader loader) { Registry()[path] = Entry{nullptr, std::move(loader), nullptr}; }

void Resources::Unregister(const std::string& path) { Registry().erase(path); }

// An asset's entry holds a null prefab, so a path of the wrong kind looks the same as a missing
// one.
std::shared_ptr<const Prefab> Resources::LoadTemplate(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : it->second.prefab;
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) return nullptr;
    // A loader may register other paths meanwhile, as unordered_map keeps references valid when it
    // grows. It must not replace or remove its own entry, which holds the function being run.
    Entry& e = it->second;
    if (e.prefab) return std::const_pointer_cast<Prefab>(e.prefab);
    if (!e.cached && e.loader) {
        // A null result is not kept, so the next load calls the loader again.
        e.cached = e.loader();
        if (e.cached && e.cached->Name().empty()) e.cached->SetName(LastSegment(path));
    }
    return e.cached;
}

ResourceRequest::ResourceRequest(std::function<std::shared_ptr<Asset>()> load) : _load(std::move(load)) {}

// The load runs at most once. A thrown exception is kept in _error so that it does not escape into
// the caller, and the request still finishes.
bool ResourceRequest::Advance() {
    if (_done) return true;
    try {
        if (_load) _asset = _load();
    } catch (...) {
        _asset = nullptr;
        _error = std::current_exception();
    }
    // Releases whatever the load function captured, even if the request itself is held for long.
    _load = nullptr;
    Finish();
    return true;
}

std::shared_ptr<ResourceRequest> Resources::StartRequest(std::function<std::shared_ptr<Asset>()> load) {
    auto request = std::make_shared<ResourceRequest>(std::move(load));
    detail::QueueOperation(request);
    return request;
}

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<FrameOperation>(1, [] {
        // A use count of 1 means the registry is the last owner. The entry keeps its loader, so a
        // later load makes the asset again.
        for (auto& [path, e] : Registry())
            if (e.cached && e.cached.use_count() == 1) e.cached.reset();
    });
    detail::QueueOperation(op);
    return op;
}

int Resources::CachedAssetCount() {
    int n = 0;
    for (auto& [path, e] : Registry()) n += e.cached ? 1 : 0;
    return n;
}

namespace detail {
void ResetResources() { Registry().clear(); }

// The nearest object with an origin wins, so inside nested templates the inner root is returned.
GameObject& TemplateRootOf(GameObject& object) {
    for (GameObject* go = &object; go; go = go->Parent())
        if (go->Origin()) return *go;
    throw Sys::NotSupportedException("Only objects made from a template can be cloned: '" + object.Name() + "'.");
}

// Records child indexes from the component up to the root and replays them backwards: child 0 of
// child 2 is stored as {0, 2} and followed as 2, then 0. Returns null if originalRoot is not an
// ancestor or the copy has no such place, as can happen when the live tree has changed since it
// was built.
Component* MatchingComponent(const Component& original, GameObject& originalRoot, GameObject& copyRoot) {
    std::vector<int> path;
    for (GameObject* go = &original.GetGameObject(); go != &originalRoot; go = go->Parent()) {
        if (!go) return nullptr;
        path.push_back(go->SiblingIndex());
    }
    GameObject* target = &copyRoot;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const auto& children = target->Children();
        if (*it < 0 || *it >= static_cast<int>(children.size())) return nullptr;
        target = children[static_cast<size_t>(*it)];
    }
    const auto& originals = original.GetGameObject().Components();
    for (size_t i = 0; i < originals.size(); ++i) {
        if (originals[i].get() == &original) {
            const auto& copies = target->Components();
            return i < copies.size() ? copies[i].get() : nullptr;
        }
    }
    return nullptr;
}
}  // namespace detail

Ref<GameObject> Instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent) {
    if (!prefab) throw Sys::ArgumentNullException("The template to instantiate is null.");
    World& w = World::Get();
    w.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = w.NewObject(prefab->Name() + "(Clone)", parent, nullptr);
        root->_origin = prefab;
        if (prefab->Build()) prefab->Build()(*root);
    } catch (...) {
        // Balances BeginBuild when the builder throws; the empty list passes no root on.
        w.EndBuild({});
        throw;
    }
    // Taken before the build ends, since creation hooks run at that point and could destroy the
    // root.
    Ref<GameObject> ref(root);
    w.EndBuild({root});
    return ref;
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, GameObject* parent) {
    GameObject& source = *original;
    if (!source.Origin())
        throw Sys::NotSupportedException("Only objects made from a template can be cloned: '" + source.Name() + "'.");
    Ref<GameObject> copy = Instantiate(source.Origin(), parent);
    // The name follows the live object, not the template, so a clone of "X(Clone)" is
    // "X(Clone)(Clone)". It is set after the build has ended.
    if (copy) copy->SetName(source.Name() + "(Clone)");
    return copy;
}

}  // namespace Engine

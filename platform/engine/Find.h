#pragma once
// Looking up live components across every loaded scene, the persistent scene and objects made before the first
// scene. Order: loaded scenes in load order, then the persistent scene, then the holding area; each depth first.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Changes.h"
#include "platform/engine/GameObject.h"

namespace Engine {

namespace detail {
void ForEachRoot(const std::function<void(GameObject&)>& fn);
}

// Every live component of type T (only those on objects active in the hierarchy unless includeInactive). The
// answer is kept until the object tree next changes, so a search with nothing changed walks nothing.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    struct Cache {
        std::uint64_t structure = 0;
        std::vector<Ref<T>> found;
    };
    static Cache caches[2];
    Cache& cache = caches[includeInactive ? 1 : 0];
    if (cache.structure != detail::Changes::structure) {
        std::vector<Ref<T>> out;
        detail::ForEachRoot([&](GameObject& root) {
            root.ForEachInHierarchy(
                [&](GameObject& go) {
                    for (auto& r : go.GetComponents<T>()) out.push_back(r);
                },
                includeInactive);
        });
        cache.found = std::move(out);
        cache.structure = detail::Changes::structure;
    }
    return cache.found;
}

// The first active and enabled component of type T, or null.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    for (auto& r : FindObjectsOfType<T>(includeInactive))
        if (includeInactive || r->IsActiveAndEnabled() || (r->Enabled() && r->GetGameObject().ActiveInHierarchy()))
            return r;
    return {};
}

}  // namespace Engine

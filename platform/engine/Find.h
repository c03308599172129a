#pragma once
// Looking up live components across every loaded scene, the persistent scene and objects made before the first
// scene. Order: loaded scenes in load order, then the persistent scene, then the holding area; each depth first.

#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Engine {

namespace detail {
void ForEachRoot(const std::function<void(GameObject&)>& fn);
}

// The first active and enabled component of type T, or null.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    Ref<T> found;
    detail::ForEachRoot([&](GameObject& root) {
        if (found) return;
        root.ForEachInHierarchy(
            [&](GameObject& go) {
                if (found) return;
                for (auto& r : go.GetComponents<T>()) {
                    if (includeInactive || r->IsActiveAndEnabled() || (r->Enabled() && go.ActiveInHierarchy())) {
                        found = r;
                        return;
                    }
                }
            },
            includeInactive);
    });
    return found;
}

// Every live component of type T (only those on objects active in the hierarchy unless includeInactive).
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Ref<T>> out;
    detail::ForEachRoot([&](GameObject& root) {
        root.ForEachInHierarchy(
            [&](GameObject& go) {
                for (auto& r : go.GetComponents<T>()) out.push_back(r);
            },
            includeInactive);
    });
    return out;
}

}  // namespace Engine

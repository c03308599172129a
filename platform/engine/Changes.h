#pragma once
// Change counters behind the engine's cached answers. The structure counter advances whenever the object tree,
// a component list, an active or enabled state, a name or a canvas setting changes; the geometry counter
// advances with it and also whenever a transform, a rectangle, the screen size or a camera changes. A cached
// answer is valid while the counter it was made at is still current.

#include <cstdint>

namespace Engine::detail {

struct Changes {
    static inline std::uint64_t structure = 1;
    static inline std::uint64_t geometry = 1;
    // Called at every structure change while set (wakes components that sleep until the tree changes).
    static inline void (*onStructure)() = nullptr;
};

inline void StructureChanged() {
    ++Changes::structure;
    ++Changes::geometry;
    if (Changes::onStructure) Changes::onStructure();
}

inline void GeometryChanged() { ++Changes::geometry; }

}  // namespace Engine::detail

/*
 * Numbers classes in order of first request and keeps one record per class in a process-wide
 * registry, whose map and list are used under its mutex.
 */
#include "platform/engine/TypeId.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine::detail {

namespace {
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, int> ids;
    std::vector<std::unique_ptr<ComponentClass>> classes;  // by id

    int IdLocked(const std::type_info& type) {
        // The next id is the current list size, so an id is also its record's index.
        auto [it, added] = ids.emplace(std::type_index(type), static_cast<int>(classes.size()));
        if (added) classes.push_back(std::make_unique<ComponentClass>(it->second));
        return it->second;
    }
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

int TypeIdOf(const std::type_info& type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.IdLocked(type);
}

ComponentClass& ClassOf(const std::type_info& type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The list holds pointers, so this reference survives later growth.
    return *r.classes[static_cast<std::size_t>(r.IdLocked(type))];
}

void ComponentClass::Learn(int typeId, std::ptrdiff_t offset) {
    if (typeId < 0) return;
    const auto index = static_cast<std::size_t>(typeId);
    // Ids skipped by the growth stay kUnknown.
    if (index >= _offsets.size()) _offsets.resize(index + 1, kUnknown);
    _offsets[index] = offset;
}

}  // namespace Engine::detail

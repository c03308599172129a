/*
 * Keeps getters in a two-level map, type name to property name, and runs the getter at every
 * lookup, so a caller gets the value of that moment.
 */
#include "framework/TypeRegistry.h"

#include <map>

namespace Orvane {
namespace {
// Built on first use, so registering works even from another file's static initialiser.
std::map<std::string, std::map<std::string, TypeRegistry::Getter>>& Types() {
    static std::map<std::string, std::map<std::string, TypeRegistry::Getter>> types;
    return types;
}
}  // namespace

void TypeRegistry::RegisterStaticProperty(const std::string& typeName, const std::string& propertyName, Getter getter) {
    Types()[typeName][propertyName] = std::move(getter);
}

void TypeRegistry::Unregister(const std::string& typeName) { Types().erase(typeName); }

bool TypeRegistry::HasType(const std::string& typeName) { return Types().count(typeName) > 0; }

std::optional<std::any> TypeRegistry::GetStaticProperty(const std::string& typeName, const std::string& propertyName) {
    auto type = Types().find(typeName);
    if (type == Types().end()) return std::nullopt;
    auto property = type->second.find(propertyName);
    // An empty getter counts as absent; calling it would throw std::bad_function_call.
    if (property == type->second.end() || !property->second) return std::nullopt;
    return property->second();
}

}  // namespace Orvane

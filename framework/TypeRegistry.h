#pragma once
// Run-time lookup of a class's public static property by the class's qualified name. The library that owns a
// class registers its properties at start-up; a name nobody registered is simply absent.

#include <any>
#include <functional>
#include <optional>
#include <string>

namespace Orvane {

class TypeRegistry {
public:
    using Getter = std::function<std::any()>;
    static void RegisterStaticProperty(const std::string& typeName, const std::string& propertyName, Getter getter);
    static void Unregister(const std::string& typeName);
    static bool HasType(const std::string& typeName);
    // The property's value, or none when the type or the property is not registered.
    static std::optional<std::any> GetStaticProperty(const std::string& typeName, const std::string& propertyName);
};

}  // namespace Orvane

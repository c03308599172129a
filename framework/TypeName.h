#pragma once
// Readable type names for log lines ("Orvane::SceneBase" rather than a mangled name).

#include <string>
#include <typeinfo>

namespace Orvane {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return DemangledName(typeid(T));
}

}  // namespace Orvane

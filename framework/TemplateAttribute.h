#pragma once
// The resource template a singleton service is created from. A singleton class names its template with
//   static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute("Prefabs/Manager/FontManager"); }
// A class without that function, or whose attribute has no path, has no template.

#include <string>
#include <utility>

#include "platform/core/NullableString.h"

namespace Orvane {

class TemplateAttribute {
public:
    TemplateAttribute() = default;  // no path: counts as no template
    explicit TemplateAttribute(std::string path) : _path(std::move(path)) {}
    const Sys::NullableString& Path() const { return _path; }

private:
    Sys::NullableString _path;
};

template <class T>
concept HasTemplateAttribute = requires {
    { T::Template() } -> std::convertible_to<TemplateAttribute>;
};

}  // namespace Orvane

#pragma once
// Composite formatting: "{index[,alignment][:format]}" items filled from the arguments, "{{" and "}}" for
// braces. Format texts often come from master data, so nothing here throws: an item that names an index beyond
// the arguments stays in the output as written; of a malformed item (or a lone '{') the '{' is copied and the
// scan goes on after it, so later items are still filled; a lone '}' is copied.
//
// Arguments: integers, floating values, bool ("True"/"False"), strings (a null const char* or null
// NullableString is empty), DateTime and TimeSpan. The item's format goes to the value's ToString; strings and
// bools ignore it. Alignment pads with spaces to that many UTF-16 units, right-aligned when positive,
// left-aligned when negative; an alignment of a million or more makes the item malformed.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/core/TimeSpan.h"

namespace Sys {

// One argument. Text given as string_view or const char* is viewed, not copied: keep a FormatArg within the
// call it is made for.
class FormatArg {
public:
    using Value = std::variant<int32_t, int64_t, uint64_t, double, float, bool, std::string, std::string_view,
                               const char*, NullableString, DateTime, TimeSpan>;

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : _value(Pick(v)) {}
    FormatArg(bool v) : _value(v) {}
    FormatArg(char c) : _value(std::string(1, c)) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(std::string v) : _value(std::move(v)) {}
    FormatArg(std::string_view v) : _value(v) {}
    FormatArg(const char* v) : _value(v) {}
    FormatArg(NullableString v) : _value(std::move(v)) {}
    FormatArg(DateTime v) : _value(v) {}
    FormatArg(TimeSpan v) : _value(v) {}

    const Value& Get() const noexcept { return _value; }
    // The value's text with the item's format (empty: the default text).
    std::string ToString(std::string_view format = {}) const;

private:
    template <class T>
    static Value Pick(T v) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) return static_cast<int32_t>(v);
        else if constexpr (std::is_signed_v<T>) return static_cast<int64_t>(v);
        else if constexpr (sizeof(T) < 4) return static_cast<int32_t>(v);
        else return static_cast<uint64_t>(v);
    }

    Value _value;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list);
    }
}

}  // namespace Sys

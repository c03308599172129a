/*
 * Wraps an optional string so that reading it needs no null check, while comparison and hashing
 * still tell null from empty. The reading accessors go through Value(), which answers a shared
 * empty string for null.
 */
#pragma once
// A string that can be null, distinct from empty. Table columns, server fields and lookups that may answer
// "none" use it; an empty string is a real value.

#include <compare>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace Sys {

class NullableString {
public:
    NullableString() = default;  // null
    NullableString(std::nullptr_t) {}
    // A null pointer has to be caught here, since building a std::string from one is undefined.
    NullableString(const char* s) { if (s) _value = std::string(s); }
    NullableString(std::string s) : _value(std::move(s)) {}
    NullableString(std::string_view s) : _value(std::string(s)) {}
    NullableString(std::optional<std::string> s) : _value(std::move(s)) {}

    bool IsNull() const noexcept { return !_value.has_value(); }
    bool HasValue() const noexcept { return _value.has_value(); }
    bool IsNullOrEmpty() const noexcept { return !_value || _value->empty(); }
    // The text, or "" when null.
    const std::string& Value() const noexcept { return _value ? *_value : Empty(); }
    const std::string& operator*() const noexcept { return Value(); }
    const std::string* operator->() const noexcept { return &Value(); }
    // The view points into this object's text, so it must not outlive the object or a change to
    // it.
    std::string_view View() const noexcept { return Value(); }
    const std::optional<std::string>& Optional() const noexcept { return _value; }

    // Null equals only null; a null never equals "".
    friend bool operator==(const NullableString& a, const NullableString& b) { return a._value == b._value; }
    friend bool operator==(const NullableString& a, std::string_view b) { return a._value && *a._value == b; }
    friend bool operator==(const NullableString& a, const std::string& b) { return a._value && *a._value == b; }
    // Takes pointers itself because a null one must not reach std::string; it matches only a null
    // string.
    friend bool operator==(const NullableString& a, const char* b) {
        return b ? (a._value && *a._value == b) : !a._value;
    }
    // std::optional orders null before any text: null, then "", then "a".
    friend bool operator<(const NullableString& a, const NullableString& b) { return a._value < b._value; }
    friend std::ostream& operator<<(std::ostream& os, const NullableString& s) {
        return s._value ? (os << *s._value) : (os << "(null)");
    }

private:
    // A static object lets Value() return a reference that stays valid after the null string is
    // gone.
    static const std::string& Empty() noexcept {
        static const std::string empty;
        return empty;
    }
    std::optional<std::string> _value;
};

inline bool IsNullOrEmpty(const NullableString& s) noexcept { return s.IsNullOrEmpty(); }

}  // namespace Sys

template <>
struct std::hash<Sys::NullableString> {
    size_t operator()(const Sys::NullableString& s) const noexcept {
        // Null gets a fixed hash; a text that happens to share it is still told apart by
        // operator==.
        return s.IsNull() ? 0x9e3779b9u : std::hash<std::string>{}(s.Value());
    }
};

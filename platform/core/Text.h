#pragma once
// Ordinal string helpers with the runtime's results (UTF-8 text in, UTF-8 text out).

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Sys {

// Every piece between separators, empty ones included: "a,,b" gives "a", "", "b"; "" gives one empty piece.
// An empty separator string gives the whole text as the only piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// Every non-overlapping occurrence, left to right. An empty oldValue is an ArgumentException.
std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue);

std::string Join(std::string_view separator, std::span<const std::string> values);
std::string Join(std::string_view separator, std::span<const std::string_view> values);
std::string Join(std::string_view separator, std::initializer_list<std::string_view> values);

// Ordinal. An empty value is contained in, starts and ends every text.
bool Contains(std::string_view text, std::string_view value) noexcept;
bool Contains(std::string_view text, char value) noexcept;
bool StartsWith(std::string_view text, std::string_view value) noexcept;
bool EndsWith(std::string_view text, std::string_view value) noexcept;

// ASCII letters only; every other byte is kept.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);

// The runtime's ordinal order: UTF-16 code unit by code unit (so U+FFFF sorts after U+10000, unlike bytes).
// Returns a negative number, 0 or a positive number. Ill-formed UTF-8 compares by its bytes.
int CompareOrdinal(std::string_view a, std::string_view b) noexcept;

}  // namespace Sys

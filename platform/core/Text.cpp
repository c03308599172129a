/*
 * Splits, replaces, joins, searches, changes case and compares, working on the bytes of UTF-8
 * text. Only CompareOrdinal decodes characters, because its order is that of UTF-16 and differs
 * from byte order. The functions share no state, and the ones that build text return new strings,
 * so results do not refer to the arguments.
 */
#include "platform/core/Text.h"

#include "platform/core/Exception.h"
#include "platform/core/Utf.h"

namespace Sys {

std::vector<std::string> Split(std::string_view text, char separator) {
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        // Searching resumes after the whole separator, so matches do not overlap: "aaa" split by
        // "aa" gives "" and "a". After a separator at the very end, start equals the text's size
        // and the last piece is empty.
        start = at + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue) {
    // An empty oldValue would match at every position without moving start, and the loop would not
    // end.
    if (oldValue.empty()) throw ArgumentException("String cannot be of zero length. (Parameter 'oldValue')");
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t at = text.find(oldValue, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        // The inserted text is not searched again: replacing "aa" by "a" in "aaa" gives "aa", not
        // "a".
        out.append(newValue);
        start = at + oldValue.size();
    }
    out.append(text.substr(start));
    return out;
}

namespace {
template <class Range>
std::string JoinRange(std::string_view separator, const Range& values) {
    std::string out;
    // A flag rather than a test for empty output, so that a leading empty value still gets its
    // separator: "" and "a" joined by "," give ",a".
    bool first = true;
    for (const auto& v : values) {
        if (!first) out.append(separator);
        out.append(v);
        first = false;
    }
    return out;
}
}  // namespace

std::string Join(std::string_view separator, std::span<const std::string> values) {
    return JoinRange(separator, values);
}
std::string Join(std::string_view separator, std::span<const std::string_view> values) {
    return JoinRange(separator, values);
}
std::string Join(std::string_view separator, std::initializer_list<std::string_view> values) {
    return JoinRange(separator, values);
}

bool Contains(std::string_view text, std::string_view value) noexcept {
    return text.find(value) != std::string_view::npos;
}
bool Contains(std::string_view text, char value) noexcept { return text.find(value) != std::string_view::npos; }
bool StartsWith(std::string_view text, std::string_view value) noexcept { return text.starts_with(value); }
bool EndsWith(std::string_view text, std::string_view value) noexcept { return text.ends_with(value); }

std::string ToUpperInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes of multi-byte UTF-8 characters lie outside the ASCII range, so they cannot match
        // and the text stays well-formed.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

int CompareOrdinal(std::string_view a, std::string_view b) noexcept {
    // UTF-8 byte order is code point order; it differs from UTF-16 order only where a character beyond U+FFFF
    // (a surrogate pair, D800..DFFF) meets one in U+E000..U+FFFF.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la, lb;
        bool va, vb;
        const char32_t ca = Detail::DecodeUtf8(a, i, la, va);
        const char32_t cb = Detail::DecodeUtf8(b, j, lb, vb);
        if (!va || !vb) break;  // fall back to bytes from here
        if (ca != cb) {
            // The first UTF-16 unit of the character. U+10000 gives D800, which is below FFFF, so
            // it sorts before U+FFFF.
            const auto firstUnit = [](char32_t c) -> char32_t { return c >= 0x10000 ? 0xD800 + ((c - 0x10000) >> 10) : c; };
            const char32_t ua = firstUnit(ca), ub = firstUnit(cb);
            if (ua != ub) return ua < ub ? -1 : 1;
            // Same first unit means two pairs with the same high surrogate, such as U+10000 and
            // U+10001. The low surrogate then decides, and it grows with the code point.
            return ca < cb ? -1 : 1;
        }
        i += la;
        j += lb;
    }
    // Reached when one text has run out or a sequence is ill-formed. In the first case the shorter
    // text sorts first, and two equal texts give 0.
    const int c = a.substr(i).compare(b.substr(j));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace Sys

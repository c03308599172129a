/*
 * Builds rich-text markup, rewrites and splits texts, and converts them to integers or colours.
 * The tag builders meet in Wrap and the newline, space and slash helpers in ReplaceAll; both treat
 * their input as plain bytes and do not escape markup already in it. Splitting walks UTF-8
 * sequences but counts UTF-16 units. The two conversions log a failure and still return a value.
 */
#include "app/common/ext/StringExtension.h"

#include <charconv>
#include <cstdint>

#include "platform/core/Debug.h"
#include "platform/engine/ColorUtility.h"

namespace {
std::string Wrap(std::string_view open, std::string_view s, std::string_view close) {
    std::string out;
    out.reserve(open.size() + s.size() + close.size());
    out.append(open).append(s).append(close);
    return out;
}

// Goes left to right and resumes after each match in the source, so inserted text is not searched
// again. The pattern must not be empty: it would match at the same position forever.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// Length in bytes of the UTF-8 sequence starting with lead (1 for stray bytes, so the walk always advances).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

std::string StringExtension::Coloring(std::string_view s, std::string_view color) {
    std::string open = "<color=";
    open.append(color).push_back('>');
    return Wrap(open, s, "</color>");
}

std::string StringExtension::Resize(std::string_view s, int size) {
    std::string open = "<size=";
    open.append(std::to_string(size)).push_back('>');
    return Wrap(open, s, "</size>");
}

std::string StringExtension::Bold(std::string_view s) { return Wrap("<b>", s, "</b>"); }
std::string StringExtension::Italic(std::string_view s) { return Wrap("<i>", s, "</i>"); }

std::string StringExtension::Hyperlink(std::string_view s, std::string_view url) {
    std::string open = "<link=";
    open.append(url).push_back('>');
    return Wrap(open, s, "</link>");
}

std::vector<std::string> StringExtension::SubstringAtCount(std::string_view s, int count) {
    std::vector<std::string> pieces;
    if (s.empty() || count <= 0) return pieces;
    std::string piece;
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = SequenceLength(static_cast<unsigned char>(s[i]));
        // A sequence cut off by the end of the text is taken as far as it goes, so the index
        // cannot pass the end.
        if (i + len > s.size()) len = s.size() - i;
        const int width = len == 4 ? 2 : 1;  // a character outside the basic plane is two UTF-16 units
        piece.append(s.substr(i, len));
        units += width;
        i += len;
        // A character is not split, so a piece may run one unit over: with a count of 3, "ab" and
        // a four-byte character make one piece of 4 units.
        if (units >= count) {
            pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            piece.clear();
            units = 0;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::string StringExtension::ToNormalizationNewLine(std::string_view s) { return ReplaceAll(s, "\\n", "\n"); }

std::string StringExtension::ToIgnoreNewLine(std::string_view s) {
    return ReplaceAll(ReplaceAll(s, "\\n", ""), "\n", "");
}

std::string StringExtension::ToNormalizationSpace(std::string_view s) {
    return ReplaceAll(s, " ", "<alpha=#00>A<alpha=#FF>");
}

std::string StringExtension::ToIgnoreSpace(std::string_view s) {
    // The three bytes are the ideographic space in UTF-8.
    return ReplaceAll(ReplaceAll(s, " ", ""), "\xE3\x80\x80", "");
}

std::string StringExtension::ToParseSlash(std::string_view s) { return ReplaceAll(s, "\\", "/"); }

std::string StringExtension::ToAddValue(std::string_view s, int value) {
    // The integer forms accepted: optional surrounding spaces and one leading sign.
    std::string_view t = s;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // from_chars rejects a leading plus, so it is dropped here; "+-5" keeps its plus and therefore
    // fails to parse.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
    std::int32_t parsed = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    // The whole text has to be consumed, so "12a" fails, as does a number beyond 32 bits.
    if (t.empty() || error != std::errc() || end != t.data() + t.size()) {
        Sys::Debug::LogError("整数化に失敗");
        return std::string(s);
    }
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 gives -2147483648.
    const auto sum = static_cast<std::uint32_t>(parsed) + static_cast<std::uint32_t>(value);
    return std::to_string(static_cast<std::int32_t>(sum));
}

Engine::Color StringExtension::ToColor(std::string_view s) {
    Engine::Color color;
    if (!Engine::ColorUtility::TryParseHtmlString(s, color)) Sys::Debug::LogWarning("Unknown Color Code" + std::string(s));
    return color;
}

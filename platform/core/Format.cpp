/*
 * Fills composite format texts with argument values. FormatArgs walks the text once, copying plain
 * characters and folding doubled braces, and hands each other '{' to ParseItem, which returns the
 * item's index, alignment, value format and end, or nothing. A usable item becomes text through
 * FormatArg::ToString, is padded and appended, and the walk resumes at the item's end. Inserted
 * argument text is not scanned again for items.
 */
#include "platform/core/Format.h"

#include <optional>

#include "platform/core/NumberFormat.h"
#include "platform/core/Utf.h"

namespace Sys {

namespace {

constexpr int64_t MaxIndex = 1'000'000;
constexpr int64_t MaxAlignment = 1'000'000;

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

struct Item {
    size_t index = 0;
    int64_t alignment = 0;
    std::string_view format;
    size_t end = 0;  // one past the closing '}'
};

// Parses the item that starts at f[open] == '{'; nullopt when it is malformed.
std::optional<Item> ParseItem(std::string_view f, size_t open) {
    Item item;
    size_t i = open + 1;
    const auto skipSpaces = [&] {
        while (i < f.size() && f[i] == ' ') ++i;
    };
    // The index must follow the brace at once: "{ 0}" is malformed, while "{0 , 5}" parses because
    // spaces around the comma are skipped.
    if (i >= f.size() || f[i] < '0' || f[i] > '9') return std::nullopt;
    int64_t index = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        index = index * 10 + (f[i++] - '0');
        // Checking after each digit stops a long run of digits well before int64_t could overflow;
        // 999999 is the largest index that parses.
        if (index >= MaxIndex) return std::nullopt;
    }
    item.index = static_cast<size_t>(index);
    skipSpaces();
    if (i < f.size() && f[i] == ',') {
        ++i;
        skipSpaces();
        bool negative = false;
        if (i < f.size() && f[i] == '-') {
            negative = true;
            ++i;
        }
        if (i >= f.size() || f[i] < '0' || f[i] > '9') return std::nullopt;
        int64_t width = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            width = width * 10 + (f[i++] - '0');
            if (width >= MaxAlignment) return std::nullopt;
        }
        item.alignment = negative ? -width : width;
        skipSpaces();
    }
    if (i < f.size() && f[i] == ':') {
        const size_t start = ++i;
        while (i < f.size() && f[i] != '}') {
            // The format runs to the first '}' and cannot hold a brace itself. Giving up here lets
            // the inner '{' be tried later as an item of its own.
            if (f[i] == '{') return std::nullopt;
            ++i;
        }
        item.format = f.substr(start, i - start);
    }
    if (i >= f.size() || f[i] != '}') return std::nullopt;
    item.end = i + 1;
    return item;
}

}  // namespace

// Each alternative of Value has a lambda of its exact type, so a bool does not slide into an
// integer overload. Every lambda must return std::string, as std::visit needs one common result
// type.
std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        Overload{
            [&](int32_t v) { return Sys::ToString(v, format); },
            [&](int64_t v) { return Sys::ToString(v, format); },
            [&](uint64_t v) { return Sys::ToString(v, format); },
            [&](double v) { return Sys::ToString(v, format); },
            [&](float v) { return Sys::ToString(v, format); },
            [](bool v) { return std::string(v ? "True" : "False"); },
            [](const std::string& v) { return v; },
            [](std::string_view v) { return std::string(v); },
            [](const char* v) { return v ? std::string(v) : std::string(); },
            [](const NullableString& v) { return v.Value(); },
            [&](const DateTime& v) { return v.ToString(format); },
            [&](const TimeSpan& v) { return v.ToString(format); },
        },
        _value);
}

std::string FormatArgs(std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == '}') {
            // "}}" is one brace; a lone one is copied.
            out += '}';
            i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before ParseItem, so "{{{0}}}" with the argument 7 gives "{7}": one brace, the
        // item, one brace.
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const auto item = ParseItem(f, i);
        if (!item || item->index >= args.size()) {
            // Left as written: the text up to the closing brace, or just the '{' when there is none.
            const size_t close = item ? item->end : f.find('}', i);
            // A malformed item gives up only its '{', even if a '}' follows: in "{x {0}" the
            // second item is still filled.
            if (close == std::string_view::npos || !item) {
                out += '{';
                ++i;
            } else {
                out.append(f.substr(i, close - i));
                i = close;
            }
            continue;
        }
        std::string text = args[item->index].ToString(item->format);
        const int64_t width = item->alignment < 0 ? -item->alignment : item->alignment;
        const size_t length = Utf16Length(text);
        // Without an alignment the width is 0 and nothing is padded; text longer than the width is
        // kept whole, not cut.
        if (static_cast<int64_t>(length) < width) {
            const size_t pad = static_cast<size_t>(width) - length;
            if (item->alignment > 0) text.insert(0, pad, ' ');
            else text.append(pad, ' ');
        }
        out += text;
        i = item->end;
    }
    return out;
}

}  // namespace Sys

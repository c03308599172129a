/*
 * Decodes UTF-8 one code point at a time and builds the UTF-16 view of text and the trimming on
 * that single decoder. Conversions and lengths walk the text by the byte count the decoder
 * reports, so they agree on how ill-formed input is split. Substrings go through a UTF-16 copy of
 * the whole text and back, so their cost grows with the text and not with the piece taken.
 * Trimming keeps byte offsets instead and cuts the original bytes, so what it keeps is never
 * re-encoded. No state is held between calls.
 */
#include "platform/core/Utf.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Exception.h"

namespace Sys {

namespace Detail {

// The caller must pass pos < text.size(), since the lead byte is read unchecked. The lead gives
// the number of continuation bytes and the top bits; each further byte adds six bits. E2 82 AC
// runs 0x2, 0x82, 0x20AC.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length, bool& valid) noexcept {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    length = 1;
    valid = false;
    if (lead < 0x80) {
        valid = true;
        return lead;
    }
    int need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only begin overlong forms of ASCII, so they end in the last branch together
    // with stray continuation bytes and F5..FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        // A smaller second byte would spell a value below 0x800, which has a shorter form; the
        // 0x90 limit after F0 does the same for values below 0x10000.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        if (pos + static_cast<size_t>(k) >= text.size()) return 0xFFFD;
        const unsigned char b = byte(pos + static_cast<size_t>(k));
        const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0xFFFD;  // the bytes read so far form one ill-formed subsequence
        cp = (cp << 6) | (b & 0x3F);
        // Grows only after a byte is accepted, so the byte that breaks a sequence is decoded again
        // as a lead: E2 82 41 gives one U+FFFD of length 2, then "A".
        length = static_cast<size_t>(k) + 1;
    }
    valid = true;
    return cp;
}

}  // namespace Detail

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {


// The code points of the text with their byte spans; ill-formed bytes are marked.
struct Unit {
    size_t offset;
    size_t length;
    char32_t cp;
    // Tells ill-formed bytes from a U+FFFD that is really spelled out in the text, as both have
    // the same cp.
    bool valid;
};

// The units follow each other without gaps and cover the whole text, so any run of them maps back
// to one byte range.
std::vector<Unit> Decode(std::string_view text) {
    std::vector<Unit> units;
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        bool valid;
        const char32_t cp = Detail::DecodeUtf8(text, pos, len, valid);
        units.push_back({pos, len, cp, valid});
        pos += len;
    }
    return units;
}

std::u32string ToSet(std::string_view utf8) {
    std::u32string set;
    for (const Unit& u : Decode(utf8)) {
        // Skipping ill-formed units keeps U+FFFD out of the set unless the caller wrote it there.
        if (u.valid) set += u.cp;
    }
    return set;
}

// Narrows the half-open unit range [first, last) from the chosen ends, then copies its bytes. For
// C2 A0 78 20 with white space removed, the range shrinks from [0, 3) to [1, 2), which is bytes 2
// to 3, "x". An ill-formed unit stops either loop.
std::string TrimWith(std::string_view text, const std::function<bool(char32_t)>& remove, bool start, bool end) {
    const std::vector<Unit> units = Decode(text);
    size_t first = 0, last = units.size();
    if (start) {
        while (first < last && units[first].valid && remove(units[first].cp)) ++first;
    }
    if (end) {
        while (last > first && units[last - 1].valid && remove(units[last - 1].cp)) --last;
    }
    // Covers empty text and text removed entirely; without it units[first] could be read past the
    // end.
    if (first == last) return {};
    const size_t from = units[first].offset;
    const size_t to = units[last - 1].offset + units[last - 1].length;
    return std::string(text.substr(from, to - from));
}

// As the runtime: an empty set of characters trims white space.
bool InSet(std::u32string_view set, char32_t c) {
    return set.empty() ? IsWhiteSpace(c) : set.find(c) != std::u32string_view::npos;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        size_t len;
        bool valid;
        const char32_t cp = Detail::DecodeUtf8(utf8, pos, len, valid);
        pos += len;
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its lower ten
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size: a unit outside ASCII needs two or three bytes, and the string then
    // grows.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half was consumed with the high one; reading it again would add a stray
            // U+FFFD.
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::string CodePointToUtf8(char32_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

// Equals Utf8ToUtf16(utf8).size() without building the string; an ill-formed subsequence counts 1
// in both.
size_t Utf16Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t len;
        bool valid;
        n += Detail::DecodeUtf8(utf8, pos, len, valid) >= 0x10000 ? 2 : 1;
        pos += len;
    }
    return n;
}

std::string Utf16Substring(std::string_view utf8, int start) {
    const std::u16string units = Utf8ToUtf16(utf8);
    // The sign is tested before the cast, which would turn a negative start into a huge size. A
    // start equal to the length is allowed and gives an empty string.
    if (start < 0 || static_cast<size_t>(start) > units.size())
        throw ArgumentOutOfRangeException("startIndex cannot be larger than length of string.");
    return Utf16ToUtf8(std::u16string_view(units).substr(static_cast<size_t>(start)));
}

std::string Utf16Substring(std::string_view utf8, int start, int length) {
    const std::u16string units = Utf8ToUtf16(utf8);
    if (start < 0 || static_cast<size_t>(start) > units.size())
        throw ArgumentOutOfRangeException("startIndex cannot be larger than length of string.");
    // Subtracting cannot wrap, because start was checked against the size just above, whereas
    // start + length could overflow an int.
    if (length < 0 || static_cast<size_t>(length) > units.size() - static_cast<size_t>(start))
        throw ArgumentOutOfRangeException("Index and length must refer to a location within the string.");
    return Utf16ToUtf8(std::u16string_view(units).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

bool IsWhiteSpace(char32_t c) noexcept {
    // Settles everything up to the space, and the next line rejects 0x21..0x84, so ASCII text
    // never reaches the long comparison.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string Trim(std::string_view text) { return TrimWith(text, IsWhiteSpace, true, true); }
std::string TrimStart(std::string_view text) { return TrimWith(text, IsWhiteSpace, true, false); }
std::string TrimEnd(std::string_view text) { return TrimWith(text, IsWhiteSpace, false, true); }

std::string Trim(std::string_view text, std::u32string_view chars) {
    // The lambda holds only a view of chars, which is enough because TrimWith calls it before
    // returning and does not keep it.
    return TrimWith(text, [chars](char32_t c) { return InSet(chars, c); }, true, true);
}
std::string TrimStart(std::string_view text, std::u32string_view chars) {
    return TrimWith(text, [chars](char32_t c) { return InSet(chars, c); }, true, false);
}
std::string TrimEnd(std::string_view text, std::u32string_view chars) {
    return TrimWith(text, [chars](char32_t c) { return InSet(chars, c); }, false, true);
}
// The temporary set lives until the end of the full expression, so the view into it stays valid
// for the whole inner call.
std::string Trim(std::string_view text, std::string_view chars) { return Trim(text, std::u32string_view(ToSet(chars))); }
std::string TrimStart(std::string_view text, std::string_view chars) {
    return TrimStart(text, std::u32string_view(ToSet(chars)));
}
std::string TrimEnd(std::string_view text, std::string_view chars) {
    return TrimEnd(text, std::u32string_view(ToSet(chars)));
}

}  // namespace Sys

/*
 * Converts between bytes and text forms: Base64, percent-escapes and UTF-16LE. Base64 decoding has
 * two stages: a table-driven loop handles clean groups of four, and DecodeSlowly() appends
 * whatever follows the first irregular group. Both use the same lookup table, which is derived
 * from the encoder's alphabet so the two directions cannot drift apart. The UTF-16 functions only
 * split and join code units here and leave the conversion itself to Sys. All functions are
 * stateless.
 */
#include "platform/crypto/Encoding.h"

#include "platform/core/Exception.h"
#include "platform/core/Utf.h"

namespace Crypto {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte's Base64 value (0 to 63); Invalid for anything else ('=' and white space included).
constexpr std::uint8_t Invalid = 0xFF;
// Built at compile time with 256 entries, so any byte can be an index without a range check.
struct DecodeTable {
    std::uint8_t value[256];
    constexpr DecodeTable() : value{} {
        for (auto& v : value) v = Invalid;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
};
constexpr DecodeTable Decode;

int Base64Value(char c) {
    const std::uint8_t v = Decode.value[static_cast<unsigned char>(c)];
    return v == Invalid ? -1 : v;
}

// The careful form: white space skipped, then the length, the padding and every character checked.
void DecodeSlowly(std::string_view text, std::vector<std::uint8_t>& out) {
    // The white space has to go first, because the length and padding rules apply to the remaining
    // characters only.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0)
        throw Sys::FormatException("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    // Counts at most two trailing '='. A third one, as in "A===", stays among the characters and
    // is rejected by the loop below.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    // Collects six bits per character and emits a byte whenever eight are present. For "TQ==", 19
    // and 16 give 1232 with 12 bits; shifting right by 4 yields 77 (0x4D), and the 4 leftover bits
    // are dropped. Older bits overflowing out of acc do no harm, as they were already emitted.
    std::uint32_t acc = 0;
    std::size_t bits = 0;
    for (std::size_t i = 0; i < clean.size() - padding; ++i) {
        int v = Base64Value(clean[i]);
        if (v < 0) throw Sys::FormatException("The input is not a valid Base-64 string: it contains a non-base 64 character.");
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    std::string out((data.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    const std::uint8_t* p = data.data();
    const std::size_t whole = data.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
        o[0] = Alphabet[v >> 18];
        o[1] = Alphabet[(v >> 12) & 63];
        o[2] = Alphabet[(v >> 6) & 63];
        o[3] = Alphabet[v & 63];
    }
    const std::size_t rest = data.size() - whole;
    // One or two bytes remain and are padded with zero bits. The single byte 0x4D becomes
    // 0x4D0000, whose top two sextets are 19 and 16, giving "TQ==".
    if (rest > 0) {
        const std::uint32_t v = (std::uint32_t{p[whole]} << 16) | (rest == 2 ? std::uint32_t{p[whole + 1]} << 8 : 0u);
        o[0] = Alphabet[v >> 18];
        o[1] = Alphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    // Whole groups of four plain alphabet characters are decoded straight; the first group holding anything
    // else (padding, white space, a foreign character) hands the rest to the careful form, which gives the same
    // bytes and the same errors as if it had read the whole text.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    // Unsigned, because a plain char above 0x7F could be a negative table index.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* o = out.data();
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4, o += 3) {
        const std::uint32_t a = Decode.value[in[i]], b = Decode.value[in[i + 1]], c = Decode.value[in[i + 2]],
                            d = Decode.value[in[i + 3]];
        // Valid values fit in six bits, while Invalid has the top two bits set, so one test covers
        // all four characters.
        if ((a | b | c | d) & 0xC0) break;
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    // Cuts the buffer to the bytes written, since DecodeSlowly() appends at the end. "QUJDRA=="
    // starts with room for 6, is cut to 3 after "QUJD", and gets its fourth byte from "RA==".
    out.resize(static_cast<std::size_t>(o - out.data()));
    if (i < text.size()) DecodeSlowly(text.substr(i), out);
    return out;
}

std::string EscapeDataString(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that the shift below gives a digit index of 0 to 15 for non-ASCII bytes
        // too.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return out;
}

std::string UnescapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied literally.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Skips the digits, so a decoded byte is not examined again: "%2541" becomes "%41",
            // not "A". A '+' stays a '+'.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::u16string units = Sys::Utf8ToUtf16(text);
    std::vector<std::uint8_t> out;
    out.reserve(units.size() * 2);
    // Low byte first: U+20AC gives AC 20. Characters beyond U+FFFF arrive as two surrogate units
    // and take four bytes.
    for (char16_t u : units) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    std::string out = Sys::Utf16ToUtf8(units);
    // The halved size above leaves out an odd last byte, so 41 00 42 gives "A" followed by U+FFFD.
    if (bytes.size() % 2 != 0) out += Sys::CodePointToUtf8(0xFFFD);
    return out;
}

}  // namespace Crypto

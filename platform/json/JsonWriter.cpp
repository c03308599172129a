/*
 * Out-of-line half of the writer: buffer growth, number formatting for doubles and string
 * escaping. Output is appended at _size in one buffer: Reserve hands out a pointer, bytes are
 * written there, and only then does _size advance. Doubles pass through a stack buffer first,
 * where std::to_chars finds the digits, and are then laid out again in this format.
 */
#include "platform/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/json/JsonException.h"

namespace Json {

namespace {

// Escape class of each byte: 0 copy, 1 short escape, 2 \u00XX.
constexpr unsigned char EscapeKind(unsigned char c) {
    // Must come before the range test: \b, \f, \n, \r and \t are also below 0x20 and would
    // otherwise get the six-byte form.
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') return 1;
    if (c < 0x20) return 2;
    // Bytes from 0x80 up land here too, so UTF-8 sequences pass through unchecked.
    return 0;
}

struct EscapeTable {
    unsigned char kind[256];
    constexpr EscapeTable() : kind{} {
        for (int i = 0; i < 256; ++i) kind[i] = EscapeKind(static_cast<unsigned char>(i));
    }
};
constexpr EscapeTable kEscape;

char ShortEscape(unsigned char c) {
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    // Callers pass only bytes of kind 1, so tab is all that remains.
    default: return 't';
    }
}

// Lays out shortest digits d (no point) with decimal exponent e (value = d[0].d[1..] x 10^e) in our form.
std::size_t LayOutDouble(char* out, bool negative, const char* digits, int count, int exponent, bool plain) {
    char* p = out;
    if (negative) *p++ = '-';
    if (plain) {
        // Digits "12345" with exponent 3 give 1234.5; "15" with exponent 2 gives 150.
        if (exponent >= 0) {
            // Integer part has exponent+1 digits, zero-padded when the digits run out.
            for (int i = 0; i <= exponent; ++i) *p++ = i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                *p++ = '.';
                for (int i = exponent + 1; i < count; ++i) *p++ = digits[i];
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            // Digits "5" with exponent -3 get two zeros after the point: 0.005.
            for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
            for (int i = 0; i < count; ++i) *p++ = digits[i];
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i) *p++ = digits[i];
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        auto r = std::to_chars(p, p + 8, exponent < 0 ? -exponent : exponent);
        p = r.ptr;
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t FormatDoubleTo(char* out, double value) {
    if (!std::isfinite(value)) {
        throw JsonSerializationException("JSON cannot express NaN or an infinity");
    }
    // Without this, zero would fail the plain range test below and come out as 0E+0.
    if (value == 0) {  // also -0
        out[0] = '0';
        return 1;
    }
    const bool negative = value < 0;
    const double magnitude = negative ? -value : value;
    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]xx
    char sci[40];
    // For 1234.5 this yields 1.2345e+03, which the loops below split into digits "12345" and
    // exponent 3. Shortest form needs at most 17 digits, so digits[24] is enough.
    auto r = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
    char digits[24];
    int count = 0;
    const char* p = sci;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    ++p;  // 'e'
    bool expNegative = *p == '-';
    ++p;  // sign
    for (; p < r.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (expNegative) exponent = -exponent;
    const bool plain = magnitude >= 1e-4 && magnitude < 1e15;
    return LayOutDouble(out, negative, digits, count, exponent, plain);
}

}  // namespace

void JsonWriter::Grow(std::size_t count) {
    // Doubling keeps repeated appends cheap, but a large request can exceed it: 250 bytes used of
    // 256 plus 600 more needs 850, not 512. After Release the buffer is empty and doubling gives
    // 0, so need decides. Resizing may move the buffer, which makes pointers from earlier Reserve
    // calls stale.
    const std::size_t need = _size + count;
    std::size_t capacity = _buffer.size() * 2;
    if (capacity < need) capacity = need;
    _buffer.resize(capacity);
}

void JsonWriter::WriteDouble(double value) {
    char* p = Reserve(48);
    // _size changes only after formatting succeeds, so a NaN that throws leaves the text as it
    // was.
    _size += FormatDoubleTo(p, value);
}

std::string FormatDouble(double value) {
    char buf[48];
    return std::string(buf, FormatDoubleTo(buf, value));
}

void JsonWriter::WriteString(std::string_view value) {
    const char* data = value.data();
    const std::size_t n = value.size();
    // Most strings need no escape: room for the quotes and the bytes as they are, grown only when one comes.
    char* out = Reserve(n + 2);
    char* p = out;
    *p++ = '"';
    std::size_t i = 0;
    while (i < n && kEscape.kind[static_cast<unsigned char>(data[i])] == 0) ++i;
    // The first i bytes need no escape and go over in one block.
    std::memcpy(p, data, i);
    p += i;
    if (i == n) {
        *p++ = '"';
        _size += static_cast<std::size_t>(p - out);
        return;
    }
    // An escape: the rest goes the long way, each escape at most six bytes.
    _size += static_cast<std::size_t>(p - out);
    // From here out and p must not be used: WriteRaw may grow the buffer and move it. It appends
    // at _size, which is why the prefix was counted first.
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        const unsigned char kind = kEscape.kind[c];
        if (kind == 0) {
            WriteRaw(data[i]);
        } else if (kind == 1) {
            const char esc[2] = {'\\', ShortEscape(c)};
            WriteRaw(std::string_view(esc, 2));
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            WriteRaw(std::string_view(esc, 6));
        }
    }
    WriteRaw('"');
}

}  // namespace Json

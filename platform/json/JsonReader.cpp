/*
 * Reads JSON from a byte range in memory, one value per call, moving a single position _p from
 * _begin towards _end. A value read skips leading white space, checks the token it meets and
 * either returns with _p just behind the value or throws a JsonParseException that carries a byte
 * offset. Strings are scanned and checked in full first and decoded only if they hold an escape.
 * Containers are entered, then walked by asking for the next element and reading it; ReadEnd
 * finally rejects trailing data.
 */
#include "platform/json/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/Utf.h"
#include "platform/json/JsonException.h"

namespace Json {

namespace {

// Bytes that end the plain run of a string: quote, backslash, control characters, non-ASCII.
struct StringSpecialTable {
    // Indexed by the byte as unsigned char: a plain char can be negative for non-ASCII bytes and
    // would index before the array.
    bool special[256];
    constexpr StringSpecialTable() : special{} {
        for (int i = 0; i < 256; ++i) special[i] = i < 0x20 || i == '"' || i == '\\' || i >= 0x80;
    }
};
constexpr StringSpecialTable kStringSpecial;

inline bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at p (the caller checked that they are there).
int ReadHex4(const char* p) noexcept {
    // Each digit shifts the earlier ones up by four bits: 00e9 gives 0, 0, 0xE, 0xE9. The -1 for a
    // bad digit cannot be mistaken for a result, which lies in 0..0xFFFF.
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = HexValue(p[i]);
        if (h < 0) return -1;
        v = (v << 4) | h;
    }
    return v;
}


// Decodes the content of a string that ScanString already checked.
void DecodeEscapes(std::string_view raw, std::string& out) {
    out.reserve(out.size() + raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        const char* slash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
        if (!slash) {
            out.append(p, end);
            return;
        }
        out.append(p, slash);
        p = slash + 1;
        const char e = *p++;
        switch (e) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
            std::uint32_t cp = static_cast<std::uint32_t>(ReadHex4(p));
            p += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                const auto low = static_cast<std::uint32_t>(ReadHex4(p + 2));
                p += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            Sys::AppendUtf8(out, static_cast<char32_t>(cp));
            break;
        }
        default: out.push_back(e); break;  // " \ /
        }
    }
}

const char* TokenDescription(JsonToken t) {
    switch (t) {
    case JsonToken::None: return "the end of the input";
    case JsonToken::BeginObject: return "an object";
    case JsonToken::EndObject: return "'}'";
    case JsonToken::BeginArray: return "an array";
    case JsonToken::EndArray: return "']'";
    case JsonToken::Number: return "a number";
    case JsonToken::String: return "a string";
    case JsonToken::True:
    case JsonToken::False: return "a boolean";
    case JsonToken::Null: return "null";
    case JsonToken::ValueSeparator: return "','";
    case JsonToken::NameSeparator: return "':'";
    default: return "an invalid character";
    }
}

}  // namespace

void JsonReader::ThrowError(std::string_view what) const { ThrowErrorAt(Offset(), what); }

// The offset counts bytes from the start of the input, beginning at zero. It is passed in because
// a scan often finds the fault away from _p, for instance at a bad byte deep inside a string.
void JsonReader::ThrowErrorAt(std::size_t offset, std::string_view what) const {
    // Built with append: g++ 12 warns falsely (-Wrestrict) on operator+ chains here.
    std::string message("JSON parse error at offset ");
    message.append(std::to_string(offset));
    message.append(": ");
    message.append(what);
    throw JsonParseException(message);
}

// Judges by the first character alone: a t is reported as True even if "rue" does not follow,
// which the later read finds out. Only white space is consumed, so the call can be repeated, and
// the error paths use it to name what they found.
JsonToken JsonReader::PeekToken() {
    SkipWhiteSpace();
    if (_p >= _end) return JsonToken::None;
    switch (*_p) {
    case '{': return JsonToken::BeginObject;
    case '}': return JsonToken::EndObject;
    case '[': return JsonToken::BeginArray;
    case ']': return JsonToken::EndArray;
    case '"': return JsonToken::String;
    case 't': return JsonToken::True;
    case 'f': return JsonToken::False;
    case 'n': return JsonToken::Null;
    case ',': return JsonToken::ValueSeparator;
    case ':': return JsonToken::NameSeparator;
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return JsonToken::Number;
    default: return JsonToken::Invalid;
    }
}

void JsonReader::Expect(char c, const char* what) {
    SkipWhiteSpace();
    if (_p < _end && *_p == c) {
        ++_p;
        return;
    }
    std::string message("expected ");
    message.append(what);
    message.append(", found ");
    message.append(TokenDescription(PeekToken()));
    ThrowError(message);
}

// Needs _p on the first letter, with white space already skipped. The length test comes first so
// that memcmp cannot read past _end. Whatever follows the literal is left for the next read.
void JsonReader::ExpectLiteral(const char* literal, std::size_t length) {
    if (static_cast<std::size_t>(_end - _p) < length || std::memcmp(_p, literal, length) != 0) {
        ThrowError("invalid literal");
    }
    _p += length;
}

// The level is counted before the test, so level MaxDepth is still accepted and the next one
// throws. This also bounds the recursion of SkipValue, which passes through here for every
// container.
void JsonReader::Enter() {
    if (++_depth > MaxDepth) ThrowError("nesting deeper than 128 levels");
}

void JsonReader::ReadNull() {
    if (!ReadIsNull()) Expect('n', "null");
}

void JsonReader::ReadBeginObject() {
    Expect('{', "an object");
    Enter();
}

void JsonReader::ContainerError(const char* what) const { ThrowError(what); }

void JsonReader::ReadBeginArray() {
    Expect('[', "an array");
    Enter();
}

// Checks the multi-byte character at p and returns the position after it. The lead byte fixes the
// number of continuation bytes and sometimes a narrower range for the first of them: after E0 and
// F0 a smaller byte would be an overlong form, after F4 a larger one would lie above U+10FFFF.
// Lead bytes 80..C1 and F5..FF are refused outright. E2 82 AC, for example, has two continuation
// bytes and gives p + 3.
const char* JsonReader::ScanUtf8(const char* p) {
    const auto c = static_cast<unsigned char>(*p);
    int follow;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        follow = 1;
    } else if (c == 0xE0) {
        follow = 2;
        lo = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
        follow = 2;
    } else if (c == 0xED) {  // no UTF-16 surrogates
        follow = 2;
        hi = 0x9F;
    } else if (c == 0xF0) {
        follow = 3;
        lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        follow = 3;
    } else if (c == 0xF4) {
        follow = 3;
        hi = 0x8F;
    } else {
        ThrowErrorAt(static_cast<std::size_t>(p - _begin), "invalid UTF-8 in a string");
    }
    // The lead byte counts too: with follow = 2, three bytes must remain. The test has to come
    // before p[1] and its successors are read.
    if (_end - p <= follow) ThrowErrorAt(static_cast<std::size_t>(p - _begin), "invalid UTF-8 in a string");
    const auto c1 = static_cast<unsigned char>(p[1]);
    bool ok = c1 >= lo && c1 <= hi;
    for (int i = 2; i <= follow; ++i) {
        const auto ci = static_cast<unsigned char>(p[i]);
        ok = ok && ci >= 0x80 && ci <= 0xBF;
    }
    if (!ok) ThrowErrorAt(static_cast<std::size_t>(p - _begin), "invalid UTF-8 in a string");
    return p + 1 + follow;
}

// Scans from the opening quote, on which _p must stand, to the closing one and returns the text
// between them as a view into the input, escapes still undecoded. Escapes, surrogate pairs,
// control characters and UTF-8 are all checked here, which is what lets DecodeEscapes run without
// checks. _p moves only once the closing quote is found; on an error it still stands on the
// opening one.
std::string_view JsonReader::ScanString(bool& hadEscape) {
    const char* const start = _p + 1;
    const char* p = start;
    hadEscape = false;
    for (;;) {
        // Eight bytes at a time while none is special (quote, backslash, control, non-ASCII).
        while (_end - p >= 8) {
            std::uint64_t v;
            // memcpy allows any alignment. Byte order does not matter, because the test below asks
            // only whether some byte matched, not which.
            std::memcpy(&v, p, 8);
            constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
            // XOR turns a byte equal to the quote or backslash into zero, and (x - ones) & ~x &
            // highs sets the top bit of a zero byte: 0x22 ^ 0x22 = 0, 0 - 1 = 0xFF, and 0x80
            // remains. The same form with 0x20 marks control characters. A borrow can falsely mark
            // a neighbour of a real match, but nothing is marked without a real one, and the byte
            // loop then finds the exact place.
            const std::uint64_t quote = v ^ (ones * '"'), slash = v ^ (ones * '\\');
            const std::uint64_t zeroQuote = (quote - ones) & ~quote & highs;
            const std::uint64_t zeroSlash = (slash - ones) & ~slash & highs;
            const std::uint64_t low = (v - ones * 0x20) & ~v & highs;
            if ((zeroQuote | zeroSlash | low | (v & highs)) != 0) break;
            p += 8;
        }
        while (p < _end && !kStringSpecial.special[static_cast<unsigned char>(*p)]) ++p;
        if (p >= _end) ThrowErrorAt(static_cast<std::size_t>(start - 1 - _begin), "unterminated string");
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') break;
        if (c == '\\') {
            hadEscape = true;
            // Kept because p moves on before the surrogate checks, while their errors point at the
            // backslash of the first escape.
            const std::size_t at = static_cast<std::size_t>(p - _begin);
            if (_end - p < 2) ThrowErrorAt(at, "unterminated string");
            const char e = p[1];
            if (e == 'u') {
                if (_end - p < 6) ThrowErrorAt(at, "incomplete \\u escape");
                const int cp = ReadHex4(p + 2);
                if (cp < 0) ThrowErrorAt(at, "invalid \\u escape");
                p += 6;
                if (cp >= 0xDC00 && cp <= 0xDFFF) ThrowErrorAt(at, "lone low surrogate in a string");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (_end - p < 6 || p[0] != '\\' || p[1] != 'u') {
                        ThrowErrorAt(at, "lone high surrogate in a string");
                    }
                    // Bad hex digits give -1, which is below 0xDC00, so the range test refuses
                    // them as well.
                    const int low = ReadHex4(p + 2);
                    if (low < 0xDC00 || low > 0xDFFF) ThrowErrorAt(at, "lone high surrogate in a string");
                    p += 6;
                }
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
                       e == 't') {
                p += 2;
            } else {
                ThrowErrorAt(at, "invalid escape in a string");
            }
        } else if (c < 0x20) {
            ThrowErrorAt(static_cast<std::size_t>(p - _begin), "control character in a string");
        } else {
            p = ScanUtf8(p);
        }
    }
    _p = p + 1;
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::string_view JsonReader::ReadPropertyNameRaw() {
    SkipWhiteSpace();
    if (_p >= _end || *_p != '"') {
        std::string message("expected a property name, found ");
        message.append(TokenDescription(PeekToken()));
        ThrowError(message);
    }
    bool escaped;
    const std::string_view raw = ScanString(escaped);
    SkipWhiteSpace();
    if (_p >= _end || *_p != ':') ThrowError("expected ':' after a property name");
    ++_p;
    return raw;
}

// Reads sign and digits separately so that both integer widths can share it; the callers apply the
// limits of their type. start receives the offset of the first character, sign included, so that a
// range error can still point at the number after _p has passed it.
std::uint64_t JsonReader::ReadUnsignedMagnitude(bool& negative, std::size_t& start) {
    SkipWhiteSpace();
    start = Offset();
    negative = false;
    if (_p < _end && *_p == '-') {
        negative = true;
        ++_p;
    }
    if (_p >= _end || !IsDigit(*_p)) {
        // Back to the sign, if there was one, so that message and offset describe the token from
        // its beginning.
        _p = _begin + start;
        std::string message("expected an integer, found ");
        message.append(TokenDescription(PeekToken()));
        ThrowError(message);
    }
    std::uint64_t magnitude = 0;
    if (*_p == '0') {
        ++_p;
        if (_p < _end && IsDigit(*_p)) ThrowErrorAt(start, "leading zero in a number");
    } else {
        // 19 digits always fit in 64 bits; a 20th is checked.
        const char* const digitsStart = _p;
        const char* const fastEnd = _end - _p > 19 ? _p + 19 : _end;
        while (_p < fastEnd && IsDigit(*_p)) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*_p++ - '0');
        if (_p - digitsStart == 19 && _p < _end && IsDigit(*_p)) {
            // limit is 1844674407370955161, and the largest 64-bit value is limit followed by a 5.
            // So 18446744073709551615 is accepted and 18446744073709551616 refused. A 21st digit
            // can never fit, because the first digit is not zero.
            constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 10;
            const auto d = static_cast<std::uint64_t>(*_p - '0');
            if (magnitude > limit || (magnitude == limit && d > 5)) ThrowErrorAt(start, "integer out of range");
            magnitude = magnitude * 10 + d;
            ++_p;
            if (_p < _end && IsDigit(*_p)) ThrowErrorAt(start, "integer out of range");
        }
    }
    // Even 1.0 and 1e3 are refused here, although their values are whole.
    if (_p < _end && (*_p == '.' || *_p == 'e' || *_p == 'E')) {
        ThrowErrorAt(start, "expected an integer, found a number with a fraction or an exponent");
    }
    return magnitude;
}

std::int64_t JsonReader::ReadInt64() {
    bool negative;
    std::size_t start;
    const std::uint64_t m = ReadUnsignedMagnitude(negative, start);
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (m > max + 1) ThrowErrorAt(start, "integer out of the range of int64");
        // 2^63 has no positive counterpart in int64, so the minimum is returned directly instead
        // of by negation.
        return m == max + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(m);
    }
    if (m > max) ThrowErrorAt(start, "integer out of the range of int64");
    return static_cast<std::int64_t>(m);
}

std::int32_t JsonReader::ReadInt32Slow() {
    bool negative;
    std::size_t start;
    const std::uint64_t m = ReadUnsignedMagnitude(negative, start);
    if (m > (negative ? 2147483648ull : 2147483647ull)) ThrowErrorAt(start, "integer out of the range of int32");
    // Widened first, so that -2147483648 can be formed by negation without overflow.
    const auto v = static_cast<std::int64_t>(m);
    return static_cast<std::int32_t>(negative ? -v : v);
}

// Checks the number grammar without converting anything, and answers whether there was neither
// fraction nor exponent. _p moves only at the end, so Offset() in the errors is the start of the
// number. The character behind the number is not examined: from 12abc it takes 12 and leaves the
// rest to the next read.
bool JsonReader::ScanNumber(const char*& start) {
    SkipWhiteSpace();
    start = _p;
    const char* p = _p;
    if (p < _end && *p == '-') ++p;
    if (p >= _end || !IsDigit(*p)) {
        std::string message("expected a number, found ");
        message.append(TokenDescription(PeekToken()));
        ThrowError(message);
    }
    if (*p == '0') {
        ++p;
        if (p < _end && IsDigit(*p)) ThrowErrorAt(Offset(), "leading zero in a number");
    } else {
        while (p < _end && IsDigit(*p)) ++p;
    }
    bool integer = true;
    if (p < _end && *p == '.') {
        integer = false;
        ++p;
        if (p >= _end || !IsDigit(*p)) ThrowErrorAt(Offset(), "expected digits after the decimal point");
        while (p < _end && IsDigit(*p)) ++p;
    }
    if (p < _end && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p < _end && (*p == '+' || *p == '-')) ++p;
        if (p >= _end || !IsDigit(*p)) ThrowErrorAt(Offset(), "expected digits in the exponent");
        while (p < _end && IsDigit(*p)) ++p;
    }
    _p = p;
    return integer;
}

// Short integers are computed directly; other numbers go to from_chars, over exactly the range
// that ScanNumber accepted.
double JsonReader::ReadDouble() {
    const char* start;
    const bool integer = ScanNumber(start);
    const std::size_t length = static_cast<std::size_t>(_p - start);
    // The length includes a sign: -123456789012345 has 16 characters but 15 digits and is computed
    // here, while 16 digits without a sign pass this test and fail the inner one. The largest
    // value, 999999999999999, lies below 2^53.
    if (integer && length <= 16) {
        // Up to 15 digits (plus a sign) are exact in a double.
        const char* p = start;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (_p - p <= 15) {
            std::int64_t v = 0;
            for (; p < _p; ++p) v = v * 10 + (*p - '0');
            // Negated after the conversion, so that -0 gives -0.0; an integer zero would lose the
            // sign.
            return negative ? -static_cast<double>(v) : static_cast<double>(v);
        }
    }
    double value = 0;
    const auto r = std::from_chars(start, _p, value);
    // from_chars reports this same code for values that are too large and too small, so the text
    // itself must tell them apart.
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow is an error; a value too small for a double reads as zero (correct rounding). Which of the
        // two it is follows from the decimal magnitude: the first non-zero digit's place plus the exponent.
        bool seenPoint = false, seenDigit = false;
        std::int64_t integerDigits = 0, leadingFractionZeros = 0;
        const char* p = start;
        if (*p == '-') ++p;
        for (; p < _p && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                seenPoint = true;
            } else if (!seenPoint) {
                if (seenDigit || *p != '0') {
                    seenDigit = true;
                    ++integerDigits;
                }
            } else if (!seenDigit) {
                if (*p == '0') ++leadingFractionZeros;
                else seenDigit = true;
            }
        }
        // Power of ten of the first non-zero digit, before the exponent.
        const std::int64_t place = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
        std::int64_t exponent = 0;
        if (p < _p) {
            ++p;
            const bool negativeExponent = *p == '-';
            if (*p == '-' || *p == '+') ++p;
            // The cap keeps an exponent with very many digits from overflowing the variable.
            for (; p < _p; ++p) exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
            if (negativeExponent) exponent = -exponent;
        }
        // 123e400 has three integer digits, so place is 2, and 2 + 400 > 0 means overflow.
        // 0.001e-400 has two zeros after the point, so place is -3, and -403 means underflow. The
        // sign of the sum is enough because values out of range lie far from 1. Without a non-zero
        // digit the value is zero whatever the exponent.
        if (seenDigit && place + exponent > 0) {
            ThrowErrorAt(static_cast<std::size_t>(start - _begin), "number out of the range of double");
        }
        return *start == '-' ? -0.0 : 0.0;
    }
    // A stop before _p would mean that from_chars took less than ScanNumber accepted, and a
    // truncated value must not be returned.
    if (r.ec != std::errc() || r.ptr != _p) {
        ThrowErrorAt(static_cast<std::size_t>(start - _begin), "invalid number");
    }
    return value;
}

bool JsonReader::ReadBoolean() {
    SkipWhiteSpace();
    if (_p < _end && *_p == 't') {
        ExpectLiteral("true", 4);
        return true;
    }
    if (_p < _end && *_p == 'f') {
        ExpectLiteral("false", 5);
        return false;
    }
    std::string message("expected a boolean, found ");
    message.append(TokenDescription(PeekToken()));
    ThrowError(message);
}

// JSON null gives a default-constructed NullableString, while "" takes the string branch. Text
// without escapes is copied straight from the input; otherwise it is decoded into a new string.
Sys::NullableString JsonReader::ReadNullableString() {
    SkipWhiteSpace();
    if (_p < _end && *_p == '"') {
        bool escaped;
        const std::string_view raw = ScanString(escaped);
        if (!escaped) return Sys::NullableString(std::string(raw));
        std::string text;
        DecodeEscapes(raw, text);
        return Sys::NullableString(std::move(text));
    }
    if (ReadIsNull()) return Sys::NullableString();
    std::string message("expected a string, found ");
    message.append(TokenDescription(PeekToken()));
    ThrowError(message);
}

// Null is an error here, unlike in ReadNullableString.
std::string JsonReader::ReadString() {
    SkipWhiteSpace();
    if (_p >= _end || *_p != '"') {
        std::string message("expected a string, found ");
        message.append(TokenDescription(PeekToken()));
        ThrowError(message);
    }
    bool escaped;
    const std::string_view raw = ScanString(escaped);
    if (!escaped) return std::string(raw);
    std::string text;
    DecodeEscapes(raw, text);
    return text;
}

// Saves the copy when there is no escape: the view then points into the input and scratch is left
// untouched. Otherwise it points into scratch, whose old content is replaced, so the result must
// be used before scratch is changed or reused for another read.
std::string_view JsonReader::ReadStringView(std::string& scratch) {
    SkipWhiteSpace();
    if (_p >= _end || *_p != '"') {
        std::string message("expected a string, found ");
        message.append(TokenDescription(PeekToken()));
        ThrowError(message);
    }
    bool escaped;
    const std::string_view raw = ScanString(escaped);
    if (!escaped) return raw;
    scratch.clear();
    DecodeEscapes(raw, scratch);
    return scratch;
}

// Passes over one value of any kind without building it. Strings and numbers go through the same
// scanners as in a real read, so malformed text in a skipped value is still an error. Number
// conversion is left out, so 1e999 passes here but fails in ReadDouble.
void JsonReader::SkipValue() {
    switch (PeekToken()) {
    case JsonToken::BeginObject: {
        // PeekToken has already seen the brace, so it is stepped over without another check. Each
        // container has its own count starting at zero; nested ones get theirs through the
        // recursion.
        ++_p;
        Enter();
        int count = 0;
        while (ReadIsInObject(count)) {
            ReadPropertyNameRaw();
            SkipValue();
        }
        return;
    }
    case JsonToken::BeginArray: {
        ++_p;
        Enter();
        int count = 0;
        while (ReadIsInArray(count)) SkipValue();
        return;
    }
    case JsonToken::String: {
        bool escaped;
        ScanString(escaped);
        return;
    }
    case JsonToken::Number: {
        const char* start;
        ScanNumber(start);
        return;
    }
    case JsonToken::True: ExpectLiteral("true", 4); return;
    case JsonToken::False: ExpectLiteral("false", 5); return;
    case JsonToken::Null: ExpectLiteral("null", 4); return;
    case JsonToken::None: ThrowError("unexpected end of the input");
    default: ThrowError("expected a value");
    }
}

// The value reads stop right behind their value, so in "{} x" the x is noticed only by this call.
// White space at the end is accepted.
void JsonReader::ReadEnd() {
    SkipWhiteSpace();
    if (_p != _end) ThrowError("unexpected data after the value");
}

}  // namespace Json

#pragma once
// Byte-level JSON reader (RFC 8259, strict): a cursor over borrowed bytes that consumes one token at a time.
// No DOM is built. Every malformed input, value of the wrong kind and out-of-range number ends in a
// JsonParseException that names the byte offset; the reader never reads past its input and bounds the nesting
// depth, so no input can crash it or exhaust the stack.
//
// Object loop, as the formatters use it:
//   reader.ReadBeginObject();
//   int count = 0;
//   while (reader.ReadIsInObject(count)) { auto name = reader.ReadPropertyNameRaw(); ... read or skip value ... }

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/NullableString.h"

namespace Json {

enum class JsonToken {
    None,  // end of input
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    Number,
    String,
    True,
    False,
    Null,
    ValueSeparator,
    NameSeparator,
    Invalid,
};

class JsonReader {
public:
    // Deeper nesting is rejected (protocol answers nest a handful of levels).
    static constexpr int MaxDepth = 128;

    explicit JsonReader(std::string_view bytes) noexcept
        : _begin(bytes.data()), _p(bytes.data()), _end(bytes.data() + bytes.size()) {}
    explicit JsonReader(std::span<const std::uint8_t> bytes) noexcept
        : JsonReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

    std::size_t Offset() const noexcept { return static_cast<std::size_t>(_p - _begin); }
    int Depth() const noexcept { return _depth; }

    // Kind of the next token after white space (nothing is consumed).
    JsonToken PeekToken();

    // Consumes "null" and answers true when it is the next token; otherwise consumes nothing.
    bool ReadIsNull() {
        SkipWhiteSpace();
        if (_p < _end && *_p == 'n') {
            ExpectLiteral("null", 4);
            return true;
        }
        return false;
    }
    void ReadNull();

    void ReadBeginObject();
    // True when another member follows (consumes the "," between members); false after consuming "}".
    bool ReadIsInObject(int& count) {
        return ReadIsIn('}', count, "expected ',' or '}' in an object", "unterminated object");
    }
    void ReadBeginArray();
    bool ReadIsInArray(int& count) {
        return ReadIsIn(']', count, "expected ',' or ']' in an array", "unterminated array");
    }

    // The next property name as its raw bytes between the quotes (escapes left as written, but checked), and
    // the ":" after it. The view points into the input.
    std::string_view ReadPropertyNameRaw();
    // When the next property name is exactly quotedName (given with its quotes; printable ASCII without quote or
    // backslash inside), consumes it and the ":" and answers true; otherwise consumes nothing.
    bool TryReadPropertyName(std::string_view quotedName) {
        SkipWhiteSpace();
        const std::size_t n = quotedName.size();
        if (static_cast<std::size_t>(_end - _p) <= n || !SameBytes(_p, quotedName.data(), n)) return false;
        const char* p = _p + n;
        while (p < _end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        if (p >= _end || *p != ':') return false;
        _p = p + 1;
        return true;
    }

    // Fast path for the common case: up to nine digits (or a lone 0), not followed by a fraction or an exponent.
    std::int32_t ReadInt32() {
        std::int32_t v;
        if (TryReadInt32Fast(v)) return v;
        return ReadInt32Slow();
    }
    // The fast path alone: consumes a plain integer of up to nine digits and answers true, or consumes nothing
    // (white space aside) and answers false; ReadInt32 then decides.
    bool TryReadInt32Fast(std::int32_t& out) {
        SkipWhiteSpace();
        const char* p = _p;
        const bool negative = p < _end && *p == '-';
        if (negative) ++p;
        if (p >= _end) return false;
        std::int32_t v = 0;
        if (*p >= '1' && *p <= '9') {
            const char* const limit = _end - p > 9 ? p + 9 : _end;
            while (p < limit && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
        } else if (*p == '0') {
            ++p;
        } else {
            return false;
        }
        if (p != _end && IsNumberContinuation(*p)) return false;
        _p = p;
        out = negative ? -v : v;
        return true;
    }
    std::int64_t ReadInt64();
    double ReadDouble();
    bool ReadBoolean();
    // A string, or null for JSON null.
    Sys::NullableString ReadNullableString();
    // A string; JSON null is an error.
    std::string ReadString();
    // A string's decoded text: a view into the input when it holds no escapes, else into scratch.
    std::string_view ReadStringView(std::string& scratch);

    // Skips one whole value (nested ones included), checking its syntax.
    void SkipValue();
    // After the top-level value: only white space may follow.
    void ReadEnd();

    [[noreturn]] void ThrowError(std::string_view what) const;
    [[noreturn]] void ThrowErrorAt(std::size_t offset, std::string_view what) const;

private:
    static bool IsNumberContinuation(char c) noexcept {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E';
    }
    static bool SameBytes(const char* a, const char* b, std::size_t n) noexcept {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        for (; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    std::int32_t ReadInt32Slow();
    [[noreturn]] void ContainerError(const char* what) const;
    // True when another element follows (consumes the ","); false after consuming the closing character.
    bool ReadIsIn(char close, int& count, const char* expected, const char* unterminated) {
        SkipWhiteSpace();
        if (_p < _end) {
            if (*_p == close) {
                ++_p;
                --_depth;
                return false;
            }
            if (count == 0) {
                count = 1;
                return true;
            }
            if (*_p == ',') {
                ++_p;
                ++count;
                return true;
            }
        }
        ContainerError(_p < _end ? expected : unterminated);
    }
    void SkipWhiteSpace() noexcept {
        while (_p < _end) {
            const char c = *_p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') ++_p;
            else break;
        }
    }
    void Expect(char c, const char* what);
    void ExpectLiteral(const char* literal, std::size_t length);
    void Enter();
    // Checks the string whose opening quote is at _p and moves past it. Answers the raw content (between the
    // quotes) and whether it held escapes.
    std::string_view ScanString(bool& hadEscape);
    const char* ScanUtf8(const char* p);
    // Scans the number at _p by the JSON grammar; answers whether it was an integer (no fraction, no exponent).
    bool ScanNumber(const char*& start);
    std::uint64_t ReadUnsignedMagnitude(bool& negative, std::size_t& start);

    const char* _begin;
    const char* _p;
    const char* _end;
    int _depth = 0;
};

}  // namespace Json

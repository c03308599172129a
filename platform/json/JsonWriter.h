#pragma once
// Compact JSON writer: every token is written straight into one buffer (numbers formatted in place, no piece made
// apart), which becomes the answer without a copy. No white space is ever written; callers write separators
// themselves (the object formatters copy pre-encoded `,"key":` pieces).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NullableString.h"

namespace Json {

namespace Detail {

#define JSON_WRITER_INLINE [[gnu::always_inline]] inline

struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text{} {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs kPairs;

JSON_WRITER_INLINE void Put2(char* p, std::uint32_t v) { std::memcpy(p, kPairs.text + 2 * v, 2); }
// Exactly four digits, leading zeros included.
JSON_WRITER_INLINE void Put4(char* p, std::uint32_t v) {
    Put2(p, v / 100);
    Put2(p + 2, v % 100);
}
// One to four digits, no leading zero.
JSON_WRITER_INLINE char* PutUpTo4(char* p, std::uint32_t v) {
    if (v < 10) {
        *p = static_cast<char>('0' + v);
        return p + 1;
    }
    if (v < 100) {
        Put2(p, v);
        return p + 2;
    }
    if (v < 1000) {
        *p = static_cast<char>('0' + v / 100);
        Put2(p + 1, v % 100);
        return p + 3;
    }
    Put4(p, v);
    return p + 4;
}
// Exactly eight digits.
JSON_WRITER_INLINE void Put8(char* p, std::uint32_t v) {
    Put4(p, v / 10000);
    Put4(p + 4, v % 10000);
}
// The decimal digits of v, no leading zero: the high and low halves are split first, so that their digits do
// not wait on one another.
JSON_WRITER_INLINE char* PutU32(char* p, std::uint32_t v) {
    if (v < 10000) return PutUpTo4(p, v);
    if (v < 100000000) {
        p = PutUpTo4(p, v / 10000);
        Put4(p, v % 10000);
        return p + 4;
    }
    p = PutUpTo4(p, v / 100000000);
    Put8(p, v % 100000000);
    return p + 8;
}
JSON_WRITER_INLINE char* PutU64(char* p, std::uint64_t v) {
    if (v <= 0xffffffffu) return PutU32(p, static_cast<std::uint32_t>(v));
    const std::uint64_t high = v / 100000000, low = v % 100000000;
    if (high <= 0xffffffffu) {
        p = PutU32(p, static_cast<std::uint32_t>(high));
    } else {
        p = PutU32(p, static_cast<std::uint32_t>(high / 100000000));
        Put8(p, static_cast<std::uint32_t>(high % 100000000));
        p += 8;
    }
    Put8(p, static_cast<std::uint32_t>(low));
    return p + 8;
}

}  // namespace Detail

class JsonWriter {
public:
    JsonWriter() : JsonWriter(256) {}
    // Space for this many bytes is made at once; the buffer doubles only when the estimate was short.
    explicit JsonWriter(std::size_t initialCapacity) { _buffer.resize(initialCapacity < 16 ? 16 : initialCapacity); }

    JSON_WRITER_INLINE void WriteRaw(std::string_view bytes) {
        std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
        _size += bytes.size();
    }
    // A piece of at most PieceSize bytes held in a PieceSize-byte array (the rest of it unused): copied as one
    // fixed-size block, which beats a copy of the exact length for short pieces such as `,"key":`.
    static constexpr std::size_t PieceSize = 32;
    JSON_WRITER_INLINE void WritePiece(const char* piece, std::size_t length) {
        std::memcpy(Reserve(PieceSize), piece, PieceSize);
        _size += length;
    }
    JSON_WRITER_INLINE void WriteRaw(char c) {
        *Reserve(1) = c;
        ++_size;
    }

    void WriteNull() { WriteRaw(std::string_view("null", 4)); }
    void WriteBoolean(bool value) { WriteRaw(value ? std::string_view("true", 4) : std::string_view("false", 5)); }
    JSON_WRITER_INLINE void WriteInt32(std::int32_t value) {
        char* p = Reserve(11);
        std::size_t n = 0;
        auto magnitude = static_cast<std::uint32_t>(value);
        if (value < 0) {
            p[n++] = '-';
            magnitude = 0u - magnitude;
        }
        _size += static_cast<std::size_t>(Detail::PutU32(p + n, magnitude) - p);
    }
    void WriteInt64(std::int64_t value) {
        char* p = Reserve(20);
        std::size_t n = 0;
        auto magnitude = static_cast<std::uint64_t>(value);
        if (value < 0) {
            p[n++] = '-';
            magnitude = 0u - magnitude;
        }
        _size += static_cast<std::size_t>(Detail::PutU64(p + n, magnitude) - p);
    }
    // Shortest digits that read back to the same value; plain decimal for 1e-4 <= |v| < 1e15 (no ".0" on whole
    // values), otherwise "1.5E-5" / "1E+15"; -0 as 0. NaN and infinities throw JsonSerializationException.
    void WriteDouble(double value);
    // A JSON string with the needed escapes; the bytes are taken as UTF-8 and copied as they are otherwise.
    void WriteString(std::string_view value);
    // null as null.
    void WriteString(const Sys::NullableString& value) {
        if (value.IsNull()) WriteNull(); else WriteString(value.View());
    }
    void WriteBeginObject() { WriteRaw('{'); }
    void WriteEndObject() { WriteRaw('}'); }
    void WriteBeginArray() { WriteRaw('['); }
    void WriteEndArray() { WriteRaw(']'); }
    void WriteValueSeparator() { WriteRaw(','); }
    // "name": (escaped as a string).
    void WritePropertyName(std::string_view name) { WriteString(name); WriteRaw(':'); }

    // Room for `count` more bytes at the end of what is written: write there, then Advance by what was written.
    JSON_WRITER_INLINE char* Reserve(std::size_t count) {
        if (count > _buffer.size() - _size) Grow(count);
        return _buffer.data() + _size;
    }
    void Advance(std::size_t count) noexcept { _size += count; }

    std::string_view View() const noexcept { return std::string_view(_buffer.data(), _size); }
    std::size_t Size() const noexcept { return _size; }
    // The text written; the writer is empty afterwards.
    std::string Release() {
        _buffer.resize(_size);  // never reallocates: the text becomes the answer as it is
        std::string out = std::move(_buffer);
        _buffer.clear();
        _size = 0;
        return out;
    }
    std::vector<std::uint8_t> ToBytes() const { return {_buffer.data(), _buffer.data() + _size}; }
    void Clear() noexcept { _size = 0; }

private:
    void Grow(std::size_t count);

    std::string _buffer;  // its whole length is usable space; the text is its first _size bytes
    std::size_t _size = 0;
};

// The text WriteDouble produces (for tests and callers that format one number).
std::string FormatDouble(double value);

}  // namespace Json

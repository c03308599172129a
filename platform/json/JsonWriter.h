#pragma once
// Compact JSON writer: appends tokens to a growing byte buffer. No white space is ever written; callers write
// separators themselves (the object formatters copy pre-encoded `,"key":` pieces).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NullableString.h"

namespace Json {

class JsonWriter {
public:
    JsonWriter() { _buffer.reserve(256); }
    explicit JsonWriter(std::size_t initialCapacity) { _buffer.reserve(initialCapacity); }

    void WriteRaw(std::string_view bytes) { _buffer.append(bytes); }
    void WriteRaw(char c) { _buffer.push_back(c); }

    void WriteNull() { _buffer.append("null", 4); }
    void WriteBoolean(bool value) { value ? _buffer.append("true", 4) : _buffer.append("false", 5); }
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    // Shortest digits that read back to the same value; plain decimal for 1e-4 <= |v| < 1e15 (no ".0" on whole
    // values), otherwise "1.5E-5" / "1E+15"; -0 as 0. NaN and infinities throw JsonSerializationException.
    void WriteDouble(double value);
    // A JSON string with the needed escapes; the bytes are taken as UTF-8 and copied as they are otherwise.
    void WriteString(std::string_view value);
    // null as null.
    void WriteString(const Sys::NullableString& value) {
        if (value.IsNull()) WriteNull(); else WriteString(value.View());
    }
    void WriteBeginObject() { _buffer.push_back('{'); }
    void WriteEndObject() { _buffer.push_back('}'); }
    void WriteBeginArray() { _buffer.push_back('['); }
    void WriteEndArray() { _buffer.push_back(']'); }
    void WriteValueSeparator() { _buffer.push_back(','); }
    // "name": (escaped as a string).
    void WritePropertyName(std::string_view name) { WriteString(name); _buffer.push_back(':'); }

    std::string_view View() const noexcept { return _buffer; }
    const std::string& Buffer() const noexcept { return _buffer; }
    std::size_t Size() const noexcept { return _buffer.size(); }
    std::string Release() { return std::move(_buffer); }
    std::vector<std::uint8_t> ToBytes() const { return {_buffer.begin(), _buffer.end()}; }
    void Clear() noexcept { _buffer.clear(); }

private:
    std::string _buffer;
};

// The text WriteDouble produces (for tests and callers that format one number).
std::string FormatDouble(double value);

}  // namespace Json

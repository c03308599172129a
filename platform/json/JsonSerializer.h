#pragma once
// Whole-document entry points: one value to compact JSON text, and JSON text to one value. The input must hold
// exactly one value (white space around it allowed).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/BuiltinFormatters.h"
#include "platform/json/JsonException.h"

namespace Json {

template <class T>
std::string Serialize(const T& value, const IJsonFormatterResolver& resolver = DefaultResolver()) {
    JsonWriter writer;
    WriteValue(writer, value, resolver);
    return writer.Release();
}

template <class T>
T Deserialize(std::string_view json, const IJsonFormatterResolver& resolver = DefaultResolver()) {
    JsonReader reader(json);
    T value = ReadValue<T>(reader, resolver);
    reader.ReadEnd();
    return value;
}

template <class T>
T Deserialize(std::span<const std::uint8_t> json, const IJsonFormatterResolver& resolver = DefaultResolver()) {
    return Deserialize<T>(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()), resolver);
}

}  // namespace Json

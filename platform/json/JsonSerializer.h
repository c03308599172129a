#pragma once
// Whole-document entry points: one value to compact JSON text, and JSON text to one value. The input must hold
// exactly one value (white space around it allowed).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/BuiltinFormatters.h"
#include "platform/json/JsonException.h"

namespace Json {

namespace Detail {
// The size of the last text written for T: the estimate the next writer of a T reserves at once.
template <class T>
std::atomic<std::size_t>& SizeHint() {
    static std::atomic<std::size_t> hint{256};
    return hint;
}
}  // namespace Detail

// The writer reserves the last size written for T (plus an eighth, at most MaxReserve), so a document of the
// usual size is written into one buffer without growing it, and that buffer is the answer.
inline constexpr std::size_t MaxReserve = 16u << 20;
template <class T>
std::string Serialize(const T& value, const IJsonFormatterResolver& resolver = DefaultResolver()) {
    std::atomic<std::size_t>& hint = Detail::SizeHint<T>();
    const std::size_t estimate = std::min(hint.load(std::memory_order_relaxed), MaxReserve);
    JsonWriter writer(estimate + estimate / 8 + 16);
    WriteValue(writer, value, resolver);
    hint.store(writer.Size(), std::memory_order_relaxed);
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

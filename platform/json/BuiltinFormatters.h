#pragma once
// Formatters of the built-in resolver and the value helpers every formatter uses.
//
// Null rules: JSON null is a value only for types that can hold it (Sys::NullableString, std::optional,
// std::shared_ptr). As a member of a model, null for any other type leaves the member at its constructor's
// value (ReadMember); anywhere else (a list element, the top level) it is a JsonParseException.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/json/DateTimeFormatter.h"
#include "platform/json/Formatter.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace Json {

namespace Detail {

template <class T>
inline constexpr bool IsDirect =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
    std::is_same_v<T, bool> || std::is_same_v<T, Sys::NullableString> || std::is_same_v<T, std::string>;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
// A shared pointer to a type with a formatter of its own (a model, a list, ...).
template <class T> struct IsSharedObject : std::false_type {};
template <class U> struct IsSharedObject<std::shared_ptr<U>> : std::bool_constant<!IsDirect<U>> {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsIntMap : std::false_type {};
template <class V> struct IsIntMap<std::map<std::int32_t, V>> : std::true_type {};
template <class V> struct IsIntMap<std::map<std::int64_t, V>> : std::true_type {};

// Types whose own formatter reads JSON null. std::any has no formatter at all: its key must fail, also on null.
template <class T>
inline constexpr bool AcceptsNull = std::is_same_v<T, Sys::NullableString> || IsOptional<T>::value ||
                                    IsSharedPtr<T>::value || std::is_same_v<T, std::any>;

}  // namespace Detail

// Writes a value: primitives directly, everything else through the resolver's formatter for exactly T.
template <class T>
inline void WriteValue(JsonWriter& writer, const T& value, const IJsonFormatterResolver& resolver) {
    if constexpr (std::is_same_v<T, std::int32_t>) writer.WriteInt32(value);
    else if constexpr (std::is_same_v<T, std::int64_t>) writer.WriteInt64(value);
    else if constexpr (std::is_same_v<T, double>) writer.WriteDouble(value);
    else if constexpr (std::is_same_v<T, bool>) writer.WriteBoolean(value);
    else if constexpr (std::is_same_v<T, Sys::NullableString>) writer.WriteString(value);
    else if constexpr (std::is_same_v<T, std::string>) writer.WriteString(std::string_view(value));
    else resolver.GetFormatterWithVerify<T>().Serialize(writer, value, resolver);
}

// Reads a value the same way.
template <class T>
inline T ReadValue(JsonReader& reader, const IJsonFormatterResolver& resolver) {
    if constexpr (std::is_same_v<T, std::int32_t>) return reader.ReadInt32();
    else if constexpr (std::is_same_v<T, std::int64_t>) return reader.ReadInt64();
    else if constexpr (std::is_same_v<T, double>) return reader.ReadDouble();
    else if constexpr (std::is_same_v<T, bool>) return reader.ReadBoolean();
    else if constexpr (std::is_same_v<T, Sys::NullableString>) return reader.ReadNullableString();
    else if constexpr (std::is_same_v<T, std::string>) return reader.ReadString();
    else return resolver.GetFormatterWithVerify<T>().Deserialize(reader, resolver);
}

// Reads a model member: JSON null for a type that cannot hold it keeps the member as it is.
template <class T>
inline void ReadMember(JsonReader& reader, T& member, const IJsonFormatterResolver& resolver) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (reader.TryReadInt32Fast(member)) return;  // the usual case, without a look for null first
    }
    if constexpr (!Detail::AcceptsNull<T>) {
        if (reader.ReadIsNull()) return;
    }
    member = ReadValue<T>(reader, resolver);
}

template <class T>
class DirectFormatter final : public IJsonFormatter<T> {
public:
    void Serialize(JsonWriter& writer, const T& value, const IJsonFormatterResolver& resolver) const override {
        WriteValue(writer, value, resolver);
    }
    T Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        return ReadValue<T>(reader, resolver);
    }
};

// "null" for no value.
template <class T>
class OptionalFormatter final : public IJsonFormatter<std::optional<T>> {
public:
    void Serialize(JsonWriter& writer, const std::optional<T>& value,
                   const IJsonFormatterResolver& resolver) const override {
        if (value) WriteValue(writer, *value, resolver);
        else writer.WriteNull();
    }
    std::optional<T> Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        if (reader.ReadIsNull()) return std::nullopt;
        return ReadValue<T>(reader, resolver);
    }
};

// "null" for a null pointer; a value read makes a new object.
template <class T>
class SharedPtrFormatter final : public IJsonFormatter<std::shared_ptr<T>> {
public:
    void Serialize(JsonWriter& writer, const std::shared_ptr<T>& value,
                   const IJsonFormatterResolver& resolver) const override {
        if (value) WriteValue(writer, *value, resolver);
        else writer.WriteNull();
    }
    std::shared_ptr<T> Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        if (reader.ReadIsNull()) return nullptr;
        return std::make_shared<T>(ReadValue<T>(reader, resolver));
    }
};

// A JSON array; the element formatter is looked up once per list.
template <class T>
class VectorFormatter final : public IJsonFormatter<std::vector<T>> {
public:
    void Serialize(JsonWriter& writer, const std::vector<T>& value,
                   const IJsonFormatterResolver& resolver) const override {
        writer.WriteBeginArray();
        if constexpr (Detail::IsDirect<T>) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i) writer.WriteValueSeparator();
                WriteValue(writer, value[i], resolver);
            }
        } else if constexpr (Detail::IsSharedObject<T>::value) {
            // A list of objects: the object's formatter once for the list, null elements as null. (The chain
            // decides the pointer's formatter as well; it is asked once too, and only the built-in one is
            // bypassed this way.)
            using E = typename T::element_type;
            const IJsonFormatter<T>& pointer = resolver.GetFormatterWithVerify<T>();
            if (dynamic_cast<const SharedPtrFormatter<E>*>(&pointer) == nullptr) {
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (i) writer.WriteValueSeparator();
                    pointer.Serialize(writer, value[i], resolver);
                }
            } else {
                const IJsonFormatter<E>* element = nullptr;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (i) writer.WriteValueSeparator();
                    if (!value[i]) {
                        writer.WriteNull();
                        continue;
                    }
                    if (!element) element = &resolver.GetFormatterWithVerify<E>();
                    element->Serialize(writer, *value[i], resolver);
                }
            }
        } else {
            const IJsonFormatter<T>& element = resolver.GetFormatterWithVerify<T>();
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i) writer.WriteValueSeparator();
                element.Serialize(writer, value[i], resolver);
            }
        }
        writer.WriteEndArray();
    }
    std::vector<T> Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        std::vector<T> list;
        reader.ReadBeginArray();
        int count = 0;
        if constexpr (Detail::IsDirect<T>) {
            while (reader.ReadIsInArray(count)) list.push_back(ReadValue<T>(reader, resolver));
        } else if constexpr (Detail::IsSharedObject<T>::value) {
            // A list of objects: as for writing, the object's formatter once for the list when the chain serves
            // the pointer with the built-in formatter.
            using E = typename T::element_type;
            const IJsonFormatter<T>* pointer = nullptr;
            const IJsonFormatter<E>* element = nullptr;
            bool builtin = false;
            while (reader.ReadIsInArray(count)) {
                if (!pointer) {
                    pointer = &resolver.GetFormatterWithVerify<T>();
                    builtin = dynamic_cast<const SharedPtrFormatter<E>*>(pointer) != nullptr;
                }
                if (!builtin) {
                    list.push_back(pointer->Deserialize(reader, resolver));
                } else if (reader.ReadIsNull()) {
                    list.push_back(nullptr);
                } else {
                    if (!element) element = &resolver.GetFormatterWithVerify<E>();
                    list.push_back(std::make_shared<E>(element->Deserialize(reader, resolver)));
                }
            }
        } else {
            const IJsonFormatter<T>* element = nullptr;
            while (reader.ReadIsInArray(count)) {
                // Looked up at the first element: an empty list needs no formatter.
                if (!element) element = &resolver.GetFormatterWithVerify<T>();
                list.push_back(element->Deserialize(reader, resolver));
            }
        }
        return list;
    }
};

// Standard Base64 with "=" padding; the reader takes only that form (no white space, no URL alphabet).
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
// Answers false when text is not canonical padded Base64.
bool TryDecodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

class ByteArrayFormatter final : public IJsonFormatter<std::vector<std::uint8_t>> {
public:
    void Serialize(JsonWriter& writer, const std::vector<std::uint8_t>& value,
                   const IJsonFormatterResolver& resolver) const override;
    std::vector<std::uint8_t> Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override;
};

// A JSON object whose names are the keys in decimal ("12"); a repeated key keeps its last value.
template <class K, class V>
class IntMapFormatter final : public IJsonFormatter<std::map<K, V>> {
public:
    void Serialize(JsonWriter& writer, const std::map<K, V>& value,
                   const IJsonFormatterResolver& resolver) const override {
        writer.WriteBeginObject();
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) writer.WriteValueSeparator();
            first = false;
            writer.WriteRaw('"');
            writer.WriteInt64(key);
            writer.WriteRaw("\":");
            WriteValue(writer, item, resolver);
        }
        writer.WriteEndObject();
    }
    std::map<K, V> Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        std::map<K, V> map;
        reader.ReadBeginObject();
        int count = 0;
        while (reader.ReadIsInObject(count)) {
            const std::size_t at = reader.Offset();
            const std::string_view name = reader.ReadPropertyNameRaw();
            std::int64_t key = 0;
            if (!ParseKey(name, key)) reader.ThrowErrorAt(at, "map key is not an integer in range");
            map[static_cast<K>(key)] = ReadValue<V>(reader, resolver);
        }
        return map;
    }

private:
    // Canonical decimal only: an optional "-", no leading zeros, no white space.
    static bool ParseKey(std::string_view name, std::int64_t& key) {
        std::size_t i = 0;
        const bool negative = !name.empty() && name[0] == '-';
        if (negative) ++i;
        if (i >= name.size() || (name[i] == '0' && name.size() > i + 1)) return false;
        const std::uint64_t limit = std::is_same_v<K, std::int32_t> ? (negative ? 2147483648ull : 2147483647ull)
                                                                    : (negative ? 9223372036854775808ull
                                                                                : 9223372036854775807ull);
        std::uint64_t magnitude = 0;
        for (; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return false;
            const auto d = static_cast<std::uint64_t>(name[i] - '0');
            if (magnitude > (limit - d) / 10) return false;
            magnitude = magnitude * 10 + d;
        }
        key = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }
};

namespace Detail {

template <class T>
FormatterFactory BuiltinFactoryFor() noexcept {
    if constexpr (IsDirect<T>) return &MakeFormatter<DirectFormatter<T>>;
    else if constexpr (std::is_same_v<T, Sys::DateTime>) return &MakeFormatter<DateTimeFormatter>;
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) return &MakeFormatter<ByteArrayFormatter>;
    else if constexpr (IsVector<T>::value) return &MakeFormatter<VectorFormatter<typename T::value_type>>;
    else if constexpr (IsOptional<T>::value) return &MakeFormatter<OptionalFormatter<typename T::value_type>>;
    else if constexpr (IsSharedPtr<T>::value) return &MakeFormatter<SharedPtrFormatter<typename T::element_type>>;
    else if constexpr (IsIntMap<T>::value)
        return &MakeFormatter<IntMapFormatter<typename T::key_type, typename T::mapped_type>>;
    else return nullptr;
}

}  // namespace Detail

}  // namespace Json

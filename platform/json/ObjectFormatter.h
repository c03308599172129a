#pragma once
// Formatters of models, produced from one field table per model.
//
// Declaring a model's formatter (at namespace scope, after the struct, in the model's namespace):
//
//   struct UserItem {
//       std::int32_t Id = 0;
//       std::int32_t ItemId = 0;
//       std::optional<Sys::DateTime> BufEndAt;
//   };
//   JSON_FORMATTER(UserItem,
//       ("id", Id),
//       ("item_id", ItemId),
//       ("buf_end_at", BufEndAt))
//
// This defines `class UserItemFormatter` (an IJsonFormatter<UserItem>). Keys are written in table order; the
// reader takes them in any order, matches a name on its raw bytes (case-sensitive; an escaped name does not
// match), skips unknown keys with their values, lets a repeated key keep its last value and leaves a missing
// key's member at the constructor's value. Members that are not in the table are not on the wire.
//
// Without the macro, the same formatter by hand:
//   class UserItemFormatter final : public Json::ObjectFormatter<UserItem, UserItemFormatter> {
//   public:
//       static constexpr auto Fields = std::make_tuple(Json::MakeField("id", &UserItem::Id), ...);
//   };

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/json/BuiltinFormatters.h"

namespace Json {

template <class M, class T>
struct Field {
    std::string_view Key;
    T M::*Member;
};

template <class M, class T>
constexpr Field<M, T> MakeField(std::string_view key, T M::*member) {
    return {key, member};
}

// Raw key bytes to member index: open addressing over a power-of-two table.
class KeyMap {
public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
    explicit KeyMap(std::vector<std::string_view> keys);
    std::size_t Find(std::string_view key) const noexcept;

private:
    static std::uint32_t Hash(std::string_view key) noexcept;
    std::vector<std::string_view> _keys;
    std::vector<std::int32_t> _slots;  // index into _keys, or -1
    std::uint32_t _mask = 0;
};

namespace Detail {

// Equality of short byte strings without a call to memcmp (keys are a few dozen bytes at most).
inline bool SameBytes(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

template <class Tuple, std::size_t... I>
constexpr bool KeysAreUnique(const Tuple& fields, std::index_sequence<I...>) {
    const std::string_view keys[] = {std::string_view(), std::get<I>(fields).Key...};
    for (std::size_t a = 1; a <= sizeof...(I); ++a) {
        for (std::size_t b = a + 1; b <= sizeof...(I); ++b) {
            if (keys[a] == keys[b]) return false;
        }
    }
    return true;
}

std::vector<std::string> EncodeKeyPieces(const std::vector<std::string_view>& keys);

// A key piece in a fixed-size block for JsonWriter::WritePiece; pieces longer than a block keep Long.
struct KeyPiece {
    char Bytes[JsonWriter::PieceSize] = {};
    std::size_t Length = 0;
    bool Long = false;
};
std::vector<KeyPiece> MakeKeyPieces(const std::vector<std::string>& pieces);
std::vector<std::string> QuoteKeys(const std::vector<std::string_view>& keys);

}  // namespace Detail

// Base of every model formatter; Derived supplies `static constexpr auto Fields` (a tuple of Field).
template <class M, class Derived>
class ObjectFormatter : public IJsonFormatter<M> {
public:
    ObjectFormatter()
        : _keyMapping(Keys()),
          _stringByteKeys(Detail::EncodeKeyPieces(Keys())),
          _pieces(Detail::MakeKeyPieces(_stringByteKeys)),
          _quotedKeys(Detail::QuoteKeys(Keys())) {
        static_assert(Detail::KeysAreUnique(Derived::Fields, std::make_index_sequence<Count()>{}),
                      "a key occurs twice in the field table");
    }

    void Serialize(JsonWriter& writer, const M& value, const IJsonFormatterResolver& resolver) const override {
        if constexpr (Count() == 0) {
            writer.WriteRaw("{}");
        } else {
            SerializeFields(writer, value, resolver, std::make_index_sequence<Count()>{});
            writer.WriteEndObject();
        }
    }

    M Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override {
        static constexpr auto readers = MakeReaders(std::make_index_sequence<Count()>{});
        M value{};
        reader.ReadBeginObject();
        int count = 0;
        std::size_t expected = 0;  // answers usually follow the table's order: try the next key first
        while (reader.ReadIsInObject(count)) {
            std::size_t index;
            if (expected < Count() && !_quotedKeys[expected].empty() && reader.TryReadPropertyName(_quotedKeys[expected])) {
                index = expected;
            } else {
                index = _keyMapping.Find(reader.ReadPropertyNameRaw());
                if (index == KeyMap::NotFound) {
                    reader.SkipValue();
                    continue;
                }
            }
            expected = index + 1;
            if constexpr (Count() > 0) readers[index](value, reader, resolver);
        }
        return value;
    }

    // The pre-encoded pieces: `{"key0":`, then `,"key1":`, ...
    const std::vector<std::string>& StringByteKeys() const noexcept { return _stringByteKeys; }
    // Index of the member whose raw key bytes these are, or KeyMap::NotFound.
    std::size_t IndexOf(std::string_view rawKey) const noexcept { return _keyMapping.Find(rawKey); }

    static constexpr std::size_t Count() {
        return std::tuple_size_v<std::remove_cvref_t<decltype(Derived::Fields)>>;
    }

private:
    using ReadFn = void (*)(M&, JsonReader&, const IJsonFormatterResolver&);

    static std::vector<std::string_view> Keys() {
        return std::apply([](const auto&... field) { return std::vector<std::string_view>{field.Key...}; },
                          Derived::Fields);
    }

    template <std::size_t... I>
    void SerializeFields(JsonWriter& writer, const M& value, const IJsonFormatterResolver& resolver,
                         std::index_sequence<I...>) const {
        ((WriteKey(writer, I), WriteValue(writer, value.*(std::get<I>(Derived::Fields).Member), resolver)), ...);
    }

    void WriteKey(JsonWriter& writer, std::size_t i) const {
        const Detail::KeyPiece& piece = _pieces[i];
        if (!piece.Long) [[likely]] {
            writer.WritePiece(piece.Bytes, piece.Length);
        } else {
            writer.WriteRaw(_stringByteKeys[i]);
        }
    }

    template <std::size_t I>
    static void ReadField(M& value, JsonReader& reader, const IJsonFormatterResolver& resolver) {
        ReadMember(reader, value.*(std::get<I>(Derived::Fields).Member), resolver);
    }

    template <std::size_t... I>
    static constexpr std::array<ReadFn, sizeof...(I)> MakeReaders(std::index_sequence<I...>) {
        return {&ReadField<I>...};
    }

    KeyMap _keyMapping;
    std::vector<std::string> _stringByteKeys;
    std::vector<Detail::KeyPiece> _pieces;  // the same, in fixed-size blocks
    std::vector<std::string> _quotedKeys;  // "key" with quotes for the in-order fast path; empty if not plain
};

}  // namespace Json

// JSON_FORMATTER(Model, ("key", Member), ...): defines class Model##Formatter from the field table.
#define JSON_FORMATTER(Model, ...)                                                                        \
    class Model##Formatter final : public ::Json::ObjectFormatter<Model, Model##Formatter> {             \
    public:                                                                                               \
        static constexpr auto Fields = ::std::make_tuple(JSON_DETAIL_FOR_EACH(JSON_DETAIL_FIELD, Model, __VA_ARGS__)); \
    };

#define JSON_DETAIL_FIELD(Model, pair) ::Json::MakeField(JSON_DETAIL_KEY pair, &Model::JSON_DETAIL_MEMBER pair)
#define JSON_DETAIL_KEY(key, member) key
#define JSON_DETAIL_MEMBER(key, member) member

// A comma-separated FOR_EACH over up to 256 arguments.
#define JSON_DETAIL_PARENS ()
#define JSON_DETAIL_EXPAND(...) JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND4(...) JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND3(...) JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND2(...) JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define JSON_DETAIL_FOR_EACH(macro, ctx, ...) __VA_OPT__(JSON_DETAIL_EXPAND(JSON_DETAIL_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define JSON_DETAIL_FOR_EACH_HELPER(macro, ctx, a1, ...) \
    macro(ctx, a1) __VA_OPT__(, JSON_DETAIL_FOR_EACH_AGAIN JSON_DETAIL_PARENS(macro, ctx, __VA_ARGS__))
#define JSON_DETAIL_FOR_EACH_AGAIN() JSON_DETAIL_FOR_EACH_HELPER

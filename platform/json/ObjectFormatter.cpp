/*
 * Builds the lookup tables a model formatter prepares once in its constructor: a hash map from raw
 * key bytes to member index, pre-encoded key pieces for writing, and quoted keys for in-order
 * reading. All of them follow the field table's order, so one index fits each.
 */
#include "platform/json/ObjectFormatter.h"

#include <cstring>

namespace Json {

KeyMap::KeyMap(std::vector<std::string_view> keys) : _keys(std::move(keys)) {
    // At least twice the key count, so 5 keys get 16 slots. The table is never full, and the empty
    // slots are what end a probe in Find. The map holds views only, so the key bytes must outlive
    // it.
    std::uint32_t capacity = 4;
    while (capacity < _keys.size() * 2) capacity <<= 1;
    _mask = capacity - 1;
    _slots.assign(capacity, -1);
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        std::uint32_t slot = Hash(_keys[i]) & _mask;
        while (_slots[slot] >= 0) slot = (slot + 1) & _mask;
        _slots[slot] = static_cast<std::int32_t>(i);
    }
}

std::uint32_t KeyMap::Hash(std::string_view key) noexcept {
    // FNV-1a; the cast keeps the result the same whether char is signed or not.
    std::uint32_t h = 2166136261u;
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

std::size_t KeyMap::Find(std::string_view key) const noexcept {
    std::uint32_t slot = Hash(key) & _mask;
    for (;;) {
        const std::int32_t index = _slots[slot];
        // Keys are never removed, so an empty slot proves the key is absent.
        if (index < 0) return NotFound;
        if (Detail::SameBytes(_keys[static_cast<std::size_t>(index)], key)) return static_cast<std::size_t>(index);
        slot = (slot + 1) & _mask;
    }
}

namespace Detail {

std::vector<std::string> EncodeKeyPieces(const std::vector<std::string_view>& keys) {
    std::vector<std::string> pieces;
    pieces.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Four extra bytes cover the brace or comma, two quotes and the colon.
        JsonWriter writer(keys[i].size() + 4);
        writer.WriteRaw(i == 0 ? '{' : ',');
        writer.WritePropertyName(keys[i]);
        pieces.push_back(writer.Release());
    }
    return pieces;
}

std::vector<KeyPiece> MakeKeyPieces(const std::vector<std::string>& pieces) {
    std::vector<KeyPiece> out(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out[i].Length = pieces[i].size();
        // A Long piece leaves Bytes zeroed, and the formatter writes its string instead.
        out[i].Long = pieces[i].size() > JsonWriter::PieceSize;
        if (!out[i].Long) std::memcpy(out[i].Bytes, pieces[i].data(), pieces[i].size());
    }
    return out;
}

std::vector<std::string> QuoteKeys(const std::vector<std::string_view>& keys) {
    std::vector<std::string> quoted;
    quoted.reserve(keys.size());
    for (std::string_view key : keys) {
        bool plain = true;
        for (char c : key) plain = plain && c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
        // An empty entry keeps the indexes aligned and sends the reader to the map lookup.
        quoted.push_back(plain ? std::string("\"").append(key).append("\"") : std::string());
    }
    return quoted;
}

}  // namespace Detail

}  // namespace Json

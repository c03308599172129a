/*
 * Carries byte arrays through JSON as padded Base64 strings. Serialize encodes the whole array
 * first and writes it between raw quotes, which needs no escaping because the alphabet holds
 * neither a quote nor a backslash. Deserialize hands the string's text to the strict decoder and
 * turns its false into a parse error. Both directions work on 24-bit groups, three bytes against
 * four characters, and treat the last group apart because only it can be padded.
 */
#include "platform/json/BuiltinFormatters.h"

namespace Json {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet, filled at compile time. Bytes outside it, '=' included, stay -1, so a
// sign test is enough to reject them.
struct DecodeTable {
    signed char value[256];
    constexpr DecodeTable() : value{} {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr DecodeTable kDecode;

}  // namespace

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    const std::uint8_t* p = bytes.data();
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - whole;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives indexes 19 and 16, so
        // "TQ==".
        const std::uint32_t v = (std::uint32_t{p[whole]} << 16) | (rest == 2 ? std::uint32_t{p[whole + 1]} << 8 : 0u);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

bool TryDecodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    if (text.empty()) return true;
    // Every group but the last holds four alphabet characters; the last may end in one or two '='.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = text.size() - 4;
    // Looks only at the last two characters; an '=' anywhere else fails the table lookup.
    const int pad = in[last + 3] != '=' ? 0 : in[last + 2] == '=' ? 2 : 1;
    // 8 characters with two '=' give 6 - 2 = 4 bytes.
    out.resize(text.size() / 4 * 3 - static_cast<std::size_t>(pad));
    std::uint8_t* o = out.data();
    for (std::size_t i = 0; i < last; i += 4, o += 3) {
        const signed char a = kDecode.value[in[i]], b = kDecode.value[in[i + 1]], c = kDecode.value[in[i + 2]],
                          d = kDecode.value[in[i + 3]];
        // The OR is negative as soon as one of the four is -1, so one branch checks the group.
        if ((a | b | c | d) < 0) {
            out.clear();
            return false;
        }
        const auto v = (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
                       (static_cast<std::uint32_t>(c) << 6) | static_cast<std::uint32_t>(d);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        if (k >= 4 - pad) {
            // Padding still shifts, which keeps the real bits at the positions the byte extraction
            // below expects.
            v <<= 6;
            continue;
        }
        const signed char d = kDecode.value[in[last + static_cast<std::size_t>(k)]];
        if (d < 0) {
            out.clear();
            return false;
        }
        v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    o[0] = static_cast<std::uint8_t>(v >> 16);
    if (pad < 2) o[1] = static_cast<std::uint8_t>(v >> 8);
    if (pad < 1) o[2] = static_cast<std::uint8_t>(v);
    return true;
}

void ByteArrayFormatter::Serialize(JsonWriter& writer, const std::vector<std::uint8_t>& value,
                                   const IJsonFormatterResolver&) const {
    writer.WriteRaw('"');
    writer.WriteRaw(EncodeBase64(value));
    writer.WriteRaw('"');
}

std::vector<std::uint8_t> ByteArrayFormatter::Deserialize(JsonReader& reader, const IJsonFormatterResolver&) const {
    std::string scratch;
    reader.PeekToken();
    // Taken before the read, so a decoding error points at the string and not past it.
    const std::size_t at = reader.Offset();
    const std::string_view text = reader.ReadStringView(scratch);
    std::vector<std::uint8_t> bytes;
    if (!TryDecodeBase64(text, bytes)) reader.ThrowErrorAt(at, "invalid Base64 text");
    return bytes;
}

}  // namespace Json

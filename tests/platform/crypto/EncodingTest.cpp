/*
 * Checks the text codings: Base64, percent escaping of data strings, and conversion between UTF-8
 * and little-endian UTF-16. They treat bad input differently. Base64Decode throws FormatException,
 * UnescapeDataString leaves a malformed escape as it is, and the UTF-16 functions put U+FFFD in
 * its place. Published vectors and literal bytes fix the results, and round trips cover a wider
 * range of input.
 */
#include "platform/crypto/Encoding.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "tests/platform/crypto/TestHex.h"

using namespace Crypto;
using CryptoTest::Bytes;
using CryptoTest::FromHex;

TEST(EncodingTest, Base64MatchesTheRfc4648VectorsBothWays) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), Bytes(plain));
    }
    // These bytes give the six-bit values 62, 63 and 60, which reach the last two characters of
    // the alphabet, "+" and "/".
    EXPECT_EQ(Base64Encode(FromHex("fbff")), "+/8=");
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), Bytes("foobar"));
}

TEST(EncodingTest, Base64RejectsMalformedText) {
    // Covers missing or misplaced padding, a foreign character, text after the padding and an
    // incomplete group.
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "====", "=Zm9", "Zg==Zg==", "Zm9vY"})
        EXPECT_THROW(Base64Decode(bad), Sys::FormatException) << bad;
}

// The decoder takes whole groups of plain characters at speed and hands the rest to its careful form: what it
// accepts and refuses must not depend on where in a long text the padding, a line break or a fault stands.
TEST(EncodingTest, Base64OfLongTextsRoundTripsAndIsJudgedWhereverTheFaultStands) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Going through every length from 0 to 256 covers each remainder of a division by 3, and so
    // each amount of padding, after short and long runs.
    for (std::size_t length = 0; length <= all.size(); ++length) {
        const std::vector<std::uint8_t> plain(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = Base64Encode(plain);
        // Three bytes become four characters, rounded up to a whole group: 4 bytes give 6 / 3 * 4
        // = 8.
        ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
        ASSERT_EQ(Base64Decode(text), plain) << length;
    }
    const std::string prefix = Base64Encode(Bytes("a prefix of whole groups, decoded at speed!!!"));  // 45 bytes: no padding
    ASSERT_EQ(prefix.find('='), std::string::npos);
    const std::vector<std::uint8_t> expected = Bytes("a prefix of whole groups, decoded at speed!!!foobar");
    EXPECT_EQ(Base64Decode(prefix + "Zm9v\r\nYmFy"), expected);
    // White space may also stand inside a group of four and at the very end.
    EXPECT_EQ(Base64Decode(prefix + "Zm9vY mFy\t"), expected);
    EXPECT_EQ(Base64Decode(prefix + "Zg=="), Bytes("a prefix of whole groups, decoded at speed!!!f"));
    // Repeats the faults behind the long prefix and adds "-" and "_", which belong to the URL
    // variant of the alphabet, and a byte outside ASCII. The last literal is split because the hex
    // escape would take in the following A.
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "====", "=Zm9", "Zg==Zg==", "Zm9vY", "Zm9v-_==", "Zm9v\xC3\xA9" "A="})
        EXPECT_THROW(Base64Decode(prefix + bad), Sys::FormatException) << bad;
}

TEST(EncodingTest, DataStringEscapingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(EscapeDataString("aZ09+/="), "aZ09%2B%2F%3D");
    EXPECT_EQ(EscapeDataString("-_.~ %"), "-_.~%20%25");
    EXPECT_EQ(EscapeDataString("\xC3\xA9"), "%C3%A9");
    // Hex digits are accepted in either case, although escaping writes capitals.
    EXPECT_EQ(UnescapeDataString("aZ09%2B%2f%3D"), "aZ09+/=");
    // "%zz" has no hex digits and "%4" ends too early, so both are kept literally.
    EXPECT_EQ(UnescapeDataString("%zz%4"), "%zz%4");
    EXPECT_EQ(UnescapeDataString(EscapeDataString("x y+\xE3\x81\x82")), "x y+\xE3\x81\x82");
}

TEST(EncodingTest, Utf16LittleEndianRoundTripsAndReplacesWhatItCannotCode) {
    EXPECT_EQ(Utf8ToUtf16Le("A\xC3\xA9"), FromHex("4100e900"));
    // 1D11E less 10000 is D11E in hex. Its upper bits give D834 and its lower ten bits DD1E, each
    // stored with the low byte first.
    EXPECT_EQ(Utf8ToUtf16Le("\xF0\x9D\x84\x9E"), FromHex("34d81edd"));  // U+1D11E, a surrogate pair
    EXPECT_EQ(Utf8ToUtf16Le("\xE3\x81\x82"), FromHex("4230"));
    EXPECT_EQ(Utf16LeToUtf8(FromHex("4100e90034d81edd4230")), "A\xC3\xA9\xF0\x9D\x84\x9E\xE3\x81\x82");
    EXPECT_EQ(Utf8ToUtf16Le("\xFF"), FromHex("fdff"));
    EXPECT_EQ(Utf8ToUtf16Le("\xC3"), FromHex("fdff"));
    EXPECT_EQ(Utf16LeToUtf8(FromHex("34d8")), "\xEF\xBF\xBD");    // lone high surrogate
    // The single byte 41 left at the end is half a unit, so it is replaced and not read as "A".
    EXPECT_EQ(Utf16LeToUtf8(FromHex("1edd41")), "\xEF\xBF\xBD\xEF\xBF\xBD");  // lone low, odd byte
}

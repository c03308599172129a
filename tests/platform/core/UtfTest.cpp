/*
 * Checks the conversions between UTF-8 and UTF-16, and the helpers that work on UTF-8 text while
 * counting in UTF-16 units or whole characters. A table drives decoding and compares Utf16Length
 * with the decoded size on the same input. Further tests cover encoding, substrings, the white
 * space set and trimming. Ill-formed input does not throw in the conversions but becomes U+FFFD,
 * while substring positions outside the text do throw.
 */
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exception.h"

namespace {

const std::string Replacement = "\xEF\xBF\xBD";
const std::string Emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

struct DecodeCase {
    std::string utf8;
    std::u16string utf16;
};
// Prints the bytes in hex, since many inputs are not valid UTF-8. The cast to int is needed
// because an unsigned char would be streamed as a character.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    for (unsigned char b : c.utf8) *os << std::hex << static_cast<int>(b) << ' ';
}

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesWithOneReplacementPerIllFormedSubsequence) {
    EXPECT_EQ(Sys::Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    // The length must agree with a real decode on ill-formed input too, or positions counted with
    // it would point to the wrong unit.
    EXPECT_EQ(Sys::Utf16Length(GetParam().utf8), GetParam().utf16.size());
}

// A cut-off but valid start such as E3 81 gives one replacement. In F4 90 80 80 the byte 90 may
// not follow F4, so F4 stands alone and the other three bytes are strays, which makes four.
// Literals such as "a\x80" "b" are split because the hex escape would otherwise take in the next
// letter.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"", u""}, DecodeCase{"abc", u"abc"}, DecodeCase{"\xC3\xA9", u"\u00E9"},
                      DecodeCase{"\xE3\x81\x82", u"\u3042"}, DecodeCase{Emoji, u"\U0001F600"},
                      DecodeCase{"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      DecodeCase{"a\x80" "b", u"a\uFFFDb"},                 // stray continuation
                      DecodeCase{"\xE3\x81", u"\uFFFD"},                   // truncated at the end
                      DecodeCase{"\xE3\x81" "a", u"\uFFFDa"},              // truncated before ASCII
                      DecodeCase{"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong lead
                      DecodeCase{"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},   // overlong three bytes
                      DecodeCase{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
                      DecodeCase{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
                      DecodeCase{"\xFF", u"\uFFFD"}, DecodeCase{"\xF0\x9F\x98", u"\uFFFD"}));

TEST(UtfTest, Utf16ToUtf8ReplacesLoneSurrogates) {
    EXPECT_EQ(Sys::Utf16ToUtf8(u"a\u3042\U0001F600"), "a\xE3\x81\x82" + Emoji);
    EXPECT_EQ(Sys::Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), Replacement);
    EXPECT_EQ(Sys::Utf16ToUtf8(std::u16string{char16_t(0xDE00), u'x'}), Replacement + "x");
    // The first high surrogate is followed by another high one and is replaced alone; the second
    // must still pair with the low one after it.
    EXPECT_EQ(Sys::Utf16ToUtf8(std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}), Replacement + Emoji);
    EXPECT_EQ(Sys::CodePointToUtf8(0x110000), Replacement);
    EXPECT_EQ(Sys::CodePointToUtf8(U'あ'), "あ");
}

TEST(UtfTest, SubstringCountsUtf16Units) {
    const std::string text = "aあ" + Emoji + "b";  // units: a, あ, hi, lo, b
    EXPECT_EQ(Sys::Utf16Length(text), 5u);
    EXPECT_EQ(Sys::Utf16Substring(text, 1, 1), "あ");
    EXPECT_EQ(Sys::Utf16Substring(text, 2, 2), Emoji);
    EXPECT_EQ(Sys::Utf16Substring(text, 4), "b");
    // A start equal to the length is allowed and gives an empty text; only 6, one further, throws.
    EXPECT_EQ(Sys::Utf16Substring(text, 5), "");
    EXPECT_EQ(Sys::Utf16Substring(text, 0, 0), "");
    // A cut through the pair leaves one replacement for the half.
    EXPECT_EQ(Sys::Utf16Substring(text, 0, 3), "aあ" + Replacement);
    EXPECT_EQ(Sys::Utf16Substring(text, 3), Replacement + "b");
    EXPECT_THROW(Sys::Utf16Substring(text, 6), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(Sys::Utf16Substring(text, -1), Sys::ArgumentOutOfRangeException);
    // The start is valid here, but 4 + 2 passes the length of 5. The range is refused, not
    // shortened.
    EXPECT_THROW(Sys::Utf16Substring(text, 4, 2), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(Sys::Utf16Substring(text, 0, -1), Sys::ArgumentOutOfRangeException);
}

TEST(UtfTest, WhiteSpaceSet) {
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                       U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(Sys::IsWhiteSpace(c)) << static_cast<uint32_t>(c);
    }
    // Neighbours that must not count as white space, such as the zero width space U+200B, the byte
    // order mark U+FEFF and some control characters.
    for (char32_t c : {U'a', U'\0', U'\u200B', U'\uFEFF', U'\u180E', U'\u0008', U'\u001F'}) {
        EXPECT_FALSE(Sys::IsWhiteSpace(c)) << static_cast<uint32_t>(c);
    }
}

TEST(UtfTest, TrimRemovesWhiteSpaceOrTheGivenCharacters) {
    EXPECT_EQ(Sys::Trim(" \t\u3000あ b\u00A0\r\n"), "あ b");
    EXPECT_EQ(Sys::TrimStart("  a  "), "a  ");
    EXPECT_EQ(Sys::TrimEnd("  a  "), "  a");
    EXPECT_EQ(Sys::Trim(" \u3000 "), "");
    EXPECT_EQ(Sys::Trim(""), "");
    EXPECT_EQ(Sys::Trim("xxaxbxx", "x"), "axb");
    // The set holds characters, not bytes. All three characters here begin with the byte E3, so
    // trimming byte by byte would damage あ.
    EXPECT_EQ(Sys::Trim("「あ」", "「」"), "あ");
    // Trimming stops at the first character outside the set: both zeros go, the 5 stays and
    // shields the dot, although the set contains it.
    EXPECT_EQ(Sys::TrimEnd("1.500", U"0."), "1.5");
    EXPECT_EQ(Sys::TrimStart("0012", U"0"), "12");
    EXPECT_EQ(Sys::Trim("  a  ", ""), "a");  // an empty set means white space
    // Ill-formed bytes stay where they are.
    EXPECT_EQ(Sys::Trim(" \xFF a \xFF "), "\xFF a \xFF");
}

}  // namespace

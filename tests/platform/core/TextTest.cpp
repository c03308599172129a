/*
 * Checks the string helpers of Sys on literal inputs: splitting, replacing, joining, searching,
 * ASCII case mapping and ordinal comparison. The tests share no state and can run in any order.
 * Together they fix the edge rules that callers rely on, such as kept empty entries, matches that
 * do not overlap and an ordering that follows UTF-16 units rather than bytes.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exception.h"

using Strings = std::vector<std::string>;

TEST(TextTest, SplitKeepsEmptyEntries) {
    EXPECT_EQ(Sys::Split("a,,b", ','), (Strings{"a", "", "b"}));
    EXPECT_EQ(Sys::Split(",a,", ','), (Strings{"", "a", ""}));
    EXPECT_EQ(Sys::Split("", ','), (Strings{""}));
    EXPECT_EQ(Sys::Split("abc", ','), (Strings{"abc"}));
    EXPECT_EQ(Sys::Split("a\\nb\\n", "\\n"), (Strings{"a", "b", ""}));
    // Matches are taken from the left and do not overlap: "aa" uses up the first two characters,
    // leaving an empty entry before it and "a" after it.
    EXPECT_EQ(Sys::Split("aaa", "aa"), (Strings{"", "a"}));
    // An empty separator splits nothing, whereas Replace throws on an empty search text.
    EXPECT_EQ(Sys::Split("abc", ""), (Strings{"abc"}));
    EXPECT_EQ(Sys::Split("あ、い", "、"), (Strings{"あ", "い"}));
}

TEST(TextTest, ReplaceJoinAndSearch) {
    EXPECT_EQ(Sys::Replace("a\\nb\\n", "\\n", "\n"), "a\nb\n");
    EXPECT_EQ(Sys::Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Sys::Replace("a b", " ", ""), "ab");
    EXPECT_EQ(Sys::Replace("abc", "x", "y"), "abc");
    EXPECT_THROW(Sys::Replace("abc", "", "y"), Sys::ArgumentException);
    const Strings parts{"a", "", "c"};
    EXPECT_EQ(Sys::Join(", ", parts), "a, , c");
    EXPECT_EQ(Sys::Join("-", {"x"}), "x");
    EXPECT_EQ(Sys::Join("-", Strings{}), "");
    EXPECT_TRUE(Sys::Contains("hello", "ell"));
    EXPECT_TRUE(Sys::Contains("hello", ""));
    EXPECT_FALSE(Sys::Contains("hello", "Ell"));
    EXPECT_TRUE(Sys::Contains("hello", 'o'));
    EXPECT_TRUE(Sys::StartsWith("Prefabs/Manager", "Prefabs/"));
    EXPECT_FALSE(Sys::StartsWith("Pre", "Prefabs"));
    EXPECT_TRUE(Sys::EndsWith("file.json", ".json"));
    EXPECT_TRUE(Sys::EndsWith("x", ""));
}

TEST(TextTest, InvariantCaseTouchesAsciiOnly) {
    // The two UTF-8 bytes of é must come through unchanged, so only a to z may be mapped.
    EXPECT_EQ(Sys::ToUpperInvariant("abcXYZ09_é"), "ABCXYZ09_é");
    EXPECT_EQ(Sys::ToLowerInvariant("ABCxyz Ä"), "abcxyz Ä");
}

TEST(TextTest, CompareOrdinalFollowsUtf16Units) {
    EXPECT_LT(Sys::CompareOrdinal("a", "b"), 0);
    EXPECT_GT(Sys::CompareOrdinal("b", "a"), 0);
    EXPECT_EQ(Sys::CompareOrdinal("abc", "abc"), 0);
    EXPECT_LT(Sys::CompareOrdinal("ab", "abc"), 0);
    EXPECT_LT(Sys::CompareOrdinal("B", "a"), 0);  // case matters
    EXPECT_LT(Sys::CompareOrdinal("あ", "い"), 0);
    // U+1F600 is D83D DE00 in UTF-16 and sorts before U+FF5E, although its UTF-8 bytes are larger.
    EXPECT_LT(Sys::CompareOrdinal("\xF0\x9F\x98\x80", "\xEF\xBD\x9E"), 0);
    EXPECT_GT(Sys::CompareOrdinal("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"), 0);
    EXPECT_LT(Sys::CompareOrdinal("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81"), 0);
    // Decoding would turn both bytes into U+FFFD, so comparing decoded text alone would wrongly
    // report equality.
    EXPECT_NE(Sys::CompareOrdinal("\xFF", "\xFE"), 0);  // ill-formed bytes still differ
}

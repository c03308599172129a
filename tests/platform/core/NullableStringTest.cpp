/*
 * Checks that a null string and an empty one stay distinct in comparisons, although IsNullOrEmpty
 * is true for both and Value gives an empty text for both.
 */
#include "platform/core/NullableString.h"

#include <gtest/gtest.h>

using Sys::NullableString;

TEST(NullableStringTest, NullAndEmptyAreDifferentValues) {
    NullableString null;
    NullableString empty("");
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(null.IsNullOrEmpty());
    EXPECT_TRUE(empty.IsNullOrEmpty());
    EXPECT_NE(null, empty);
    EXPECT_FALSE(null == "");
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(null == static_cast<const char*>(nullptr));
    EXPECT_EQ(null.Value(), "");  // reading a null gives the empty text, never a crash
    EXPECT_EQ(NullableString("abc"), std::string("abc"));
}

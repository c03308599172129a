/*
 * Checks which strings are accepted as relative asset paths or file names, and that resolving a
 * path below a root refuses one that climbs out.
 */
#include "platform/assets/AssetKey.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"

TEST(AssetKeyTest, OnlyPlainRelativeSegmentsAreKeys) {
    struct Case {
        const char* key;
        bool safe;
    };
    // Dots inside a segment are fine, but a segment that is empty, "." or ".." is not; a trailing
    // slash counts as an empty one.
    const Case cases[] = {
        {"icon_11001", true},      {"icons/icon_11001.png", true}, {"a.b/c-d_e", true},
        {"", false},               {"/etc/passwd", false},         {"../secret", false},
        {"icons/../../x", false},  {"icons/./x", false},           {"icons//x", false},
        {"icons/", false},         {"C:/x", false},                {"http://host/x", false},
        {"icons\\x", false},       {"a\nb", false},                {"..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Assets::IsSafeRelativePath(c.key), c.safe) << c.key;
    EXPECT_TRUE(Assets::IsSafeFileName("catalog_1.2.3_000.hash"));
    // A file name is a single segment, so even a harmless slash is refused.
    EXPECT_FALSE(Assets::IsSafeFileName("x/catalog.hash"));
    EXPECT_EQ(Assets::ResolveInside("root", "a/b.png"), std::filesystem::path("root/a/b.png"));
    EXPECT_THROW(Assets::ResolveInside("root", "../b.png"), Sys::ArgumentException);
}

/*
 * Checks the random generator by its guarantees rather than by fixed numbers: equal seeds give
 * equal sequences, and each kind of draw stays within its bounds. NextInt refuses a reversed
 * range, while RangeInt and RangeFloat accept one. The last test reseeds the shared generator,
 * which changes what later users of it in the same process will draw.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Exception.h"

TEST(RandomTest, SameSeedSameSequence) {
    Sys::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.NextInt(0, 1000));
        sb.push_back(b.NextInt(0, 1000));
        sc.push_back(c.NextInt(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.InitState(42);
    EXPECT_EQ(a.NextInt(0, 1000), sa[0]);
}

TEST(RandomTest, NextIntBoundsFollowTheRuntime) {
    Sys::Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.NextInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // All five values from -2 to 2 must turn up; with 2000 draws a missing one points to a wrong
    // bound, not to chance.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.NextInt(7, 7), 7);
    EXPECT_EQ(r.NextInt(0), 0);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which doesn't fit in an int, so the bounds must not
        // be subtracted as ints.
        const int full = r.NextInt(INT32_MIN, INT32_MAX);
        ASSERT_LT(full, INT32_MAX);
        ASSERT_GE(r.NextInt(), 0);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_THROW(r.NextInt(5, 4), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(r.NextInt(-1), Sys::ArgumentOutOfRangeException);
}

TEST(RandomTest, EngineRangeRules) {
    Sys::Random r(7);
    std::set<int> up, down;
    for (int i = 0; i < 2000; ++i) {
        up.insert(r.RangeInt(0, 3));
        down.insert(r.RangeInt(3, 0));
        ASSERT_EQ(r.RangeInt(0, 1), 0);
        ASSERT_EQ(r.RangeInt(3, 3), 3);
        // The inclusive form used by the game: Range(min, max + 1).
        const int inclusive = r.RangeInt(5, 8 + 1);
        ASSERT_GE(inclusive, 5);
        ASSERT_LE(inclusive, 8);
    }
    EXPECT_EQ(up, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(down, (std::set<int>{1, 2, 3}));  // (max, min]
    EXPECT_GE(r.RangeInt(INT32_MIN, INT32_MAX), INT32_MIN);
    // The lower bound is excluded when the arguments are reversed, which leaves INT32_MAX as the
    // only possible result.
    EXPECT_EQ(r.RangeInt(INT32_MAX, INT32_MAX - 1), INT32_MAX);

    for (int i = 0; i < 2000; ++i) {
        const float f = r.RangeFloat(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        const float g = r.RangeFloat(2.0f, 1.0f);
        ASSERT_GE(g, 1.0f);
        ASSERT_LE(g, 2.0f);
    }
    EXPECT_EQ(r.RangeFloat(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, SharedGeneratorCanBeReseeded) {
    Sys::Random::Shared().InitState(123);
    const int first = Sys::Random::Shared().RangeInt(0, 1000000);
    Sys::Random::Shared().InitState(123);
    EXPECT_EQ(Sys::Random::Shared().RangeInt(0, 1000000), first);
    EXPECT_EQ(&Sys::Random::Shared(), &Sys::Random::Shared());
}

#include "platform/crypto/Random.h"

#include <gtest/gtest.h>

#include <set>

// g++ 12 at -O3 (Release) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Wstringop-overread"

using namespace Crypto;

TEST(SecureRandomTest, DrawsAreFreshAndOfTheAskedSize) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int i = 0; i < 100; ++i) {
        auto bytes = RandomBytes(16);
        ASSERT_EQ(bytes.size(), 16u);
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(RandomBytes(0).empty());
}

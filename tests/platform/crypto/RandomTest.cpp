#include "platform/crypto/Random.h"

#include <gtest/gtest.h>

#include <set>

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

#include "platform/crypto/Random.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

// Small draws come from a reserve refilled as it runs out: across many refills and draw sizes no block of bytes
// comes twice, and a draw larger than the reserve's pieces is served too.
TEST(SecureRandomTest, SmallDrawsAcrossManyRefillsNeverRepeat) {
    std::set<std::vector<std::uint8_t>> seen;
    std::size_t draws = 0;
    for (int round = 0; round < 200; ++round) {
        for (std::size_t size : {16u, 1u, 32u, 7u, 16u, 33u}) {
            std::vector<std::uint8_t> bytes(size);
            FillRandom(bytes);
            if (size >= 16) {
                seen.insert(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16));
                ++draws;
            }
        }
    }
    EXPECT_EQ(seen.size(), draws);
    EXPECT_EQ(RandomBytes(100000).size(), 100000u);
}

// A forked child must not hand out the bytes its parent's reserve still holds (the parent will hand them out).
TEST(SecureRandomTest, AForkedChildDrawsOtherBytesThanItsParent) {
    std::vector<std::uint8_t> first(16);
    FillRandom(first);  // the reserve now holds bytes for the next draws
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::vector<std::uint8_t> bytes(16);
        FillRandom(bytes);
        const bool written = write(pipeEnds[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::vector<std::uint8_t> parent(16), fromChild(16);
    FillRandom(parent);
    ASSERT_EQ(read(pipeEnds[0], fromChild.data(), fromChild.size()), 16);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(parent, fromChild);
}

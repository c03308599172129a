/*
 * Pins down how a play history grows when a shuffled batch is appended to it. The tests call
 * AppendBatch on a vector they own, and the content checks sort the shuffled part first, so they
 * hold for any drawn order. Order itself is tested only by replaying seeds of the shared random
 * source and comparing whole batches.
 */
#include "app/common/sound/SongShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Random.h"

namespace {

std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(SongShuffleTest, TheFirstBatchIsTheCurrentSongThenEveryOtherListedSongOnce) {
    const std::vector<int> listed{60001, 60002, 60003, 60004, 60005};
    struct Case {
        int current;
        std::vector<int> others;  // what follows the current song, in any order
    };
    const Case cases[] = {
        {60003, {60001, 60002, 60004, 60005}},
        {60001, {60002, 60003, 60004, 60005}},
        {70000, {60001, 60002, 60003, 60004, 60005}},  // a current song that is not listed
    };
    for (const Case& c : cases) {
        Sys::Random::Shared().InitState(7);
        std::vector<int> history;
        SongShuffle::AppendBatch(history, listed, c.current);
        ASSERT_EQ(history.size(), c.others.size() + 1) << c.current;
        EXPECT_EQ(history.front(), c.current);
        EXPECT_EQ(Sorted({history.begin() + 1, history.end()}), c.others) << c.current;
    }
}

TEST(SongShuffleTest, ALaterBatchAppendsEveryListedSongAndKeepsWhatWasThere) {
    const std::vector<int> listed{60001, 60002, 60003};
    Sys::Random::Shared().InitState(3);
    std::vector<int> history;
    SongShuffle::AppendBatch(history, listed, 60002);
    // The history is no longer empty here, and that is what makes the next call a later batch: it
    // adds the 3 listed songs to the 3 already there, without putting the current song in front
    // again.
    const std::vector<int> first = history;
    SongShuffle::AppendBatch(history, listed, 60002);
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(std::vector<int>(history.begin(), history.begin() + 3), first);
    EXPECT_EQ(Sorted({history.begin() + 3, history.end()}), listed) << "the current song is in a later batch too";
}

TEST(SongShuffleTest, TheOrderIsDrawnFromTheSharedRandomSource) {
    const std::vector<int> listed{1, 2, 3, 4, 5, 6, 7, 8};
    auto batch = [&](int seed) {
        Sys::Random::Shared().InitState(seed);
        std::vector<int> history;
        // Song 0 is not listed, so a batch is 0 followed by the eight songs in drawn order, and
        // index 1 is the first drawn song.
        SongShuffle::AppendBatch(history, listed, 0);
        return history;
    };
    EXPECT_EQ(batch(11), batch(11));
    bool differs = false;
    // One other seed could give the same order by chance, so up to eight are tried, 12 to 19,
    // stopping at the first difference.
    for (int seed = 12; seed < 20 && !differs; ++seed) differs = batch(seed) != batch(11);
    EXPECT_TRUE(differs) << "the batch follows the seed";
    // Every position of the batch's first shuffled song is reachable: no song is stuck in place.
    std::vector<bool> seenFirst(listed.size() + 1, false);
    // The songs are numbered 1 to 8 and index the flags directly; slot 0 stays unused and the
    // count below skips it.
    for (int seed = 0; seed < 400; ++seed) seenFirst[static_cast<std::size_t>(batch(seed)[1])] = true;
    EXPECT_EQ(std::count(seenFirst.begin() + 1, seenFirst.end(), true), static_cast<long>(listed.size()));
}

TEST(SongShuffleTest, NothingListedGivesTheCurrentSongAloneAndThenNothing) {
    std::vector<int> history;
    SongShuffle::AppendBatch(history, {}, 60001);
    EXPECT_EQ(history, std::vector<int>{60001});
    // Only an empty history gets the current song in front, so an empty list now adds nothing.
    SongShuffle::AppendBatch(history, {}, 60001);
    EXPECT_EQ(history, std::vector<int>{60001});
    SongShuffle::AppendBatch(history, {60001}, 60001);
    EXPECT_EQ(history, (std::vector<int>{60001, 60001}));
}

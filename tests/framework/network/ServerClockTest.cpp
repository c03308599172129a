// The server clock follows the envelope's time and the engine's real time, not the device clock.

#include <gtest/gtest.h>

#include "framework/network/BinaryDownloadHandler.h"
#include "framework/network/DateManager.h"
#include "framework/network/ServerDateTime.h"
#include "tests/support/EngineFixture.h"

using Orvane::Network::DateManager;
using Orvane::Network::ServerDateTime;

namespace {

// Checks how the server clock advances and how a download is stored. The clock starts from a given
// server time and adds the engine's real time since then, so the tests move it by stepping frames
// instead of waiting. Clock and day guard outlive a test, which is why TearDown resets both. The
// last test stands apart from the fixture and drives a download handler by hand, from its chunks
// to the commit, and once more without one.
class ServerClockTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        ServerDateTime::Reset();
        DateManager::Instance().Reset();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ServerClockTest, DeviceTimeUntilTheFirstServerTime) {
    // Two readings of the device clock enclose the call, so no exact time has to be known.
    const Sys::DateTime before = Sys::DateTime::Now();
    const Sys::DateTime now = ServerDateTime::Now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, Sys::DateTime::Now());
}

TEST_F(ServerClockTest, AddsRealTimeElapsedSinceTheServerTime) {
    SetFrameStep(0.25);
    // Stored at real time 0 (before any frame) counts: the clock is the server's from then on.
    ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 1, 1, 23, 59, 50));
    EXPECT_EQ(ServerDateTime::Now(), Sys::DateTime(2031, 1, 1, 23, 59, 50));
    StepSeconds(100);
    ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 1, 1, 23, 59, 50));
    StepSeconds(15);
    // Counts from the second update: 23:59:50 plus 15 seconds is 00:00:05 on the next day. The 100
    // seconds before that update no longer matter.
    EXPECT_EQ(ServerDateTime::Now(), Sys::DateTime(2031, 1, 2, 0, 0, 5));
    // The day alone is compared, so an hour far from the clock's still matches.
    EXPECT_TRUE(ServerDateTime::EqualsDay(Sys::DateTime(2031, 1, 2, 23, 0, 0)));
    EXPECT_FALSE(ServerDateTime::EqualsDay(Sys::DateTime(2031, 1, 1, 23, 59, 59)));
    EXPECT_FALSE(ServerDateTime::EqualsDay(std::nullopt));
    // Midnight passed 5 seconds ago, so the remaining time is negative and the elapsed time
    // positive.
    EXPECT_LT(ServerDateTime::GetRemainTime(Sys::DateTime(2031, 1, 2)).Ticks(), 0);
    EXPECT_EQ(ServerDateTime::GetElapsedTime(Sys::DateTime(2031, 1, 2)), Sys::TimeSpan::FromSeconds(5));
}

TEST_F(ServerClockTest, AServerTimeAtTheEndOfTheCalendarStaysThereInsteadOfThrowing) {
    SetFrameStep(0.25);
    ServerDateTime::UpdateServerTime(Sys::DateTime::MaxValue());
    // Two more seconds would go past the largest date, so the clock stops at that value.
    StepSeconds(2);
    EXPECT_EQ(ServerDateTime::Now(), Sys::DateTime::MaxValue());
}

TEST_F(ServerClockTest, DayGuardFiresAtTheNextServerMidnight) {
    SetFrameStep(0.25);
    auto& guard = DateManager::Instance();
    EXPECT_FALSE(guard.CheckNextDay());  // not armed
    ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 3, 31, 23, 59, 58));
    guard.SetNextDay();
    // The next midnight is worked out from the server's date and crosses the month's end here.
    EXPECT_EQ(guard.NextDay(), Sys::DateTime(2031, 4, 1));
    EXPECT_FALSE(guard.CheckNextDay());
    // 23:59:58 plus 2 seconds lands exactly on midnight, so reaching the moment is enough to fire.
    StepSeconds(2);
    // No dialog installed: it still refuses.
    EXPECT_TRUE(guard.CheckNextDay());
}

TEST(BinaryDownloadHandlerTest, ChunksProgressAndRelease) {
    TestSupport::TempDir temp;
    const auto path = (temp.Path() / "a" / "b.bin").string();
    std::shared_ptr<Sys::MemoryStream> stream;
    {
        Orvane::Network::BinaryDownloadHandler handler(4096, path);
        EXPECT_EQ(handler.GetProgress(), 0.0f);
        // An empty chunk is refused.
        EXPECT_FALSE(handler.ReceiveData({}));
        const std::uint8_t chunk[] = {1, 2, 3, 4};
        EXPECT_TRUE(handler.ReceiveData(chunk));
        EXPECT_EQ(handler.GetProgress(), 0.0f);  // length unknown
        handler.ReceiveContentLength(8);
        EXPECT_TRUE(handler.ReceiveData(chunk));
        // The 4 bytes received before the length was known count too: 8 of 8 gives 1.
        EXPECT_EQ(handler.GetProgress(), 1.0f);
        handler.CompleteContent();
        EXPECT_EQ(handler.GetData(), (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
        // Kept beyond the block to show that the stream outlives its handler.
        stream = handler.GetMemoryStream();
        EXPECT_FALSE(std::filesystem::exists(path));  // not before the commit
        handler.Commit();
    }
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->Length(), 8);
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
    {
        // Released without a commit: the stored file stays as it was and nothing is left beside it.
        Orvane::Network::BinaryDownloadHandler handler(4096, path);
        const std::uint8_t chunk[] = {9};
        EXPECT_TRUE(handler.ReceiveData(chunk));
    }
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
    // One entry means that b.bin stands alone, with no partial file left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path() / "a"), {}), 1);
}

/*
 * Drives a memory stream through writing, seeking, reading, truncating and closing, with each step
 * relying on the position left by the one before. Further tests cover a stream built over given
 * bytes, which refuses changes, and the range checks on offsets and counts.
 */
#include "platform/core/MemoryStream.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"

using namespace Sys;
using Bytes = std::vector<std::uint8_t>;

TEST(MemoryStreamTest, GrowsReadsSeeksAndKeepsItsBytesAfterClosing) {
    MemoryStream s;
    EXPECT_TRUE(s.CanRead() && s.CanWrite() && s.CanSeek());
    s.Write(Bytes{1, 2, 3, 4, 5});
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 3);
    std::uint8_t buf[10] = {};
    // Only two bytes are left after position 3, so the read is short; at the end, Read gives 0 and
    // ReadByte gives -1.
    EXPECT_EQ(s.Read(std::span(buf)), 2u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(s.Read(std::span(buf)), 0u);
    EXPECT_EQ(s.ReadByte(), -1);

    s.SetPosition(7);  // past the end: a write fills the gap with zeros
    s.WriteByte(9);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2, 3, 4, 5, 0, 0, 9}));
    s.SetLength(2);
    // The position was 8 and is pulled back to the new end.
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2}));
    EXPECT_THROW(s.Seek(-3, SeekOrigin::Current), IOException);

    s.Dispose();
    EXPECT_FALSE(s.CanRead());
    EXPECT_THROW(s.Read(std::span(buf)), ObjectDisposedException);
    EXPECT_THROW(s.Length(), ObjectDisposedException);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2}));
    s.Dispose();  // a second close does nothing
}

TEST(MemoryStreamTest, AStreamOverGivenBytesIsReadOnly) {
    MemoryStream s(Bytes{10, 20, 30});
    EXPECT_TRUE(s.CanRead());
    EXPECT_FALSE(s.CanWrite());
    EXPECT_THROW(s.Write(Bytes{1}), NotSupportedException);
    EXPECT_THROW(s.SetLength(1), NotSupportedException);
    // Left unset on purpose of the offset: the read starts at index 1, so buf[0] isn't checked.
    std::uint8_t buf[3];
    EXPECT_EQ(s.Read(std::span(buf), 1, 2), 2u);
    EXPECT_EQ(buf[1], 10);
    EXPECT_EQ(buf[2], 20);
}

TEST(MemoryStreamTest, BufferRangesAreChecked) {
    MemoryStream s;
    Bytes buf(4);
    EXPECT_THROW(s.Read(std::span(buf), 3, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(s.Write(std::span<const std::uint8_t>(buf), 5, 0), ArgumentOutOfRangeException);
    // 1 + SIZE_MAX wraps to 0, so a check that simply added offset and count would let this
    // through.
    EXPECT_THROW(s.Write(std::span<const std::uint8_t>(buf), 1, SIZE_MAX), ArgumentOutOfRangeException);
    EXPECT_THROW(s.SetPosition(-1), ArgumentOutOfRangeException);
    // An offset equal to the buffer size is valid as long as the count is 0.
    s.Write(std::span<const std::uint8_t>(buf), 4, 0);
    EXPECT_EQ(s.Length(), 0);
}

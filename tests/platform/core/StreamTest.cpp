/*
 * Checks the closing rules of the Stream base class with a small probe that counts calls of
 * Dispose(bool). The count must rise once per stream, whether it is closed by Dispose, by Close or
 * by its destructor, and even if closing fails.
 */
#include "platform/core/Stream.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"

using namespace Sys;

namespace {

// A stream whose Dispose(bool) counts its calls and can fail.
class ProbeStream final : public Stream {
public:
    explicit ProbeStream(int& disposals, bool fail = false) : _disposals(disposals), _fail(fail) {}
    // Has to be called from this class: once the base destructor runs, a virtual call no longer
    // reaches the override of Dispose(bool) below.
    ~ProbeStream() override { DisposeFromDestructor(); }
    using Stream::Dispose;
    bool CanRead() const override { return !IsDisposed(); }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return false; }
    std::int64_t Length() const override { throw NotSupportedException(); }
    std::int64_t Position() const override { throw NotSupportedException(); }
    void SetPosition(std::int64_t) override { throw NotSupportedException(); }
    void Flush() override {}
    std::int64_t Seek(std::int64_t, SeekOrigin) override { throw NotSupportedException(); }
    void SetLength(std::int64_t) override { throw NotSupportedException(); }
    std::size_t Read(std::span<std::uint8_t> buffer) override {
        ThrowIfDisposed();
        // Stores one byte and returns 1 through the comma operator; an empty buffer is left alone
        // and gives 0.
        return buffer.empty() ? 0 : (buffer[0] = 42, 1);
    }
    void Write(std::span<const std::uint8_t>) override { throw NotSupportedException(); }

protected:
    void Dispose(bool) override {
        // Counts before throwing, so a failed close is counted too.
        ++_disposals;
        if (_fail) throw IOException("close failed");
    }

private:
    // Refers to the test's own counter, which must outlive the stream so that it can be read after
    // destruction.
    int& _disposals;
    bool _fail;
};

}  // namespace

TEST(StreamTest, DisposeRunsOnceWhetherCalledOrLeftToTheDestructor) {
    int disposals = 0;
    {
        ProbeStream s(disposals);
        EXPECT_EQ(s.ReadByte(), 42);
        s.Dispose();
        s.Close();
        EXPECT_THROW(s.ReadByte(), ObjectDisposedException);
    }
    EXPECT_EQ(disposals, 1);
    { ProbeStream s(disposals); }
    EXPECT_EQ(disposals, 2);
}

TEST(StreamTest, AFailingCloseRaisesWhenCalledAndIsNotRetriedByTheDestructor) {
    int disposals = 0;
    {
        ProbeStream s(disposals, true);
        EXPECT_THROW(s.Dispose(), IOException);
        // The stream counts as disposed despite the exception, which is why its destructor doesn't
        // try again.
        EXPECT_TRUE(s.IsDisposed());
    }
    EXPECT_EQ(disposals, 1);
    { ProbeStream s(disposals, true); }  // swallowed (and logged) in the destructor
    EXPECT_EQ(disposals, 2);
}

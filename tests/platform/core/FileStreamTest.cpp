/*
 * Exercises the file stream against real files: reading, writing and seeking, the opening modes,
 * the exception for each kind of failure, and the state after closing. Each test gets its own
 * random folder, removed afterwards. Many steps use a temporary stream that closes at the end of
 * its statement, so the next open sees the finished file.
 */
#include "platform/core/FileStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/core/Exception.h"

using namespace Sys;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable overrides the system's temporary folder when it is set and not empty.
        const char* base = std::getenv("CLIENT_TEST_TMP");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        std::random_device rd;
        _dir = root / ("filestream_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(_dir, ec);
    }
    std::string File(const std::string& name) const { return (_dir / name).string(); }
    // Opens the file anew, so the check sees what reached the file and not the state of the
    // writing stream.
    Bytes Content(const std::string& path) {
        FileStream s(path, FileMode::Open, FileAccess::Read);
        Bytes out(static_cast<std::size_t>(s.Length()));
        EXPECT_EQ(s.Read(std::span(out)), out.size());
        return out;
    }
    fs::path _dir;
};

}  // namespace

TEST_F(FileStreamTest, WritesReadsSeeksAndTruncates) {
    auto path = File("a.bin");
    {
        FileStream s(path, FileMode::Create, FileAccess::ReadWrite);
        EXPECT_TRUE(s.CanRead() && s.CanWrite() && s.CanSeek());
        s.Write(Bytes{1, 2, 3, 4, 5, 6});
        EXPECT_EQ(s.Length(), 6);
        EXPECT_EQ(s.Position(), 6);
        s.SetPosition(2);
        std::uint8_t buf[10];
        // From position 2, four of the six bytes are left. A short read is no error, and the next
        // one returns 0 for the end.
        EXPECT_EQ(s.Read(std::span(buf)), 4u);
        EXPECT_EQ(buf[0], 3);
        EXPECT_EQ(s.Read(std::span(buf)), 0u);
        s.SetLength(3);
        EXPECT_EQ(s.Length(), 3);
        // One before the end of the shortened file is position 2, which holds the byte 3.
        EXPECT_EQ(s.Seek(-1, SeekOrigin::End), 2);
        EXPECT_EQ(s.ReadByte(), 3);
        s.Flush(true);
    }
    EXPECT_EQ(Content(path), (Bytes{1, 2, 3}));
}

TEST_F(FileStreamTest, ModesCreateOpenTruncateAndAppend) {
    auto path = File("m.bin");
    EXPECT_THROW(FileStream(path, FileMode::Open, FileAccess::Read), FileNotFoundException);
    EXPECT_THROW(FileStream(path, FileMode::Truncate, FileAccess::Write), FileNotFoundException);
    FileStream(path, FileMode::CreateNew, FileAccess::Write).Write(Bytes{1, 2});
    EXPECT_THROW(FileStream(path, FileMode::CreateNew, FileAccess::Write), IOException);
    FileStream(path, FileMode::Append, FileAccess::Write).Write(Bytes{3});
    EXPECT_EQ(Content(path), (Bytes{1, 2, 3}));
    // Opens at the start without emptying the file, so one written byte replaces the 1 and leaves
    // 2 and 3. Create, below, drops the old content.
    FileStream(path, FileMode::OpenOrCreate, FileAccess::Write).Write(Bytes{9});
    EXPECT_EQ(Content(path), (Bytes{9, 2, 3}));
    FileStream(path, FileMode::Create, FileAccess::Write).Write(Bytes{7});
    EXPECT_EQ(Content(path), (Bytes{7}));
    FileStream(path, FileMode::Truncate, FileAccess::Write).Dispose();
    EXPECT_TRUE(Content(path).empty());
    // Append can't be combined with reading, nor Create with read-only access.
    EXPECT_THROW(FileStream(path, FileMode::Append, FileAccess::ReadWrite), ArgumentException);
    EXPECT_THROW(FileStream(path, FileMode::Create, FileAccess::Read), ArgumentException);
}

TEST_F(FileStreamTest, MissingFoldersAndFilesHaveTheirOwnErrors) {
    // A missing parent folder is told apart from a missing file, and Create does not make the
    // folder.
    EXPECT_THROW(FileStream(File("none/x.bin"), FileMode::Open, FileAccess::Read), DirectoryNotFoundException);
    EXPECT_THROW(FileStream(File("none/x.bin"), FileMode::Create, FileAccess::Write), DirectoryNotFoundException);
    EXPECT_THROW(FileStream(File("x.bin"), FileMode::Open, FileAccess::Read), FileNotFoundException);
    EXPECT_THROW(FileStream(_dir.string(), FileMode::Open, FileAccess::Read), IOException);
    // A C file call would stop at the null character and create x.bin, so the path must be refused
    // first; the last line checks that no such file appeared.
    EXPECT_THROW(FileStream(File("x.bin") + std::string(1, '\0') + "y", FileMode::Create, FileAccess::Write),
                 ArgumentException);
    EXPECT_FALSE(fs::exists(File("x.bin")));
}

TEST_F(FileStreamTest, AccessIsEnforcedAndAClosedStreamRefusesWork) {
    auto path = File("r.bin");
    FileStream(path, FileMode::Create, FileAccess::Write).Write(Bytes{1});
    FileStream reader(path, FileMode::Open, FileAccess::Read);
    EXPECT_FALSE(reader.CanWrite());
    EXPECT_THROW(reader.Write(Bytes{1}), NotSupportedException);
    EXPECT_THROW(reader.SetLength(0), NotSupportedException);
    FileStream writer(path, FileMode::Open, FileAccess::Write);
    std::uint8_t b[1];
    EXPECT_THROW(writer.Read(std::span(b)), NotSupportedException);
    // After closing, the capability queries still answer, while Read and Position throw.
    reader.Close();
    EXPECT_TRUE(reader.IsDisposed());
    EXPECT_FALSE(reader.CanRead());
    EXPECT_THROW(reader.Read(std::span(b)), ObjectDisposedException);
    EXPECT_THROW(reader.Position(), ObjectDisposedException);
}

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "platform/zip/ZipArchive.h"
#include "tools/mastertool/MasterTool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 13) & 0xff);
    return b;
}

Bytes MakeZip(const std::vector<MasterTool::TableFile>& files) { return MasterTool::WriteZip(files); }

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rewrites the uncompressed size of every entry, in the local headers and the central directory.
void ForgeSize(Bytes& zip, std::uint32_t size) {
    for (std::size_t i = 0; i + 4 <= zip.size(); ++i) {
        std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | static_cast<std::uint32_t>(zip[i + 3]) << 24;
        if (sig == 0x04034b50 && i + 26 <= zip.size()) Put32(zip, i + 22, size);
        if (sig == 0x02014b50 && i + 28 <= zip.size()) Put32(zip, i + 24, size);
    }
}

}  // namespace

TEST(ZipArchiveTest, EntriesComeInArchiveOrderWithNamesSizesAndData) {
    Bytes a = Pattern(10000), b = Pattern(3), c;
    Bytes zip = MakeZip({{"zeta", a}, {"dir/alpha", b}, {"empty", c}});
    Zip::ZipArchive archive(zip);
    ASSERT_EQ(archive.EntryCount(), 3u);
    EXPECT_EQ(archive.Entry(0).Name, "zeta");
    EXPECT_EQ(archive.Entry(1).Name, "dir/alpha");
    EXPECT_EQ(archive.Entry(2).Name, "empty");
    EXPECT_FALSE(archive.Entry(0).IsDirectory);
    EXPECT_EQ(archive.Entry(0).Size, 10000u);
    EXPECT_EQ(archive.ReadEntry(0), a);
    EXPECT_EQ(archive.ReadEntry(1, 1), b);  // one byte at a time
    EXPECT_EQ(archive.ReadEntry(2), c);
    EXPECT_THROW(archive.Entry(3), Sys::ArgumentOutOfRangeException);
}

TEST(ZipArchiveTest, DirectoryEntriesAreFlagged) {
    Bytes zip = MakeZip({{"folder/", {}}, {"folder/x", Pattern(5)}});
    Zip::ZipArchive archive(zip);
    ASSERT_EQ(archive.EntryCount(), 2u);
    EXPECT_TRUE(archive.Entry(0).IsDirectory);
    EXPECT_FALSE(archive.Entry(1).IsDirectory);
}

TEST(ZipArchiveTest, MalformedArchivesRaiseTheirOwnKind) {
    Bytes zip = MakeZip({{"items", Pattern(4000)}});
    Bytes truncated(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(zip.size() / 2));
    Bytes corrupt = zip;
    corrupt[40] ^= 0xff;  // inside the compressed data of the only entry
    const std::vector<Bytes> notZips = {{}, Bytes(100, 0), Bytes{'P', 'K', 3, 4}, truncated};
    for (const Bytes& bytes : notZips) {
        EXPECT_THROW(Zip::ZipArchive archive(bytes), Zip::InvalidArchiveException) << bytes.size();
    }
    Zip::ZipArchive archive(corrupt);
    EXPECT_THROW(archive.ReadEntry(0), Zip::InvalidArchiveException);
    // The kind is a data error, not a cryptographic or I/O one.
    static_assert(std::is_base_of_v<Sys::InvalidDataException, Zip::InvalidArchiveException>);
    static_assert(!std::is_base_of_v<Sys::CryptographicException, Zip::InvalidArchiveException>);
}

TEST(ZipArchiveTest, DataShortOfOrBeyondTheStatedSizeIsAnInvalidArchive) {
    const Bytes data = Pattern(5000);
    for (std::uint32_t stated : {4999u, 2000u, 5001u, 9000u}) {
        Bytes zip = MakeZip({{"items", data}});
        ForgeSize(zip, stated);
        try {
            Zip::ZipArchive archive(zip);
            archive.ReadEntry(0);
            ADD_FAILURE() << "stated " << stated << " was accepted";
        } catch (const Zip::InvalidArchiveException&) {
        }
    }
}

TEST(ZipArchiveTest, AStatedSizeTooLargeForTheArchiveIsRefusedBeforeAllocating) {
    // Beyond the archive-wide bound, and beyond what the entry's compressed bytes can inflate to.
    for (std::uint32_t stated : {0xfffffff0u, 2000000u}) {
        Bytes zip = MakeZip({{"items", Pattern(100)}});
        ForgeSize(zip, stated);
        Zip::ZipArchive archive(zip);
        EXPECT_LT(archive.Entry(0).SizeLimit, stated);
        EXPECT_LE(archive.Entry(0).SizeLimit, archive.MaxEntrySize());
        try {
            archive.ReadEntry(0);
            ADD_FAILURE() << stated;
        } catch (const Zip::InvalidArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
    }
}

TEST(ZipArchiveTest, AnEntryReaderStreamsTheDataInChunks) {
    Bytes data = Pattern(20000);
    Bytes zip = MakeZip({{"items", data}});
    Zip::ZipArchive archive(zip);
    auto reader = archive.Open(0);
    Bytes got, chunk(4096);
    while (std::size_t n = reader->Read(chunk)) got.insert(got.end(), chunk.begin(), chunk.begin() + n);
    EXPECT_EQ(got, data);
}

/*
 * Builds small zip archives in memory, damages chosen bytes and checks that the reader returns the
 * exact data or throws InvalidArchiveException. Most archives come from MasterTool's writer; one
 * test uses Python's zipfile so that the reader is not tested against that writer alone. The
 * forging helpers overwrite header fields in place and leave the rest as written. Damage to the
 * archive's end record is expected to fail on opening, while damage to one entry's fields shows
 * when that entry is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>

#include "platform/zip/ZipArchive.h"
#include "tools/mastertool/MasterTool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes depend on the index alone, so expected data can be made again anywhere. Index 13 gives
// 91 + 1 = 92, and index 40 gives 280 + 3 = 283, cut to 27. The Python program below uses the same
// formula, and the two must stay equal.
Bytes Pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 13) & 0xff);
    return b;
}

Bytes MakeZip(const std::vector<MasterTool::TableFile>& files) { return MasterTool::WriteZip(files); }

// Writes the lowest byte first, as zip fields are stored: 0x12345678 becomes 78 56 34 12. Four
// bytes from the given position must already exist.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rewrites the uncompressed size of every entry, in the local headers and the central directory.
void ForgeSize(Bytes& zip, std::uint32_t size) {
    // Headers are found by looking for their signatures at each byte. The compressed size and the
    // checksum stay as they were, so the stated size is the one thing that is wrong.
    for (std::size_t i = 0; i + 4 <= zip.size(); ++i) {
        // The last byte is widened before the shift, because a byte of 0x80 or more shifted by 24
        // would run into the sign bit of an int.
        std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | static_cast<std::uint32_t>(zip[i + 3]) << 24;
        if (sig == 0x04034b50 && i + 26 <= zip.size()) Put32(zip, i + 22, size);
        if (sig == 0x02014b50 && i + 28 <= zip.size()) Put32(zip, i + 24, size);
    }
}

// Rewrites a 32-bit field of the central directory record of the first entry.
void ForgeCentral(Bytes& zip, std::size_t field, std::uint32_t value) {
    for (std::size_t i = 0; i + 46 <= zip.size(); ++i) {
        std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | static_cast<std::uint32_t>(zip[i + 3]) << 24;
        if (sig == 0x02014b50) {
            Put32(zip, i + field, value);
            return;
        }
    }
    // Ends this helper but not the test that called it, which goes on with the archive unchanged.
    FAIL() << "no central directory record";
}

std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A zip written by Python's zipfile (another writer than ours): `script` gets `z`, an open ZipFile, and the
// pattern bytes `p`; the zip comes back as bytes.
Bytes PythonZip(const std::string& options, const std::string& script) {
    std::random_device rd;
    // The random number keeps test runs at the same time from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("zip-test-" + std::to_string(rd()) + ".zip");
    // The program stands between double quotes on the shell's command line, so the options and the
    // script must use single quotes for their strings. Unseekable passes what it is given on to
    // raw, so the last line finds the archive there with either target. It runs after the with
    // block, since the central directory is written when the ZipFile closes.
    const std::string program =
        "import io,sys,zipfile\n"
        "p=bytes(((i*7+i//13)&255) for i in range(10000))\n"
        "raw=io.BytesIO()\n"
        "class Unseekable(io.RawIOBase):\n"
        "  def writable(self): return True\n"
        "  def write(self,b): raw.write(b); return len(b)\n"
        "def put(z,name,data,**kw):\n"
        "  i=zipfile.ZipInfo(name); i.compress_type=zipfile.ZIP_DEFLATED\n"
        "  with z.open(i,'w',**kw) as f: f.write(data)\n"
        "target=" + options + "\n"
        "with zipfile.ZipFile(target,'w') as z:\n"
        "  " + script + "\n"
        "open(sys.argv[1],'wb').write(raw.getvalue())\n";
    const std::string command = "python3 -c \"" + program + "\" '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) {
        // A function that returns a value cannot use FAIL, so the failure is recorded and empty
        // bytes are returned for the caller to check.
        ADD_FAILURE() << "python3 could not write the zip";
        return {};
    }
    Bytes bytes(std::filesystem::file_size(file));
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        // A short read also gives empty bytes, so part of an archive is not taken for a whole one.
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
    }
    std::filesystem::remove(file);
    return bytes;
}

}  // namespace

TEST(ZipArchiveTest, EntriesComeInArchiveOrderWithNamesSizesAndData) {
    Bytes a = Pattern(10000), b = Pattern(3), c;
    // The names are not in alphabetical order, so a reader that sorted them would be noticed. The
    // last entry has no data at all.
    Bytes zip = MakeZip({{"zeta", a}, {"dir/alpha", b}, {"empty", c}});
    Zip::ZipArchive archive(zip);
    ASSERT_EQ(archive.EntryCount(), 3u);
    EXPECT_EQ(archive.Entry(0).Name, "zeta");
    EXPECT_EQ(archive.Entry(1).Name, "dir/alpha");
    EXPECT_EQ(archive.Entry(2).Name, "empty");
    EXPECT_FALSE(archive.Entry(0).IsDirectory);
    EXPECT_EQ(archive.Entry(0).Size, 10000u);
    EXPECT_EQ(archive.ReadEntry(0), a);
    EXPECT_EQ(archive.ReadEntry(1), b);
    EXPECT_EQ(archive.ReadEntry(2), c);
    EXPECT_THROW(archive.Entry(3), Sys::ArgumentOutOfRangeException);
}

TEST(ZipArchiveTest, DirectoryEntriesAreFlagged) {
    // The slash at the end of the name marks a directory; a slash in the middle does not.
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
    // The local header has 30 bytes and the name five, so the data starts at 35 and byte 40 is
    // within it.
    corrupt[40] ^= 0xff;  // inside the compressed data of the only entry
    // No bytes at all, zeros without a signature, a lone local header signature, and an archive
    // whose second half with the end record is gone.
    const std::vector<Bytes> notZips = {{}, Bytes(100, 0), Bytes{'P', 'K', 3, 4}, truncated};
    for (const Bytes& bytes : notZips) {
        EXPECT_THROW(Zip::ZipArchive archive(bytes), Zip::InvalidArchiveException) << bytes.size();
    }
    // Opening works because the directory is intact; the damage shows when the data is inflated.
    Zip::ZipArchive archive(corrupt);
    EXPECT_THROW(archive.ReadEntry(0), Zip::InvalidArchiveException);
    // The kind is a data error, not a cryptographic or I/O one.
    static_assert(std::is_base_of_v<Sys::InvalidDataException, Zip::InvalidArchiveException>);
    static_assert(!std::is_base_of_v<Sys::CryptographicException, Zip::InvalidArchiveException>);
}

TEST(ZipArchiveTest, DataShortOfOrBeyondTheStatedSizeIsAnInvalidArchive) {
    const Bytes data = Pattern(5000);
    // Two sizes below the true 5000 and two above it, in each case one that is off by a single
    // byte. The refusal may come on opening or on reading, so both are inside the try block.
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
            // The message tells this refusal from the one for data that ends early, which would
            // come only after inflating had begun.
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
    }
}


TEST(ZipArchiveTest, ZipsOfAnotherWriterReadTheSame) {
    // Deflated and stored entries, a directory, an archive comment, ZIP64 records, and data descriptors (a
    // writer that cannot seek back states the sizes after the data).
    struct Case {
        const char* name;
        const char* options;
        const char* script;
    };
    // The comment of the first case contains the signature of the end record, so a search from the
    // end of the file meets a false one before the real one.
    const Case cases[] = {
        {"deflated with comment", "raw",
         "z.comment=b'PK\\x05\\x06 inside the comment'; z.writestr('dir/',b''); "
         "z.writestr('dir/a',p,zipfile.ZIP_DEFLATED); z.writestr('b',p[:5],zipfile.ZIP_DEFLATED)"},
        {"stored", "raw",
         "z.writestr('dir/',b''); z.writestr('dir/a',p,zipfile.ZIP_STORED); z.writestr('b',p[:5],zipfile.ZIP_STORED)"},
        {"zip64", "raw",
         "z.writestr('dir/',b''); put(z,'dir/a',p,force_zip64=True); "
         "z.writestr('b',p[:5],zipfile.ZIP_DEFLATED)"},
        {"data descriptors", "Unseekable()",
         "z.writestr('dir/',b''); put(z,'dir/a',p); "
         "z.writestr('b',p[:5],zipfile.ZIP_DEFLATED)"},
    };
    const Bytes p = Pattern(10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes zip = PythonZip(c.options, c.script);
        // Stops here when Python failed, so the checks below do not report a second, misleading
        // error.
        ASSERT_FALSE(zip.empty());
        Zip::ZipArchive archive(zip);
        ASSERT_EQ(archive.EntryCount(), 3u);
        EXPECT_EQ(archive.Entry(0).Name, "dir/");
        EXPECT_TRUE(archive.Entry(0).IsDirectory);
        EXPECT_EQ(archive.Entry(1).Name, "dir/a");
        EXPECT_EQ(archive.Entry(1).Size, 10000u);
        EXPECT_EQ(archive.ReadEntry(0), Bytes());
        EXPECT_EQ(archive.ReadEntry(1), p);
        EXPECT_EQ(archive.ReadEntry(2), Bytes(p.begin(), p.begin() + 5));
    }
}

TEST(ZipArchiveTest, AWrongChecksumOrATruncatedEntryIsAnInvalidArchive) {
    const Bytes data = Pattern(20000);
    const Bytes sound = MakeZip({{"items", data}});
    {
        Bytes zip = sound;
        ForgeCentral(zip, 16, 0x12345678);  // the CRC-32
        Zip::ZipArchive archive(zip);
        try {
            archive.ReadEntry(0);
            ADD_FAILURE() << "a wrong CRC was accepted";
        } catch (const Zip::InvalidArchiveException& e) {
            // The data inflates correctly and has the right length, so the checksum must be what
            // refuses it.
            EXPECT_NE(std::string(e.what()).find("CRC"), std::string::npos) << e.what();
        }
    }
    // The deflate stream cut short: the directory states fewer compressed bytes than the stream needs.
    for (std::uint32_t keep : {0u, 1u, 10u, 100u}) {
        Bytes zip = sound;
        // Offset 20 holds the compressed size. With 0 the stream is empty, with the others it
        // breaks off early.
        ForgeCentral(zip, 20, keep);
        Zip::ZipArchive archive(zip);
        EXPECT_THROW(archive.ReadEntry(0), Zip::InvalidArchiveException) << keep;
    }
    // Compressed data reaching past the start of the central directory.
    {
        Bytes zip = sound;
        // The size of the whole archive, counted from where the entry's data starts, reaches past
        // the end of the file.
        ForgeCentral(zip, 20, static_cast<std::uint32_t>(zip.size()));
        Zip::ZipArchive archive(zip);
        EXPECT_THROW(archive.ReadEntry(0), Zip::InvalidArchiveException);
    }
}

TEST(ZipArchiveTest, DamagedDirectoryFieldsAreRefusedNeverFollowed) {
    const Bytes sound = MakeZip({{"dir/items", Pattern(3000)}, {"texts", Pattern(200)}});
    // The end record is the last thing in an archive without a comment, so its start follows from
    // its size. The signature is asserted because the offsets below depend on it.
    const std::size_t end = sound.size() - Zip::ZipArchive::EndRecordSize;
    ASSERT_EQ(Get32(sound, end), 0x06054b50u);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool atOpen;  // refused when the archive is opened, else when the first entry is read
    };
    // The last two values fill two 16-bit fields at once: 0x00ff00ff puts 255 in both entry
    // counts, and 0x00010001 puts 1 in both disk numbers.
    const Case cases[] = {
        {"directory offset beyond the archive", end + 16, 0x7fffffff, true},
        {"directory size beyond the archive", end + 12, 0x7fffffff, true},
        {"more entries than the directory holds", end + 8, 0x00ff00ff, true},
        {"a second disk", end + 4, 0x00010001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip = sound;
        Put32(zip, c.at, c.value);
        EXPECT_THROW(Zip::ZipArchive archive(zip), Zip::InvalidArchiveException);
    }
    const struct {
        const char* what;
        std::size_t field;
        std::uint32_t value;
    } entryCases[] = {
        {"local header offset beyond the archive", 42, 0x7ffffff0},
        {"local header offset at the directory", 42, Get32(sound, end + 16)},
        {"an unknown method", 10, 99},
        {"the encryption flag", 8, 1},
    };
    for (const auto& c : entryCases) {
        SCOPED_TRACE(c.what);
        Bytes zip = sound;
        ForgeCentral(zip, c.field, c.value);
        Zip::ZipArchive archive(zip);
        EXPECT_THROW(archive.ReadEntry(0), Zip::InvalidArchiveException);
        EXPECT_EQ(archive.ReadEntry(1), Pattern(200));  // the other entry is untouched
    }
}

TEST(ZipArchiveTest, EveryOneByteDamageEndsInTheArchiveErrorOrTheRightData) {
    // Nothing read from a damaged archive may crash or yield other data: each byte of a small zip, flipped.
    const Bytes a = Pattern(700), b = Pattern(3);
    const Bytes sound = MakeZip({{"dir/items", a}, {"texts", b}});
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // Flips the lowest bit, the highest bit and then all eight, so the byte differs from the
        // original each time.
        for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes zip = sound;
            zip[i] ^= flip;
            try {
                Zip::ZipArchive archive(zip);
                for (std::size_t e = 0; e < archive.EntryCount(); ++e) {
                    const Bytes got = archive.ReadEntry(e);
                    // Damage to a name or a time may go unnoticed, which is allowed as long as the
                    // data is right. An exception of another kind is not caught here and fails the
                    // test.
                    EXPECT_TRUE(got == a || got == b) << "byte " << i;
                }
            } catch (const Zip::InvalidArchiveException&) {
            }
        }
    }
}

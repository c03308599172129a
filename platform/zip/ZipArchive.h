#pragma once
// A zip archive read from bytes in memory. Entries come in archive order (the central directory's order) with
// their name, directory flag and stated uncompressed size.
//
// The central directory is read by our own bounded reader (every offset and length is checked against the
// bytes before it is used); an entry's data is inflated in one call, straight into an array of its stated size
// (libdeflate), and its CRC-32 is checked. Stored (method 0) and deflated (method 8) entries are read; ZIP64
// records are understood; split archives and encrypted entries are refused.
//
// Errors: everything that is wrong with the archive itself (not a zip, a damaged directory or local header, a
// CRC or inflate failure, data short of or beyond an entry's stated size, an entry too large for the archive,
// an unsupported method) raises Zip::InvalidArchiveException, a kind of its own so that callers can tell a
// damaged archive from a failed decryption or an I/O error. Bad arguments raise Sys::ArgumentOutOfRangeException.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Exception.h"

namespace Zip {

SYS_DECLARE_EXCEPTION(InvalidArchiveException, Sys::InvalidDataException)

struct EntryInfo {
    std::string Name;            // as stored, folders included ("tables/items")
    bool IsDirectory = false;    // the name ends in "/"
    std::uint64_t Size = 0;      // the stated uncompressed size (central directory)
    std::uint64_t CompressedSize = 0;
    std::uint16_t Method = 0;    // 0 stored, 8 deflated; others are refused when read
    std::uint16_t Flags = 0;
    std::uint32_t Crc32 = 0;
    std::uint64_t LocalHeaderOffset = 0;
    // The largest size the entry's data can inflate to: for stored entries the compressed size, for deflated
    // ones the compressed size x MaxRatio + DeflateSlack, never more than the archive-wide bound
    // (ZipArchive::MaxEntrySize).
    std::uint64_t SizeLimit = 0;
};

class ZipArchive {
public:
    // Views `bytes`, which must stay alive and unchanged as long as the archive. Reads the central directory.
    explicit ZipArchive(std::span<const std::uint8_t> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::size_t EntryCount() const { return _entries.size(); }
    const EntryInfo& Entry(std::size_t index) const;
    const std::vector<EntryInfo>& Entries() const { return _entries; }

    // The largest stated size an entry may have before anything is allocated for it: the archive's size times
    // MaxRatio (deflate cannot expand beyond about 1032:1), at least MinLimit.
    std::uint64_t MaxEntrySize() const;
    static constexpr std::uint64_t MaxRatio = 1100;
    static constexpr std::uint64_t DeflateSlack = 1024;
    static constexpr std::uint64_t MinLimit = 1u << 20;
    static constexpr std::size_t EndRecordSize = 22;  // the smallest zip: an end-of-directory record

    // The whole data of an entry in an array of exactly the stated size, inflated in one call. A stated size
    // above the entry's SizeLimit (checked before allocating), data short of or beyond it, a CRC mismatch, damaged
    // deflate data or an unsupported method: InvalidArchiveException.
    std::vector<std::uint8_t> ReadEntry(std::size_t index);

private:
    struct Inflater;
    std::span<const std::uint8_t> _bytes;
    std::uint64_t _directoryStart = 0;  // entry data lies before the central directory
    std::vector<EntryInfo> _entries;
    std::unique_ptr<Inflater> _inflater;
};

}  // namespace Zip

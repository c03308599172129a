#pragma once
// A zip archive read from bytes in memory (libzip underneath). Entries come in archive order (the central
// directory's order) with their name, directory flag and stated uncompressed size.
//
// Errors: everything that is wrong with the archive itself (not a zip, a damaged directory, a CRC or inflate
// failure, data short of or beyond an entry's stated size, an entry without a stated size or one too large for
// the archive) raises Zip::InvalidArchiveException, a kind of its own so that callers can tell a damaged archive
// from a failed decryption or an I/O error. Bad arguments raise Sys::ArgumentOutOfRangeException.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Exception.h"

namespace Zip {

SYS_DECLARE_EXCEPTION(InvalidArchiveException, Sys::InvalidDataException)

struct EntryInfo {
    std::string Name;                  // as stored, folders included ("tables/items")
    bool IsDirectory = false;          // the name ends in "/"
    std::optional<std::uint64_t> Size; // the stated uncompressed size; none when the archive states none
    // The largest size the entry's data can inflate to: for stored and deflated entries a bound from the
    // compressed size, otherwise the archive-wide bound (ZipArchive::MaxEntrySize).
    std::uint64_t SizeLimit = 0;
};

// The data of one entry as a stream of chunks. Reads end when the entry's data ends; it is not checked against
// the stated size here (ZipArchive::ReadEntry does that).
class EntryReader {
public:
    ~EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;
    // Up to buffer.size() bytes; 0 at the end of the data.
    std::size_t Read(std::span<std::uint8_t> buffer);

private:
    friend class ZipArchive;
    EntryReader(void* file, std::string name) : _file(file), _name(std::move(name)) {}
    void* _file;
    std::string _name;
};

class ZipArchive {
public:
    // Views `bytes`, which must stay alive and unchanged as long as the archive and its readers.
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

    std::unique_ptr<EntryReader> Open(std::size_t index);
    // The whole data of an entry, read in chunks of `chunkSize` bytes, in an array of exactly the stated size.
    // No stated size, a stated size above the entry's SizeLimit, or data short of or beyond it:
    // InvalidArchiveException.
    std::vector<std::uint8_t> ReadEntry(std::size_t index, std::size_t chunkSize = 4096);

private:
    void* _source = nullptr;
    void* _zip = nullptr;
    std::uint64_t _archiveSize = 0;
    std::vector<EntryInfo> _entries;
};

}  // namespace Zip

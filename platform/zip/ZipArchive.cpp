/*
 * Turns the bytes of a zip into a list of entries and, on request, one entry's checked data. The
 * constructor locates the end record, takes the directory's place from it and walks the central
 * headers into _entries, giving each entry its SizeLimit. ReadEntry depends on those stored fields
 * and on _directoryStart, the bound below which local headers and data must lie. Ranges stated by
 * the archive pass through Within before they are read. Calls of ReadEntry on one archive share a
 * single decompressor, so they must not overlap.
 */
#include "platform/zip/ZipArchive.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Zip {

namespace {

constexpr std::uint32_t LocalHeaderSig = 0x04034b50;
constexpr std::uint32_t CentralHeaderSig = 0x02014b50;
constexpr std::uint32_t EndRecordSig = 0x06054b50;
constexpr std::uint32_t Zip64EndRecordSig = 0x06064b50;
constexpr std::uint32_t Zip64LocatorSig = 0x07064b50;
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::size_t CentralHeaderSize = 46;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t Zip64EndRecordSize = 56;
constexpr std::size_t MaxCommentSize = 0xffff;
constexpr std::size_t EndRecordSize = ZipArchive::EndRecordSize;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
constexpr std::uint16_t MethodStored = 0;
constexpr std::uint16_t MethodDeflated = 8;
constexpr std::uint16_t FlagEncrypted = 0x0001;

// Multi-byte values are assembled byte by byte, low byte first, so neither the host's byte order
// nor an unaligned position matters. The caller must have checked the range: the bytes 50 4b read
// as 0x4b50.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

[[noreturn]] void Bad(const std::string& what) { throw InvalidArchiveException(what); }
[[noreturn]] void BadEntry(const EntryInfo& entry, const std::string& what) {
    throw InvalidArchiveException("zip entry \"" + entry.Name + "\" " + what);
}

// True when [offset, offset + length) lies within [0, limit), without overflow.
bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
    // Subtracting instead of adding keeps a huge offset or length from wrapping past 2^64 into a
    // small sum; the first test keeps the subtraction from going negative. With limit 100 and
    // offset 90, length 10 passes and 20 fails.
    return offset <= limit && length <= limit - offset;
}

struct Directory {
    std::uint64_t count = 0, size = 0, offset = 0;
    std::uint64_t end = 0;  // where the directory must end: the first end record
};

// The end-of-directory record: the last signature from which the record and its comment reach exactly the end
// of the bytes. Its ZIP64 twin is used when the record says so.
Directory ReadEndRecords(std::span<const std::uint8_t> bytes) {
    // Needs at least EndRecordSize bytes, which the constructor checks first; otherwise the
    // subtractions below would wrap.
    const std::uint8_t* b = bytes.data();
    const std::size_t n = bytes.size();
    // The comment length is a 16-bit field, so the record can start at most 65535 bytes before its
    // latest possible place. For n = 100000 the search runs from 99978 down to 34443; for n = 100
    // it runs from 78 down to 0.
    const std::size_t lowest = n - EndRecordSize > MaxCommentSize ? n - EndRecordSize - MaxCommentSize : 0;
    std::size_t at = n - EndRecordSize;
    for (;; --at) {
        // Requiring the comment to end exactly at n rejects a signature that merely occurs inside
        // a comment. With n = 132 and a 10-byte comment, the match is at 100, as 100 + 22 + 10 =
        // 132.
        if (U32(b + at) == EndRecordSig && at + EndRecordSize + U16(b + at + 20) == n) break;
        // Tested after the comparison, so that the lowest position is tried too and `at` never
        // steps below zero.
        if (at == lowest) Bad("not a valid zip archive: no end-of-directory record");
    }
    const std::uint8_t* e = b + at;
    const std::uint16_t disk = U16(e + 4), directoryDisk = U16(e + 6);
    const std::uint16_t diskEntries = U16(e + 8), entries = U16(e + 10);
    const std::uint32_t size = U32(e + 12), offset = U32(e + 16);
    Directory d{entries, size, offset, at};
    // A field of all ones only hints at ZIP64. Without a locator just before the record the values
    // are taken literally, so an ordinary archive of exactly 65535 entries still opens.
    const bool zip64 = disk == 0xffff || directoryDisk == 0xffff || diskEntries == 0xffff || entries == 0xffff ||
                       size == 0xffffffffu || offset == 0xffffffffu;
    if (zip64 && at >= Zip64LocatorSize && U32(b + at - Zip64LocatorSize) == Zip64LocatorSig) {
        const std::uint8_t* l = b + at - Zip64LocatorSize;
        const std::uint64_t recordAt = U64(l + 8);
        if (U32(l + 4) != 0 || U32(l + 16) > 1) Bad("split zip archives are not supported");
        // The record must fit wholly before its locator. The signature is read only once the range
        // has passed.
        if (!Within(recordAt, Zip64EndRecordSize, at - Zip64LocatorSize) || U32(b + recordAt) != Zip64EndRecordSig)
            Bad("not a valid zip archive: damaged ZIP64 end-of-directory record");
        const std::uint8_t* r = b + recordAt;
        if (U32(r + 16) != 0 || U32(r + 20) != 0 || U64(r + 24) != U64(r + 32))
            Bad("split zip archives are not supported");
        // The directory must now end by the ZIP64 record, which comes before the ordinary end
        // record.
        d = Directory{U64(r + 32), U64(r + 40), U64(r + 48), recordAt};
        return d;
    }
    if (disk != 0 || directoryDisk != 0 || diskEntries != entries) Bad("split zip archives are not supported");
    return d;
}

// The ZIP64 extended information of a central header: the 64-bit forms of the fields whose 32-bit (or 16-bit)
// forms are all ones, in this order.
void ReadZip64Extra(const std::uint8_t* extra, std::size_t length, EntryInfo& info, bool needSize, bool needComp,
                    bool needOffset) {
    // Walks the extra fields, each an id, a size and that many bytes. Other ids are skipped, and a
    // field that overruns the area ends the walk, which then fails as if the ZIP64 field were
    // absent.
    std::size_t at = 0;
    while (at + 4 <= length) {
        const std::uint16_t id = U16(extra + at), size = U16(extra + at + 2);
        if (size > length - at - 4) break;
        if (id == Zip64ExtraId) {
            const std::uint8_t* p = extra + at + 4;
            std::size_t left = size;
            auto take = [&](std::uint64_t& field) {
                // Only the values asked for are present, packed without gaps: if just the
                // compressed size is needed, it is the first 8 bytes.
                if (left < 8) Bad("zip entry \"" + info.Name + "\" has a damaged ZIP64 field");
                field = U64(p);
                p += 8;
                left -= 8;
            };
            if (needSize) take(info.Size);
            if (needComp) take(info.CompressedSize);
            if (needOffset) take(info.LocalHeaderOffset);
            return;
        }
        at += 4 + size;
    }
    Bad("zip entry \"" + info.Name + "\" lacks its ZIP64 sizes");
}

}  // namespace

// Owns the libdeflate decompressor. Defining it here keeps libdeflate out of the header.
struct ZipArchive::Inflater {
    libdeflate_decompressor* d = nullptr;
    Inflater() : d(libdeflate_alloc_decompressor()) {
        if (d == nullptr) throw std::bad_alloc();
    }
    ~Inflater() { libdeflate_free_decompressor(d); }
};

ZipArchive::ZipArchive(std::span<const std::uint8_t> bytes) : _bytes(bytes) {
    // Must come before ReadEndRecords, which subtracts EndRecordSize from the length.
    if (bytes.size() < EndRecordSize) Bad("not a valid zip archive: too short");
    const Directory d = ReadEndRecords(bytes);
    if (!Within(d.offset, d.size, d.end)) Bad("not a valid zip archive: the central directory lies outside it");
    // Bounds the count before the reserve below allocates for it. A directory of 92 bytes can hold
    // at most two records of 46.
    if (d.count > d.size / CentralHeaderSize) Bad("not a valid zip archive: more entries than its directory holds");
    _directoryStart = d.offset;

    const std::uint8_t* b = bytes.data();
    const std::uint64_t end = d.offset + d.size;
    std::uint64_t at = d.offset;
    _entries.reserve(static_cast<std::size_t>(d.count));
    for (std::uint64_t i = 0; i < d.count; ++i) {
        if (!Within(at, CentralHeaderSize, end) || U32(b + at) != CentralHeaderSig)
            Bad("zip entry " + std::to_string(i) + " has a damaged directory record");
        const std::uint8_t* h = b + at;
        const std::size_t nameLength = U16(h + 28), extraLength = U16(h + 30), commentLength = U16(h + 32);
        // The three lengths are 16-bit values, so their sum cannot overflow.
        if (!Within(at + CentralHeaderSize, nameLength + extraLength + commentLength, end))
            Bad("zip entry " + std::to_string(i) + " has a damaged directory record");
        EntryInfo info;
        info.Flags = U16(h + 8);
        info.Method = U16(h + 10);
        info.Crc32 = U32(h + 16);
        info.CompressedSize = U32(h + 20);
        info.Size = U32(h + 24);
        info.LocalHeaderOffset = U32(h + 42);
        info.Name.assign(reinterpret_cast<const char*>(h + CentralHeaderSize), nameLength);
        // All ones in a 32-bit field means that the real value is in the ZIP64 extra field.
        const bool needSize = info.Size == 0xffffffffu, needComp = info.CompressedSize == 0xffffffffu;
        const bool needOffset = info.LocalHeaderOffset == 0xffffffffu, farDisk = U16(h + 34) == 0xffff;
        if (needSize || needComp || needOffset || farDisk) {
            ReadZip64Extra(h + CentralHeaderSize + nameLength, extraLength, info, needSize, needComp, needOffset);
        } else if (U16(h + 34) != 0) {
            Bad("split zip archives are not supported");
        }
        info.IsDirectory = !info.Name.empty() && info.Name.back() == '/';
        // Worked out after ReadZip64Extra, which may have replaced CompressedSize. A method that
        // is neither stored nor deflated keeps the archive-wide bound, and ReadEntry refuses it.
        info.SizeLimit = MaxEntrySize();
        if (info.Method == MethodStored) {
            info.SizeLimit = std::min(info.SizeLimit, info.CompressedSize);
        } else if (info.Method == MethodDeflated && info.CompressedSize < (UINT64_MAX - DeflateSlack) / MaxRatio) {
            // The condition above keeps this product from overflowing. In an archive of 1200
            // bytes, 1000 deflated bytes give 1000 * 1100 + 1024 = 1101024, below the archive-wide
            // 1320000.
            info.SizeLimit = std::min(info.SizeLimit, info.CompressedSize * MaxRatio + DeflateSlack);
        }
        _entries.push_back(std::move(info));
        at += CentralHeaderSize + nameLength + extraLength + commentLength;
    }
}

// Defined here because destroying the unique_ptr needs the complete Inflater.
ZipArchive::~ZipArchive() = default;

const EntryInfo& ZipArchive::Entry(std::size_t index) const {
    if (index >= _entries.size()) throw Sys::ArgumentOutOfRangeException("zip entry index");
    return _entries[index];
}

std::uint64_t ZipArchive::MaxEntrySize() const {
    const std::uint64_t size = _bytes.size();
    // Saturates instead of overflowing. An archive of 500 bytes gives 550000, which is raised to
    // MinLimit, 1048576.
    return std::max(size > UINT64_MAX / MaxRatio ? UINT64_MAX : size * MaxRatio, MinLimit);
}

std::vector<std::uint8_t> ZipArchive::ReadEntry(std::size_t index) {
    const EntryInfo& info = Entry(index);
    // The stated size comes from the archive: bound it before allocating.
    if (info.Size > info.SizeLimit) BadEntry(info, "states a size too large for the archive");
    if (info.Flags & FlagEncrypted) BadEntry(info, "is encrypted");
    if (info.Method != MethodStored && info.Method != MethodDeflated)
        BadEntry(info, "uses compression method " + std::to_string(info.Method) + ", which is not supported");

    // The local header: where the data begins. Its name must be the directory's.
    const std::uint8_t* b = _bytes.data();
    const std::uint64_t local = info.LocalHeaderOffset;
    if (!Within(local, LocalHeaderSize, _directoryStart) || U32(b + local) != LocalHeaderSig)
        BadEntry(info, "has a damaged local header");
    // The data's start comes from the local header's own lengths, since its extra field may differ
    // in length from the one in the central directory.
    const std::size_t nameLength = U16(b + local + 26), extraLength = U16(b + local + 28);
    const std::uint64_t data = local + LocalHeaderSize + nameLength + extraLength;
    // The order of these tests matters: equal lengths and a checked range are what keep memcmp
    // inside both names.
    if (nameLength != info.Name.size() || !Within(local + LocalHeaderSize, nameLength + extraLength, _directoryStart) ||
        std::memcmp(b + local + LocalHeaderSize, info.Name.data(), nameLength) != 0)
        BadEntry(info, "has a damaged local header");
    if (!Within(data, info.CompressedSize, _directoryStart)) BadEntry(info, "has data beyond the archive");
    const std::uint8_t* in = b + data;
    const auto inSize = static_cast<std::size_t>(info.CompressedSize);
    const auto size = static_cast<std::size_t>(info.Size);

    std::vector<std::uint8_t> out(size);
    std::uint8_t none = 0;  // a valid address for empty data
    std::uint8_t* target = size ? out.data() : &none;
    if (info.Method == MethodStored) {
        if (inSize < size) BadEntry(info, "holds less data than its stated size");
        if (inSize > size) BadEntry(info, "holds more data than its stated size");
        std::memcpy(target, in, size);
    } else {
        // Made for the first deflated entry and kept for later ones, so archives read only for
        // stored entries never allocate it.
        if (!_inflater) _inflater = std::make_unique<Inflater>();
        std::size_t produced = 0;
        // The output space is exactly the stated size, so longer data ends in INSUFFICIENT_SPACE.
        // Because `produced` is passed, shorter data still counts as success and has to be caught
        // by the comparison below.
        const libdeflate_result r = libdeflate_deflate_decompress(_inflater->d, in, inSize, target, size, &produced);
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE) BadEntry(info, "holds more data than its stated size");
        if (r != LIBDEFLATE_SUCCESS) BadEntry(info, "cannot be inflated: damaged deflate data");
        if (produced != size) BadEntry(info, "holds less data than its stated size");
    }
    // Runs over the output of both methods; for an empty entry the expected value is 0.
    if (libdeflate_crc32(0, target, size) != info.Crc32) BadEntry(info, "fails its CRC check");
    return out;
}

}  // namespace Zip

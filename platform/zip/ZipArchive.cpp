#include "platform/zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>

namespace Zip {

namespace {

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }
zip_file_t* F(void* p) { return static_cast<zip_file_t*>(p); }

[[noreturn]] void ThrowArchive(const std::string& what, zip_error_t* error) {
    std::string message = what + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw InvalidArchiveException(message);
}

}  // namespace

EntryReader::~EntryReader() {
    if (_file) zip_fclose(F(_file));
}

std::size_t EntryReader::Read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return 0;
    zip_int64_t n = zip_fread(F(_file), buffer.data(), buffer.size());
    if (n < 0) {
        throw InvalidArchiveException("zip entry \"" + _name + "\" cannot be read: " +
                                      zip_error_strerror(zip_file_get_error(F(_file))));
    }
    return static_cast<std::size_t>(n);
}

ZipArchive::ZipArchive(std::span<const std::uint8_t> bytes) : _archiveSize(bytes.size()) {
    // libzip opens an empty buffer as an empty archive; anything shorter than an end record is no zip.
    if (bytes.size() < EndRecordSize) throw InvalidArchiveException("not a valid zip archive: too short");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) ThrowArchive("zip source", &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        zip_source_free(source);  // a failed open does not take the source
        ThrowArchive("not a valid zip archive", &error);
    }
    zip_error_fini(&error);
    _source = source;
    _zip = zip;

    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) {
        zip_discard(zip);
        throw InvalidArchiveException("zip archive has no readable directory");
    }
    _entries.reserve(static_cast<std::size_t>(std::min<zip_int64_t>(count, 1 << 16)));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || stat.name == nullptr) {
            zip_discard(zip);
            throw InvalidArchiveException("zip entry " + std::to_string(i) + " has no name");
        }
        EntryInfo info;
        info.Name = stat.name;
        info.IsDirectory = !info.Name.empty() && info.Name.back() == '/';
        if (stat.valid & ZIP_STAT_SIZE) info.Size = stat.size;
        info.SizeLimit = MaxEntrySize();
        if ((stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_COMP_METHOD)) {
            if (stat.comp_method == ZIP_CM_STORE) {
                info.SizeLimit = std::min(info.SizeLimit, stat.comp_size);
            } else if (stat.comp_method == ZIP_CM_DEFLATE && stat.comp_size < (UINT64_MAX - DeflateSlack) / MaxRatio) {
                info.SizeLimit = std::min(info.SizeLimit, stat.comp_size * MaxRatio + DeflateSlack);
            }
        }
        _entries.push_back(std::move(info));
    }
}

ZipArchive::~ZipArchive() {
    if (_zip) zip_discard(Z(_zip));  // frees the source as well
}

const EntryInfo& ZipArchive::Entry(std::size_t index) const {
    if (index >= _entries.size()) throw Sys::ArgumentOutOfRangeException("zip entry index");
    return _entries[index];
}

std::uint64_t ZipArchive::MaxEntrySize() const { return std::max(_archiveSize * MaxRatio, MinLimit); }

std::unique_ptr<EntryReader> ZipArchive::Open(std::size_t index) {
    const EntryInfo& info = Entry(index);
    zip_file_t* file = zip_fopen_index(Z(_zip), index, 0);
    if (file == nullptr) {
        throw InvalidArchiveException("zip entry \"" + info.Name + "\" cannot be opened: " + zip_strerror(Z(_zip)));
    }
    return std::unique_ptr<EntryReader>(new EntryReader(file, info.Name));
}

std::vector<std::uint8_t> ZipArchive::ReadEntry(std::size_t index, std::size_t chunkSize) {
    const EntryInfo& info = Entry(index);
    if (!info.Size) throw InvalidArchiveException("zip entry \"" + info.Name + "\" states no size");
    // The stated size comes from the archive: bound it before allocating.
    if (*info.Size > info.SizeLimit) {
        throw InvalidArchiveException("zip entry \"" + info.Name + "\" states a size too large for the archive");
    }
    auto size = static_cast<std::size_t>(*info.Size);
    std::vector<std::uint8_t> data(size);
    std::vector<std::uint8_t> chunk(std::max<std::size_t>(chunkSize, 1));
    auto reader = Open(index);
    std::size_t offset = 0;
    while (true) {
        std::size_t n = reader->Read(chunk);
        if (n == 0) break;
        if (n > size - offset) {
            throw InvalidArchiveException("zip entry \"" + info.Name + "\" holds more data than its stated size");
        }
        std::copy_n(chunk.begin(), n, data.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += n;
    }
    if (offset != size) {
        throw InvalidArchiveException("zip entry \"" + info.Name + "\" holds less data than its stated size");
    }
    return data;
}

}  // namespace Zip

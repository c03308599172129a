/*
 * Builds binary table files from JSON sources, packs them into a zip and wraps the zip in an
 * encrypted container; it also takes such files apart again to read or list them. Building runs
 * through BuildFolder, WriteZip and Encrypt, reading through Decrypt and ReadZip, and ListFile
 * works out which layers a given file has. The functions share no mutable state and pass whole
 * byte vectors along, so each step holds its full result in memory. Failures leave as exceptions,
 * except in a listing, where a damaged table becomes a line of the report.
 */
#include "tools/mastertool/MasterTool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include <flatbuffers/idl.h>
#include <zip.h>

#include "framework/CryptoFileStream.h"
#include "platform/core/Exception.h"
#include "platform/core/MemoryStream.h"

namespace MasterTool {
namespace {

// These are vtable offsets, not field numbers: a FlatBuffers vtable begins with two 16-bit sizes,
// so field 0 sits at 4 + 2 * 0 = 4 and field 1 would sit at 6.
constexpr flatbuffers::voffset_t ListSlot = 4;  // `list`, slot 0 of every root
constexpr flatbuffers::voffset_t IdSlot = 4;    // `id`, slot 0 of every row
using RowVector = flatbuffers::Vector<flatbuffers::Offset<flatbuffers::Table>>;

// The rows of a verified table file, through the layout every table shares.
const RowVector* RowsOf(const MasterData::Bytes& bytes) {
    // The result is null when the root stores no list, so callers test it before use. GetRoot
    // checks no bounds, which is why the bytes must be verified beforehand.
    return flatbuffers::GetRoot<flatbuffers::Table>(bytes.data())->GetPointer<const RowVector*>(ListSlot);
}

// Loads one table's schema into a parser that serves both directions: BuildTable feeds it JSON,
// ListTables prints rows with it. The schema comes with the TableInfo and not from the file at
// hand, so a failure here is an invalid operation and not bad data.
std::unique_ptr<flatbuffers::Parser> SchemaParser(const MasterData::TableInfo& table) {
    flatbuffers::IDLOptions options;
    // Field names must be quoted in the sources, and are quoted in the printed rows.
    options.strict_json = true;
    options.indent_step = -1;  // text output: one line per row
    options.natural_utf8 = true;
    auto parser = std::make_unique<flatbuffers::Parser>(options);
    std::string schema(table.Schema);
    std::string name = std::string(table.FileName) + ".fbs";
    if (!parser->Parse(schema.c_str(), nullptr, name.c_str())) {
        throw Sys::InvalidOperationException("schema of " + std::string(table.FileName) + ": " + parser->error_);
    }
    return parser;
}

// zip_discard frees the archive without writing its changes, so an exception on the way through
// WriteZip drops the unfinished zip. After a successful zip_close the pointer must be released, or
// the archive would be freed twice.
struct ZipDeleter {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
// The result of zip_fclose is lost here, so this serves the error paths; ReadZip closes by hand
// where the result matters.
struct ZipFileDeleter {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
// Sources are reference counted: this gives up one reference, and the source goes away with the
// last.
struct ZipSourceDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDeleter>;
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceDeleter>;

// Cleans up the error for the caller. The text is copied into the message first, because it may
// belong to the error object that zip_error_fini clears.
[[noreturn]] void ThrowZip(const std::string& what, zip_error_t* error) {
    std::string message = what + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw Sys::InvalidDataException(message);
}

}  // namespace

// Parses the JSON against the table's schema, verifies the resulting buffer and then looks for
// repeated ids. The source name only labels error messages.
MasterData::Bytes BuildTable(const MasterData::TableInfo& table, std::string_view json, std::string_view sourceName) {
    auto parser = SchemaParser(table);
    std::string text(json);
    std::string name(sourceName);
    if (!parser->ParseJson(text.c_str(), name.c_str())) throw Sys::FormatException(parser->error_);
    // The buffer belongs to the parser's builder, so it is copied to outlive the parser.
    const auto* data = parser->builder_.GetBufferPointer();
    MasterData::Bytes bytes(data, data + parser->builder_.GetSize());
    table.Verify(bytes);

    // The parser writes keyed rows in ascending id; a repeated id would make lookups by id ambiguous.
    if (const auto* rows = RowsOf(bytes)) {
        // With the rows sorted, comparing neighbours finds every repeat: ids 3, 7, 7 pass at i = 1
        // and throw at i = 2. A row that stores no id reads as 0, so two of those count as a
        // repeat too.
        for (flatbuffers::uoffset_t i = 1; i < rows->size(); ++i) {
            int32_t id = rows->Get(i)->GetField<int32_t>(IdSlot, 0);
            if (id == rows->Get(i - 1)->GetField<int32_t>(IdSlot, 0)) {
                throw Sys::InvalidDataException(name + ": id " + std::to_string(id) + " appears more than once");
            }
        }
    }
    return bytes;
}

MasterData::Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Sys::FileNotFoundException("cannot open " + path.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    MasterData::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Sys::IOException("cannot read " + path.string());
    return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const MasterData::Bytes& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the state is tested afterwards; a test before it
    // would miss a failure in that last write. A failed open shows up there as well.
    out.close();
    if (!out) throw Sys::IOException("cannot write " + path.string());
}

// The file name without its extension selects the schema and becomes the name of the built table
// file.
TableFile BuildTableFile(const std::filesystem::path& source) {
    std::string fileName = source.stem().string();
    const auto* table = MasterData::FindTableByFileName(fileName);
    if (table == nullptr) throw Sys::ArgumentException(source.filename().string() + " names no table");
    auto bytes = ReadFileBytes(source);
    std::string text(bytes.begin(), bytes.end());
    return {fileName, BuildTable(*table, text, source.filename().string())};
}

// Works in two passes: all source names are checked before the first table is built, then the
// tables are built in registry order. Directory iteration has no fixed order, so the second pass
// is what keeps the order of the entries stable. Subfolders are not searched.
std::vector<TableFile> BuildFolder(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) {
        throw Sys::DirectoryNotFoundException("no folder " + folder.string());
    }
    std::set<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // Other kinds of files are passed over, but a JSON file with an unknown name stops the
        // build, so a misspelt source cannot silently go missing.
        if (MasterData::FindTableByFileName(stem) == nullptr) {
            throw Sys::ArgumentException(entry.path().filename().string() + " names no table");
        }
        sources.insert(stem);
    }
    std::vector<TableFile> tables;
    for (const auto& table : MasterData::Tables()) {
        std::string name(table.FileName);
        if (sources.count(name)) tables.push_back(BuildTableFile(folder / (name + ".json")));
    }
    return tables;
}

// Writes the tables in the given order into a zip held in memory. The source that receives the
// bytes is kept beyond the archive's close and then read back.
MasterData::Bytes WriteZip(const std::vector<TableFile>& tables) {
    zip_error_t error;
    zip_error_init(&error);
    ZipSourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) ThrowZip("zip buffer", &error);
    zip_source_keep(target.get());  // the archive's close must leave the written bytes to us
    ZipPtr zip(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        zip_source_free(target.get());  // drop the reference that the failed open did not take
        ThrowZip("zip open", &error);
    }
    zip_error_fini(&error);

    // 1980-01-02: the earliest stamp that every zip reader shows the same in every time zone.
    constexpr time_t FixedTime = 315619200;
    for (const auto& table : tables) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so the tables must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip.get(), table.Bytes.data(), table.Bytes.size(), 0);
        if (source == nullptr) throw Sys::InvalidOperationException(std::string("zip entry: ") + zip_strerror(zip.get()));
        zip_int64_t index = zip_file_add(zip.get(), table.FileName.c_str(), source, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        if (index < 0) {
            zip_source_free(source);
            throw Sys::InvalidOperationException(std::string("zip entry: ") + zip_strerror(zip.get()));
        }
        auto i = static_cast<zip_uint64_t>(index);
        // FixedTime is 3653 days of 86400 seconds: 3652 days from 1970 to the start of 1980, and
        // one more. With it the time of the build stays out of the entries.
        if (zip_file_set_mtime(zip.get(), i, FixedTime, 0) != 0 ||
            zip_set_file_compression(zip.get(), i, ZIP_CM_DEFLATE, 9) != 0) {
            throw Sys::InvalidOperationException(std::string("zip entry: ") + zip_strerror(zip.get()));
        }
    }
    // The compressing and writing happen here. When it fails the archive stays open, and the smart
    // pointer discards it.
    if (zip_close(zip.get()) != 0) throw Sys::InvalidOperationException(std::string("zip close: ") + zip_strerror(zip.get()));
    (void)zip.release();  // closed and freed by zip_close

    MasterData::Bytes bytes;
    if (zip_source_open(target.get()) != 0) throw Sys::InvalidOperationException("zip buffer cannot be read");
    // The size is found by seeking to the end and asking for the position, then the source is
    // rewound for the read.
    zip_source_seek(target.get(), 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target.get());
    zip_source_seek(target.get(), 0, SEEK_SET);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        zip_int64_t read = zip_source_read(target.get(), bytes.data(), bytes.size());
        if (read != size) {
            zip_source_close(target.get());
            throw Sys::InvalidOperationException("zip buffer cannot be read");
        }
    }
    zip_source_close(target.get());
    return bytes;
}

// Unpacks every entry except folders, in archive order and under its full stored name. One bad
// entry throws, so callers never get a partial list.
std::vector<TableFile> ReadZip(const MasterData::Bytes& zipBytes) {
    // libzip opens zero bytes as an empty archive; anything shorter than the end record is no zip.
    constexpr size_t EndRecordSize = 22;
    if (zipBytes.size() < EndRecordSize) throw Sys::InvalidDataException("zip: too short to be an archive");
    zip_error_t error;
    zip_error_init(&error);
    ZipSourcePtr source(zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error));
    if (!source) ThrowZip("zip", &error);
    // ZIP_CHECKCONS asks libzip for stricter consistency checks on opening. If the open fails, the
    // source still belongs to the smart pointer.
    ZipPtr zip(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) ThrowZip("zip", &error);
    (void)source.release();  // owned by the archive now
    zip_error_fini(&error);

    std::vector<TableFile> entries;
    std::uint64_t total = 0;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        // The fields of a stat hold a value only where their valid bit is set, so the bits are
        // tested before name and size are used.
        if (zip_stat_index(zip.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            throw Sys::InvalidDataException("zip entry " + std::to_string(i) + " has no name or size");
        }
        std::string name = stat.name;
        if (!name.empty() && name.back() == '/') continue;
        // Tested before the buffer is allocated, so a huge stated size costs no memory. The single
        // size comes first, so the sum only matters for an entry within its own limit.
        if (stat.size > MaxEntrySize || total + stat.size > MaxZipTotal) {
            throw Sys::InvalidDataException("zip entry " + name + " is too large");
        }
        total += stat.size;
        std::unique_ptr<zip_file_t, ZipFileDeleter> file(zip_fopen_index(zip.get(), index, 0));
        if (!file) throw Sys::InvalidDataException("zip entry " + name + ": " + zip_strerror(zip.get()));
        // The stated size bounds the read: one byte more than stated means the entry lies about its size.
        MasterData::Bytes data(static_cast<size_t>(stat.size) + 1);
        zip_int64_t got = 0;
        // For a stated size of 10 the buffer has 11 bytes: an honest entry stops at got = 10 when
        // a read returns 0, a longer one reaches 11 and a shorter one ends below 10, and both of
        // those fail the comparison that follows.
        while (static_cast<zip_uint64_t>(got) < data.size()) {
            zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - static_cast<size_t>(got));
            if (n < 0) throw Sys::InvalidDataException("zip entry " + name + ": " + zip_file_strerror(file.get()));
            if (n == 0) break;
            got += n;
        }
        if (static_cast<zip_uint64_t>(got) != stat.size) {
            throw Sys::InvalidDataException("zip entry " + name + " does not match its stated size");
        }
        // Released first so that the deleter does not close the file a second time.
        if (zip_fclose(file.release()) != 0) throw Sys::InvalidDataException("zip entry " + name + ": CRC error");
        // Drops the spare byte.
        data.resize(static_cast<size_t>(stat.size));
        entries.push_back({name, std::move(data)});
    }
    return entries;
}

// Reports on each entry in turn; an unknown name or a damaged table takes one line and the listing
// goes on.
std::string ListTables(const std::vector<TableFile>& entries) {
    std::ostringstream out;
    for (const auto& entry : entries) {
        // Only the part after the last slash is looked up: "a/b" is searched as "b", while the
        // report shows the full name.
        auto slash = entry.FileName.find_last_of('/');
        std::string fileName = slash == std::string::npos ? entry.FileName : entry.FileName.substr(slash + 1);
        const auto* table = MasterData::FindTableByFileName(fileName);
        if (table == nullptr) {
            out << "# " << entry.FileName << ": no table, skipped\n";
            continue;
        }
        try {
            table->Verify(entry.Bytes);
        } catch (const Sys::InvalidDataException&) {
            out << "# " << entry.FileName << ": damaged table file (" << entry.Bytes.size() << " bytes)\n";
            continue;
        }
        auto parser = SchemaParser(*table);
        const auto* rows = RowsOf(entry.Bytes);
        flatbuffers::uoffset_t n = rows ? rows->size() : 0;
        out << "# " << entry.FileName << " (" << table->RootTypeName << "): " << n << (n == 1 ? " row\n" : " rows\n");
        // The parser knows row types by their full name, namespace included.
        std::string rowType = "MasterData.Fb." + std::string(table->RowTypeName);
        for (flatbuffers::uoffset_t i = 0; i < n; ++i) {
            std::string text;
            if (GenerateTextFromTable(*parser, rows->Get(i), rowType, &text)) {
                out << text << "\n";
            } else {
                out << "(row " << i << " holds text that is not UTF-8)\n";
            }
        }
    }
    return out.str();
}

MasterData::Bytes Encrypt(const MasterData::Bytes& payload, const Sys::NullableString& passPhrase) {
    // Shared with the crypto stream, so the bytes can still be taken once that stream is disposed.
    auto target = std::make_shared<Sys::MemoryStream>();
    Orvane::CryptoFileStream stream(target, passPhrase, Orvane::CryptoStreamMode::Write);
    stream.Write(std::span<const std::uint8_t>(payload));
    stream.Dispose();  // writes the final block
    return target->ToArray();
}

MasterData::Bytes Decrypt(const MasterData::Bytes& container, const Sys::NullableString& passPhrase) {
    Orvane::CryptoFileStream stream(std::make_shared<Sys::MemoryStream>(std::span<const std::uint8_t>(container)),
                                    passPhrase, Orvane::CryptoStreamMode::Read);
    MasterData::Bytes payload;
    // A read may fill only part of the chunk, so just the n bytes it returned are appended; 0 ends
    // the loop.
    std::uint8_t chunk[4096];
    while (std::size_t n = stream.Read(std::span<std::uint8_t>(chunk))) payload.insert(payload.end(), chunk, chunk + n);
    stream.Dispose();
    return payload;
}

// The zip is made first because encrypted bytes hardly compress. Decrypt followed by ReadZip
// undoes it.
MasterData::Bytes BuildArchive(const std::filesystem::path& folder, const Sys::NullableString& passPhrase) {
    return Encrypt(WriteZip(BuildFolder(folder)), passPhrase);
}

// Encrypts a single table file without a zip around it, under the default pass phrase.
MasterData::Bytes BuildLocalMaster(const std::filesystem::path& source) {
    return Encrypt(BuildTableFile(source).Bytes, Sys::NullableString());
}

// Accepts a plain zip, an encrypted zip or one encrypted table, tried in that order. The pass
// phrase plays no part when the file is already a readable zip.
std::string ListFile(const std::filesystem::path& path, const Sys::NullableString& passPhrase) {
    auto bytes = ReadFileBytes(path);
    auto isZip = [](const MasterData::Bytes& b) { return b.size() >= 4 && b[0] == 'P' && b[1] == 'K'; };
    if (isZip(bytes)) {
        try {
            return ListTables(ReadZip(bytes));
        } catch (const Sys::InvalidDataException&) {
            // A container whose random salt happens to begin with "PK": decrypt it below.
        }
    }
    auto payload = Decrypt(bytes, passPhrase);
    if (isZip(payload)) return ListTables(ReadZip(payload));
    // A lone table carries no name inside, so the name of the file on disk has to identify it.
    return ListTables({{path.filename().string(), std::move(payload)}});
}

// Only the first line counts: "abc\r\n" gives "abc". Spaces are kept, and a file that begins with
// a line break gives an empty key.
std::string ReadKeyFile(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    std::string key(bytes.begin(), bytes.end());
    auto end = key.find_first_of("\r\n");
    if (end != std::string::npos) key.resize(end);
    return key;
}

}  // namespace MasterTool

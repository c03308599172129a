#pragma once
// The master-data tool: builds table files from readable sources, packs them into the zip of the master-data
// archive, and prints the tables of a zip back as text.
//
// A source is one JSON file per table, named after the table's file name ("items.json"), holding the root
// object with its `list` of rows and the columns by their schema names:
//   { "list": [ { "id": 10001, "rarity": 1, "IconFile": "Item/icon_10001" } ] }
// A column left out is not stored (it reads as its default, null for a string); "" stores an empty string.
// Rows are written in ascending `id`, whatever their order in the source; a repeated id is an error.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "MasterData/TableRegistry.h"
#include "MasterData/TableView.h"
#include "platform/core/NullableString.h"

namespace MasterTool {

// One table file: its name (no extension) and its bytes.
struct TableFile {
    std::string FileName;
    MasterData::Bytes Bytes;
};

// Limits of what the tool reads back from a zip.
inline constexpr std::uint64_t MaxEntrySize = 64u << 20;
inline constexpr std::uint64_t MaxZipTotal = 256u << 20;

// Builds the table file of `table` from JSON source text. Throws Sys::FormatException with the parser's message
// (`sourceName`, line and column) for text that does not match the schema, Sys::InvalidDataException for a
// repeated id.
MasterData::Bytes BuildTable(const MasterData::TableInfo& table, std::string_view json, std::string_view sourceName);

// Builds the table of one source file; the table is found by the file's stem. Sys::ArgumentException when no
// table has that name.
TableFile BuildTableFile(const std::filesystem::path& source);

// Builds every "*.json" of a folder, in the order of the file-name table. Sys::ArgumentException for a source
// that names no table; Sys::DirectoryNotFoundException for a missing folder.
std::vector<TableFile> BuildFolder(const std::filesystem::path& folder);

// Packs table files into a zip, one entry per table named by its file name, with a fixed time stamp so that the
// same tables give the same bytes.
MasterData::Bytes WriteZip(const std::vector<TableFile>& tables);

// The file entries of a zip, in archive order (directories skipped; names as stored). Sys::InvalidDataException
// for a malformed zip, a CRC error or an entry above the limits.
std::vector<TableFile> ReadZip(const MasterData::Bytes& zip);

// The tables of zip entries as text: per entry that names a table, a heading with its file name and row count,
// then one JSON line per row in file order. Entries that name no table are listed as skipped. Every table is
// verified first; a damaged one is reported as such and not read.
std::string ListTables(const std::vector<TableFile>& entries);

// The encrypted file container around a payload, and back. A null or empty pass phrase selects the container's
// default pass phrase (a build setting), as the game's loader does. Decrypting with the wrong pass phrase or
// damaged data raises Sys::CryptographicException (usually: the container has no integrity check).
MasterData::Bytes Encrypt(const MasterData::Bytes& payload, const Sys::NullableString& passPhrase);
MasterData::Bytes Decrypt(const MasterData::Bytes& container, const Sys::NullableString& passPhrase);

// The master-data archive of a folder of sources: the zip of its tables inside the container.
MasterData::Bytes BuildArchive(const std::filesystem::path& folder, const Sys::NullableString& passPhrase);

// A shipped local master: one table file inside the container with the default pass phrase.
MasterData::Bytes BuildLocalMaster(const std::filesystem::path& source);

// The text of what a file holds: a zip, an archive (container around a zip) or a local master (container around
// one table file, named by the file's name). Keys are needed only for archives.
std::string ListFile(const std::filesystem::path& path, const Sys::NullableString& passPhrase);

// A pass phrase kept in a file (so that it never shows on a command line): its first line, without the line end.
std::string ReadKeyFile(const std::filesystem::path& path);

// Whole-file helpers.
MasterData::Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const MasterData::Bytes& bytes);

}  // namespace MasterTool

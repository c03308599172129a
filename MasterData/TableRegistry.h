#pragma once
// The table files the game knows, in the order of the file-name table: for each, its file name, its root and
// row type and the verifier of its buffers. The loader verifies every buffer with `Verify` before any view is
// bound to it; the table tool builds and prints table files from the schema text.

#include <cstdint>
#include <span>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace MasterData {

struct TableInfo {
    std::string_view FileName;      // file name of the table, no extension ("consumable_items")
    std::string_view RootTypeName;  // "Friends"
    std::string_view RowTypeName;   // "Friend"
    std::type_index RootType;       // typeid(MasterData::Friends)
    // Throws Sys::InvalidDataException when `bytes` is not a structurally sound table file of this type.
    void (*Verify)(std::span<const std::uint8_t> bytes);
    std::string_view Schema;  // the FlatBuffers schema text of the table
};

// The 33 table files, in the order of the file-name table (the order in which the loader walks them).
const std::vector<TableInfo>& Tables();

// The table of a file name (exact, case-sensitive) or of a root type; null when there is none.
const TableInfo* FindTableByFileName(std::string_view fileName);
const TableInfo* FindTableByRootType(std::type_index rootType);

// The file-name table: root type and file name, in table order.
const std::vector<std::pair<std::type_index, std::string_view>>& FileNameDictionary();

// Verifies a buffer as the table file `fileName`; Sys::InvalidDataException when damaged,
// Sys::ArgumentException when no table has that file name.
void VerifyTableFile(std::string_view fileName, std::span<const std::uint8_t> bytes);

}  // namespace MasterData

/*
 * Answers lookups by scanning the static list from `Tables()` in order, so the first match wins;
 * returned pointers stay valid because that list is const and lives until the program ends.
 */
#include "MasterData/TableRegistry.h"

#include <string>

#include "platform/core/Exception.h"

namespace MasterData {

const TableInfo* FindTableByFileName(std::string_view fileName) {
    for (const auto& table : Tables()) {
        if (table.FileName == fileName) return &table;
    }
    return nullptr;
}

const TableInfo* FindTableByRootType(std::type_index rootType) {
    for (const auto& table : Tables()) {
        if (table.RootType == rootType) return &table;
    }
    return nullptr;
}

const std::vector<std::pair<std::type_index, std::string_view>>& FileNameDictionary() {
    // A function-local static: built once, on the first call and thread-safely, then the same
    // vector is returned by reference.
    static const auto dictionary = [] {
        std::vector<std::pair<std::type_index, std::string_view>> pairs;
        for (const auto& table : Tables()) pairs.emplace_back(table.RootType, table.FileName);
        return pairs;
    }();
    return dictionary;
}

void VerifyTableFile(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    const TableInfo* table = FindTableByFileName(fileName);
    // This test has to precede the call through `table`, which is null for an unknown name.
    if (table == nullptr) throw Sys::ArgumentException("no table has the file name \"" + std::string(fileName) + "\"");
    table->Verify(bytes);
}

}  // namespace MasterData

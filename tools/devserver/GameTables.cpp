/*
 * Each factory ends in FromFiles, which skips entries that name no table, verifies the others and
 * keeps them under their file names.
 */
#include "tools/devserver/GameTables.h"

#include <span>

#include "MasterData/TableRegistry.h"

namespace DevServer {

GameTables GameTables::FromFiles(const std::vector<MasterTool::TableFile>& files) {
    GameTables tables;
    for (const auto& file : files) {
        if (!MasterData::FindTableByFileName(file.FileName)) continue;
        MasterData::VerifyTableFile(file.FileName, std::span<const std::uint8_t>(file.Bytes));
        // Reached only after the check, so a damaged table throws before it is kept; a later entry
        // of the same name replaces the earlier.
        tables._files[file.FileName] = std::make_shared<const MasterData::Bytes>(file.Bytes);
    }
    return tables;
}

GameTables GameTables::FromArchive(const MasterData::Bytes& archive, const Sys::NullableString& passPhrase) {
    return FromFiles(MasterTool::ReadZip(MasterTool::Decrypt(archive, passPhrase)));
}

GameTables GameTables::FromFolder(const std::filesystem::path& folder) {
    return FromFiles(MasterTool::BuildFolder(folder));
}

}  // namespace DevServer

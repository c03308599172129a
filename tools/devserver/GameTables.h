#pragma once
// The master tables that the game rules of the local game server follow: the same table files the client loads,
// taken from the served archive or built from the readable sources. Every file is verified once, when the set is
// made; a table that is absent reads as no rows. Immutable after construction, so worker threads share it freely.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MasterData/TableView.h"
#include "MasterData/Tables.h"
#include "platform/core/NullableString.h"
#include "tools/mastertool/MasterTool.h"

namespace DevServer {

class GameTables {
public:
    // No tables: every rule that reads one finds no rows.
    GameTables() = default;

    // Table files by name (entries that name no table are ignored). Sys::InvalidDataException for a damaged one.
    static GameTables FromFiles(const std::vector<MasterTool::TableFile>& files);
    // The master-data archive (container around the zip) under its pass phrase, as the client opens it.
    static GameTables FromArchive(const MasterData::Bytes& archive, const Sys::NullableString& passPhrase);
    // A folder of JSON table sources, built as the table tool builds them.
    static GameTables FromFolder(const std::filesystem::path& folder);

    // Every row of the table `Root` (a generated root view such as MasterData::Missions), in file order.
    template <class Root>
    std::vector<typename Root::RowType> Rows() const {
        auto root = Bind<Root>();
        return root ? root->ToList() : std::vector<typename Root::RowType>{};
    }

    // The row of `Root` whose id is `id`; none when the table or the row is absent.
    template <class Root>
    std::optional<typename Root::RowType> Row(std::int32_t id) const {
        auto root = Bind<Root>();
        return root ? root->ListByKey(id) : std::nullopt;
    }

    bool Has(std::string_view fileName) const { return _files.find(fileName) != _files.end(); }

private:
    template <class Root>
    std::optional<Root> Bind() const {
        auto it = _files.find(Root::FileName);
        if (it == _files.end()) return std::nullopt;
        return MasterData::BindRoot<Root>(it->second, Root::FileName);
    }

    std::map<std::string, MasterData::Buffer, std::less<>> _files;
};

}  // namespace DevServer

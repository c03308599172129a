#include "app/common/loaders/ResourceTable.h"

#include "platform/core/Debug.h"

namespace {
std::shared_ptr<const IResourceTable>& Slot() {
    static std::shared_ptr<const IResourceTable> table;
    return table;
}
}  // namespace

void ResourceTables::Set(std::shared_ptr<const IResourceTable> table) { Slot() = std::move(table); }
std::shared_ptr<const IResourceTable> ResourceTables::Current() { return Slot(); }

MasterResourceTable::MasterResourceTable(const MasterData::ResourceDatas& root) {
    for (const auto& row : MasterData::FlatBuffersExtension::ToList(root)) {
        ResourceEntry entry{row.Id(), row.Type(), row.Path()};
        if (entry.Path.HasValue()) _byPath.emplace(entry.Path.Value(), entry.Id);  // the first row of a path wins
        _byId.emplace(entry.Id, std::move(entry));
    }
}

std::optional<int> MasterResourceTable::Path2Id(const std::string& path) const {
    auto it = _byPath.find(path);
    if (it != _byPath.end()) return it->second;
    Sys::Debug::Log("■resource_datasマスタに登録がないファイル:" + path);
    return std::nullopt;
}

std::optional<ResourceEntry> MasterResourceTable::TryGetById(int id) const {
    auto it = _byId.find(id);
    if (it == _byId.end()) return std::nullopt;
    return it->second;
}

/*
 * Answers lookups that the id index cannot serve. Package and rank lookups scan the stored rows on
 * each call, while paths have a map of their own, filled during initialisation.
 */
#include "app/master/MasterItemTables.h"

#include <algorithm>

std::vector<MasterData::ItemPackage> MasterItemPackage::GetItemPackageListById(std::int32_t packageId) const {
    std::vector<MasterData::ItemPackage> rows;
    for (const auto& row : _list) {
        if (row.PackageId() == packageId) rows.push_back(row);
    }
    return rows;
}

std::optional<MasterData::LvCap> MasterLvCap::GetItemByRank(std::int32_t rank) const {
    if (_list) {
        for (const auto& row : *_list) {
            if (row.Rank() == rank) return row;
        }
    }
    return std::nullopt;
}

std::int32_t MasterLvCap::GetMaxRank() const {
    if (!_list || _list->empty()) return 0;
    // Starts from a real row instead of 0, so a table with only negative ranks still gives its
    // true maximum.
    std::int32_t best = _list->front().Rank();
    for (const auto& row : *_list) best = std::max(best, row.Rank());
    return best;
}

std::int32_t MasterLvCap::LimitOverMax() const {
    if (!_list || _list->empty()) return 0;
    // Goes by position in the file, not by the largest value as GetMaxRank does.
    return _list->back().LimitOverStart();
}

std::int32_t MasterClassmateItem::GetCooltime(std::int32_t id) const {
    auto row = GetItemById(id);
    return row ? row->CoolTime() : 0;
}

std::int32_t MasterClassmateItem::GetDefaultRunSec(std::int32_t id) const {
    auto row = GetItemById(id);
    return row ? row->DefaultRunSec() : 0;
}

void MasterResourceData::OnBaseInitialized(const std::vector<MasterData::ResourceData>& list) {
    // The list is replaced before the paths are checked, so it stays new even if a row below
    // throws.
    _list = list;
    for (const auto& row : list) {
        Sys::NullableString path = row.Path();
        if (path.IsNull()) {
            throw Sys::ArgumentNullException("ResourceData: a row without path (id " + std::to_string(row.Id()) + ")");
        }
        // Assignment overwrites: the same path on ids 3 and then 7 ends up as 7.
        _dicPath2Id[path.Value()] = row.Id();
    }
}

std::optional<std::int32_t> MasterResourceData::TryPath2Id(std::string_view path) const {
    auto found = _dicPath2Id.find(std::string(path));
    if (found == _dicPath2Id.end()) return std::nullopt;
    return found->second;
}

std::int32_t MasterResourceData::Path2Id(std::string_view path) const {
    // Use TryPath2Id where an unlisted path must be told apart from an id of 0.
    if (auto id = TryPath2Id(path)) return *id;
    Sys::Debug::Log("■resource_datasマスタに登録がないファイル:" + std::string(path));
    return 0;
}

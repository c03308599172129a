#pragma once
// Item, cost, level and power-up lookups. The logged GetItemById answers no value after the line
// "{id}：指定したidが{table}マスターデータに存在しません。".
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/master/MasterBase.h"

class MasterItem : public MasterListBase<MasterData::Item, MasterData::Items> {
public:
    std::string_view Name() const override { return "Item"; }
    const std::optional<std::vector<MasterData::Item>>& ItemList() const { return _list; }
    std::optional<MasterData::Item> GetItemById(std::int32_t id) const { return FindLogged(id, "Item"); }
    bool HasKey(std::int32_t id) const { return Contains(id); }
    // The IconFile column (null after the logged miss of an id without row).
    Sys::NullableString GetIconFileName(std::int32_t itemId) const { return GetById(itemId).IconFile(); }
};

class MasterItemPackage : public MasterEmptyListBase<MasterData::ItemPackage, MasterData::ItemPackages> {
public:
    std::string_view Name() const override { return "ItemPackage"; }
    const std::vector<MasterData::ItemPackage>& ItemPackageList() const { return _list; }
    void SetItemPackageList(std::vector<MasterData::ItemPackage> list) { _list = std::move(list); }
    // A new list of the package's rows in file order (empty when none).
    std::vector<MasterData::ItemPackage> GetItemPackageListById(std::int32_t packageId) const;
};

class MasterCost : public MasterListBase<MasterData::Cost, MasterData::Costs> {
public:
    std::string_view Name() const override { return "Cost"; }
    const std::optional<std::vector<MasterData::Cost>>& CostList() const { return _list; }
    std::optional<MasterData::Cost> GetItemById(std::int32_t id) const { return FindLogged(id, "Cost"); }
};

class MasterLvUp : public MasterListBase<MasterData::LvUp, MasterData::LvUps> {
public:
    std::string_view Name() const override { return "LvUp"; }
    const std::optional<std::vector<MasterData::LvUp>>& LvUpList() const { return _list; }
    std::optional<MasterData::LvUp> GetItemById(std::int32_t id) const { return FindLogged(id, "LvUp"); }
};

class MasterLvCap : public MasterListBase<MasterData::LvCap, MasterData::LvCaps> {
public:
    std::string_view Name() const override { return "LvCap"; }
    const std::optional<std::vector<MasterData::LvCap>>& LvCapList() const { return _list; }
    std::optional<MasterData::LvCap> GetItemById(std::int32_t id) const { return FindLogged(id, "LvCap"); }
    // The first row in file order with that rank.
    std::optional<MasterData::LvCap> GetItemByRank(std::int32_t rank) const;
    // The largest rank (0 for an empty table).
    std::int32_t GetMaxRank() const;
    // limit_over_start of the last row (0 for an empty table).
    std::int32_t LimitOverMax() const;
};

class MasterSkill : public MasterListBase<MasterData::Skill, MasterData::Skills> {
public:
    std::string_view Name() const override { return "Skill"; }
    const std::optional<std::vector<MasterData::Skill>>& SkillList() const { return _list; }
    std::optional<MasterData::Skill> GetItemById(std::int32_t id) const { return FindLogged(id, "Skill"); }
};

class MasterFriend : public MasterEmptyListBase<MasterData::Friend, MasterData::Friends> {
public:
    std::string_view Name() const override { return "Friend"; }
    const std::vector<MasterData::Friend>& FriendList() const { return _list; }
};

class MasterClassmateItem : public MasterListBase<MasterData::ClassmateItem, MasterData::ClassmateItems> {
public:
    std::string_view Name() const override { return "ClassmateItem"; }
    const std::optional<std::vector<MasterData::ClassmateItem>>& ClassmateList() const { return _list; }
    std::optional<MasterData::ClassmateItem> GetItemById(std::int32_t id) const {
        return FindLogged(id, "ClassmateItem");
    }
    bool HasKey(std::int32_t id) const { return Contains(id); }
    // cool_time and default_run_sec of the row; 0 after the logged miss of an id without row.
    std::int32_t GetCooltime(std::int32_t id) const;
    std::int32_t GetDefaultRunSec(std::int32_t id) const;
};

class MasterResourceData : public MasterListBase<MasterData::ResourceData, MasterData::ResourceDatas> {
public:
    std::string_view Name() const override { return "ResourceData"; }
    const std::optional<std::vector<MasterData::ResourceData>>& ResourceList() const { return _list; }
    // The id of the path (the later row wins; paths of earlier loads stay); 0 and an info line otherwise.
    std::int32_t Path2Id(std::string_view path) const;
    // The same without the line: none for a path no load has listed.
    std::optional<std::int32_t> TryPath2Id(std::string_view path) const;

protected:
    // A row without path raises Sys::ArgumentNullException after the rows before it were entered.
    void OnBaseInitialized(const std::vector<MasterData::ResourceData>& list) override;

private:
    std::unordered_map<std::string, std::int32_t> _dicPath2Id;
};

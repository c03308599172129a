#pragma once
// The resource table (master table "resource_datas") as the loaders read it: path to id, id to entry. The
// master manager's resource wrapper installs itself here; MasterResourceTable serves the same from a table view.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "MasterData/Tables.h"
#include "platform/core/NullableString.h"

// Storage types of a resource entry.
enum class ResourceStorageType { Addressable = 0, Builtin = 2 };

struct ResourceEntry {
    int Id = 0;
    int Type = 0;
    Sys::NullableString Path;
};

class IResourceTable {
public:
    virtual ~IResourceTable() = default;
    // The id of a path; none for a path the table does not list (logged).
    virtual std::optional<int> Path2Id(const std::string& path) const = 0;
    virtual std::optional<ResourceEntry> TryGetById(int id) const = 0;
};

// The table the loaders use; none until the master data are loaded (every lookup then misses).
class ResourceTables {
public:
    static void Set(std::shared_ptr<const IResourceTable> table);
    static std::shared_ptr<const IResourceTable> Current();
};

class MasterResourceTable final : public IResourceTable {
public:
    explicit MasterResourceTable(const MasterData::ResourceDatas& root);
    std::optional<int> Path2Id(const std::string& path) const override;
    std::optional<ResourceEntry> TryGetById(int id) const override;

private:
    std::map<std::string, int> _byPath;
    std::map<int, ResourceEntry> _byId;
};

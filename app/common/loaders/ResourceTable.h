#pragma once
// The resource table (master table "resource_datas") as the loaders read it: path to id, id to entry. The app's
// master wiring installs the master manager's resource wrapper here (MasterWiring), so the loaders read the one
// path index the program has, as it stands after the latest master-data load; this library does not depend on
// the master manager.

#include <memory>
#include <optional>
#include <string>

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
    // The id of a path; none, after the table's log line, for a path the table does not list.
    virtual std::optional<int> Path2Id(const std::string& path) const = 0;
    // The entry of an id; none without a log line.
    virtual std::optional<ResourceEntry> TryGetById(int id) const = 0;
};

// The table the loaders use. Without one every path is unknown (logged) and every id misses.
class ResourceTables {
public:
    // Installs the table (null removes it).
    static void Install(std::shared_ptr<const IResourceTable> table);
    static std::shared_ptr<const IResourceTable> Current();
};

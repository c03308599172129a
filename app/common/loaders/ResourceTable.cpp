/*
 * Keeps the one resource table in a function-local static, created empty on first use, so Current
 * gives null until Install runs.
 */
#include "app/common/loaders/ResourceTable.h"

namespace {
std::shared_ptr<const IResourceTable>& Slot() {
    static std::shared_ptr<const IResourceTable> table;
    return table;
}
}  // namespace

void ResourceTables::Install(std::shared_ptr<const IResourceTable> table) { Slot() = std::move(table); }
std::shared_ptr<const IResourceTable> ResourceTables::Current() { return Slot(); }

/*
 * Copies the registered table list once into a shared read-only snapshot and hands out that same
 * snapshot from then on.
 */
#include "framework/MasterDataResolver.h"

#include "MasterData/TableRegistry.h"

namespace Orvane::Resolvers {

const std::shared_ptr<MasterDataResolver>& MasterDataResolver::Instance() {
    static const std::shared_ptr<MasterDataResolver> instance = std::make_shared<MasterDataResolver>();
    return instance;
}

std::shared_ptr<const FileNameTable> MasterDataResolver::GetFileNameDictionary() {
    if (_dicCache) return _dicCache;
    const auto& table = MasterData::FileNameDictionary();
    if (table.empty()) return std::make_shared<const FileNameTable>();
    // Tables registered after this copy do not appear, since the early return above no longer
    // consults the registry.
    _dicCache = std::make_shared<const FileNameTable>(table.begin(), table.end());
    return _dicCache;
}

}  // namespace Orvane::Resolvers

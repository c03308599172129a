#pragma once
// The file-name resolver: which table root type is stored under which file name. The loader walks this table
// on every load; the framework itself names no table.
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Orvane::Resolvers {

// Root type and file name of each table, in the table library's order (the loader's order).
using FileNameTable = std::vector<std::pair<std::type_index, std::string_view>>;

class IMasterDataResolver {
public:
    virtual ~IMasterDataResolver() = default;
    virtual std::shared_ptr<const FileNameTable> GetFileNameDictionary() = 0;
};

class MasterDataResolver final : public IMasterDataResolver {
public:
    static const std::shared_ptr<MasterDataResolver>& Instance();
    // The table library's file-name table, found once and kept; an empty table (not kept) while none is
    // registered, so that the next call looks again.
    std::shared_ptr<const FileNameTable> GetFileNameDictionary() override;

private:
    std::shared_ptr<const FileNameTable> _dicCache;
};

}  // namespace Orvane::Resolvers

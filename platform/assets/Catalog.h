#pragma once
// Content catalogs and resource locations (the catalog file format is described in docs/assets.md).
// A catalog lists bundles (files on the asset host, with size and SHA-256) and assets (an address, a kind, the
// bundle that carries the asset's bytes, further bundles it needs, labels). Its locator answers, for an address
// or a label, the locations of the assets; each asset location depends on its own bundle first, then on the others.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Assets {

enum class AssetKind { Bundle, Sprite, Text, Template };

// A bundle as the catalog lists it. The size data of a bundle location.
struct BundleInfo {
    std::string Name;   // a plain file name
    std::string File;   // a relative path on the asset host
    std::string Url;    // base address + File
    std::string Hash;   // SHA-256 of the file, 64 lower-case hex digits
    std::int64_t Size = 0;

    // Where the verified file lives in the local cache: <bundle folder>/<Name>/<Hash>.
    std::string CachePath() const;
    bool IsCached() const;
    // Bytes still to download: 0 when the cache holds this version, else Size.
    std::int64_t ComputeSize() const;
};

struct ResourceLocation;
using LocationPtr = std::shared_ptr<const ResourceLocation>;

struct ResourceLocation {
    std::string PrimaryKey;  // the address, or the bundle name
    AssetKind Kind = AssetKind::Bundle;
    std::vector<LocationPtr> Dependencies;  // bundle locations; the first carries the asset's bytes
    std::shared_ptr<const BundleInfo> Data;  // bundle locations only
};

class ResourceLocator {
public:
    explicit ResourceLocator(std::string id) : _id(std::move(id)) {}
    const std::string& LocatorId() const { return _id; }
    // The locations of an address or label; false when this catalog does not know the key.
    bool Locate(const std::string& key, std::vector<LocationPtr>& locations) const;
    void Add(const std::string& key, LocationPtr location) { _keys[key].push_back(std::move(location)); }
    std::size_t KeyCount() const { return _keys.size(); }

private:
    std::string _id;
    std::map<std::string, std::vector<LocationPtr>> _keys;
};

// Parses a catalog text. Bundle files are fetched from baseUrl + file. Throws Sys::InvalidDataException for a
// catalog that breaks the format (unknown kind or bundle, unsafe name or path, bad hash or size, too many entries).
std::shared_ptr<ResourceLocator> ParseContentCatalog(std::string_view text, std::string baseUrl, std::string locatorId);

}  // namespace Assets

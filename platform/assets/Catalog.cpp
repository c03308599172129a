/*
 * Turns the JSON text of a content catalog into a ResourceLocator and answers key lookups and
 * cache questions from the result. The text is first read into the plain records of CatalogJson,
 * whose list formatter enforces the count limits while reading; ParseContentCatalog then checks
 * the records and builds locations from them. Bundles are handled before assets, because an
 * asset's dependencies are pointers to bundle locations that must already exist. A broken rule
 * goes through Bad, which throws, so the caller gets a whole locator or none.
 */
#include "platform/assets/Catalog.h"

#include <filesystem>
#include <set>

#include "platform/assets/Addressables.h"
#include "platform/assets/AssetKey.h"
#include "platform/core/Exception.h"
#include "platform/json/Json.h"

namespace Assets {

namespace {

constexpr std::size_t MaxEntries = 100000;
// Dependencies and labels of all assets together.
constexpr std::size_t MaxNames = 1000000;
// 4 GiB, inclusive; the cast comes first because shifting a 32-bit int by 32 is undefined.
constexpr std::int64_t MaxBundleSize = std::int64_t(1) << 32;

[[noreturn]] void Bad(const std::string& what) { throw Sys::InvalidDataException("Content catalog: " + what); }

}  // namespace

namespace CatalogJson {

// The lists of a catalog are counted while they are read, so that a file of many small records is refused before
// its records cost memory: at most MaxEntries bundles and assets, and MaxNames dependencies and labels in all.
enum class ListKind { Entries, Names };

// The names read so far by the catalog being parsed on this thread.
thread_local std::size_t* namesRead = nullptr;

template <class T, ListKind Kind>
struct List {
    std::vector<T> items;
};

template <class T, ListKind Kind>
class ListFormatter final : public Json::IJsonFormatter<List<T, Kind>> {
public:
    void Serialize(Json::JsonWriter& writer, const List<T, Kind>& value,
                   const Json::IJsonFormatterResolver& resolver) const override {
        Json::WriteValue(writer, value.items, resolver);
    }
    // Checks the limit before each element is parsed, so the element that goes over it is not
    // built. Entries are limited per list, names by one count across the lists of the catalog.
    List<T, Kind> Deserialize(Json::JsonReader& reader, const Json::IJsonFormatterResolver& resolver) const override {
        List<T, Kind> list;
        reader.ReadBeginArray();
        int count = 0;
        while (reader.ReadIsInArray(count)) {
            if constexpr (Kind == ListKind::Entries) {
                if (list.items.size() >= MaxEntries) Bad("too many entries");
            } else {
                // A null counter means that no ParseContentCatalog call is active on this thread;
                // reading names is then refused too.
                if (!namesRead || ++*namesRead > MaxNames) Bad("too many dependencies and labels");
            }
            list.items.push_back(Json::ReadValue<T>(reader, resolver));
        }
        return list;
    }
};

struct Bundle {
    Sys::NullableString Name, File, Hash;
    std::int64_t Size = -1;
};
JSON_FORMATTER(Bundle, ("name", Name), ("file", File), ("size", Size), ("hash", Hash))

using Names = List<std::string, ListKind::Names>;

struct Entry {
    Sys::NullableString Address, Type, Bundle;
    Names Dependencies, Labels;
};
JSON_FORMATTER(Entry, ("address", Address), ("type", Type), ("bundle", Bundle), ("dependencies", Dependencies),
               ("labels", Labels))

struct File {
    std::int32_t Version = 0;
    List<std::shared_ptr<Bundle>, ListKind::Entries> Bundles;
    List<std::shared_ptr<Entry>, ListKind::Entries> Assets;
};
JSON_FORMATTER(File, ("version", Version), ("bundles", Bundles), ("assets", Assets))

struct Table final : Json::TableResolver {
    Table() {
        Add<BundleFormatter>().Add<EntryFormatter>().Add<FileFormatter>();
        Add<ListFormatter<std::string, ListKind::Names>>();
        Add<ListFormatter<std::shared_ptr<Bundle>, ListKind::Entries>>();
        Add<ListFormatter<std::shared_ptr<Entry>, ListKind::Entries>>();
    }
};

}  // namespace CatalogJson

namespace {

// Upper-case digits are refused. The hash becomes a path segment in CachePath, so this test also
// keeps separators and dots out of that path.
bool IsHash(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

AssetKind KindOf(const Sys::NullableString& type) {
    if (type == "sprite") return AssetKind::Sprite;
    if (type == "text") return AssetKind::Text;
    if (type == "template") return AssetKind::Template;
    Bad("unknown asset type \"" + type.Value() + "\"");
}

}  // namespace

// The hash is part of the path, so a bundle whose content changes under the same name gets a new
// path and the old file is not taken for it.
std::string BundleInfo::CachePath() const {
    return (std::filesystem::path(Addressables::BundleFolder()) / Name / Hash).string();
}

// Looks at existence and length without reading the content. A missing or unreadable file sets ec,
// which counts as not cached instead of throwing.
bool BundleInfo::IsCached() const {
    std::error_code ec;
    auto size = std::filesystem::file_size(CachePath(), ec);
    return !ec && static_cast<std::int64_t>(size) == Size;
}

std::int64_t BundleInfo::ComputeSize() const { return IsCached() ? 0 : Size; }

// Replaces what the caller's list held on a hit and leaves it untouched on a miss.
bool ResourceLocator::Locate(const std::string& key, std::vector<LocationPtr>& locations) const {
    auto it = _keys.find(key);
    if (it == _keys.end()) return false;
    locations = it->second;
    return true;
}

std::shared_ptr<ResourceLocator> ParseContentCatalog(std::string_view text, std::string baseUrl, std::string locatorId) {
    static const CatalogJson::Table table;
    static const Json::CompositeResolver resolver({&table, &Json::BuiltinResolver::Instance()});
    CatalogJson::File file;
    std::size_t names = 0;
    // Points the thread's name counter at the local count during this call. The destructor puts
    // the old pointer back even when parsing throws, so no pointer to a dead local stays behind.
    struct NameCount {
        explicit NameCount(std::size_t* count) : previous(CatalogJson::namesRead) { CatalogJson::namesRead = count; }
        ~NameCount() { CatalogJson::namesRead = previous; }
        std::size_t* previous;
    } counting(&names);
    try {
        file = Json::Deserialize<CatalogJson::File>(text, resolver);
    } catch (const Sys::FormatException& e) {
        Bad(e.Message());
    }
    if (file.Version != 1) Bad("unsupported version " + std::to_string(file.Version));
    // "host/a" becomes "host/a/", so that appending "x.bin" gives "host/a/x.bin"; an empty base
    // stays empty.
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl.push_back('/');

    auto locator = std::make_shared<ResourceLocator>(std::move(locatorId));
    std::map<std::string, LocationPtr> bundles;
    for (const auto& b : file.Bundles.items) {
        if (!b) Bad("null bundle");
        if (!IsSafeFileName(b->Name.Value())) Bad("bad bundle name \"" + b->Name.Value() + "\"");
        if (!IsSafeRelativePath(b->File.Value())) Bad("bad bundle file \"" + b->File.Value() + "\"");
        if (!IsHash(b->Hash.Value())) Bad("bad hash of bundle " + b->Name.Value());
        if (b->Size < 0 || b->Size > MaxBundleSize) Bad("bad size of bundle " + b->Name.Value());
        auto info = std::make_shared<BundleInfo>();
        info->Name = b->Name.Value();
        info->File = b->File.Value();
        info->Url = baseUrl + info->File;
        info->Hash = b->Hash.Value();
        info->Size = b->Size;
        auto location = std::make_shared<ResourceLocation>();
        location->PrimaryKey = info->Name;
        location->Kind = AssetKind::Bundle;
        location->Data = std::move(info);
        if (!bundles.emplace(location->PrimaryKey, location).second) Bad("bundle listed twice: " + location->PrimaryKey);
        locator->Add(location->PrimaryKey, location);
    }
    // Names resolve against the complete bundle list, whatever its order; an unknown one ends the
    // parse.
    auto bundle = [&](const std::string& name) -> LocationPtr {
        auto it = bundles.find(name);
        if (it == bundles.end()) Bad("unknown bundle \"" + name + "\"");
        return it->second;
    };
    for (const auto& a : file.Assets.items) {
        if (!a) Bad("null asset");
        if (a->Address.IsNullOrEmpty()) Bad("asset without address");
        auto location = std::make_shared<ResourceLocation>();
        location->PrimaryKey = a->Address.Value();
        location->Kind = KindOf(a->Type);
        location->Dependencies.push_back(bundle(a->Bundle.Value()));
        // The set starts with the asset's own bundle, already pushed first, so bundle a with
        // dependencies b, a, b yields a, b.
        std::set<std::string> seen{a->Bundle.Value()};
        for (const auto& d : a->Dependencies.items)
            if (seen.insert(d).second) location->Dependencies.push_back(bundle(d));
        locator->Add(location->PrimaryKey, location);
        // A label equal to the address is skipped because the asset is already in that key's list.
        // Assets sharing a label are appended in catalog order.
        for (const auto& label : a->Labels.items)
            if (!label.empty() && label != location->PrimaryKey) locator->Add(label, location);
    }
    return locator;
}

}  // namespace Assets

/*
 * Finds assets by key in the registered catalogs, brings the bundles they need into a disk cache
 * and builds the assets from the cached bytes. A load goes from Locate to the bundles of the
 * locations found, then through DownloadOnce, which shares a running transfer, to DownloadBundle,
 * which verifies and stores, and ends in MakeAsset, which reads the cache. Locators and running
 * transfers live in one static State used without a lock. A catalog has to be registered before
 * its keys can be found.
 */
#include "platform/assets/Addressables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/assets/AssetKey.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/tasks/Awaitables.h"

namespace fs = std::filesystem;

namespace Assets {

namespace {

struct State {
    bool initialized = false;
    std::vector<std::shared_ptr<ResourceLocator>> locators;
    // Names the locators of parsed catalogs: catalog1, catalog2 and so on.
    // RemoveAllResourceLocators leaves it alone, so a number is not used again until
    // ResetForTests.
    int catalogs = 0;
    // Transfers under way by cache path: a second load of the same bundle joins the first.
    std::map<std::string, Tasks::Task<void>> inflight;
};
State& S() {
    static State state;
    return state;
}

// A negative limit means no limit. The size is checked before the buffer is allocated, so an
// oversized file costs no memory, and a file that yields fewer bytes than its reported size is an
// IOException, not a short result.
std::vector<std::uint8_t> ReadFile(const std::string& path, std::int64_t limit) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) throw Sys::FileNotFoundException("Could not find file '" + path + "'");
    if (limit >= 0 && static_cast<std::int64_t>(size) > limit) throw Sys::InvalidDataException("File too large: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Sys::FileNotFoundException("Could not find file '" + path + "'");
    std::vector<std::uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uint64_t>(in.gcount()) != size) throw Sys::IOException("Could not read file '" + path + "'");
    return bytes;
}

// The bundles of the keys' locations, each once, in first-seen order.
std::vector<std::shared_ptr<const BundleInfo>> BundlesOf(const std::vector<std::string>& keys) {
    std::vector<std::shared_ptr<const BundleInfo>> result;
    // Bundles are told apart by address, not by name or hash: one bundle described by two
    // BundleInfo objects appears twice. One unknown key fails the whole list.
    std::set<const BundleInfo*> seen;
    for (const auto& key : keys) {
        std::vector<LocationPtr> locations;
        if (!Addressables::Locate(key, locations)) throw Sys::KeyNotFoundException("Invalid key: " + key);
        for (const auto& location : locations)
            for (const auto& dependency : location->Dependencies)
                if (dependency->Data && seen.insert(dependency->Data.get()).second) result.push_back(dependency->Data);
    }
    return result;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Streams into the part file, polling once per frame, and gives it the final name only after size
// and hash match. Each throw below removes the part file first.
Tasks::Task<void> DownloadBundle(std::shared_ptr<const BundleInfo> bundle, std::function<void(std::int64_t)> received) {
    fs::path target = bundle->CachePath();
    fs::path part = target;
    part += ".part";
    auto request = Net::WebRequest::Get(bundle->Url);
    request->DownloadToFile(part, true);
    request->Send();
    while (!request->IsDone()) {
        // Stops a transfer that outgrows the catalog's size before it can fill the disk: with Size
        // 1000, a poll that sees 1001 bytes aborts, while 1000 goes on.
        if (static_cast<std::int64_t>(request->DownloadedBytes()) > bundle->Size) request->Abort();
        if (received) received(static_cast<std::int64_t>(request->DownloadedBytes()));
        co_await Tasks::Yield();
    }
    if (request->GetResult() != Net::Result::Success) {
        RemoveQuietly(part);
        throw Sys::IOException("Download of " + bundle->Url + " failed: " + Net::ResultName(request->GetResult()) +
                               " (status " + std::to_string(request->ResponseCode()) + ") " + request->Error());
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFile(part.string(), bundle->Size);
    } catch (...) {
        RemoveQuietly(part);
        throw;
    }
    if (static_cast<std::int64_t>(bytes.size()) != bundle->Size || Crypto::Sha256Hex(bytes) != bundle->Hash) {
        RemoveQuietly(part);
        throw Sys::InvalidDataException("Downloaded bundle " + bundle->Name + " does not match the catalog");
    }
    // Older versions of the bundle go; the verified file takes its place.
    std::error_code ec;
    // Everything else in the folder goes, an earlier file at the target path included, so a
    // bundle's folder must not hold files of another bundle. The part file is spared for the
    // rename below.
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec))
        if (entry.path() != part) RemoveQuietly(entry.path());
    fs::rename(part, target, ec);
    if (ec) {
        RemoveQuietly(part);
        throw Sys::IOException("Could not store bundle " + bundle->Name + ": " + ec.message());
    }
    if (received) received(bundle->Size);
}

// Takes the transfer off the list when DownloadOnce ends, by return or by exception. Without it
// later loads would join a finished task, and a failed bundle could not be tried again.
struct InflightEntry {
    std::string key;
    ~InflightEntry() { S().inflight.erase(key); }
};

// The first caller for a cache path starts the transfer, later ones wait for the same task. A
// joined caller's received is not called, so its progress stands still until the bundle is there.
Tasks::Task<void> DownloadOnce(std::shared_ptr<const BundleInfo> bundle, std::function<void(std::int64_t)> received) {
    std::string key = bundle->CachePath();
    if (auto it = S().inflight.find(key); it != S().inflight.end()) {
        // A copy, because the first caller erases the map entry when it finishes, while this one
        // may still be waiting.
        Tasks::Task<void> running = it->second;
        co_await running;
        co_return;
    }
    Tasks::Task<void> task = DownloadBundle(bundle, std::move(received));
    // Nothing is awaited between the lookup and this line, so no second caller can slip in and
    // write to the same part file.
    S().inflight[key] = task;
    InflightEntry entry{key};
    co_await task;
}

}  // namespace

std::string Addressables::CacheRoot() { return Engine::Application::PersistentDataPath() + "/AssetCache"; }
std::string Addressables::CatalogFolder() { return CacheRoot() + "/catalogs"; }
std::string Addressables::BundleFolder() { return CacheRoot() + "/bundles"; }

Tasks::Task<void> Addressables::InitializeAsync() {
    if (!S().initialized) {
        std::error_code ec;
        fs::create_directories(CatalogFolder(), ec);
        fs::create_directories(BundleFolder(), ec);
        S().initialized = true;
    }
    return Tasks::CompletedTask();
}

bool Addressables::IsInitialized() { return S().initialized; }

Tasks::Task<std::shared_ptr<ResourceLocator>> Addressables::LoadContentCatalogAsync(std::string localPath, std::string baseUrl) {
    co_await Tasks::Yield();
    // 64 << 20 is 67,108,864 bytes; a larger catalog is refused as invalid data before it is read.
    auto bytes = ReadFile(localPath, std::int64_t(64) << 20);
    co_return LoadContentCatalog(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), std::move(baseUrl));
}

std::shared_ptr<ResourceLocator> Addressables::LoadContentCatalog(std::string_view text, std::string baseUrl) {
    // The number is taken before parsing, so a text that fails to parse uses one up but registers
    // nothing.
    auto locator = ParseContentCatalog(text, std::move(baseUrl), "catalog" + std::to_string(++S().catalogs));
    AddResourceLocator(locator);
    return locator;
}

void Addressables::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
    if (locator) S().locators.push_back(std::move(locator));
}

const std::vector<std::shared_ptr<ResourceLocator>>& Addressables::ResourceLocators() { return S().locators; }

void Addressables::RemoveAllResourceLocators() { S().locators.clear(); }

// Replaces the contents of locations. True means that some locator knew the key, even if it gave
// no location. Duplicates are dropped by address, so equal locations from two parses both stay.
bool Addressables::Locate(const std::string& key, std::vector<LocationPtr>& locations) {
    locations.clear();
    bool found = false;
    std::set<const ResourceLocation*> seen;
    for (const auto& locator : S().locators) {
        std::vector<LocationPtr> some;
        if (!locator->Locate(key, some)) continue;
        found = true;
        for (auto& l : some)
            if (seen.insert(l.get()).second) locations.push_back(std::move(l));
    }
    return found;
}

// None and 0 differ: one unknown key gives none, while an empty key list gives 0.
std::optional<std::int64_t> Addressables::GetDownloadSize(const std::vector<std::string>& keys) {
    std::vector<std::shared_ptr<const BundleInfo>> bundles;
    try {
        bundles = BundlesOf(keys);
    } catch (const Sys::KeyNotFoundException&) {
        return std::nullopt;
    }
    std::int64_t size = 0;
    for (const auto& b : bundles) size += b->ComputeSize();
    return size;
}

Tasks::Task<void> Addressables::DownloadDependenciesAsync(std::vector<std::string> keys, std::function<void(float)> progress) {
    std::vector<std::shared_ptr<const BundleInfo>> missing;
    std::int64_t total = 0;
    for (auto& b : BundlesOf(keys)) {
        if (b->IsCached()) continue;
        total += b->Size;
        missing.push_back(std::move(b));
    }
    std::int64_t done = 0;
    // With no bytes to fetch this reports 1 at once and the end reports it again, so a callback
    // must accept 1 more than once.
    if (progress) progress(total == 0 ? 1.0f : 0.0f);
    for (const auto& bundle : missing) {
        std::error_code ec;
        fs::create_directories(fs::path(bundle->CachePath()).parent_path(), ec);
        // done counts finished bundles, bytes the current one: with bundles of 300 and 100 bytes,
        // 50 bytes into the second give (300 + 50) / 400 = 0.875. The references stay valid
        // because progress and done live in this coroutine's frame, which waits for the transfer.
        std::function<void(std::int64_t)> received = [&progress, &done, total](std::int64_t bytes) {
            if (progress && total > 0) progress(static_cast<float>(static_cast<double>(done + bytes) / static_cast<double>(total)));
        };
        // A failure leaves the loop here: bundles stored so far stay in the cache, so a repeated
        // call fetches only the rest, and the final 1 is not reported.
        co_await DownloadOnce(bundle, received);
        done += bundle->Size;
    }
    if (progress) progress(1.0f);
}

namespace {

// The bundles one location needs: its own for a bundle location, its dependencies' for an asset location.
std::vector<std::shared_ptr<const BundleInfo>> BundlesOfLocation(const ResourceLocation& location) {
    std::vector<std::shared_ptr<const BundleInfo>> result;
    std::set<const BundleInfo*> seen;
    auto add = [&](const std::shared_ptr<const BundleInfo>& data) {
        if (data && seen.insert(data.get()).second) result.push_back(data);
    };
    if (location.Kind == AssetKind::Bundle) add(location.Data);
    for (const auto& dependency : location.Dependencies)
        if (dependency) add(dependency->Data);
    return result;
}

Tasks::Task<void> FetchLocation(std::vector<std::shared_ptr<const BundleInfo>> missing, std::int64_t total,
                                std::shared_ptr<float> percent) {
    std::int64_t done = 0;
    for (const auto& bundle : missing) {
        std::error_code ec;
        fs::create_directories(fs::path(bundle->CachePath()).parent_path(), ec);
        // Below 1 until the operation is done: 1 means finished, whatever the outcome.
        std::function<void(std::int64_t)> received = [percent, &done, total](std::int64_t bytes) {
            // total is 0 when nothing but empty bundles is missing, and the division is skipped.
            // With total 200, 199 bytes give 0.995, which is held at 0.99.
            if (total > 0)
                *percent = std::min(0.99f, static_cast<float>(static_cast<double>(done + bytes) / static_cast<double>(total)));
        };
        co_await DownloadOnce(bundle, received);
        done += bundle->Size;
    }
}

}  // namespace

// Lets the functions in the unnamed namespaces reach the operation's private fields. It stands
// outside them because the header befriends the Assets-level name.
struct DownloadOperationAccess {
    static void Finish(DownloadOperation& operation, OperationStatus status, std::string error) {
        operation._status = status;
        operation._error = std::move(error);
        *operation._percent = 1.0f;
        // Set last, with nothing awaited in between, so whoever sees the operation done also finds
        // its final status, error and percentage.
        operation._done = true;
    }
    static std::shared_ptr<float> Percent(const DownloadOperation& operation) { return operation._percent; }
};

namespace {

// The operation's body. The transfers run as a task of their own whose fault is read here (no co_await inside a
// try block: g++ 12).
Tasks::Task<void> RunLocationDownload(std::shared_ptr<DownloadOperation> operation, LocationPtr location) {
    if (!location) {
        DownloadOperationAccess::Finish(*operation, OperationStatus::Failed, "No location to download.");
        co_return;
    }
    std::vector<std::shared_ptr<const BundleInfo>> missing;
    std::int64_t total = 0;
    for (auto& bundle : BundlesOfLocation(*location)) {
        if (bundle->IsCached()) continue;
        total += bundle->Size;
        missing.push_back(std::move(bundle));
    }
    auto work = FetchLocation(std::move(missing), total, DownloadOperationAccess::Percent(*operation));
    std::function<bool()> ended = [work] { return work.IsCompleted(); };
    if (!work.IsCompleted()) co_await Tasks::WaitUntil(ended);
    std::string error;
    try {
        work.GetResult();
    } catch (const std::exception& e) {
        error = e.what();
        // An empty text means success below, so an exception without a message is given one;
        // otherwise its download would count as Succeeded.
        if (error.empty()) error = "The download failed.";
    }
    const OperationStatus status = error.empty() ? OperationStatus::Succeeded : OperationStatus::Failed;
    DownloadOperationAccess::Finish(*operation, status, std::move(error));
}

}  // namespace

std::shared_ptr<DownloadOperation> Addressables::DownloadLocationAsync(LocationPtr location) {
    auto operation = std::make_shared<DownloadOperation>();
    operation->_completion = RunLocationDownload(operation, std::move(location));
    return operation;
}

namespace {

// The asset of an asset location, made from its own bundle's cached bytes (the bundles it needs are in the cache).
std::shared_ptr<Engine::Asset> MakeAsset(const ResourceLocation& location) {
    // The first dependency is taken as the asset's own bundle and must exist with its Data; the
    // others only have to be in the cache.
    const auto& own = location.Dependencies.front()->Data;
    auto bytes = ReadFile(own->CachePath(), own->Size);
    switch (location.Kind) {
        case AssetKind::Sprite: {
            // The texture key is the cached file relative to the persistent-data folder.
            auto key = fs::path(own->CachePath()).lexically_relative(Engine::Application::PersistentDataPath()).generic_string();
            return MakePictureSprite(location.PrimaryKey, bytes, key);
        }
        case AssetKind::Text:
            return std::make_shared<TextAsset>(location.PrimaryKey, std::string(bytes.begin(), bytes.end()));
        case AssetKind::Template: {
            // The bundle's whole content is the template's path. Trailing line ends and spaces are
            // cut, so "ui/menu\r\n" looks up "ui/menu"; leading spaces stay.
            std::string path(bytes.begin(), bytes.end());
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r' || path.back() == ' ')) path.pop_back();
            auto prefab = Engine::Resources::LoadTemplate(path);
            if (!prefab) throw Sys::InvalidDataException("Template bundle of " + location.PrimaryKey + " names no registered template");
            return std::const_pointer_cast<Engine::Prefab>(prefab);
        }
        case AssetKind::Bundle: break;
    }
    return nullptr;
}

// Downloads the bundles one location needs that the cache does not hold (transfers shared as everywhere).
Tasks::Task<void> FetchMissing(LocationPtr location) {
    for (const auto& bundle : BundlesOfLocation(*location)) {
        // Asked for each bundle right before its turn, since another download may have stored it
        // during the previous wait.
        if (bundle->IsCached()) continue;
        std::error_code ec;
        fs::create_directories(fs::path(bundle->CachePath()).parent_path(), ec);
        co_await DownloadOnce(bundle, {});
    }
}

}  // namespace

Tasks::Task<std::shared_ptr<Engine::Asset>> Addressables::LoadAssetObjectAsync(std::string address) {
    std::vector<LocationPtr> locations;
    if (!Locate(address, locations)) throw Sys::KeyNotFoundException("Invalid key: " + address);
    LocationPtr location;
    // The key may locate other things as well, so only an asset whose PrimaryKey equals the
    // address counts. Of several, the first in locator order wins.
    for (const auto& l : locations)
        if (l->Kind != AssetKind::Bundle && l->PrimaryKey == address) { location = l; break; }
    if (!location) throw Sys::KeyNotFoundException("No asset at address: " + address);
    std::vector<std::string> keys{address};
    // Fetches the bundles of everything the address locates, not just of the location chosen
    // above.
    co_await DownloadDependenciesAsync(std::move(keys));
    co_return MakeAsset(*location);
}

Tasks::Task<std::vector<std::shared_ptr<Engine::Asset>>> Addressables::LoadAssetObjectsAsync(std::string key) {
    std::vector<LocationPtr> locations;
    if (!Locate(key, locations)) throw Sys::KeyNotFoundException("Invalid key: " + key);
    std::vector<std::shared_ptr<Engine::Asset>> assets;
    // A catalog loaded twice (each Reinitialize loads it again) locates its assets twice: each address loads once.
    std::set<std::string> loaded;
    for (const LocationPtr& location : locations) {
        if (location->Kind == AssetKind::Bundle || location->Dependencies.empty()) continue;
        if (!loaded.insert(location->PrimaryKey).second) continue;
        co_await FetchMissing(location);
        assets.push_back(MakeAsset(*location));
    }
    co_return assets;
}

bool Addressables::ClearCache() {
    // Two error codes, so that creating the folder anew cannot hide a failed removal. A folder
    // that is already missing counts as removed.
    std::error_code removed, created;
    fs::remove_all(BundleFolder(), removed);
    fs::create_directories(BundleFolder(), created);
    return !removed;
}

void Addressables::ResetForTests() { S() = State{}; }

}  // namespace Assets

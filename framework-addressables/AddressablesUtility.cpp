/*
 * Names, fetches and loads a content catalog made of a hash file and a JSON file, and works out
 * download sizes for asset keys. Reinitialize is the main path: it looks for the local pair,
 * downloads it if needed, initializes Addressables, starts the load, publishes version and hash to
 * the network API, then waits for the load's outcome. Names and URLs are rebuilt on each call from
 * the version, BuildNumber, CatalogKey and RuntimeUrl, so these must be settled first and stay
 * unchanged meanwhile. Size queries turn keys into locations and sum over them, logging a failure
 * and answering 0.
 */
#include "framework-addressables/AddressablesUtility.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>

#include "framework/network/Api.h"
#include "platform/assets/AssetKey.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "platform/tasks/Awaitables.h"

namespace fs = std::filesystem;

namespace Orvane::AddressableAssets {

namespace {
struct HashFileTable final : Json::TableResolver {
    HashFileTable() { Add<HashFileInfoFormatter>(); }
};

// Appends only what is not there yet and keeps the order: [A, B] with [B, C] becomes [A, B, C].
// Duplicates already in the target stay.
void UniteInto(std::vector<Assets::LocationPtr>& into, const std::vector<Assets::LocationPtr>& more) {
    for (const auto& l : more)
        if (std::find(into.begin(), into.end(), l) == into.end()) into.push_back(l);
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string s = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + keys[i];
    return s + "]";
}
}  // namespace

const Json::IJsonFormatterResolver& HashFileResolver() {
    // Both objects are static because the composite is handed the table's address, and callers get
    // a reference that has to outlive the call.
    static const HashFileTable table;
    static const Json::CompositeResolver resolver({&table, &Json::BuiltinResolver::Instance()});
    return resolver;
}

const std::string& AddressablesUtility::ClientVersion() { return Engine::Application::Version(); }

std::string AddressablesUtility::CatalogName() {
    // No separator is put before the key: version 1.2.0, build 34 and key _x give
    // catalog_1.2.0_34_x.
    return "catalog_" + ClientVersion() + "_" + BuildNumber + CatalogKey.Value();
}

std::string AddressablesUtility::GetPlatform() {
    // Every platform other than IPhonePlayer uses the Android folder.
    return Engine::Application::Platform() == Engine::RuntimePlatform::IPhonePlayer ? "iOS" : "Android";
}

// Ends in a slash, as LocalCatalogPath does, because callers append the bare file name.
std::string AddressablesUtility::RemoteCatalogUrl() { return RuntimeUrl.Value() + "/AssetBundle/" + GetPlatform() + "/"; }

std::string AddressablesUtility::LocalCatalogPath() { return Assets::Addressables::CatalogFolder() + "/"; }
std::string AddressablesUtility::BuildPath() { return Engine::Application::StreamingAssetsPath(); }
std::string AddressablesUtility::RuntimePath() { return RuntimeUrl.Value(); }

// More than a query: it creates the catalog folder and may empty it. Only the complete pair under
// the current name counts as present.
bool AddressablesUtility::IsCatalogExists() {
    fs::create_directories(LocalCatalogPath());
    std::string name = CatalogName();
    // Checked before the name becomes part of a path. An unfit name throws here, whereas the
    // download of a single file logs it and returns false.
    if (!Assets::IsSafeFileName(name + JsonExtension)) throw Sys::InvalidDataException("Not a catalog name: " + name);
    bool hashExists = fs::is_regular_file(LocalCatalogPath() + name + HashExtension);
    bool jsonExists = fs::is_regular_file(LocalCatalogPath() + name + JsonExtension);
    if (hashExists && jsonExists) {
        Sys::Debug::Log("<color=green>" + name + " is exists. Skip Download.</color>");
        return true;
    }
    // Without the JSON, everything in the folder goes, including a lone hash and catalogs left
    // under other names. If only the hash is missing, nothing is deleted.
    if (!jsonExists) DeleteCatalogFile();
    return false;
}

Tasks::Task<bool> AddressablesUtility::DownloadCatalog() {
    std::string name = CatalogName();
    bool result = co_await DownloadCatalog(name + HashExtension);
    // The JSON is requested only after the hash has arrived. Should that second download leave no
    // JSON file, the lone hash does not pass IsCatalogExists, which clears it and reports the
    // catalog as absent.
    if (result) result = co_await DownloadCatalog(name + JsonExtension);
    co_return result;
}

Tasks::Task<bool> AddressablesUtility::DownloadCatalog(std::string fileName) {
    // The name is made of server values: it must stay one file inside the catalog folder.
    if (!Assets::IsSafeFileName(fileName)) {
        Sys::Debug::LogError("<color=red>Not a catalog file name: " + fileName + ". Download Failed</color>");
        co_return false;
    }
    std::string url = RemoteCatalogUrl() + fileName;
    Sys::Debug::Log("requestURL::" + url);
    auto request = Net::WebRequest::Get(url);
    request->DownloadToFile(LocalCatalogPath() + fileName, true);
    Sys::Debug::Log("<color=green>" + fileName + " Download Start</color>");
    co_await Net::SendAsync(request);
    co_return IsCatalogDownloadSuccess(request->GetResult());
}

bool AddressablesUtility::IsCatalogDownloadSuccess(Net::Result result) {
    switch (result) {
        case Net::Result::Success:
            Sys::Debug::Log("<color=green>Download Success</color>");
            return true;
        case Net::Result::ConnectionError:
            Sys::Debug::Log("<color=red>Connection error. Download Failed</color>");
            return false;
        case Net::Result::ProtocolError:
            Sys::Debug::Log("<color=red>Protocol error. Download Failed</color>");
            return false;
        // Any result without a case of its own counts as a failure too, logged by its name.
        default:
            Sys::Debug::Log(std::string("<color=red>") + Net::ResultName(result) + ". Download Failed</color>");
            return false;
    }
}

void AddressablesUtility::DeleteCatalogFile() {
    fs::path folder = LocalCatalogPath();
    if (!fs::is_directory(folder)) throw Sys::DirectoryNotFoundException("Could not find a part of the path '" + folder.string() + "'");
    // Not recursive: subfolders and their contents stay.
    for (const auto& entry : fs::directory_iterator(folder))
        if (!entry.is_directory()) fs::remove(entry.path());
}

void AddressablesUtility::LoadContentCatalog(const std::string& catalogText) {
    Assets::Addressables::LoadContentCatalog(catalogText, RemoteCatalogUrl());
}

std::string AddressablesUtility::ReadText(const std::string& filePath) {
    // The error_code form lets a missing file surface as FileNotFoundException instead of the
    // library's filesystem_error.
    std::error_code ec;
    auto size = fs::file_size(filePath, ec);
    if (ec) throw Sys::FileNotFoundException("Could not find file '" + filePath + "'");
    // The limit is 1,048,576 bytes; a file of exactly that size is still read.
    if (size > (1u << 20)) throw Sys::InvalidDataException("File too large: " + filePath);
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw Sys::FileNotFoundException("Could not find file '" + filePath + "'");
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the text to what was really read, in case the file became shorter after its size was
    // taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

Tasks::Task<void> AddressablesUtility::Reinitialize() {
    if (!IsCatalogExists()) co_await DownloadCatalog();
    co_await Assets::Addressables::InitializeAsync();
    std::string name = CatalogName();
    std::string jsonPath = LocalCatalogPath() + name + JsonExtension;
    Sys::Debug::Log("localJsonFile::" + jsonPath);
    // The load is only started here; its outcome is collected below, after the version and hash
    // have been published.
    auto load = Assets::Addressables::LoadContentCatalogAsync(jsonPath, RemoteCatalogUrl());
    Network::Api::ClientVersion = ClientVersion();
    auto info = JsonParseFile<HashFileInfo>(LocalCatalogPath() + name + HashExtension, HashFileResolver());
    // Assigned in either case, so a hash from an earlier run does not survive when no info was
    // parsed.
    Network::Api::AssetBundleVersionHash = info ? info->Hash : Sys::NullableString();
    Sys::Debug::Log("<color=green>Addressables: BuildVersion " + Network::Api::ClientVersion + ", Hash " +
                    Network::Api::AssetBundleVersionHash.Value() + "</color>");
    // No co_await inside a try block (g++ 12): the load is awaited first and its fault read afterwards.
    std::function<bool()> done = [load] { return load.IsCompleted(); };
    // Waiting for completion first means GetResult below either returns or throws the load's fault
    // at once.
    if (!load.IsCompleted()) co_await Tasks::WaitUntil(done);
    try {
        load.GetResult();
    } catch (const Sys::InvalidDataException& e) {
        // A refused catalog would be refused again at every start: it goes, so that the next start fetches it anew.
        Sys::Debug::LogError("The local catalog " + name + " was refused (" + e.Message() +
                             "); it is deleted and will be downloaded again");
        // Both files go, since they are only valid as a pair. Deletion errors are logged through
        // the error_code, so they cannot replace the exception being handled.
        for (const auto* extension : {HashExtension, JsonExtension}) {
            std::error_code ec;
            fs::remove(LocalCatalogPath() + name + extension, ec);
            if (ec) Sys::Debug::LogError("Could not delete " + LocalCatalogPath() + name + extension + ": " + ec.message());
        }
        // The caller still sees the refusal. Faults of other types skip this handler and leave the
        // files in place.
        throw;
    }
}

std::int64_t AddressablesUtility::CalculateDownloadSize(const std::string& key) {
    auto size = Assets::Addressables::GetDownloadSize({key});
    if (!size) {
        Sys::Debug::LogError("ダウンロードサイズの取得に失敗した。");
        // A failure looks the same to the caller as a real size of 0; only the log tells them
        // apart.
        return 0;
    }
    return *size;
}

std::int64_t AddressablesUtility::CalculateDownloadSize(const std::vector<std::string>& keys) {
    auto size = Assets::Addressables::GetDownloadSize(keys);
    if (!size) {
        Sys::Debug::LogError("ダウンロードサイズの取得に失敗した。");
        return 0;
    }
    Sys::Debug::Log("ダウンロードサイズを計算::" + std::to_string(*size) + "::keys::" + std::to_string(keys.size()));
    return *size;
}

Tasks::Task<std::int64_t> AddressablesUtility::CalculateDownloadSizeAsync(std::string key, int frameLimitMilliseconds) {
    std::vector<std::string> keys{std::move(key)};
    co_return co_await CalculateDownloadSizeAsyncImpl(std::move(keys), true, frameLimitMilliseconds);
}

Tasks::Task<std::int64_t> AddressablesUtility::CalculateDownloadSizeAsync(std::vector<std::string> keys, int frameLimitMilliseconds) {
    co_return co_await CalculateDownloadSizeAsyncImpl(std::move(keys), false, frameLimitMilliseconds);
}

Tasks::Task<std::int64_t> AddressablesUtility::CalculateDownloadSizeAsyncImpl(std::vector<std::string> keys, bool single,
                                                                             int frameLimitMilliseconds) {
    // No co_await inside a try block (g++ 12): the work runs as its own task and its fault is read here.
    std::vector<Assets::LocationPtr> locations;
    // The lookup's return value is not needed: an empty location list makes DownloadSize throw,
    // which ends below as a logged 0.
    if (single) {
        GetResourceLocations(keys.front(), locations);
    } else {
        // With None, the first key that has locations decides the size; later keys add nothing.
        GetResourceLocations(keys, MergeMode::None, locations);
    }
    std::string keyName = single ? keys.front() : JoinKeys(keys);
    auto work = DownloadSize(std::move(locations), std::move(keyName), frameLimitMilliseconds);
    std::function<bool()> done = [work] { return work.IsCompleted(); };
    if (!work.IsCompleted()) co_await Tasks::WaitUntil(done);
    std::int64_t size = 0;
    try {
        size = work.GetResult();
    } catch (const std::exception&) {
        Sys::Debug::LogError("ダウンロードサイズの取得に失敗した。");
        size = 0;
    }
    co_return size;
}

// Asks every locator, not just the first that knows the key, and unites their answers in locator
// order.
bool AddressablesUtility::GetResourceLocations(const std::string& key, std::vector<Assets::LocationPtr>& locations) {
    locations.clear();
    bool found = false;
    for (const auto& locator : Assets::Addressables::ResourceLocators()) {
        std::vector<Assets::LocationPtr> some;
        if (!locator->Locate(key, some)) continue;
        if (!found) {
            locations = std::move(some);
            found = true;
        } else {
            UniteInto(locations, some);
        }
    }
    return found;
}

// If key a has locations [1, 2] and key b has [2, 3], None gives [1, 2], Union [1, 2, 3] and
// Intersection [2]. An unknown key is skipped, except under Intersection, where it empties the
// result.
bool AddressablesUtility::GetResourceLocations(const std::vector<std::string>& keys, MergeMode merge,
                                               std::vector<Assets::LocationPtr>& locations) {
    locations.clear();
    bool any = false;
    for (const auto& key : keys) {
        std::vector<Assets::LocationPtr> some;
        if (!GetResourceLocations(key, some)) {
            if (merge == MergeMode::Intersection) {
                locations.clear();
                return false;
            }
            continue;
        }
        if (merge == MergeMode::None) {
            locations = std::move(some);
            any = true;
            break;
        }
        if (!any) {
            // The first key found seeds the list; intersecting with the initially empty list would
            // always give nothing.
            locations = std::move(some);
        } else if (merge == MergeMode::Union) {
            UniteInto(locations, some);
        } else {
            std::erase_if(locations, [&](const Assets::LocationPtr& l) {
                return std::find(some.begin(), some.end(), l) == some.end();
            });
        }
        any = true;
    }
    // An intersection can end up empty although each key was found, and that counts as not found.
    return any && !locations.empty();
}

Tasks::Task<std::int64_t> AddressablesUtility::DownloadSize(std::vector<Assets::LocationPtr> locations, std::string keyName,
                                                            int frameLimitMilliseconds) {
    // Thrown inside the task, so it reaches the caller through GetResult.
    if (locations.empty()) throw Sys::KeyNotFoundException("Invalid key: " + keyName);
    std::vector<Assets::LocationPtr> dependencies;
    std::set<const Assets::ResourceLocation*> seen;
    for (const auto& location : locations)
        for (const auto& d : location->Dependencies)
            if (seen.insert(d.get()).second) dependencies.push_back(d);
    auto started = std::chrono::steady_clock::now();
    std::int64_t size = 0;
    for (const auto& d : dependencies) {
        if (d->Data) size += d->Data->ComputeSize();
        // A limit below 1 turns yielding off and the sum runs in one go. The time is checked after
        // each dependency, so a single slow one can overrun the limit.
        if (frameLimitMilliseconds >= 1 &&
            std::chrono::steady_clock::now() - started > std::chrono::milliseconds(frameLimitMilliseconds)) {
            co_await Tasks::Yield();
            // Restarted after the pause; otherwise the time spent waiting would count and could
            // force a yield after every further dependency.
            started = std::chrono::steady_clock::now();
        }
    }
    co_return size;
}

}  // namespace Orvane::AddressableAssets

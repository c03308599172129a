/*
 * Keeps a local folder of sound files in step with a host, using a stored hash as the quick test
 * and a CSV catalog as the detailed one. Initialize must come first, because it sets the folder
 * that the other steps build paths from. The hash check then tells whether work is due,
 * PrepareForDownload merges both catalogs and marks the changed entries, and DownloadSoundResource
 * fetches those and rewrites the local catalog. Song files take a separate path, one sheet at a
 * time, through the same single-file download. Hashes and folder are static and outlive an
 * instance, while the merged catalog and the counters belong to one instance.
 */
#include "app/common/sound/SoundResourceManager.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundServices.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/tasks/Awaitables.h"

namespace fs = std::filesystem;

namespace {

// Lines as a text reader gives them: "\n" or "\r\n" ends a line, no empty line after a final line break, a
// leading UTF-8 byte-order mark dropped.
std::vector<std::string> SplitLines(std::string text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    lines = Sys::Split(text, '\n');
    // Splitting "a\r\nb\n" gives "a\r", "b" and "", so the last empty piece is dropped here and
    // the loop below trims the "\r", leaving "a" and "b". Just one piece is popped, so a blank
    // line before the final break stays.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// Reads the whole file in binary, so line ends arrive untouched for SplitLines. The size is
// checked against the limit before the buffer is allocated, and a file that shrinks between the
// two steps fails the read and throws instead of returning padded text.
std::string ReadText(const std::string& file, std::uintmax_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw Sys::FileNotFoundException("File not found: " + file);
    if (size > limit) throw Sys::InvalidDataException("File too large: " + file);
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw Sys::IOException("File not readable: " + file);
    return text;
}

// Writes the three fields in the order the SoundResourceInfo constructor reads them. Update and
// Error are left out, as they describe one run and not the file.
std::string CatalogLine(const SoundResourceManager::SoundResourceInfo& info) {
    return info.Path + "," + std::to_string(info.Size) + "," + info.Tag + "\n";
}

// Returns a value so that the constructor can call it from a static initialiser, which runs once
// however many managers are created and so adds a single reset handler.
bool RegisterReset() {
    Engine::PlayerLoop::AddResetHandler([] { SoundResourceManager::ResetShared(); });
    return true;
}

}  // namespace

SoundResourceManager::SoundResourceInfo::SoundResourceInfo(const std::vector<std::string>& fields) {
    if (fields.size() < 3) throw Sys::FormatException("A sound catalog line needs three fields.");
    Path = fields[0];
    // An unreadable size becomes 0 here, so a damaged number in the local catalog does not stop
    // the read. CheckCatalogForUpdate is stricter with the host's lines and parses the size
    // itself.
    if (!Sys::TryParseInt32(fields[1], Size)) Size = 0;
    Tag = fields[2];
}

// The pointer leads into the item vector, so a later Add may invalidate it: use it before adding.
// The index stores positions and not pointers, which is why it survives growth of the vector.
SoundResourceManager::SoundResourceInfo* SoundResourceManager::DownloadCatalog::Find(const std::string& path) {
    auto it = _index.find(path);
    return it == _index.end() ? nullptr : &_items[it->second];
}

void SoundResourceManager::DownloadCatalog::Add(SoundResourceInfo info) {
    if (ContainsKey(info.Path)) throw Sys::ArgumentException("The sound catalog lists " + info.Path + " twice.");
    // The index entry comes first because the move on the next line takes the path out of info.
    // The size before the push is the position the new item will get.
    _index.emplace(info.Path, _items.size());
    _items.push_back(std::move(info));
}

SoundResourceManager::SoundResourceManager() {
    static const bool registered = RegisterReset();
    (void)registered;
}

void SoundResourceManager::ResetShared() {
    _localHash = Sys::NullableString();
    _serverHash = Sys::NullableString();
    _soundResourceDowndloadedPath.clear();
}

// A store supplied by the services wins on every call. The fallback is built on first need and
// then kept, which is why the member is mutable in this const method.
ISoundHashStore& SoundResourceManager::HashStore() const {
    if (auto& store = SoundServices::Current().HashStore) return *store;
    if (!_fallbackStore) _fallbackStore = std::make_shared<SaveSoundHashStore>(std::string(SoundResourceHashKey));
    return *_fallbackStore;
}

void SoundResourceManager::Initialize() {
    if (_isInit) return;
    _isInit = true;
    _soundResourceDowndloadedPath = SoundConst::GetLocalInstallPath();
    GetLocalHash();
}

void SoundResourceManager::GetLocalHash() {
    // With nothing stored the hash is an empty string and not null; null is the state after
    // ResetShared or DeleteSoundCache.
    _localHash = std::string();
    if (HashStore().Exists()) _localHash = HashStore().Load();
}

Tasks::Task<bool> SoundResourceManager::GetServerHash() {
    auto keep = shared_from_this();
    while (SoundServices::Current().ResourcesHostname().IsNullOrEmpty()) co_await Tasks::NextFrame();
    _serverHash = co_await GetSoundResourceCatalogHash(std::string(ServerResourceHashFile));
    if (_serverHash.IsNull()) {
        // Taking the stored hash as the host's makes IsNecessaryToDownload answer false, so a
        // failed request does not start a download.
        _serverHash = _localHash;
        Sys::Debug::LogWarning("SoundResourceManager.Initialize: Hash値の取得に失敗しました");
        co_return false;
    }
    co_return true;
}

void SoundResourceManager::SetAddress() {
    const Sys::NullableString host = SoundServices::Current().AssetBundleHostname();
    if (host.IsNullOrEmpty()) {
        Sys::Debug::LogWarning("s3アドレス取得失敗");
        return;
    }
    _s3Address = host.Value() + "/ExternalSounds/";
    Sys::Debug::LogWarning("s3アドレス取得成功:" + _s3Address);
}

// Returns the first line that does not start with "Hash": for the lines "Hash" and "abc" the
// result is "abc". A missing host, a failed request or a text without such a line gives null,
// which GetServerHash treats as a failure.
Tasks::Task<Sys::NullableString> SoundResourceManager::GetSoundResourceCatalogHash(std::string catalogHashFile) {
    auto keep = shared_from_this();
    if (_s3Address.empty()) SetAddress();
    if (_s3Address.empty()) {  // no asset host: nothing to ask
        Sys::Debug::LogWarning("■Hash取得エラー : no asset host ： 0");
        co_return Sys::NullableString();
    }
    auto request = Net::WebRequest::Get(_s3Address + catalogHashFile);
    request->SetMaxBodyBytes(MaxCatalogBytes);
    co_await Net::SendAsync(request);
    if (request->GetResult() != Net::Result::Success) {
        Sys::Debug::LogWarning("■Hash取得エラー : " + request->Error() + " ： " + std::to_string(request->ResponseCode()));
        co_return Sys::NullableString();
    }
    for (const std::string& line : SplitLines(request->Text()))
        if (!Sys::StartsWith(line, "Hash")) co_return Sys::NullableString(line);
    co_return Sys::NullableString();
}

std::vector<std::string> SoundResourceManager::ReadLines(const std::string& file) const {
    return SplitLines(ReadText(file, MaxCatalogBytes));
}

// Reads the local catalog, fetches the host's next to it and merges the second into the first. The
// two have different file names, so the fetch leaves the local one intact. The result is stored
// only at the end, so a failed call keeps the catalog and counters of an earlier one.
Tasks::Task<bool> SoundResourceManager::PrepareForDownload() {
    auto keep = shared_from_this();
    std::shared_ptr<DownloadCatalog> catalog = co_await ReadCatalogFile(std::string(SoundResourceCatalogFile));
    if (!catalog) {
        Sys::Debug::LogError("■ReadCatalogFileでエラー");
        co_return false;
    }
    const bool catalogFetched = co_await DownloadSoundResourceFile(std::string(ServerResourceCatalogFile), false);
    if (!catalogFetched) {
        Sys::Debug::LogError("■DownloadSoundResourceFileでエラー");
        co_return false;
    }
    const bool catalogChecked = co_await CheckCatalogForUpdate(catalog, std::string(ServerResourceCatalogFile));
    if (!catalogChecked) {
        Sys::Debug::LogError("■CheckCatalogForUpdateでエラー");
        co_return false;
    }
    NumDownloadFile = 0;
    DownloadTotalSize = 0;
    for (const SoundResourceInfo& info : *catalog) {
        if (!info.Update) continue;
        ++NumDownloadFile;
        DownloadTotalSize += info.Size;
    }
    DownloadedFileCount = 0;
    DownloadedFileSize = 0;
    _downloadCatalog = catalog;
    Sys::Debug::Log("■PrepareForDownloadの正常終了_downloadCatalog.Count:" + std::to_string(catalog->Count()));
    co_return true;
}

Tasks::Task<std::shared_ptr<SoundResourceManager::DownloadCatalog>> SoundResourceManager::ReadCatalogFile(
    std::string catalogFile) {
    auto catalog = std::make_shared<DownloadCatalog>();
    const std::string path = _soundResourceDowndloadedPath + catalogFile;
    std::error_code ec;
    // Without a local catalog the result is empty but not null, so every entry of the host will
    // count as new.
    if (fs::exists(path, ec)) {
        for (const std::string& line : ReadLines(path)) {
            std::vector<std::string> fields = Sys::Split(line, ',');
            if (fields[0] == "FullName") continue;
            catalog->Add(SoundResourceInfo(fields));
        }
    }
    co_return catalog;
}

// Marks what must be fetched by comparing tags; a different size alone marks nothing. With A
// tagged 1 locally and the host listing A tagged 2 and B, A takes the new tag and size, B is
// added, and both get Update. Entries the host no longer lists stay in the catalog unmarked.
Tasks::Task<bool> SoundResourceManager::CheckCatalogForUpdate(std::shared_ptr<DownloadCatalog> catalog,
                                                              std::string catalogFile) {
    const std::string path = _soundResourceDowndloadedPath + catalogFile;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Sys::Debug::Log("■CheckCatalogForUpdate ファイルが存在しない:" + path);
        co_return true;
    }
    for (const std::string& line : ReadLines(path)) {
        std::vector<std::string> fields = Sys::Split(line, ',');
        if (fields[0] == "FullName") continue;
        if (fields.size() < 3) throw Sys::FormatException("A sound catalog line needs three fields: " + line);
        const int size = Sys::ParseInt32(fields[1]);
        const std::string& tag = fields[2];
        // A path listed twice by the host is found here the second time, so the Add below does not
        // meet a duplicate.
        if (SoundResourceInfo* known = catalog->Find(fields[0])) {
            if (known->Tag != tag) {
                known->Tag = tag;
                known->Size = size;
                known->Update = true;
            }
            continue;
        }
        SoundResourceInfo info(fields);
        info.Size = size;
        info.Update = true;
        catalog->Add(std::move(info));
    }
    co_return true;
}

void SoundResourceManager::WriteCatalogFileSkipped(std::ostream& writer, const DownloadCatalog& catalog) {
    for (const SoundResourceInfo& info : catalog)
        if (!info.Update) writer << CatalogLine(info);
    writer.flush();
}

// Needs a successful PrepareForDownload. The local catalog is rewritten from scratch: first the
// unchanged entries, then one line after each finished file. If the run stops halfway, the catalog
// lists what is in place and the next PrepareForDownload marks the rest again.
Tasks::Task<bool> SoundResourceManager::DownloadSoundResource(Tasks::CancellationToken cancellationToken) {
    auto keep = shared_from_this();
    if (!_downloadCatalog) throw Sys::InvalidOperationException("PrepareForDownload has not run.");
    const std::string path = _soundResourceDowndloadedPath + std::string(SoundResourceCatalogFile);
    Sys::Debug::Log("■DownloadSoundResource：" + path);
    std::error_code ec;
    // Opening the stream does not create missing folders, so this has to come first.
    fs::create_directories(_soundResourceDowndloadedPath, ec);
    std::ofstream writer(path, std::ios::binary | std::ios::trunc);
    if (!writer) throw Sys::IOException("Cannot write the local sound catalog: " + path);
    WriteCatalogFileSkipped(writer, *_downloadCatalog);
    Downloading = true;
    for (SoundResourceInfo& info : *_downloadCatalog) {
        if (!info.Update) {
            Sys::Debug::Log("■DownloadSoundResource 更新しない:" + info.Path);
            continue;
        }
        const bool safe = SoundConst::IsSafeRelativePath(info.Path);
        // Songs are left to DownloadSong and get no catalog line here. The path check comes before
        // this test, so an unsafe path containing "CS_Song" counts as failed and is not skipped.
        if (safe && Sys::Contains(info.Path, "CS_Song")) continue;
        bool success = false;
        if (safe) {
            DownloadingSize = info.Size;
            success = co_await DownloadSoundResourceFile(info.Path, false);
        } else {
            Sys::Debug::LogError("Rejected sound path: " + info.Path);
        }
        if (success) {
            writer << CatalogLine(info);
            // Flushing after each line keeps the record of finished files current even if the
            // process ends during the next download.
            writer.flush();
            ++DownloadedFileCount;
            DownloadedFileSize += info.Size;
        } else {
            Sys::Debug::LogError("■DownloadSoundResourceFile Fail:" + info.Path);
        }
        DownloadingSize = 0;
        info.Error = !success;
        if (!Engine::Application::IsPlaying()) {
            Sys::Debug::LogWarning("Application中断");
            // The flag is set even if this file arrived, because the loop after the downloads
            // looks for it to report the run as incomplete. Entries behind the break were not
            // tried and carry no error of their own.
            info.Error = true;
            break;
        }
        // Cancellation is looked at between files, so a running transfer is finished first and
        // keeps its catalog line.
        if (cancellationToken.IsCancellationRequested()) {
            Sys::Debug::LogWarning("中断");
            info.Error = true;
            break;
        }
    }
    Downloading = false;
    writer.close();
    for (const SoundResourceInfo& info : *_downloadCatalog) {
        if (info.Error) {
            Sys::Debug::LogError("■DownloadSoundResourceFile エラーで中断");
            co_return false;
        }
    }
    // Reached only when no entry failed. After a failed or cancelled run the stored hash stays
    // old, so the next comparison with the host still asks for a download.
    _localHash = _serverHash;
    HashStore().Save(_localHash.Value());
    co_return true;
}

// The one way files reach the local folder, for catalogs, sounds and songs alike. The path is
// checked before anything else because it becomes part of both the URL and the target file name.
Tasks::Task<bool> SoundResourceManager::DownloadSoundResourceFile(std::string resourcePath, bool useProgress) {
    auto keep = shared_from_this();
    if (!SoundConst::IsSafeRelativePath(resourcePath)) {
        Sys::Debug::LogError("Rejected sound path: " + resourcePath);
        co_return false;
    }
    if (_s3Address.empty()) SetAddress();
    const std::string url = _s3Address + resourcePath;
    if (_s3Address.empty()) {  // no asset host: nothing to ask
        Sys::Debug::LogError("ファイル[" + url + "]の読み込みに失敗しました : no asset host");
        co_return false;
    }
    auto request = Net::WebRequest::Get(url);
    request->DownloadToFile(fs::path(_soundResourceDowndloadedPath) / resourcePath);
    DownloadingRequest = request;
    request->Send();
    // Polls once per frame, so the request stays visible in DownloadingRequest and progress can be
    // published meanwhile. Negative progress values are not passed on.
    while (!request->IsDone()) {
        if (useProgress) {
            const float progress = request->DownloadProgress();
            if (progress >= 0) _fileDownloadProgress.SetValue(progress);
        }
        co_await Tasks::NextFrame();
    }
    DownloadingRequest = nullptr;
    if (request->GetResult() != Net::Result::Success) {
        Sys::Debug::LogError("ファイル[" + url + "]の読み込みに失敗しました : " + request->Error());
        co_return false;
    }
    if (useProgress) _fileDownloadProgress.SetValue(1.0f);
    co_return true;
}

// Both files are needed. Progress follows the .awb alone, so it stays at 0 while the .acb loads
// and reaches 1 when the .awb is complete. If the .awb fails, the .acb remains on disk, but
// IsDownloadSong still answers false without its partner.
Tasks::Task<bool> SoundResourceManager::DownloadSong(std::string cueSheetName) {
    auto keep = shared_from_this();
    _fileDownloadProgress.SetValue(0.0f);
    const bool bankFetched = co_await DownloadSoundResourceFile(cueSheetName + ".acb", false);
    if (!bankFetched) {
        Sys::Debug::LogError(cueSheetName + ".acbのダウンロードに失敗しました。");
        co_return false;
    }
    const bool streamFetched = co_await DownloadSoundResourceFile(cueSheetName + ".awb", true);
    if (!streamFetched) {
        Sys::Debug::LogError(cueSheetName + ".awbのダウンロードに失敗しました。");
        co_return false;
    }
    co_return true;
}

Tasks::Task<std::int64_t> SoundResourceManager::DownloadSongSize(std::string cueSheetName) {
    auto keep = shared_from_this();
    const std::int64_t acb = co_await DownloadFileSize(cueSheetName + ".acb");
    const std::int64_t awb = co_await DownloadFileSize(cueSheetName + ".awb");
    co_return acb + awb;
}

// Looks the size up in the host's catalog on disk without asking the host, so that file must have
// been fetched before; if it is absent, ReadText throws. A name that no line contains gives 0.
Tasks::Task<std::int64_t> SoundResourceManager::DownloadFileSize(std::string fileName) {
    const std::string path = _soundResourceDowndloadedPath + std::string(ServerResourceCatalogFile);
    for (const std::string& line : ReadLines(path)) {
        if (!Sys::Contains(line, fileName)) continue;
        std::vector<std::string> fields = Sys::Split(line, ',');
        if (fields[0] == "FullName") continue;
        if (fields.size() < 2) throw Sys::FormatException("A sound catalog line without a size: " + line);
        co_return Sys::ParseInt64(fields[1]);
    }
    co_return 0;
}

bool SoundResourceManager::IsDownloadSong(const std::string& cueSheetName) const {
    if (_soundResourceDowndloadedPath.empty()) return false;
    std::error_code ec;
    if (!fs::is_directory(_soundResourceDowndloadedPath, ec)) return false;
    if (!SoundConst::IsSafeRelativePath(cueSheetName)) return false;
    return fs::exists(_soundResourceDowndloadedPath + cueSheetName + ".acb", ec) &&
           fs::exists(_soundResourceDowndloadedPath + cueSheetName + ".awb", ec);
}

// The folder goes first: if it cannot be removed, the exception leaves the stored hash and the
// play data as they were. The folder path itself is kept, so later downloads can use it again.
void SoundResourceManager::DeleteSoundCache() {
    std::error_code ec;
    if (!_soundResourceDowndloadedPath.empty() && fs::exists(_soundResourceDowndloadedPath, ec)) {
        fs::remove_all(_soundResourceDowndloadedPath, ec);
        if (ec) throw Sys::IOException("Cannot delete the sound folder: " + ec.message());
    }
    HashStore().Delete();
    _localHash = Sys::NullableString();
    if (auto& record = SoundServices::Current().PlayRecord) record->ResetSongPlayData();
}

std::vector<std::uint8_t> SoundResourceManager::GetBytes(const std::string& path) const {
    // The huge limit in effect switches off the size check that applies to catalogs, since sound
    // files may be larger.
    std::string text = ReadText(path, std::numeric_limits<std::uintmax_t>::max() / 2);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

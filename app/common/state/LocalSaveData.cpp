/*
 * Reads, repairs and writes three device records (user, option, play) as JSON held in the
 * encrypted save store, and keeps the live copies in step. A load passes through ReadRecordFile,
 * which sorts the result into missing, loaded, damaged or failed; LoadUserRecord or SettleRecord
 * then decides what the live record takes and whether its file is held. A held file blocks that
 * record's save through RefuseWhileHeld until a load or a removal clears the flag. On the way to
 * disk, the codecs copy live records into plain file structs, and the play record's two maps
 * travel as JSON texts inside it. Failures found while loading are collected so that the records
 * after them still load, and the first one is raised at the end.
 */
#include "app/common/state/LocalSaveData.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/core/DateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

std::string Green(std::string_view text) { return "<color=green>" + std::string(text) + "</color>"; }

// The stored forms of the three records. Keys are the members' names.
struct UserFile {
    Sys::NullableString Uuid;
    std::int32_t UserId = 0;
    Sys::NullableString IdentificationId;
};
JSON_FORMATTER(UserFile,
    ("Uuid", Uuid),
    ("UserId", UserId),
    ("IdentificationId", IdentificationId))

struct OptionFile {
    // Each member is optional so that SaveCodec::Read can tell a value the file lacks from a
    // stored 0 or false. An empty one sets its bit in _missing, and Copy then keeps the live
    // value.
    std::optional<std::int32_t> LanguageType;
    std::optional<bool> IsUsePush;
    std::optional<double> VolumeBgm;
    std::optional<double> VolumeSe;
    std::optional<double> VolumeVoice;
};
JSON_FORMATTER(OptionFile,
    ("LanguageType", LanguageType),
    ("IsUsePush", IsUsePush),
    ("VolumeBgm", VolumeBgm),
    ("VolumeSe", VolumeSe),
    ("VolumeVoice", VolumeVoice))

struct PlayFile {
    // The three optional members are the observable ones of LocalPlayData; Read turns an empty one
    // into its _missing flag. The plain members carry no such flag, so Copy takes them over
    // unconditionally.
    std::optional<std::int32_t> CurrentSongId;
    std::optional<std::int32_t> PlayMode;
    std::int32_t SelectStory = 0;
    std::int32_t WinCount = 0;
    std::int32_t TapCountD = 0;
    std::int32_t TapCountF = 0;
    std::int32_t TapCountE = 0;
    std::int32_t LastLoginDay = 0;
    std::int32_t TutorialClearedId = 0;
    std::int32_t SuccessCutInId = 0;
    std::int32_t CutInBgType = 0;
    // Starts at 1, like the live record's BattleLv and the value CheckNewDay resets it to.
    std::int32_t BattleLv = 1;
    double BattleGageMax = 1;
    std::optional<double> BattleGage;
    bool IsBattleWin = false;
    bool IsBattleAfterBonus = false;
    std::int32_t BonusNumLv1 = 0;
    std::int32_t BonusNumLv2 = 0;
    std::int32_t BonusNumLv3 = 0;
    std::int32_t BonusNumLv4 = 0;
    std::int32_t BonusNumLv5 = 0;
    std::int32_t DownloadingSongId = 0;
    // Written and read like the rest, but LocalPlayData::Copy skips it, so a load does not bring
    // the stored value into the live record.
    std::int32_t SelectGachaId = 0;
    // The two maps are stored as JSON text inside the JSON record. SaveLocalPlayData must refresh
    // these texts from the maps before a save.
    Sys::NullableString StrSongEntry;
    Sys::NullableString StrCostumeVariation;
};
JSON_FORMATTER(PlayFile,
    ("CurrentSongId", CurrentSongId),
    ("PlayMode", PlayMode),
    ("SelectStory", SelectStory),
    ("WinCount", WinCount),
    ("TapCountD", TapCountD),
    ("TapCountF", TapCountF),
    ("TapCountE", TapCountE),
    ("LastLoginDay", LastLoginDay),
    ("TutorialClearedId", TutorialClearedId),
    ("SuccessCutInId", SuccessCutInId),
    ("CutInBgType", CutInBgType),
    ("BattleLv", BattleLv),
    ("BattleGageMax", BattleGageMax),
    ("BattleGage", BattleGage),
    ("IsBattleWin", IsBattleWin),
    ("IsBattleAfterBonus", IsBattleAfterBonus),
    ("BonusNumLv1", BonusNumLv1),
    ("BonusNumLv2", BonusNumLv2),
    ("BonusNumLv3", BonusNumLv3),
    ("BonusNumLv4", BonusNumLv4),
    ("BonusNumLv5", BonusNumLv5),
    ("DownloadingSongId", DownloadingSongId),
    ("SelectGachaId", SelectGachaId),
    ("StrSongEntry", StrSongEntry),
    ("StrCostumeVariation", StrCostumeVariation))

class SaveFileResolver final : public Json::TableResolver {
public:
    SaveFileResolver() { Add<UserFileFormatter>().Add<OptionFileFormatter>().Add<PlayFileFormatter>(); }
};

// Resolver that the three codecs pass to the JSON library: the file structs' own formatters are
// listed first, then the built-in ones for their member types.
const Json::IJsonFormatterResolver& FileResolver() {
    static const SaveFileResolver table;
    // The chain holds a pointer to table, so table must live at least as long. Both are function
    // statics built once, with table first, and statics are destroyed in reverse order.
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

// Sets the value on the live property instead of replacing the property, so existing subscribers
// stay attached. With missing true, the live value is left untouched.
template <class T>
void TakeValue(Rx::ReactiveProperty<T>& live, const Rx::ReactiveProperty<T>& loaded, bool missing) {
    if (!missing) live.SetValue(loaded.Value());
}

// What reading one record file found.
enum class Found { Missing, Loaded, Damaged, Failed };

// Result of ReadRecordFile. The value is filled only for Loaded, and error only for Failed, so a
// caller must look at found before using either.
template <class T>
struct ReadOutcome {
    Found found = Found::Missing;
    std::optional<T> value;
    std::exception_ptr error;  // Failed: the error to raise
    std::string why;           // Damaged or Failed: what went wrong, for the log
};

std::string Describe(const std::exception& e) { return std::string(Sys::TypeNameOf(e)) + ": " + e.what(); }

// Reads a record file. Only content errors (the container's cryptographic error, a JSON or format error of the
// codec) and a non-file in the file's place count as damage; every other failure (permission denied, a read
// error, a file locked by another program) is a passing fault that leaves the file alone.
template <class T>
ReadOutcome<T> ReadRecordFile(const std::string& path) {
    namespace fs = std::filesystem;
    ReadOutcome<T> out;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link counts as something other than a
    // file, even when it points to a regular one.
    const fs::file_status status = fs::symlink_status(path, ec);
    // The two excepted errors only mean that no file exists at the path; they go on to the store
    // and can end as Missing. Any other error says nothing about the content, so it must not count
    // as damage.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        out.found = Found::Failed;
        out.why = "Could not look at '" + path + "': " + ec.message();
        // Built without throwing, so that Load can finish the other records first and raise this
        // at its end.
        out.error = std::make_exception_ptr(Sys::IOException(out.why));
        return out;
    }
    // A missing file is asked of the store too: its load clears what unfinished saves left beside the file.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        out.found = Found::Damaged;
        out.why = "something other than a file is in its place";
        return out;
    }
    // The order of the catch clauses matters: the narrow types come first, because the
    // std::exception clause would otherwise take damage for a passing fault and the file would
    // never be moved aside or replaced from its backup.
    try {
        out.value.emplace(Orvane::SaveUtility::LoadWithPath<T>(path));
        out.found = Found::Loaded;
    } catch (const Sys::FileNotFoundException&) {
        out.found = Found::Missing;  // removed while it was being opened
    } catch (const Sys::CryptographicException& e) {
        out.found = Found::Damaged;
        out.why = Describe(e);
    } catch (const Sys::FormatException& e) {
        out.found = Found::Damaged;
        out.why = Describe(e);
    } catch (const std::exception& e) {
        out.found = Found::Failed;
        out.why = Describe(e);
        // Keeps the original exception with its own type, so the rethrow in Load raises the very
        // error that occurred here.
        out.error = std::current_exception();
    }
    return out;
}

// Joins the key, a dot and the current UTC tick count, for example "local_play_data." followed by
// the number. KeepCopy relies on the "key." prefix to find earlier copies of the same record.
std::string StemFor(std::string_view key) {
    return std::string(key) + "." + std::to_string(Sys::DateTime::UtcNow().Ticks());
}

// A name in the unreadable folder that no file has yet.
std::filesystem::path FreeNameFor(std::string_view key) {
    namespace fs = std::filesystem;
    const fs::path folder = LocalSaveData::UnreadableSaveFolder();
    const std::string stem = StemFor(key);
    fs::path target = folder / stem;
    std::error_code ec;
    // Tries the stem itself, then stem_1 up to stem_999, so at most 1000 names. The loop can also
    // end on a name that is taken, which is why the next line tests once more and returns an empty
    // path.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) target = folder / (stem + "_" + std::to_string(n));
    if (fs::exists(fs::symlink_status(target, ec))) return {};
    return target;
}

// Creates the folder when needed and confirms that it really is a directory. The last !ec keeps an
// error raised by the is_directory check itself from being replaced by not_a_directory.
bool MakeUnreadableFolder(std::error_code& ec) {
    namespace fs = std::filesystem;
    fs::create_directories(LocalSaveData::UnreadableSaveFolder(), ec);
    if (!ec && !fs::is_directory(LocalSaveData::UnreadableSaveFolder(), ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return !ec;
}

// Moves a damaged record file (or whatever is in its place) out of the save folder, under a name no other file
// has. Never deletes. False when it is still in place.
bool MoveAside(std::string_view key, const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target;
    if (MakeUnreadableFolder(ec)) {
        // The free name matters because a rename can silently replace an existing file, which
        // would destroy a record set aside earlier.
        target = FreeNameFor(key);
        if (target.empty()) ec = std::make_error_code(std::errc::file_exists);
        else fs::rename(source, target, ec);
    }
    // Covers all three ways to fail: no folder, no free name, or a failed rename. The false result
    // makes SettleRecord hold the file.
    if (ec) {
        Sys::Debug::LogError("The damaged record \"" + std::string(key) + "\" could not be moved aside (" +
                             ec.message() + "); it stays in place and nothing is written over it");
        return false;
    }
    Sys::Debug::LogWarning("Moved the damaged record \"" + std::string(key) + "\" to " + target.string());
    return true;
}

// Compares by content. The four-iterator form of std::equal also returns false when one file is
// longer. A file that cannot be opened counts as different, so callers then make a new copy
// instead of trusting an old one.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Keeps a copy of a damaged file in the unreadable folder (once per content), leaving the file where it is.
// True when such a copy exists afterwards.
bool KeepCopy(std::string_view key, const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!MakeUnreadableFolder(ec)) {
        Sys::Debug::LogError("No copy of the damaged record \"" + std::string(key) + "\" could be kept: " + ec.message());
        return false;
    }
    const auto size = fs::file_size(source, ec);
    if (ec) {
        Sys::Debug::LogError("No copy of the damaged record \"" + std::string(key) + "\" could be kept: " + ec.message());
        return false;
    }
    const std::string prefix = std::string(key) + ".";
    // Looks for an earlier copy of the same content, so a user file that stays damaged over many
    // starts leaves one copy, not one per start. Size is compared before bytes to avoid reading
    // files that cannot match. If the listing fails, the loop ends and a new copy is made.
    for (fs::directory_iterator it(LocalSaveData::UnreadableSaveFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file(sizeError) &&
            it->file_size(sizeError) == size && !sizeError && SameBytes(it->path(), source))
            return true;
    }
    const fs::path target = FreeNameFor(key);
    if (target.empty()) ec = std::make_error_code(std::errc::file_exists);
    else fs::copy_file(source, target, ec);
    if (ec) {
        std::error_code ignored;
        // Removes what a broken-off copy may have left, so no partial file passes for a kept one.
        // The separate error code preserves ec for the log line below.
        if (!target.empty()) fs::remove(target, ignored);
        Sys::Debug::LogError("No copy of the damaged record \"" + std::string(key) + "\" could be kept: " + ec.message());
        return false;
    }
    Sys::Debug::LogWarning("Kept a copy of the damaged record \"" + std::string(key) + "\" as " + target.string());
    return true;
}

void LogDamaged(std::string_view key, const std::string& why) {
    Sys::Debug::LogError("The saved record \"" + std::string(key) + "\" is damaged (" + why + ")");
}

void LogFailed(std::string_view key, const std::string& why) {
    Sys::Debug::LogError("The saved record \"" + std::string(key) + "\" could not be read now (" + why +
                         "); it is kept as it is and the load fails");
}

template <class T>
// Option and play records: true when the live record takes the loaded value (or, without one, the defaults);
// `held` tells whether the file stays in place unread, so that nothing may be saved over it.
bool SettleRecord(std::string_view key, const std::string& path, const ReadOutcome<T>& read, bool& held,
                  std::exception_ptr& failure) {
    switch (read.found) {
        case Found::Loaded:
        case Found::Missing:
            // Both cases leave nothing to protect: the file was read, or there is none. The caller
            // tells them apart by whether read.value is filled.
            held = false;
            return true;
        case Found::Damaged:
            LogDamaged(key, read.why);
            // Moved aside, the record starts from its defaults. Left in place, it is not written over either: the
            // next save would first copy it over the backup, the last good copy.
            held = !MoveAside(key, path);
            Sys::Debug::LogError("The record \"" + std::string(key) + "\" starts from its defaults");
            return true;
        case Found::Failed:
            LogFailed(key, read.why);
            // The file may still be good, so it is held and the live record is not touched. Only
            // the first failure is remembered: if the user record failed earlier in the same load,
            // its error is the one raised.
            held = true;
            if (!failure) failure = read.error;
            return false;
    }
    return false;
}

}  // namespace

// ---- records ----

bool LocalPlayData::IsEntrySong(std::int32_t songId) const {
    // Uses find so that asking about an unknown song adds no entry. A song without an entry and
    // one entered as false both give false.
    auto it = SongEntry.find(songId);
    return it != SongEntry.end() && it->second;
}

void LocalPlayData::SetEntrySong(std::int32_t songId, bool isEntry) { SongEntry[songId] = isEntry; }

// Not const, because asking can add an entry of 0, which the next save of the play record then
// writes out. An existing value is returned unchanged.
std::int32_t LocalPlayData::GetCostumeVariation(std::int32_t costumeId) {
    return CostumeVariation.try_emplace(costumeId, 0).first->second;
}

void LocalPlayData::SetCostumeVariation(std::int32_t costumeId, std::int32_t value) {
    CostumeVariation[costumeId] = value;
}

// Plain members are overwritten without a check; only the three observable ones respect the
// missing flags. A default-constructed source has every flag false, so copying from it resets them
// as well.
void LocalPlayData::Copy(const LocalPlayData& s) {
    TakeValue(CurrentSongId, s.CurrentSongId, s._missingCurrentSongId);
    TakeValue(PlayMode, s.PlayMode, s._missingPlayMode);
    TakeValue(BattleGage, s.BattleGage, s._missingBattleGage);
    SelectStory = s.SelectStory;
    WinCount = s.WinCount;
    TapCountD = s.TapCountD;
    TapCountF = s.TapCountF;
    TapCountE = s.TapCountE;
    LastLoginDay = s.LastLoginDay;
    TutorialClearedId = s.TutorialClearedId;
    SuccessCutInId = s.SuccessCutInId;
    CutInBgType = s.CutInBgType;
    BattleLv = s.BattleLv;
    BattleGageMax = s.BattleGageMax;
    IsBattleWin = s.IsBattleWin;
    IsBattleAfterBonus = s.IsBattleAfterBonus;
    BonusNumLv1 = s.BonusNumLv1;
    BonusNumLv2 = s.BonusNumLv2;
    BonusNumLv3 = s.BonusNumLv3;
    BonusNumLv4 = s.BonusNumLv4;
    BonusNumLv5 = s.BonusNumLv5;
    DownloadingSongId = s.DownloadingSongId;
    StrSongEntry = s.StrSongEntry;
    StrCostumeVariation = s.StrCostumeVariation;
    // The maps come from the source's texts, not from its own maps, and a null or empty text gives
    // an empty map. For a record made by SaveCodec::Read, these texts have already been parsed
    // once, so bad text shows up there, before any live value changes.
    SongEntry = LocalSaveData::LoadDictionary<std::int32_t, bool>(s.StrSongEntry);
    CostumeVariation = LocalSaveData::LoadDictionary<std::int32_t, std::int32_t>(s.StrCostumeVariation);
    // SelectGachaId stays: it lives for one run only.
}

// Each mask matches the bit that SaveCodec::Read sets for the same member. For example, _missing =
// 5 (1 + 4) means the file lacked LanguageType and VolumeBgm: those two live values stay and the
// other three are taken. A new member needs the next bit in both places.
void LocalOptionSettings::Copy(const LocalOptionSettings& s) {
    TakeValue(LanguageType, s.LanguageType, (s._missing & 1u) != 0);
    TakeValue(IsUsePush, s.IsUsePush, (s._missing & 2u) != 0);
    TakeValue(VolumeBgm, s.VolumeBgm, (s._missing & 4u) != 0);
    TakeValue(VolumeSe, s.VolumeSe, (s._missing & 8u) != 0);
    TakeValue(VolumeVoice, s.VolumeVoice, (s._missing & 16u) != 0);
}

// ---- codecs ----

std::string Orvane::SaveCodec<LocalUserClass>::Write(const LocalUserClass& r) {
    return Json::Serialize(UserFile{r.Uuid, r.UserId, r.IdentificationId}, FileResolver());
}

LocalUserClass Orvane::SaveCodec<LocalUserClass>::Read(std::string_view json) {
    const UserFile f = Json::Deserialize<UserFile>(json, FileResolver());
    return LocalUserClass{f.Uuid, f.UserId, f.IdentificationId};
}

std::string Orvane::SaveCodec<LocalOptionSettings>::Write(const LocalOptionSettings& r) {
    // Every optional is filled below, so a saved file no longer lacks a member, even if the file
    // loaded before it did.
    OptionFile f;
    f.LanguageType = r.LanguageType.Value();
    f.IsUsePush = r.IsUsePush.Value();
    f.VolumeBgm = r.VolumeBgm.Value();
    f.VolumeSe = r.VolumeSe.Value();
    f.VolumeVoice = r.VolumeVoice.Value();
    return Json::Serialize(f, FileResolver());
}

LocalOptionSettings Orvane::SaveCodec<LocalOptionSettings>::Read(std::string_view json) {
    const OptionFile f = Json::Deserialize<OptionFile>(json, FileResolver());
    LocalOptionSettings r;
    // Starts with no bit set; each member the file lacks adds its own, and r keeps the default for
    // it.
    r._missing = 0;
    if (f.LanguageType) r.LanguageType.SetValue(*f.LanguageType); else r._missing |= 1u;
    if (f.IsUsePush) r.IsUsePush.SetValue(*f.IsUsePush); else r._missing |= 2u;
    if (f.VolumeBgm) r.VolumeBgm.SetValue(static_cast<float>(*f.VolumeBgm)); else r._missing |= 4u;
    if (f.VolumeSe) r.VolumeSe.SetValue(static_cast<float>(*f.VolumeSe)); else r._missing |= 8u;
    if (f.VolumeVoice) r.VolumeVoice.SetValue(static_cast<float>(*f.VolumeVoice)); else r._missing |= 16u;
    return r;
}

std::string Orvane::SaveCodec<LocalPlayData>::Write(const LocalPlayData& r) {
    PlayFile f;
    f.CurrentSongId = r.CurrentSongId.Value();
    f.PlayMode = r.PlayMode.Value();
    f.SelectStory = r.SelectStory;
    f.WinCount = r.WinCount;
    f.TapCountD = r.TapCountD;
    f.TapCountF = r.TapCountF;
    f.TapCountE = r.TapCountE;
    f.LastLoginDay = r.LastLoginDay;
    f.TutorialClearedId = r.TutorialClearedId;
    f.SuccessCutInId = r.SuccessCutInId;
    f.CutInBgType = r.CutInBgType;
    f.BattleLv = r.BattleLv;
    f.BattleGageMax = r.BattleGageMax;
    f.BattleGage = r.BattleGage.Value();
    f.IsBattleWin = r.IsBattleWin;
    f.IsBattleAfterBonus = r.IsBattleAfterBonus;
    f.BonusNumLv1 = r.BonusNumLv1;
    f.BonusNumLv2 = r.BonusNumLv2;
    f.BonusNumLv3 = r.BonusNumLv3;
    f.BonusNumLv4 = r.BonusNumLv4;
    f.BonusNumLv5 = r.BonusNumLv5;
    f.DownloadingSongId = r.DownloadingSongId;
    f.SelectGachaId = r.SelectGachaId;
    // Takes the texts as they stand and does not look at the maps, so changes to SongEntry or
    // CostumeVariation reach the file only if the texts were rebuilt first.
    f.StrSongEntry = r.StrSongEntry;
    f.StrCostumeVariation = r.StrCostumeVariation;
    return Json::Serialize(f, FileResolver());
}

LocalPlayData Orvane::SaveCodec<LocalPlayData>::Read(std::string_view json) {
    const PlayFile f = Json::Deserialize<PlayFile>(json, FileResolver());
    LocalPlayData r;
    // Must agree with the three conditional SetValue calls below: a flag is true exactly when r
    // still holds the default instead of a value from the file.
    r._missingCurrentSongId = !f.CurrentSongId;
    r._missingPlayMode = !f.PlayMode;
    r._missingBattleGage = !f.BattleGage;
    if (f.CurrentSongId) r.CurrentSongId.SetValue(*f.CurrentSongId);
    if (f.PlayMode) r.PlayMode.SetValue(*f.PlayMode);
    if (f.BattleGage) r.BattleGage.SetValue(*f.BattleGage);
    r.SelectStory = f.SelectStory;
    r.WinCount = f.WinCount;
    r.TapCountD = f.TapCountD;
    r.TapCountF = f.TapCountF;
    r.TapCountE = f.TapCountE;
    r.LastLoginDay = f.LastLoginDay;
    r.TutorialClearedId = f.TutorialClearedId;
    r.SuccessCutInId = f.SuccessCutInId;
    r.CutInBgType = f.CutInBgType;
    r.BattleLv = f.BattleLv;
    r.BattleGageMax = f.BattleGageMax;
    r.IsBattleWin = f.IsBattleWin;
    r.IsBattleAfterBonus = f.IsBattleAfterBonus;
    r.BonusNumLv1 = f.BonusNumLv1;
    r.BonusNumLv2 = f.BonusNumLv2;
    r.BonusNumLv3 = f.BonusNumLv3;
    r.BonusNumLv4 = f.BonusNumLv4;
    r.BonusNumLv5 = f.BonusNumLv5;
    r.DownloadingSongId = f.DownloadingSongId;
    r.SelectGachaId = f.SelectGachaId;
    r.StrSongEntry = f.StrSongEntry;
    r.StrCostumeVariation = f.StrCostumeVariation;
    // Parsed here, during the read, so that a broken map text raises a format error while
    // ReadRecordFile can still class the whole record as damaged.
    r.SongEntry = LocalSaveData::LoadDictionary<std::int32_t, bool>(r.StrSongEntry);
    r.CostumeVariation = LocalSaveData::LoadDictionary<std::int32_t, std::int32_t>(r.StrCostumeVariation);
    return r;
}

// ---- preference store ----

bool PlayerPrefsKey::HasKey(const std::string& key) { return Engine::PlayerPrefs::HasKey(key); }

void PlayerPrefsKey::SaveInt(const std::string& key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}

void PlayerPrefsKey::Delete(const std::string& key) { Engine::PlayerPrefs::DeleteKey(key); }

void PlayerPrefsKey::DeleteAll() { Engine::PlayerPrefs::DeleteAll(); }

// ---- LocalSaveData ----

LocalSaveData::LocalSaveData() : _user(std::make_shared<LocalUserClass>()) {}

std::string LocalSaveData::UnreadableSaveFolder() {
    return Engine::Application::PersistentDataPath() + "/unreadable_saves/";
}

// Takes the save as a member pointer so that Load can treat the option and play records alike. A
// failed write must not stop the load, since the values in memory are already usable.
void LocalSaveData::SaveQuietly(void (LocalSaveData::*save)(), std::string_view what) {
    try {
        (this->*save)();
    } catch (const std::exception& e) {
        Sys::Debug::LogError("Saving the " + std::string(what) + " failed (" + Sys::TypeNameOf(e) + ": " + e.what() +
                             "); the previous file stays");
    }
}

// Called first in each save, before any live value or file is changed.
void LocalSaveData::RefuseWhileHeld(bool held, std::string_view key) {
    if (held)
        throw Sys::IOException("The saved record \"" + std::string(key) +
                               "\" was not read by the last load; it is kept and not saved over until a load reads it");
}

// Settles the user record in one of four ways. Loaded takes it and refreshes the backup, missing
// starts an empty one, failed changes no live values and holds the file, and damaged goes on to
// the backup. The backup is not consulted when the main file is merely missing.
void LocalSaveData::LoadUserRecord(std::exception_ptr& failure) {
    namespace fs = std::filesystem;
    const std::string path = Orvane::SaveUtility::GetEncryptSavePath(SaveKeyUser);
    auto read = ReadRecordFile<LocalUserClass>(path);
    switch (read.found) {
        case Found::Loaded:
            // Puts a new object in place of the old one, unlike the option and play records. _user
            // is set in the constructor and only ever replaced by another object, so the accessors
            // can dereference it.
            _user = std::make_shared<LocalUserClass>(std::move(*read.value));
            _userUnreadable = false;
            _heldUser = false;
            KeepUserBackup();
            return;
        case Found::Missing:
            _user = std::make_shared<LocalUserClass>();
            _userUnreadable = false;
            _heldUser = false;
            return;
        case Found::Failed:
            // A passing fault: the live record stays as it is and the file is left alone.
            LogFailed(SaveKeyUser, read.why);
            _heldUser = true;
            if (!failure) failure = read.error;
            return;
        case Found::Damaged:
            break;
    }
    LogDamaged(SaveKeyUser, read.why);

    // The save store's backup is the record as it was before its last save.
    const std::string backupPath = Orvane::SaveUtility::GetBackupPath(SaveKeyUser);
    auto backup = ReadRecordFile<LocalUserClass>(backupPath);
    // The backup may be good but cannot be read now. Calling the account unreadable would be
    // premature, so the live record stays, the file is held and a later load tries again.
    if (backup.found == Found::Failed) {
        LogFailed(std::string(SaveKeyUser) + std::string(Orvane::SaveUtility::BackUpSuffix), backup.why);
        _heldUser = true;
        if (!failure) failure = backup.error;
        return;
    }
    // A damaged file stays in place (with a copy kept outside the save folder), so that the account stays
    // "unreadable" across loads and runs until the player settles it; anything else in its place is moved aside.
    std::error_code ec;
    const bool isFile = fs::is_regular_file(fs::symlink_status(path, ec));
    const bool kept = isFile ? KeepCopy(SaveKeyUser, path) : MoveAside(SaveKeyUser, path);

    if (backup.found == Found::Loaded) {
        _user = std::make_shared<LocalUserClass>(std::move(*backup.value));
        _userUnreadable = false;
        Sys::Debug::LogWarning("The user record was read from its backup");
        // Held until the restore has succeeded. If no copy of the damaged file could be kept, or
        // the restore raises, the account from the backup is still used in memory, but
        // SaveUserData refuses to write.
        _heldUser = true;
        // The restore puts the backup where the damaged file is, so it runs only once that file's
        // content is kept elsewhere.
        if (kept) {
            try {
                Orvane::SaveUtility::RestoreBackup(SaveKeyUser);
                _heldUser = false;
                Sys::Debug::LogWarning("The user record's backup was put back in place of the damaged file");
            } catch (const std::exception& e) {
                Sys::Debug::LogError("The user record's backup could not be put back (" + Describe(e) + ")");
            }
        }
        return;
    }

    // Nothing readable is left. The account is not lost for that: its files are kept, and nothing signs up over
    // it on its own.
    bool keptBackup = true;
    // Only a damaged regular file needs a copy. With a missing backup, or something else in its
    // place, there is nothing to copy and keptBackup stays true.
    if (backup.found == Found::Damaged && fs::is_regular_file(fs::symlink_status(backupPath, ec)))
        keptBackup = KeepCopy(std::string(SaveKeyUser) + std::string(Orvane::SaveUtility::BackUpSuffix), backupPath);
    _user = std::make_shared<LocalUserClass>();
    _userUnreadable = true;
    // With both contents kept, a deliberate SaveUserData may write a new account. If either copy
    // failed, saving stays blocked, because it could destroy the only remaining bytes.
    _heldUser = !kept || !keptBackup;
    Sys::Debug::LogError("The user record cannot be read and has no readable backup: the account is unreadable");
}

// Called after a good read and after a save that replaced no good file, so the main file is known
// to be good when it is copied. Identical files are left alone, which spares a write on each
// start.
void LocalSaveData::KeepUserBackup() {
    const std::string path = Orvane::SaveUtility::GetEncryptSavePath(SaveKeyUser);
    const std::string backupPath = Orvane::SaveUtility::GetBackupPath(SaveKeyUser);
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(backupPath, ec)) && SameBytes(path, backupPath))
        return;
    try {
        Orvane::SaveUtility::BackUp(SaveKeyUser);
        Sys::Debug::Log("The user record's backup now holds the record as read");
    } catch (const std::exception& e) {
        Sys::Debug::LogError("The user record's backup could not be made (" + Describe(e) + ")");
    }
}

void LocalSaveData::Load() {
    std::exception_ptr failure;

    // 1. The user record: the loaded record itself, else a new empty one (see LoadUserRecord for damage).
    LoadUserRecord(failure);

    // 2. The option record: loaded values, else the defaults, copied into the live record; written back.
    {
        // The result is copied into the live record before it is written back, so the file
        // receives the merged values: a volume missing from the file is saved with its live value.
        const std::string path = Orvane::SaveUtility::GetEncryptSavePath(SaveKeyOption);
        auto read = ReadRecordFile<::LocalOptionSettings>(path);
        if (SettleRecord(SaveKeyOption, path, read, _heldOption, failure)) {
            if (read.value) _option.Copy(*read.value);
            else _option.Copy(::LocalOptionSettings{});
        }
        // A held file would make the save raise, so the write-back is skipped and the file stays
        // untouched.
        if (!_heldOption) SaveQuietly(&LocalSaveData::SaveOptionSettings, "option record");
    }

    // 3. The play record: loaded values, else the defaults with the entry song; written back.
    {
        const std::string path = Orvane::SaveUtility::GetEncryptSavePath(SaveKeyPlay);
        // The leading :: is needed inside this class, because the member function LocalPlayData()
        // hides the class of the same name.
        auto read = ReadRecordFile<::LocalPlayData>(path);
        if (SettleRecord(SaveKeyPlay, path, read, _heldPlay, failure)) {
            if (read.value) {
                _play.Copy(*read.value);
            } else {
                _play.Copy(::LocalPlayData{});
                // Must follow Copy, which rebuilds SongEntry from an empty text and would wipe the
                // entry. The write-back below then stores the map as {"60001":true}.
                _play.SetEntrySong(::LocalPlayData::DefaultSongId, true);
            }
        }
        if (!_heldPlay) SaveQuietly(&LocalSaveData::SaveLocalPlayData, "play record");
    }

    // Raised only now, so one unreadable file does not keep the other records from being loaded
    // and written back.
    if (failure) std::rethrow_exception(failure);
}

// Not a cheap getter: each call reads all three files again, may write records back, and raises if
// a file could not be read.
bool LocalSaveData::ExistsUser() {
    Load();
    return !_userUnreadable && !_user->Uuid.IsNullOrEmpty();
}

void LocalSaveData::SaveUserData(Sys::NullableString uuid, std::int32_t userId, Sys::NullableString identificationId) {
    RefuseWhileHeld(_heldUser, SaveKeyUser);
    // The save store backs up the file it replaces; without a good file before (the first save, or a damaged
    // one), the backup is made from the new file, so that the account is never one damaged file from lost.
    const bool replacesGoodFile = Orvane::SaveUtility::Exists(SaveKeyUser) && !_userUnreadable;
    // These come after the hold check, so a refused save leaves the live identity as it was.
    _user->Uuid = std::move(uuid);
    _user->UserId = userId;
    _user->IdentificationId = std::move(identificationId);
    Orvane::SaveUtility::Save(SaveKeyUser, *_user);
    _userUnreadable = false;
    // Uses the answer taken before the save, since afterwards the file exists in any case. On a
    // first save this makes file and backup equal; on a later one the store's backup of the
    // replaced file is left as it is.
    if (!replacesGoodFile) KeepUserBackup();
    // Sent last, so subscribers hear of an identity that is already on disk; a save that raises
    // sends nothing.
    _onUpdateUserData.OnNext(Rx::Unit{});
}

void LocalSaveData::SaveLocalPlayData() {
    RefuseWhileHeld(_heldPlay, SaveKeyPlay);
    // The codec writes only the texts, so without these two lines song and costume changes made
    // since the last load or save would be lost from the file.
    _play.StrSongEntry = Serialize(_play.SongEntry);
    _play.StrCostumeVariation = Serialize(_play.CostumeVariation);
    Orvane::SaveUtility::Save(SaveKeyPlay, _play);
}

void LocalSaveData::SaveOptionSettings() {
    RefuseWhileHeld(_heldOption, SaveKeyOption);
    Orvane::SaveUtility::Save(SaveKeyOption, _option);
}

// Touches only the current song and the song entries; costume choices, counters and the other play
// values are kept and saved along with them.
void LocalSaveData::ResetSongPlayData() {
    _play.CurrentSongId.SetValue(::LocalPlayData::DefaultSongId);
    _play.SongEntry.clear();
    _play.SetEntrySong(::LocalPlayData::DefaultSongId, true);
    SaveLocalPlayData();
}

void LocalSaveData::RemoveUser() {
    Orvane::SaveUtility::Delete(SaveKeyUser);
    // With the file gone there is nothing left to protect, so saving is allowed again. If the
    // deletion raises, this line is not reached and the hold remains.
    _heldUser = false;
    Sys::Debug::Log(Green("端末のユーザーデータを削除しました"));
}

void LocalSaveData::RemoveOption() {
    Orvane::SaveUtility::Delete(SaveKeyOption);
    _heldOption = false;
    Sys::Debug::Log(Green("端末の各種設定を削除しました"));
}

void LocalSaveData::RemoveLocalPlayData() {
    Orvane::SaveUtility::Delete(SaveKeyPlay);
    _heldPlay = false;
    Sys::Debug::Log(Green("端末のプレイデータを削除しました"));
}

void LocalSaveData::RemoveAll() {
    // Skipped when the save folder does not exist yet, as on a device that has saved nothing.
    if (std::filesystem::exists(Orvane::SaveUtility::SavePath())) Orvane::SaveUtility::DeleteAll();
    // Only files and preferences are removed; the live records keep their values, so a save made
    // before the next load would write them out again.
    _heldUser = _heldOption = _heldPlay = false;
    PlayerPrefsKey::DeleteAll();
    Sys::Debug::Log(Green("端末のデータを全て削除しました"));
}

// Compares for inequality only, with no notion of earlier or later. With LastLoginDay 12, a call
// with 12 returns false and saves nothing; a call with 13 stores 13, sets TapCountD to 0 and
// BattleLv to 1, and saves. A new record holds 0, which is no day of the month, so its first check
// counts as a new day.
bool LocalSaveData::CheckNewDay(int serverDayOfMonth) {
    if (serverDayOfMonth == _play.LastLoginDay) return false;
    _play.LastLoginDay = serverDayOfMonth;
    _play.TapCountD = 0;
    _play.BattleLv = 1;
    SaveLocalPlayData();
    return true;
}

bool LocalSaveData::EnterNewSongs(const std::vector<std::int32_t>& ownedSongIds) {
    bool added = false;
    for (std::int32_t id : ownedSongIds) {
        // try_emplace leaves an existing entry alone, even one set to false. With entries 60001
        // true and 60002 false, owning 60002 and 60003 adds only 60003. An id listed twice is
        // added once, and an empty list saves nothing.
        if (_play.SongEntry.try_emplace(id, true).second) added = true;
    }
    if (added) SaveLocalPlayData();
    return added;
}

// Shared by SaveDictionary and SaveList; it writes the store out at once, as SaveInt does.
void LocalSaveData::SavePrefText(const std::string& key, const std::string& text) {
    Engine::PlayerPrefs::SetString(key, text);
    Engine::PlayerPrefs::Save();
}

std::string LocalSaveData::LoadPrefText(const std::string& key) { return Engine::PlayerPrefs::GetString(key); }

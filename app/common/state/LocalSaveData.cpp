#include "app/common/state/LocalSaveData.h"

#include <exception>
#include <filesystem>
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
    std::int32_t SelectGachaId = 0;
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

const Json::IJsonFormatterResolver& FileResolver() {
    static const SaveFileResolver table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

template <class T>
void TakeValue(Rx::ReactiveProperty<T>& live, const Rx::ReactiveProperty<T>& loaded, bool missing) {
    if (!missing) live.SetValue(loaded.Value());
}

// Moves an unreadable record file out of the save folder, under a name no other file has. Never deletes.
void MoveAside(std::string_view key, const std::exception& error) {
    namespace fs = std::filesystem;
    const fs::path source = Orvane::SaveUtility::GetEncryptSavePath(key);
    Sys::Debug::LogError("The saved record \"" + std::string(key) + "\" cannot be read (" + Sys::TypeNameOf(error) +
                         ": " + error.what() + "); it is moved aside and the record starts from its defaults");
    std::error_code ec;
    const fs::path folder = LocalSaveData::UnreadableSaveFolder();
    fs::create_directories(folder, ec);
    const std::string stem = std::string(key) + "." + std::to_string(Sys::DateTime::UtcNow().Ticks());
    fs::path target = folder / stem;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = folder / (stem + "_" + std::to_string(n));
    ec.clear();
    if (!fs::exists(target, ec)) fs::rename(source, target, ec);
    if (ec || fs::exists(source)) {
        // The save store copies this file to its backup before the next save of the key.
        Sys::Debug::LogError("The unreadable record \"" + std::string(key) + "\" could not be moved aside: " +
                             ec.message());
    } else {
        Sys::Debug::LogWarning("Moved the unreadable record \"" + std::string(key) + "\" to " + target.string());
    }
}

// The stored record of the key: none when there is no file, or when the file cannot be read (moved aside).
template <class T>
std::optional<T> LoadRecord(std::string_view key) {
    if (!Orvane::SaveUtility::Exists(key)) return std::nullopt;
    try {
        return Orvane::SaveUtility::Load<T>(key);
    } catch (const std::exception& e) {
        MoveAside(key, e);
        return std::nullopt;
    }
}

}  // namespace

// ---- records ----

bool LocalPlayData::IsEntrySong(std::int32_t songId) const {
    auto it = SongEntry.find(songId);
    return it != SongEntry.end() && it->second;
}

void LocalPlayData::SetEntrySong(std::int32_t songId, bool isEntry) { SongEntry[songId] = isEntry; }

std::int32_t LocalPlayData::GetCostumeVariation(std::int32_t costumeId) {
    return CostumeVariation.try_emplace(costumeId, 0).first->second;
}

void LocalPlayData::SetCostumeVariation(std::int32_t costumeId, std::int32_t value) {
    CostumeVariation[costumeId] = value;
}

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
    SongEntry = LocalSaveData::LoadDictionary<std::int32_t, bool>(s.StrSongEntry);
    CostumeVariation = LocalSaveData::LoadDictionary<std::int32_t, std::int32_t>(s.StrCostumeVariation);
    // SelectGachaId stays: it lives for one run only.
}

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
    f.StrSongEntry = r.StrSongEntry;
    f.StrCostumeVariation = r.StrCostumeVariation;
    return Json::Serialize(f, FileResolver());
}

LocalPlayData Orvane::SaveCodec<LocalPlayData>::Read(std::string_view json) {
    const PlayFile f = Json::Deserialize<PlayFile>(json, FileResolver());
    LocalPlayData r;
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

void LocalSaveData::SaveQuietly(void (LocalSaveData::*save)(), std::string_view what) {
    try {
        (this->*save)();
    } catch (const std::exception& e) {
        Sys::Debug::LogError("Saving the " + std::string(what) + " failed (" + Sys::TypeNameOf(e) + ": " + e.what() +
                             "); the previous file stays");
    }
}

void LocalSaveData::Load() {
    // 1. The user record: the loaded record itself, else a new empty one.
    if (auto user = LoadRecord<LocalUserClass>(SaveKeyUser)) {
        _user = std::make_shared<LocalUserClass>(std::move(*user));
    } else {
        _user = std::make_shared<LocalUserClass>();
    }

    // 2. The option record: loaded values, else the defaults, copied into the live record; written back.
    if (auto option = LoadRecord<::LocalOptionSettings>(SaveKeyOption)) {
        _option.Copy(*option);
    } else {
        _option.Copy(::LocalOptionSettings{});
    }
    SaveQuietly(&LocalSaveData::SaveOptionSettings, "option record");

    // 3. The play record: loaded values, else the defaults with the entry song; written back.
    if (auto play = LoadRecord<::LocalPlayData>(SaveKeyPlay)) {
        _play.Copy(*play);
    } else {
        _play.Copy(::LocalPlayData{});
        _play.SetEntrySong(::LocalPlayData::DefaultSongId, true);
    }
    SaveQuietly(&LocalSaveData::SaveLocalPlayData, "play record");
}

bool LocalSaveData::ExistsUser() {
    Load();
    return !_user->Uuid.IsNullOrEmpty();
}

void LocalSaveData::SaveUserData(Sys::NullableString uuid, std::int32_t userId, Sys::NullableString identificationId) {
    _user->Uuid = std::move(uuid);
    _user->UserId = userId;
    _user->IdentificationId = std::move(identificationId);
    Orvane::SaveUtility::Save(SaveKeyUser, *_user);
    _onUpdateUserData.OnNext(Rx::Unit{});
}

void LocalSaveData::SaveLocalPlayData() {
    _play.StrSongEntry = Serialize(_play.SongEntry);
    _play.StrCostumeVariation = Serialize(_play.CostumeVariation);
    Orvane::SaveUtility::Save(SaveKeyPlay, _play);
}

void LocalSaveData::SaveOptionSettings() { Orvane::SaveUtility::Save(SaveKeyOption, _option); }

void LocalSaveData::ResetSongPlayData() {
    _play.CurrentSongId.SetValue(::LocalPlayData::DefaultSongId);
    _play.SongEntry.clear();
    _play.SetEntrySong(::LocalPlayData::DefaultSongId, true);
    SaveLocalPlayData();
}

void LocalSaveData::RemoveUser() {
    Orvane::SaveUtility::Delete(SaveKeyUser);
    Sys::Debug::Log(Green("端末のユーザーデータを削除しました"));
}

void LocalSaveData::RemoveOption() {
    Orvane::SaveUtility::Delete(SaveKeyOption);
    Sys::Debug::Log(Green("端末の各種設定を削除しました"));
}

void LocalSaveData::RemoveLocalPlayData() {
    Orvane::SaveUtility::Delete(SaveKeyPlay);
    Sys::Debug::Log(Green("端末のプレイデータを削除しました"));
}

void LocalSaveData::RemoveAll() {
    if (std::filesystem::exists(Orvane::SaveUtility::SavePath())) Orvane::SaveUtility::DeleteAll();
    PlayerPrefsKey::DeleteAll();
    Sys::Debug::Log(Green("端末のデータを全て削除しました"));
}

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
        if (_play.SongEntry.try_emplace(id, true).second) added = true;
    }
    if (added) SaveLocalPlayData();
    return added;
}

void LocalSaveData::SavePrefText(const std::string& key, const std::string& text) {
    Engine::PlayerPrefs::SetString(key, text);
    Engine::PlayerPrefs::Save();
}

std::string LocalSaveData::LoadPrefText(const std::string& key) { return Engine::PlayerPrefs::GetString(key); }

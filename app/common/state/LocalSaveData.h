#pragma once
// The device's own records: the account identity (user record), the local progress and choices (play record)
// and the settings (option record), kept in the encrypted save store under three fixed keys, plus three
// counters that live only in memory. Everything runs synchronously on the main thread.
//
// The live option and play records keep their identity through every load: a load copies values into them, so
// whatever is bound to their observable members follows the loaded values. Damaged record files are never
// deleted (see Load). The two maps of the play record travel as JSON texts of int-keyed maps.

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SaveUtility.h"
#include "platform/core/NullableString.h"
#include "platform/json/Json.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

// The user record: the credential that lets the device log in again.
struct LocalUserClass {
    Sys::NullableString Uuid;
    std::int32_t UserId = 0;
    Sys::NullableString IdentificationId;
};

class LocalPlayData {
public:
    static constexpr std::int32_t DefaultSongId = 60001;

    LocalPlayData() = default;
    LocalPlayData(LocalPlayData&&) = default;
    LocalPlayData& operator=(LocalPlayData&&) = default;
    // Copies would share the observable members' handles; use Copy.
    LocalPlayData(const LocalPlayData&) = delete;
    LocalPlayData& operator=(const LocalPlayData&) = delete;

    Rx::ReactiveProperty<std::int32_t> CurrentSongId{DefaultSongId};
    Rx::ReactiveProperty<std::int32_t> PlayMode{0};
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
    Rx::ReactiveProperty<double> BattleGage{0.0};
    bool IsBattleWin = false;
    bool IsBattleAfterBonus = false;
    std::int32_t BonusNumLv1 = 0;
    std::int32_t BonusNumLv2 = 0;
    std::int32_t BonusNumLv3 = 0;
    std::int32_t BonusNumLv4 = 0;
    std::int32_t BonusNumLv5 = 0;
    std::int32_t DownloadingSongId = 0;
    std::int32_t SelectGachaId = 0;
    std::map<std::int32_t, bool> SongEntry;
    Sys::NullableString StrSongEntry;
    std::map<std::int32_t, std::int32_t> CostumeVariation;
    Sys::NullableString StrCostumeVariation;

    bool IsEntrySong(std::int32_t songId) const;
    void SetEntrySong(std::int32_t songId, bool isEntry);
    // A costume without an entry first gets entry 0.
    std::int32_t GetCostumeVariation(std::int32_t costumeId);
    void SetCostumeVariation(std::int32_t costumeId, std::int32_t value);
    // Takes over a loaded record's values (SelectGachaId excepted); the maps are rebuilt from its texts.
    void Copy(const LocalPlayData& source);

private:
    friend struct Orvane::SaveCodec<LocalPlayData>;
    // Observable members absent from the file the record was read from: Copy leaves those live values alone.
    bool _missingCurrentSongId = false;
    bool _missingPlayMode = false;
    bool _missingBattleGage = false;
};

class LocalOptionSettings {
public:
    LocalOptionSettings() = default;
    LocalOptionSettings(LocalOptionSettings&&) = default;
    LocalOptionSettings& operator=(LocalOptionSettings&&) = default;
    LocalOptionSettings(const LocalOptionSettings&) = delete;
    LocalOptionSettings& operator=(const LocalOptionSettings&) = delete;

    // 1 Japanese, 2 English, 3 Traditional Chinese; 0 not chosen yet.
    Rx::ReactiveProperty<std::int32_t> LanguageType{0};
    Rx::ReactiveProperty<bool> IsUsePush{false};
    Rx::ReactiveProperty<float> VolumeBgm{0.5f};
    Rx::ReactiveProperty<float> VolumeSe{0.5f};
    Rx::ReactiveProperty<float> VolumeVoice{0.5f};

    // Takes over a loaded record's values; a member the file lacked keeps the live value.
    void Copy(const LocalOptionSettings& source);

private:
    friend struct Orvane::SaveCodec<LocalOptionSettings>;
    unsigned _missing = 0;  // bit per member, in declaration order
};

template <>
struct Orvane::SaveCodec<LocalUserClass> {
    static std::string Write(const LocalUserClass& record);
    static LocalUserClass Read(std::string_view json);
};
template <>
struct Orvane::SaveCodec<LocalPlayData> {
    static std::string Write(const LocalPlayData& record);
    // Also checks the two map texts: a record whose maps cannot be read is unreadable as a whole.
    static LocalPlayData Read(std::string_view json);
};
template <>
struct Orvane::SaveCodec<LocalOptionSettings> {
    static std::string Write(const LocalOptionSettings& record);
    static LocalOptionSettings Read(std::string_view json);
};

// Static wrappers of the engine's preference store.
class PlayerPrefsKey {
public:
    static bool HasKey(const std::string& key);
    // Sets, then writes the store out at once.
    static void SaveInt(const std::string& key, int value);
    static void Delete(const std::string& key);
    static void DeleteAll();
};

class LocalSaveData {
public:
    static constexpr std::string_view SaveKeyUser = "local_user_data";
    static constexpr std::string_view SaveKeyPlay = "local_play_data";
    static constexpr std::string_view SaveKeyOption = "local_option_settings";

    // Creating the records reads no file.
    LocalSaveData();
    LocalSaveData(const LocalSaveData&) = delete;
    LocalSaveData& operator=(const LocalSaveData&) = delete;

    // Never saved.
    std::int32_t FeverGage = 0;
    std::int32_t EventTapCount = 0;
    std::int32_t PassportTapCount = 0;

    const Sys::NullableString& Uuid() const { return _user->Uuid; }
    std::int32_t UserId() const { return _user->UserId; }
    const Sys::NullableString& IdentificationId() const { return _user->IdentificationId; }
    ::LocalPlayData& LocalPlayData() { return _play; }
    ::LocalOptionSettings& OptionSettings() { return _option; }
    // One signal per SaveUserData; no replay.
    Rx::Observable<Rx::Unit> OnUpdateUserData() const { return _onUpdateUserData; }

    // Loads the three records and writes the option and play records back (so a first start leaves both files
    // with their defaults, and each keeps its last good copy as the save store's backup). The user record is not
    // written back; its backup is made a copy of the file when that was read and differs from it. A write that
    // fails here is logged; the loaded values stay in memory.
    //
    // A damaged record file (the container's cryptographic error, a JSON or format error, a folder in its place)
    // is logged and kept: the option or play record's file is moved into UnreadableSaveFolder() and the record
    // starts from its defaults; the user record is first read from the save store's backup (and the backup put
    // back), and when nothing readable is left, the user record is "unreadable" (IsUserRecordUnreadable).
    // Any other failure to read a file (permission denied, a read error) is a passing fault: the file stays
    // where it is, the record keeps its live values and nothing is written over it, the other records load as
    // usual, and Load raises that error at the end.
    //
    // A record whose file stays in place unread (a passing fault, or a damaged file that could not be moved
    // aside) is not saved over: its save raises Sys::IOException until a load reads it or its file is removed.
    void Load();
    // Load, then whether the user record holds a uuid (false for an unreadable record).
    bool ExistsUser();
    // Whether the last load found the user record damaged with no readable backup. The damaged file stays and a
    // copy of it is kept in UnreadableSaveFolder(); nothing signs a new account up on its own over it. A later
    // SaveUserData saves a new record (the kept copy stays untouched).
    bool IsUserRecordUnreadable() const { return _userUnreadable; }
    // Saves the user record; the save store backs up the file it replaces, and a save with no good file before
    // (the first one) makes the backup from the new file.
    void SaveUserData(Sys::NullableString uuid, std::int32_t userId, Sys::NullableString identificationId);
    // Refreshes the two map texts, then saves the play record. A failed save raises (the previous file stays).
    void SaveLocalPlayData();
    void SaveOptionSettings();
    // Current song 60001, the song entries emptied with 60001 entered, then saved.
    void ResetSongPlayData();
    // Delete one record's file; the live record stays as it is.
    void RemoveUser();
    void RemoveOption();
    void RemoveLocalPlayData();
    // Every file of the save store and every preference key.
    void RemoveAll();

    // The title's day check: on a day of the month other than LastLoginDay, takes the day, resets TapCountD
    // and BattleLv and saves the play record. True when it was a new day.
    bool CheckNewDay(int serverDayOfMonth);
    // Enters every owned song that has no entry yet (true) and saves when one was added.
    bool EnterNewSongs(const std::vector<std::int32_t>& ownedSongIds);

    // Where unreadable record files are moved: the persistent-data folder + "/unreadable_saves/" (outside the
    // save folder, so DeleteAll of the save store leaves them).
    static std::string UnreadableSaveFolder();

    // Text forms: compact JSON of the value (maps of int keys are objects with decimal names).
    template <class T>
    static std::string Serialize(const T& value) {
        return Json::Serialize(value, Json::BuiltinResolver::Instance());
    }
    // Raises Json::JsonParseException (a Sys::FormatException) for a text that is not a T.
    template <class T>
    static T Deserialize(std::string_view text) {
        return Json::Deserialize<T>(text, Json::BuiltinResolver::Instance());
    }
    template <class K, class V>
    static std::map<K, V> LoadDictionary(const Sys::NullableString& text) {
        if (text.IsNullOrEmpty()) return {};
        return Deserialize<std::map<K, V>>(text.View());
    }
    template <class K, class V>
    static void SaveDictionary(const std::string& key, const std::map<K, V>& map) {
        SavePrefText(key, Serialize(map));
    }
    template <class T>
    static void SaveList(const std::string& key, const std::vector<T>& list) {
        SavePrefText(key, Serialize(list));
    }
    template <class T>
    static std::vector<T> LoadList(const std::string& key) {
        if (!PlayerPrefsKey::HasKey(key)) return {};
        const std::string text = LoadPrefText(key);
        if (text.empty()) return {};
        return Deserialize<std::vector<T>>(text);
    }

private:
    static void SavePrefText(const std::string& key, const std::string& text);
    static std::string LoadPrefText(const std::string& key);
    // Saves inside Load: a failure is logged, not raised.
    void SaveQuietly(void (LocalSaveData::*save)(), std::string_view what);
    void LoadUserRecord(std::exception_ptr& failure);
    // Makes the user record's backup a copy of its file (read and found good) unless it already is one; a
    // failure is logged.
    void KeepUserBackup();
    static void RefuseWhileHeld(bool held, std::string_view key);

    std::shared_ptr<LocalUserClass> _user;
    ::LocalPlayData _play;
    ::LocalOptionSettings _option;
    Rx::Subject<Rx::Unit> _onUpdateUserData;
    bool _userUnreadable = false;
    // The record's file stays in place unread: it is not saved over.
    bool _heldUser = false;
    bool _heldOption = false;
    bool _heldPlay = false;
};

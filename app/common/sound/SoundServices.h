#pragma once
// What the sound service takes from the rest of the app, in one place so that each can be pointed at the
// real service as it lands: the server information's two host names, the store of the sound hash (the save
// store by default), the play record, the Song master table and the option record's three volumes. Set them
// before SoundManager::Initialize; tests fill them with their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NullableString.h"
#include "platform/rx/ReactiveProperty.h"

// One row of the Song master, as far as sound uses it.
struct SoundSongRow {
    int Id = 0;
    std::string AdxFile;   // the song's cue
    std::string CueSheet;  // the song's sheet
};

class ISoundSongTable {
public:
    virtual ~ISoundSongTable() = default;
    virtual std::vector<SoundSongRow> SongList() const = 0;
    // Null when the id is not a row (logged by the table).
    virtual std::optional<SoundSongRow> GetById(int id) const = 0;
};

// The save store's object of one key.
class ISoundHashStore {
public:
    virtual ~ISoundHashStore() = default;
    virtual bool Exists() const = 0;
    virtual std::string Load() const = 0;
    virtual void Save(const std::string& hash) = 0;
    virtual void Delete() = 0;
};

// The play record's song data.
class ISoundPlayRecord {
public:
    virtual ~ISoundPlayRecord() = default;
    virtual int DownloadingSongId() const = 0;
    virtual bool IsEntrySong(int songId) const = 0;
    virtual void ResetSongPlayData() = 0;
};

// The encrypted save store's object under one save key (the hash as a string object).
class SaveSoundHashStore final : public ISoundHashStore {
public:
    explicit SaveSoundHashStore(std::string key) : _key(std::move(key)) {}
    bool Exists() const override;
    std::string Load() const override;
    void Save(const std::string& hash) override;
    void Delete() override;

private:
    std::string _key;
};

struct SoundServices {
    std::function<Sys::NullableString()> AssetBundleHostname = [] { return Sys::NullableString(); };
    std::function<Sys::NullableString()> ResourcesHostname = [] { return Sys::NullableString(); };
    std::shared_ptr<ISoundHashStore> HashStore;     // null: the save store under the sound hash key
    std::shared_ptr<ISoundPlayRecord> PlayRecord;   // null: nothing downloading, no song selected
    std::shared_ptr<ISoundSongTable> Songs;         // null: no songs
    Rx::ReactiveProperty<float> VolumeBgm{0.5f};
    Rx::ReactiveProperty<float> VolumeSe{0.5f};
    Rx::ReactiveProperty<float> VolumeVoice{0.5f};

    static SoundServices& Current();
    // Back to the defaults (tests).
    static void Reset();
};

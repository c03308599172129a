/*
 * Supplies the sound service with its data and gives UI effects a player. PlayRecord forwards to
 * the local save data, and SongTable converts master songs into SoundSongRow. Host names, save
 * data and songs are fetched anew at each request, so values that change after Install are seen.
 * The volumes differ: Install copies the property objects once, and later changes arrive through
 * the value they share.
 */
#include "app/wiring/SoundWiring.h"

#include <optional>
#include <vector>

#include "app/common/ui/CommonDialogStandIns.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/engine/Find.h"

namespace {

class PlayRecord final : public ISoundPlayRecord {
public:
    int DownloadingSongId() const override { return Save().LocalPlayData().DownloadingSongId; }
    bool IsEntrySong(int songId) const override { return Save().LocalPlayData().IsEntrySong(songId); }
    void ResetSongPlayData() override { Save().ResetSongPlayData(); }

private:
    // Returns a reference so that ResetSongPlayData acts on the app's own record; a copy would
    // lose the reset.
    static ::LocalSaveData& Save() { return RuntimeData::Instance().LocalSaveData; }
};

// Shared by SongList and GetById so both give the same fields; the values are positional and must
// follow SoundSongRow's member order.
SoundSongRow ToRow(const MasterData::Song& song) {
    return {song.Id(), song.AdxFile().Value(), song.CueSheet().Value()};
}

class SongTable final : public ISoundSongTable {
public:
    std::vector<SoundSongRow> SongList() const override {
        std::vector<SoundSongRow> rows;
        // With no song list present the result is an empty vector, not an error.
        if (const auto& list = MasterManager::Instance().Song().SongList())
            for (const auto& song : *list) rows.push_back(ToRow(song));
        return rows;
    }
    std::optional<SoundSongRow> GetById(int id) const override {
        auto song = MasterManager::Instance().Song().GetItemById(id);
        // An unknown id gives an empty optional, so the row is dereferenced only when found.
        if (!song) return std::nullopt;
        return ToRow(*song);
    }
};

}  // namespace

void SoundWiring::Install() {
    SoundServices& services = SoundServices::Current();
    services.AssetBundleHostname = [] { return RuntimeData::Instance().ServerInfo.AssetBundleHostname; };
    services.ResourcesHostname = [] { return RuntimeData::Instance().ServerInfo.ResourcesHostname; };
    services.PlayRecord = std::make_shared<PlayRecord>();
    services.Songs = std::make_shared<SongTable>();
    // Copies of a reactive property share one value, so the service follows the option record's volumes.
    auto& options = RuntimeData::Instance().LocalSaveData.OptionSettings();
    services.VolumeBgm = options.VolumeBgm;
    services.VolumeSe = options.VolumeSe;
    services.VolumeVoice = options.VolumeVoice;
    // Buttons and dialogs play their effects through the running sound manager (none before it exists).
    UiSoundStandIn::Player = [](const std::string& cueName) {
        if (auto sound = Engine::FindObjectOfType<SoundManager>()) sound->PlaySe(cueName);
    };
}

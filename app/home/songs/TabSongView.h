#pragma once
// The songs tab's panel: the three play-mode buttons (all in order, one repeated, shuffle; the selected one
// painted ColorModeBtnEnable), the music-player button (its clicks exposed, wired to nothing) and the list of
// song rows, one per master song, owned songs first, each group by id. With fewer than two entered songs the
// toggles that are on are locked, so the last entered song stays in the playlist.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/home/songs/SongItem.h"
#include "app/home/tabs/TabView.h"
#include "app/master/MasterHomeTables.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class TabSongView final : public TabView {
public:
    // Builds the hidden panel filling the tab area; the view sits on the panel.
    static Engine::Ref<TabSongView> Build(Engine::GameObject& tabArea);

    // The mode buttons, then the rows' order.
    void Initialize() override;
    void InitMusicPlayer();
    // A row for the song: its title from the master texts and its entry as the sound service tells it.
    void AddSongItem(const MasterData::Song& song);
    // Locks (or unlocks) the toggles that are on.
    void EntryToggleLock(bool isLock);
    void SetModeBtnColor(std::int32_t mode);
    // Marks the row of the song.
    void SelectPlaySong(std::int32_t songId);
    // Repaints every row and sets its toggle to the song's entry, then sorts.
    void CheckSongItems();
    // Owned songs first, each group by id.
    void SortScrollItem();

    Rx::Observable<std::int32_t> OnChangeMode() const { return _subChangeMode; }
    Rx::Observable<std::int32_t> OnPlayClick() const { return _subPlayClick; }
    Rx::Observable<std::int32_t> OnDownloadClick() const { return _subDownloadClick; }
    Rx::Observable<SongEntryChange> OnChangeEntry() const { return _subChangeEntry; }
    Rx::Observable<Rx::Unit> OnGo2LmrPod();

    const std::vector<Engine::Ref<SongItem>>& SongItems() const { return _songItems; }
    const std::map<std::int32_t, Engine::Ref<CommonButton>>& ModeButtons() const { return _btnModes; }

    // Authored by the builder.
    Engine::Ref<CommonButton> _btnModeAll;
    Engine::Ref<CommonButton> _btnModeOne;
    Engine::Ref<CommonButton> _btnModeShuffle;
    Engine::Ref<CommonButton> _btnMusicPlayer;
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _prefSongItem;

protected:
    void Update() override;

private:
    void FitList();

    std::map<std::int32_t, Engine::Ref<CommonButton>> _btnModes;
    std::vector<Engine::Ref<SongItem>> _songItems;
    bool _isInitialized = false;
    Rx::Subject<std::int32_t> _subChangeMode;
    Rx::Subject<std::int32_t> _subPlayClick;
    Rx::Subject<std::int32_t> _subDownloadClick;
    Rx::Subject<SongEntryChange> _subChangeEntry;
    Rx::Subject<Rx::Unit> _noMusicPlayer;
};

#pragma once
// A row of the songs tab: the song's icon on its play button, its title, the mark of the song now playing, the
// download button and the playlist entry toggle. The row is shown only for an owned song; its play button takes
// presses while the song is owned and entered; the download button shows for an owned song not downloaded yet;
// the toggle shows for an owned, downloaded song.

#include <cstdint>
#include <string>
#include <utility>

#include "app/common/ui/CommonButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

// A change of a playlist entry: the toggle's new value and the row's song.
struct SongEntryChange {
    bool IsOn = false;
    std::int32_t SongId = 0;
    bool operator==(const SongEntryChange&) const = default;
};

class SongItem final : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/Home/SongItem";
    static constexpr float RowWidth = 1000, RowHeight = 140;
    // The row template's builder.
    static void Build(Engine::GameObject& root);

    // Sets the toggle, the id, the row's name and title, loads the song's icon onto the play button (cached; an
    // icon that cannot be loaded leaves it empty), then repaints.
    Tasks::Task<void> SetInfo(std::int32_t id, std::string songTitle, bool isEntry);
    // Repaints by owned and downloaded.
    void Check();
    // Repaints, then sets the toggle (a change is raised).
    void CheckAndIsOn(bool isOn);
    void SetToggle(bool isOn);
    void Select(bool isSelect);
    // The toggle takes input when not locked.
    void ToggleLock(bool isLock);

    std::int32_t Id() const { return _id; }
    bool IsOn() const { return _tglEntry && _tglEntry->IsOn(); }
    // The user owns the song.
    bool HasSong() const;

    Rx::Observable<std::int32_t> OnPlayClickAsObservable() const { return _subPlayClick; }
    Rx::Observable<std::int32_t> OnDownloadClickAsObservable() const { return _subDownloadClick; }
    // The toggle's changes, once the row has its id.
    Rx::Observable<SongEntryChange> OnChangeEntry() const { return _subChangeEntry; }

    // Authored by the builder.
    Engine::Ref<Engine::UI::Image> _imgPanel;
    Engine::Ref<Engine::UI::Text> _txtSongTitle;
    Engine::Ref<Engine::GameObject> _objSelect;
    Engine::Ref<CommonButton> _btnPlay;
    Engine::Ref<CommonButton> _btnDownload;
    Engine::Ref<Engine::UI::Toggle> _tglEntry;

private:
    std::int32_t _id = 0;
    Rx::Subject<std::int32_t> _subPlayClick;
    Rx::Subject<std::int32_t> _subDownloadClick;
    Rx::Subject<SongEntryChange> _subChangeEntry;
};

#pragma once
// A row of the music player's playlist: the song's entry toggle and its title. The toggle is on only for a
// downloaded song that is entered, and takes input only while unlocked and the song is downloaded.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

// A change of a playlist entry: the toggle's new value and the row's song.
struct LmrPodEntry {
    bool IsEntry = false;
    int SongId = 0;
};

// One playlist row as the model lists it.
struct LmrPodSong {
    bool IsEntry = false;
    int SongId = 0;
    std::string SongTitle;
};

class LmrPodItem final : public Engine::Component {
public:
    // The row template's builder: the row under root (its background, the title and the entry toggle).
    static void Build(Engine::GameObject& root);

    // Fills the row and shows it.
    void Initialize(bool isEntry, int songId, const std::string& songTitle);
    void ToggleLock(bool isLock);
    bool IsOn() const { return _tglEntry && _tglEntry->IsOn(); }
    int SongId() const { return _songId; }
    // The toggle's changes as (isOn, song), once the row has its song.
    Rx::Observable<LmrPodEntry> OnChangeEntry() const { return _subChangeEntry; }

    // Authored by the builder.
    Engine::Ref<Engine::UI::Toggle> _tglEntry;
    Engine::Ref<Engine::UI::Text> _txtSongTitle;

private:
    void OnToggleChanged(bool isOn);

    int _songId = 0;
    Rx::Subject<LmrPodEntry> _subChangeEntry;
};

/*
 * Builds a playlist row and reports its toggle's changes together with the row's song. Build
 * connects the toggle to OnToggleChanged; Initialize later gives the row its song, title and
 * toggle value, and ToggleLock decides whether it takes input. Both ask the sound service whether
 * the song is downloaded.
 */
#include "app/pod/LmrPodItem.h"

#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;

constexpr float RowWidth = 900, RowHeight = 120;
constexpr float ToggleSize = 80, ToggleInset = 30;
constexpr int TitleFontSize = 40;

bool IsDownloaded(int songId) {
    auto sound = SoundManager::Instance();
    // Without a sound manager no song counts as downloaded, so toggles stay off and locked.
    return sound && sound->IsDownloadSong(songId);
}

}  // namespace

void LmrPodItem::Build(Engine::GameObject& root) {
    UI::Place::Center(RowWidth, RowHeight).ApplyTo(*root.AddComponent<Engine::RectTransform>());
    UI::MakeImage(root, "Background", UI::Place::Fill(), Engine::Color::FromBytes(252, 238, 243));
    auto item = root.AddComponent<LmrPodItem>();
    // The left inset is 30 * 2 + 80 = 140: the toggle with 30 on either side.
    item->_txtSongTitle = UI::MakeText(root, "SongTitle", UI::Place::Stretch(ToggleInset * 2 + ToggleSize, 0, 20, 0), "",
                                       TitleFontSize, LmrConst::ColorFontNormal, UI::TextAnchor::MiddleLeft);
    item->_tglEntry = UI::MakeToggle(root, "TglEntry", UI::Place::Anchored({0, 0.5f}, ToggleSize, ToggleSize, ToggleInset, 0));
    // Bound here rather than at Awake: a row under the hidden playlist panel wakes only when the panel first shows.
    Engine::Ref<LmrPodItem> row = item;
    item->_tglEntry->OnValueChanged().AddListener([row](bool isOn) {
        if (row) row->OnToggleChanged(isOn);
    });
}

void LmrPodItem::OnToggleChanged(bool isOn) {
    // Song 0 means the row has not been filled yet; its changes are dropped.
    if (_songId != 0) _subChangeEntry.OnNext(LmrPodEntry{isOn, _songId});
}

void LmrPodItem::Initialize(bool isEntry, int songId, const std::string& songTitle) {
    // Set before the toggle, so that a change raised by SetIsOn names the new song and not the
    // row's previous one.
    _songId = songId;
    if (_tglEntry) _tglEntry->SetIsOn(isEntry && IsDownloaded(songId));
    if (_txtSongTitle) _txtSongTitle->SetText(songTitle);
    GetGameObject().SetActive(true);
}

void LmrPodItem::ToggleLock(bool isLock) {
    if (_tglEntry) _tglEntry->SetInteractable(!isLock && IsDownloaded(_songId));
}

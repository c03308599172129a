/*
 * Builds a songs-tab row in code and keeps its controls in step with the song's state. Build
 * creates the child controls and binds their events to the row's subjects, which pass the row's id
 * on. SetInfo then gives the row its song, waits for the icon and calls Check, which derives
 * visibility, colors and input from ownership, download state and the toggle. Until SetInfo has
 * stored an id, that id is 0, which HasSong treats as not owned and the toggle listener ignores.
 */
#include "app/home/songs/SongItem.h"

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

constexpr float IconSize = 116, Inset = 12;
constexpr float ToggleSize = 84, DownloadWidth = 180, DownloadHeight = 84;
constexpr int TitleFontSize = 40;
constexpr Color SelectColor = Color::FromBytes(245, 115, 157);

// Without a sound manager a song counts as not downloaded, so an owned one gets the download
// button instead of the toggle.
bool IsDownloaded(std::int32_t songId) {
    auto sound = SoundManager::Instance();
    return sound && sound->IsDownloadSong(songId);
}

// The image serves both as the button's background and as the base image that Check recolors. An
// empty label creates no text child.
Engine::Ref<CommonButton> MakeRowButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                        const std::string& label, Color color) {
    auto image = UI::MakeImage(parent, name, place, color);
    if (!label.empty()) UI::MakeText(image, "Text", UI::Place::Fill(), label, 32, Color::White());
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    button->SetBaseImg(image);
    return button;
}

}  // namespace

void SongItem::Build(Engine::GameObject& root) {
    UI::Place::Center(RowWidth, RowHeight).ApplyTo(*root.AddComponent<Engine::RectTransform>());
    auto item = root.AddComponent<SongItem>();
    item->_imgPanel = UI::MakeImage(root, "ImgPanel", UI::Place::Fill(), Color::White());
    // A strip 10 wide over the row's full height marks the playing song; it stays hidden until
    // Select(true).
    auto select = UI::MakeImage(root, "ObjSelect", UI::Place::Anchored({0, 0.5f}, 10, RowHeight, 0, 0), SelectColor);
    item->_objSelect = select->GameObjectRef();
    select->GetGameObject().SetActive(false);
    item->_btnPlay = MakeRowButton(root, "BtnPlay", UI::Place::Anchored({0, 0.5f}, IconSize, IconSize, Inset + 12, 0), "",
                                   Color::White());
    UI::MakeText(item->_btnPlay->GetGameObject(), "PlayMark", UI::Place::Anchored({1, 0}, 40, 40, -2, 2), "▶", 28,
                 LmrConst::ColorEnableBtn);
    // The title's insets leave room for the buttons: 116 + 4 × 12 = 164 on the play side, 180 + 3
    // × 12 = 216 on the download side.
    item->_txtSongTitle = UI::MakeText(root, "TxtSongTitle",
                                       UI::Place::Stretch(IconSize + Inset * 4, 0, DownloadWidth + Inset * 3, 0), "",
                                       TitleFontSize, LmrConst::ColorFontNormal, UI::TextAnchor::MiddleLeft);
    item->_btnDownload = MakeRowButton(root, "BtnDownload",
                                       UI::Place::Anchored({1, 0.5f}, DownloadWidth, DownloadHeight, -Inset * 2, 0),
                                       "DL", LmrConst::ColorEnableBtn);
    // Shares the right edge with the download button. Check shows the two under opposite download
    // states, so they do not overlap.
    item->_tglEntry = UI::MakeToggle(root, "TglEntry",
                                     UI::Place::Anchored({1, 0.5f}, ToggleSize, ToggleSize, -Inset * 3, 0));
    // Bound here rather than at Awake: a row under the hidden tab panel wakes only when the panel first shows.
    Engine::Ref<SongItem> row = item;
    item->_btnPlay->OnClickAsObservable()
        .Subscribe([row] {
            // The id is read at the click, not at binding, so the handler bound here reports the
            // song that SetInfo assigns later.
            if (row) row->_subPlayClick.OnNext(row->_id);
        })
        .AddTo(*item);
    item->_btnDownload->OnClickAsObservable()
        .Subscribe([row] {
            if (row) row->_subDownloadClick.OnNext(row->_id);
        })
        .AddTo(*item);
    item->_tglEntry->OnValueChanged().AddListener([row](bool isOn) {
        if (row && row->_id != 0) row->_subChangeEntry.OnNext(SongEntryChange{isOn, row->_id});
    });
}

Tasks::Task<void> SongItem::SetInfo(std::int32_t id, std::string songTitle, bool isEntry) {
    // The frame may outlive the row: the resumption checks that it still lives.
    Engine::Ref<SongItem> self(this);
    // On a fresh row this runs while the id is still 0, so the listener drops the initial value
    // and it is not reported as a user's change.
    SetToggle(isEntry);
    _id = id;
    GetGameObject().SetName(std::to_string(id));
    if (_txtSongTitle) _txtSongTitle->SetText(songTitle);
    const std::string icon = MasterManager::Instance().Item().GetIconFileName(id).Value();
    Engine::SpritePtr sprite = co_await ResourceLoaderManager::LoadImageOrNone(icon, "A song icon could not be loaded");
    // Nothing of the row may be touched before this test, since the row can be destroyed while its
    // icon loads.
    if (!self) co_return;
    if (_btnPlay)
        if (auto image = _btnPlay->BaseImg()) image->SetSprite(sprite);
    // Comes after the await, so the row takes its new visibility and colors only once the icon
    // load has ended, with or without a sprite.
    Check();
}

bool SongItem::HasSong() const { return _id != 0 && RuntimeData::Instance().HasSong(_id); }

void SongItem::Check() {
    const bool owned = HasSong();
    const bool downloaded = IsDownloaded(_id);
    // The toggle's value counts even while the toggle is hidden, and the download state plays no
    // part here.
    const bool playable = owned && IsOn();
    GetGameObject().SetActive(owned);
    if (_btnPlay) {
        _btnPlay->SetInteractable(playable);
        if (auto image = _btnPlay->BaseImg()) image->SetColor(playable ? Engine::Color::White() : LmrConst::ColorDisableBtn);
    }
    if (_btnDownload) {
        _btnDownload->SetInteractable(owned);
        _btnDownload->GetGameObject().SetActive(owned && !downloaded);
    }
    if (_tglEntry) _tglEntry->GetGameObject().SetActive(owned && downloaded);
    if (_imgPanel) _imgPanel->SetColor(owned ? Engine::Color::White() : LmrConst::ColorDisableBtn);
}

void SongItem::CheckAndIsOn(bool isOn) {
    Check();
    SetToggle(isOn);
}

void SongItem::SetToggle(bool isOn) {
    if (_tglEntry) _tglEntry->SetIsOn(isOn);
}

void SongItem::Select(bool isSelect) {
    if (_objSelect) _objSelect->SetActive(isSelect);
}

// Blocks the user's input only; SetToggle still changes the value of a locked toggle.
void SongItem::ToggleLock(bool isLock) {
    if (_tglEntry) _tglEntry->SetInteractable(!isLock);
}

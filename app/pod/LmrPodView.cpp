/*
 * Builds the player's canvas in code and offers setters for the model's values and observables for
 * the user's input. Build creates the widgets and keeps references to them, Awake forwards the
 * seek and volume sliders, and Initialize connects the mode buttons, the lock slider and the
 * per-frame check that closes the volume overlay. Input leaves through subjects and button clicks
 * and returns as setter calls, so the setters place the seek and volume values without notifying.
 * The lock is handled within the view, and cover loads are numbered so that a late one cannot
 * replace a newer song's picture.
 */
#include "app/pod/LmrPodView.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <limits>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/state/LmrConst.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"
#include "platform/rx/Timers.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The screen's own sizes, on the 1080 x 1920 reference canvas (origin at the centre, y up).
constexpr int SortingOrder = 0;
constexpr Color BodyColor = Color::FromBytes(44, 40, 52);
constexpr Color ScreenColor = Color::FromBytes(252, 244, 247);
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color LightText = Color::White();
constexpr Color CoverColor = Color::FromBytes(236, 220, 228);
constexpr Color OverlayColor{0, 0, 0, 0.6f};
constexpr Color LockCoverColor{0, 0, 0, 0.45f};
constexpr float StatusY = 910, StatusHeight = 80;
// The Y values are centres. The cover spans 330 plus and minus 380, from 710 down to -50, which
// fits between the title (825 to 735) and the mini row (-90 to -210).
constexpr float TitleY = 780, CoverY = 330, CoverSize = 760;
constexpr float MiniY = -150, MiniCoverSize = 120;
constexpr float SeekY = -290, SeekWidth = 900, TimeY = -345;
constexpr float ControlsY = -490, PlaySize = 200, SideSize = 150, SideX = 280;
constexpr float ModesY = -660, ModeWidth = 220, ModeHeight = 96;
constexpr float LockY = -850, LockWidth = 420, LockHeight = 80;
constexpr float BatteryWidth = 90, BatteryHeight = 40;
constexpr float RowHeight = 120, RowSpacing = 12;

// Drops the fraction towards zero (59.9 gives 59, -1.5 gives -1). NaN and both infinities give 0,
// and finite values beyond the int range are clamped, because casting them directly would be
// undefined. The comparison is made in double since a float cannot hold the largest int exactly.
int TruncatedInt(float value) {
    if (!std::isfinite(value)) return 0;
    const double d = static_cast<double>(value);
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// An int in the pattern "00": at least two digits, the sign before them.
std::string TwoDigits(int value) {
    const int magnitude = std::abs(value);
    // Padding is applied to the magnitude, so 5 gives "05" and -5 gives "-05"; longer numbers are
    // not cut.
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}

// An app button: its base image and, when given, a centred label.
Engine::Ref<CommonButton> MakeAppButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                        const std::string& label, Color color = Color::White(),
                                        Engine::SpritePtr sprite = nullptr, int fontSize = 36) {
    auto image = UI::MakeImage(parent, name, place, color, std::move(sprite));
    if (!label.empty()) UI::MakeText(image, "Text", UI::Place::Fill(), label, fontSize, TextColor);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    // BaseImg later hands this image back, which is how SetPlayBtnState swaps the icon and
    // SetModeBtnColor tints the button.
    button->SetBaseImg(image);
    return button;
}

// A square picture drawn from a shape: fg where inside(x, y) holds (x and y from 0 to 1, y from the top), bg
// elsewhere.
Engine::SpritePtr Icon(const std::string& name, int size, Color bg, Color fg, const std::function<bool(float, float)>& inside) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Samples at the pixel's centre, so a shape is treated evenly at both edges: at size
            // 100, pixel 0 gives 0.005 and pixel 99 gives 0.995.
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
            const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
            const Color c = inside(x, y) ? fg : bg;
            // Four bytes per pixel in the order r, g, b, a. Channels must lie from 0 to 1, since
            // the cast to a byte does not clamp; 0.6 becomes 153.
            for (float channel : {c.r, c.g, c.b, c.a}) pixels.push_back(static_cast<std::uint8_t>(std::lround(channel * 255)));
        }
    }
    return Engine::Sprite::FromPixels(name, size, size, std::move(pixels));
}

// Both radii belong to the ring.
bool InRing(float x, float y, float cx, float cy, float inner, float outer) {
    const float d = std::hypot(x - cx, y - cy);
    return d >= inner && d <= outer;
}

// The lock: a body and a shackle, closed over the body or lifted open to one side.
bool Lock(float x, float y, bool closed) {
    if (x >= 0.22f && x <= 0.78f && y >= 0.48f && y <= 0.88f) return true;
    // The shackle is the upper half of a ring. Closed, its centre lies on the body's top edge at
    // 0.48, so the ends (x 0.28 to 0.36 and 0.64 to 0.72) meet the body. Open, the centre moves
    // 0.14 right and 0.10 up, which leaves a gap between the ends at 0.38 and the body.
    const float cx = closed ? 0.5f : 0.64f, cy = closed ? 0.48f : 0.38f;
    return y <= cy && InRing(x, y, cx, cy, 0.14f, 0.22f);
}

}  // namespace

// Build loads the row template by this same path, so the registration has to come first; without a
// template AddLmrPodItem adds no rows.
void LmrPodView::RegisterTemplates() { Engine::Resources::RegisterTemplate(ItemTemplatePath, LmrPodItem::Build); }

// Only creates and places the widgets; the seek, volume and lock sliders get their listeners in
// Awake and Initialize. The playlist, the volume overlay and the lock cover start inactive.
Engine::Ref<LmrPodView> LmrPodView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("LmrPodCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<LmrPodView>();
    UI::MakeImage(canvas, "Body", UI::Place::Fill(), BodyColor);
    UI::MakeImage(canvas, "Screen", UI::Place::Stretch(30, 730, 30, 30), ScreenColor);

    // Status bar: home, clock, battery.
    auto status = UI::MakeRect(canvas, "Status", UI::Place::Center(1020, StatusHeight, 0, StatusY));
    view->_btnGo2Home = MakeAppButton(status, "BtnGo2Home", UI::Place::Anchored({0, 0.5f}, 160, 64, 10, 0), "HOME",
                                      LmrConst::ColorEnableBtn, nullptr, 30);
    view->_txtClock = UI::MakeText(status, "TxtClock", UI::Place::Center(240, StatusHeight), "00:00", 44, TextColor);
    auto battery = UI::MakeImage(status, "Battery", UI::Place::Anchored({1, 0.5f}, BatteryWidth, BatteryHeight, -20, 0),
                                 TextColor);
    view->_imgBattery = UI::MakeImage(battery, "Gauge", UI::Place::Anchored({0, 0.5f}, BatteryWidth - 8, BatteryHeight - 8, 4, 0),
                                      LmrConst::ColorFillRun);
    view->_txtBattery = UI::MakeText(status, "TxtBattery", UI::Place::Anchored({1, 0.5f}, 130, StatusHeight, -120, 0),
                                     "100%", 32, TextColor, UI::TextAnchor::MiddleRight);

    // The song: title, cover, the playlist button.
    view->_txtSongTitle = UI::MakeText(canvas, "TxtSongTitle", UI::Place::Center(860, 90, -40, TitleY), "", 52, TextColor);
    view->_btnOpenPlayList = MakeAppButton(canvas, "BtnOpenPlayList", UI::Place::Center(120, 80, 440, TitleY), "LIST",
                                           LmrConst::ColorEnableBtn, nullptr, 30);
    view->_imgSongIcon = UI::MakeImage(canvas, "ImgSongIcon", UI::Place::Center(CoverSize, CoverSize, 0, CoverY), CoverColor);

    // The small cover and title above the controls.
    auto mini = UI::MakeRect(canvas, "Mini", UI::Place::Center(900, MiniCoverSize, 0, MiniY));
    view->_imgSongIconMini = UI::MakeImage(mini, "ImgSongIconMini", UI::Place::Anchored({0, 0.5f}, MiniCoverSize, MiniCoverSize, 0, 0),
                                           CoverColor);
    view->_txtSongTitleMini = UI::MakeText(mini, "TxtSongTitleMini", UI::Place::Stretch(MiniCoverSize + 30, 0, 0, 0), "", 40,
                                           TextColor, UI::TextAnchor::MiddleLeft);

    // Seek bar and times.
    view->_sldSong = UI::MakeSlider(canvas, "SldSong", UI::Place::Center(SeekWidth, 40, 0, SeekY), 0, 0, 0);
    // Lines up with the seek bar: the bar's left end is at -450, and a label 200 wide centred at
    // -350 starts there too. The length label mirrors this on the right.
    view->_txtPlaySec = UI::MakeText(canvas, "TxtPlaySec", UI::Place::Center(200, 50, -SeekWidth / 2 + 100, TimeY), "0:00", 34,
                                     TextColor, UI::TextAnchor::MiddleLeft);
    view->_txtMaxSec = UI::MakeText(canvas, "TxtMaxSec", UI::Place::Center(200, 50, SeekWidth / 2 - 100, TimeY), "0:00", 34,
                                    TextColor, UI::TextAnchor::MiddleRight);

    // Controls.
    view->_sprPlay = Icon("pod_play", 100, LmrConst::ColorEnableBtn, Color::White(), [](float x, float y) {
        // A triangle pointing right: the half-height is 0.3 at x = 0.34, 0.15 at 0.56 and 0 at
        // 0.78. Beyond 0.78 the bound is negative, so no point passes and no separate right limit
        // is needed.
        return x >= 0.34f && std::abs(y - 0.5f) <= 0.3f * (0.78f - x) / 0.44f;
    });
    view->_sprPause = Icon("pod_pause", 100, LmrConst::ColorEnableBtn, Color::White(), [](float x, float y) {
        // Two bars, each 0.14 wide, placed evenly about x = 0.5.
        return y >= 0.24f && y <= 0.76f && ((x >= 0.3f && x <= 0.44f) || (x >= 0.56f && x <= 0.7f));
    });
    view->_btnRestart = MakeAppButton(canvas, "BtnRestart", UI::Place::Center(SideSize, SideSize, -SideX, ControlsY), "|<<");
    view->_btnPlay = MakeAppButton(canvas, "BtnPlay", UI::Place::Center(PlaySize, PlaySize, 0, ControlsY), "",
                                   Color::White(), view->_sprPlay);
    view->_btnNextSong = MakeAppButton(canvas, "BtnNextSong", UI::Place::Center(SideSize, SideSize, SideX, ControlsY), ">>|");

    // Play modes and the volume button.
    view->_btnModeAll = MakeAppButton(canvas, "BtnModeAll", UI::Place::Center(ModeWidth, ModeHeight, -360, ModesY), "ALL",
                                      ColorModeBtnDisable, nullptr, 32);
    view->_btnModeOne = MakeAppButton(canvas, "BtnModeOne", UI::Place::Center(ModeWidth, ModeHeight, -120, ModesY), "ONE",
                                      ColorModeBtnDisable, nullptr, 32);
    view->_btnModeShuffle = MakeAppButton(canvas, "BtnModeShuffle", UI::Place::Center(ModeWidth, ModeHeight, 120, ModesY),
                                          "SHUFFLE", ColorModeBtnDisable, nullptr, 32);
    view->_btnVolumeOn = MakeAppButton(canvas, "BtnVolumeOn", UI::Place::Center(ModeWidth, ModeHeight, 360, ModesY), "VOL",
                                       Color::White(), nullptr, 32);

    // The playlist panel over the cover.
    auto playList = UI::MakeImage(canvas, "PlayList", UI::Place::Center(960, 880, 0, CoverY + 50), Color::White());
    view->_btnClosePlayList = MakeAppButton(playList, "BtnClosePlayList", UI::Place::Anchored({1, 1}, 100, 80, -10, -10), "X",
                                            LmrConst::ColorEnableBtn, nullptr, 36);
    // The width 920 is the panel's 960 less the 20 margin on each side. FitPlayList sets the
    // content's height later, using the same RowSpacing.
    view->_itemParent = UI::MakeVerticalList(playList, "Scroll", UI::Place::Stretch(20, 20, 20, 110), 920, RowSpacing)->Content();
    view->_objPlayList = playList->GameObjectRef();
    playList->GetGameObject().SetActive(false);
    view->_prefLmrPodItem = Engine::Resources::LoadTemplate(ItemTemplatePath);

    // The volume overlay.
    auto volume = UI::MakeImage(canvas, "VolumeCover", UI::Place::Fill(), OverlayColor);
    auto volumePanel = UI::MakeImage(volume, "Panel", UI::Place::Center(860, 260, 0, ModesY + 200), Color::White());
    UI::MakeText(volumePanel, "Label", UI::Place::Anchored({0, 1}, 300, 70, 30, -10), "VOLUME", 34, TextColor,
                 UI::TextAnchor::MiddleLeft);
    view->_sldVolume = UI::MakeSlider(volumePanel, "SldVolume", UI::Place::Center(700, 40, 0, -30), 0, 1, 1);
    view->_btnVolumeOff = MakeAppButton(volumePanel, "BtnVolumeOff", UI::Place::Anchored({1, 1}, 100, 70, -10, -10), "X",
                                        LmrConst::ColorEnableBtn, nullptr, 34);
    view->_objVolumeCover = volume->GameObjectRef();
    volume->GetGameObject().SetActive(false);

    // The lock: a cover that takes every touch, under the lock slider and its labels.
    auto lockCover = UI::MakeImage(canvas, "LockCover", UI::Place::Fill(), LockCoverColor);
    view->_objLockCover = lockCover->GameObjectRef();
    lockCover->GetGameObject().SetActive(false);
    auto lock = UI::MakeRect(canvas, "Lock", UI::Place::Center(900, LockHeight + 40, 0, LockY));
    view->_sprOpen = Icon("pod_lock_open", 80, Color::Clear(), LightText, [](float x, float y) { return Lock(x, y, false); });
    view->_sprClose = Icon("pod_lock_close", 80, Color::Clear(), LightText, [](float x, float y) { return Lock(x, y, true); });
    view->_imgLockIcon = UI::MakeImage(lock, "ImgLockIcon", UI::Place::Anchored({0, 0.5f}, 80, 80, 0, 0), Color::White(),
                                       view->_sprOpen);
    view->_sldLock = UI::MakeSlider(lock, "SldLock", UI::Place::Center(LockWidth, LockHeight, -40, 0), 0, 1, 0);
    auto lockOff = UI::MakeText(lock, "LockOFF", UI::Place::Anchored({1, 0.5f}, 240, LockHeight, 0, 0), "slide to lock", 30,
                                LightText, UI::TextAnchor::MiddleRight);
    auto lockOn = UI::MakeText(lock, "LockON", UI::Place::Anchored({1, 0.5f}, 240, LockHeight, 0, 0), "locked", 30, LightText,
                               UI::TextAnchor::MiddleRight);
    view->_objLockOFF = lockOff->GameObjectRef();
    view->_objLockON = lockOn->GameObjectRef();
    lockOn->GetGameObject().SetActive(false);
    return view;
}

// Both sliders must be assigned by the time this runs: a missing one is skipped, and its drags
// would then not reach the subject.
void LmrPodView::Awake() {
    ViewBase::Awake();
    if (_sldSong) _sldSong->OnValueChanged().AddListener([this](float sec) { _subChangeSeek.OnNext(sec); });
    if (_sldVolume) _sldVolume->OnValueChanged().AddListener([this](float v) { _subChangeVolume.OnNext(v); });
}

void LmrPodView::Initialize() {
    // A second call would add the listeners and subscriptions again, so that each tap on a mode
    // button was reported twice.
    if (_isInitialized) return;
    _isInitialized = true;
    _btnModes = {{SoundConst::PlayModeAll, _btnModeAll}, {SoundConst::PlayModeOne, _btnModeOne},
                 {SoundConst::PlayModeShuffle, _btnModeShuffle}};
    for (const auto& [mode, button] : _btnModes) {
        if (!button) continue;
        const int pressed = mode;
        button->OnClickAsObservable()
            .Subscribe([this, pressed] {
                _subChangeMode.OnNext(pressed);
                // Colours the pressed button straight away, without relying on the model to
                // publish a change when the pressed mode is already the current one.
                SetModeBtnColor(pressed);
            })
            .AddTo(this);
    }
    if (_btnOpenPlayList) _btnOpenPlayList->GetGameObject().SetActive(true);
    Rx::EveryUpdate()
        .Subscribe([this] {
            // Despite its name the field holds the time at which the overlay should close. Once
            // that has passed, false is sent on every frame, which does nothing more than hide an
            // already hidden overlay; opening it or moving its slider pushes the time forward.
            if (_showVolumeStartTime < Engine::Time::GameTime()) _subShowMusicVolume.OnNext(false);
        })
        .AddTo(this);
    if (_sldLock) {
        _sldLock->SetValue(0);
        _sldLock->OnValueChanged().AddListener([this](float value) { ApplyLock(value); });
        _sldLock->OnDragEnded().AddListener([this](float value) {
            // On release the knob snaps to an end: 0.7 goes to 1, while 0.5 or less goes to 0.
            // ApplyLock uses the same threshold, so snapping does not change the state the drag
            // has reached.
            if (_sldLock) _sldLock->SetValue(value > 0.5f ? 1.0f : 0.0f);
        });
        // The value was set to 0 before the listener was added, so the icon, labels and cover are
        // brought into line by hand once.
        ApplyLock(_sldLock->Value());
    }
    // Clears the list before the presenter binds the model, whose replayed songs then fill it
    // afresh without duplicates.
    for (auto& item : _lmrPodItems)
        if (item) Destroy(&item->GetGameObject());
    _lmrPodItems.clear();
}

// Runs on every movement of the slider, so the lock takes hold as the knob passes the middle and
// not only on release.
void LmrPodView::ApplyLock(float value) {
    _isLocked = value > 0.5f;
    if (_objLockCover) _objLockCover->SetActive(_isLocked);
    if (_imgLockIcon) _imgLockIcon->SetSprite(_isLocked ? _sprClose : _sprOpen);
    if (_objLockON) _objLockON->SetActive(_isLocked);
    if (_objLockOFF) _objLockOFF->SetActive(!_isLocked);
}

// Adds one row and passes its entry changes on through the view's own subject, so a subscriber
// needs no knowledge of single rows. An object without an LmrPodItem is not listed and does not
// count towards the list's height.
void LmrPodView::AddLmrPodItem(bool isEntry, int songId, const std::string& songTitle) {
    if (!_prefLmrPodItem || !_itemParent) return;
    Engine::Ref<Engine::GameObject> row = Engine::Instantiate(_prefLmrPodItem, &_itemParent->GetGameObject());
    Engine::Ref<LmrPodItem> item = row ? row->GetComponent<LmrPodItem>() : Engine::Ref<LmrPodItem>();
    if (!item) return;
    _lmrPodItems.push_back(item);
    item->Initialize(isEntry, songId, songTitle);
    item->OnChangeEntry().Subscribe([this](const LmrPodEntry& entry) { _subChangeEntry.OnNext(entry); }).AddTo(this);
    FitPlayList();
}

void LmrPodView::FitPlayList() {
    // The list's content grows with its rows, so the scroll view can reach the last one.
    const float rows = static_cast<float>(_lmrPodItems.size());
    // Spacing lies only between rows: three rows give 3 * 120 + 2 * 12 = 384. The empty case is
    // separate because the formula would give -12. RowHeight has to agree with the height of the
    // built row. The caller has already checked _itemParent.
    const float height = rows > 0 ? rows * RowHeight + (rows - 1) * RowSpacing : 0;
    Engine::Vector2 size = _itemParent->SizeDelta();
    size.y = height;
    _itemParent->SetSizeDelta(size);
}

void LmrPodView::EntryToggleLock(bool isLock) {
    for (auto& item : _lmrPodItems)
        if (item && item->IsOn()) item->ToggleLock(isLock);
}

void LmrPodView::SetPlayBtnState(bool isPlay) {
    if (!_btnPlay) return;
    // The icon shows what the next tap will do, hence the pause sign while playing.
    if (auto image = _btnPlay->BaseImg()) image->SetSprite(isPlay ? _sprPause : _sprPlay);
}

void LmrPodView::SetSongTitle(const std::string& songTitle) {
    if (_txtSongTitle) _txtSongTitle->SetText(songTitle);
    if (_txtSongTitleMini) _txtSongTitleMini->SetText(songTitle);
}

// Takes the string by value because the coroutine goes on after the caller's reference may have
// ended.
Tasks::Task<void> LmrPodView::SetCoverArt(std::string coverArt) {
    // The frame may outlive the view: every resumption checks that it still lives and is still the latest.
    Engine::Ref<LmrPodView> self(this);
    const int request = ++_coverRequest;
    Engine::SpritePtr large = co_await ResourceLoaderManager::LoadImageOrNone(coverArt, "The cover art could not be loaded");
    // If song B is chosen while A's cover loads, the counter moves from 1 to 2; A's load then
    // finds 1 and stops without touching the images.
    if (!self || request != _coverRequest) co_return;
    // Set even when the load gave nothing, so that the previous song's cover does not stay beside
    // the new title.
    if (_imgSongIcon) _imgSongIcon->SetSprite(large);
    Engine::SpritePtr small = co_await ResourceLoaderManager::LoadImageOrNone(coverArt, "The cover art could not be loaded");
    if (!self || request != _coverRequest) co_return;
    if (_imgSongIconMini) _imgSongIconMini->SetSprite(small);
}

void LmrPodView::SetSongMaxSec(float sec) {
    if (_txtMaxSec) _txtMaxSec->SetText(SecfToTimeString(sec));
    if (_sldSong) _sldSong->SetMaxValue(sec);
}

void LmrPodView::SetSongPlaySec(float sec) {
    if (_txtPlaySec) _txtPlaySec->SetText(SecfToTimeString(sec));
    // Without notifying, because a notifying change would pass through _subChangeSeek and make the
    // model seek to its own playing position.
    if (_sldSong) _sldSong->SetValueWithoutNotify(sec);
}

void LmrPodView::SetSongVolume(float volume) {
    // A notifying change here would return as user input, write the volume back to the model and
    // prolong the overlay's time.
    if (_sldVolume) _sldVolume->SetValueWithoutNotify(volume);
}

// Needs the table filled by Initialize; before that no button changes. A mode that matches no
// entry leaves all three in the disabled colour.
void LmrPodView::SetModeBtnColor(int mode) {
    for (const auto& [buttonMode, button] : _btnModes) {
        if (!button) continue;
        if (auto image = button->BaseImg()) image->SetColor(buttonMode == mode ? ColorModeBtnEnable : ColorModeBtnDisable);
    }
}

void LmrPodView::SetClock(Sys::DateTime time) {
    if (_txtClock) _txtClock->SetText(time.ToString("HH:mm"));
}

void LmrPodView::SetBattery(float batteryLevel) {
    // The level is used directly as the horizontal scale, so it is expected from 0 to 1: at 0.5
    // the 82 wide gauge is drawn 41 wide.
    if (_imgBattery) _imgBattery->GetTransform().SetLocalScale({batteryLevel, 1, 1});
    if (_txtBattery) _txtBattery->SetText(BatteryText(batteryLevel));
}

// Each call starts the full ShowVolumeSecMax again from now, so the overlay stays open while its
// slider is being moved.
void LmrPodView::ResetShowVolumeTime() { _showVolumeStartTime = Engine::Time::GameTime() + ShowVolumeSecMax; }

// The panel spans 820 down to -60 and so lies over the large cover and title, which are hidden
// meanwhile; the mini row below it goes on showing the song.
void LmrPodView::ShowPlayList(bool isShow) {
    if (_objPlayList) _objPlayList->SetActive(isShow);
    if (_imgSongIcon) _imgSongIcon->GetGameObject().SetActive(!isShow);
    if (_txtSongTitle) _txtSongTitle->GetGameObject().SetActive(!isShow);
}

void LmrPodView::ShowMusicVolume(bool isShow) {
    // The closing time must be renewed on opening, or the per-frame check would find the old one
    // expired and close the overlay at once.
    if (isShow) ResetShowVolumeTime();
    if (_objVolumeCover) _objVolumeCover->SetActive(isShow);
}

// Minutes are not split into hours and the seconds are cut, not rounded: 185.7 gives "3:05" and
// 3600 gives "60:00". A length that is not finite shows as "0:00".
std::string LmrPodView::SecfToTimeString(float secf) {
    const int total = TruncatedInt(secf);
    return std::to_string(total / 60) + ":" + TwoDigits(total % 60);
}

// Cuts the fraction, so 0.756 gives "75%" and 100% appears only at a full level.
std::string LmrPodView::BatteryText(float batteryLevel) { return std::to_string(TruncatedInt(batteryLevel * 100.0f)) + "%"; }

// Unlike the setters, this and the following button observables use their button unchecked, so
// they may be called only after Build has assigned them.
Rx::Observable<Rx::Unit> LmrPodView::OnPlay() { return _btnPlay->OnClickAsObservable(); }
Rx::Observable<Rx::Unit> LmrPodView::OnPlayRestart() { return _btnRestart->OnClickAsObservable(); }
Rx::Observable<Rx::Unit> LmrPodView::OnPlayNextSong() { return _btnNextSong->OnClickAsObservable(); }
Rx::Observable<Rx::Unit> LmrPodView::OnOpenList() { return _btnOpenPlayList->OnClickAsObservable(); }
Rx::Observable<Rx::Unit> LmrPodView::OnCloseList() { return _btnClosePlayList->OnClickAsObservable(); }
Rx::Observable<Rx::Unit> LmrPodView::OnGo2Home() { return _btnGo2Home->OnClickAsObservable(); }

Rx::Observable<bool> LmrPodView::OnShowMusicVolume() {
    Rx::Observable<bool> on = _btnVolumeOn->OnClickAsObservable().Select([](const Rx::Unit&) { return true; });
    Rx::Observable<bool> off = _btnVolumeOff->OnClickAsObservable().Select([](const Rx::Unit&) { return false; });
    // Joins the three sources into one stream of wanted states: the frame check's false, the
    // volume button's true and the close button's false. The overlay itself changes only when a
    // subscriber calls ShowMusicVolume with the value.
    return Rx::Merge(Rx::Observable<bool>(_subShowMusicVolume), on, off);
}

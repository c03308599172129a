#pragma once
// The music player's screen, styled as a portable player: a status bar (clock, battery gauge), the song's title
// and cover art (large, and small in the bar above the controls), a seek bar with the play position and the
// length, the restart / play-pause / next buttons, the three play-mode buttons, the volume overlay, the
// playlist panel with one row per downloaded song, the home button and a slide-to-lock cover over everything.
//
// The volume overlay closes ShowVolumeSecMax seconds after it was opened or its slider last moved; the lock
// slider locks above 0.5 and, let go after a drag, snaps to 1 or 0.

#include <map>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/pod/LmrPodItem.h"
#include "framework/ViewBase.h"
#include "platform/core/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class LmrPodView final : public Orvane::ViewBase<> {
public:
    // Seconds the volume overlay stays after it was opened or last used.
    static constexpr float ShowVolumeSecMax = 2;
    static constexpr Engine::Color ColorModeBtnEnable = Engine::Color::FromBytes(246, 131, 168, 255);
    static constexpr Engine::Color ColorModeBtnDisable = Engine::Color::FromBytes(219, 195, 203, 255);
    // The playlist row's template.
    static constexpr const char* ItemTemplatePath = "Prefabs/LmrPod/LmrPodItem";

    static void RegisterTemplates();
    // Builds the screen's canvas under root; the view sits on the canvas.
    static Engine::Ref<LmrPodView> Build(Engine::GameObject& root);

    // The mode buttons (a click also paints the modes at once), the open-list button shown, the volume rule,
    // the lock slider at 0 and its rules, no rows.
    void Initialize();
    void AddLmrPodItem(bool isEntry, int songId, const std::string& songTitle);
    // Locks or unlocks the rows whose toggle is on.
    void EntryToggleLock(bool isLock);
    void SetPlayBtnState(bool isPlay);
    void SetSongTitle(const std::string& songTitle);
    // Loads the cover art twice through the image loader (cached), for the large and the small cover; an
    // address that cannot be loaded leaves both empty. A later call wins over one still loading.
    Tasks::Task<void> SetCoverArt(std::string coverArt);
    void SetSongMaxSec(float sec);
    // The position text and the seek bar's value, without raising the seek bar's change.
    void SetSongPlaySec(float sec);
    void SetSongVolume(float volume);
    void SetModeBtnColor(int mode);
    // "HH:mm".
    void SetClock(Sys::DateTime time);
    void SetBattery(float batteryLevel);
    void ResetShowVolumeTime();
    void ShowPlayList(bool isShow);
    void ShowMusicVolume(bool isShow);
    // Whole seconds as "m:ss" (minutes unpadded). The value is truncated toward zero, held within the int range,
    // and one that is not finite counts as 0.
    static std::string SecfToTimeString(float secf);
    // The battery text: level × 100 in single precision, truncated, "{0}%", with the same holding.
    static std::string BatteryText(float batteryLevel);

    Rx::Observable<Rx::Unit> OnPlay();
    Rx::Observable<Rx::Unit> OnPlayRestart();
    Rx::Observable<Rx::Unit> OnPlayNextSong();
    Rx::Observable<Rx::Unit> OnOpenList();
    Rx::Observable<Rx::Unit> OnCloseList();
    Rx::Observable<Rx::Unit> OnGo2Home();
    Rx::Observable<float> ChangeSeek() const { return _subChangeSeek; }
    Rx::Observable<float> ChangeVolume() const { return _subChangeVolume; }
    Rx::Observable<int> OnChangeMode() const { return _subChangeMode; }
    Rx::Observable<LmrPodEntry> OnChangeEntry() const { return _subChangeEntry; }
    // The overlay's rule, merged with the volume-on (true) and volume-off (false) buttons.
    Rx::Observable<bool> OnShowMusicVolume();

    bool IsLocked() const { return _isLocked; }
    float ShowVolumeStartTime() const { return _showVolumeStartTime; }
    const std::vector<Engine::Ref<LmrPodItem>>& Items() const { return _lmrPodItems; }

    // Authored by the builder.
    Engine::Ref<Engine::UI::Text> _txtClock;
    Engine::Ref<Engine::UI::Image> _imgBattery;
    Engine::Ref<Engine::UI::Text> _txtBattery;
    Engine::Ref<Engine::UI::Text> _txtSongTitle;
    Engine::Ref<Engine::UI::Text> _txtSongTitleMini;
    Engine::Ref<CommonButton> _btnOpenPlayList;
    Engine::Ref<Engine::UI::Image> _imgSongIcon;
    Engine::Ref<Engine::UI::Image> _imgSongIconMini;
    Engine::Ref<CommonButton> _btnRestart;
    Engine::Ref<CommonButton> _btnNextSong;
    Engine::Ref<Engine::UI::Slider> _sldSong;
    Engine::Ref<Engine::UI::Text> _txtPlaySec;
    Engine::Ref<Engine::UI::Text> _txtMaxSec;
    Engine::Ref<CommonButton> _btnPlay;
    Engine::SpritePtr _sprPlay;
    Engine::SpritePtr _sprPause;
    Engine::Ref<CommonButton> _btnVolumeOn;
    Engine::Ref<CommonButton> _btnVolumeOff;
    Engine::Ref<Engine::GameObject> _objVolumeCover;
    Engine::Ref<Engine::UI::Slider> _sldVolume;
    Engine::Ref<CommonButton> _btnModeOne;
    Engine::Ref<CommonButton> _btnModeAll;
    Engine::Ref<CommonButton> _btnModeShuffle;
    std::map<int, Engine::Ref<CommonButton>> _btnModes;
    Engine::Ref<CommonButton> _btnGo2Home;
    Engine::Ref<Engine::GameObject> _objPlayList;
    Engine::Ref<CommonButton> _btnClosePlayList;
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _prefLmrPodItem;
    Engine::Ref<Engine::UI::Image> _imgLockIcon;
    Engine::SpritePtr _sprOpen;
    Engine::SpritePtr _sprClose;
    Engine::Ref<Engine::UI::Slider> _sldLock;
    Engine::Ref<Engine::GameObject> _objLockCover;
    Engine::Ref<Engine::GameObject> _objLockOFF;
    Engine::Ref<Engine::GameObject> _objLockON;

protected:
    void Awake() override;

private:
    void ApplyLock(float value);
    void FitPlayList();

    std::vector<Engine::Ref<LmrPodItem>> _lmrPodItems;
    float _showVolumeStartTime = 0;  // engine time at which the overlay hides
    bool _isLocked = false;
    bool _isInitialized = false;
    int _coverRequest = 0;
    Rx::Subject<int> _subChangeMode;
    Rx::Subject<LmrPodEntry> _subChangeEntry;
    Rx::Subject<bool> _subShowMusicVolume;
    Rx::Subject<float> _subChangeSeek;
    Rx::Subject<float> _subChangeVolume;
};

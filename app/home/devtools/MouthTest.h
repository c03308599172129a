#pragma once
// The mouth and dance test scene's one component: it holds the scene's controls and plays any master song on
// the music track with the song's lip file (a mouth level every frame, to the heroine's mouth slot and the
// preview image) and dance file (a step when the music reaches it, at most one a frame), read with the songs'
// reader. By hand the author steps the songs and costumes (both wrap), cycles the heroine's three numbered
// motions and chains the short dance animations A, B, C and F: while the song plays (and no dance file is
// loaded) a chosen animation starts at the next scheduled change, through the transition from the current
// pose when there is one, and each change is scheduled one whole animation length (at the song's tempo) after
// the last scheduled one. A touch of the screen bursts the tap and heart effects at its world point.
//
// Content it meets is checked: a song id without a master row is logged and plays nothing, a tempo of 0 or
// less counts as a rate and time scale of 1 (logged), a costume id without a row keeps the current skin
// (logged), a mouth level outside the mouth pictures leaves the preview as it is (logged).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/home/songs/CsvReader.h"
#include "framework/PresenterBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tasks/Task.h"

class MouthTest final : public Orvane::PresenterBase {
public:
    // The poses and the transitions between them; the two digits of a transition are its start and end pose.
    enum class DanceType : int {
        Other = 0,
        A = 1,
        B = 2,
        C = 3,
        F = 4,
        AtoB = 12,
        AtoC = 13,
        BtoA = 21,
        BtoC = 23,
        CtoA = 31,
        CtoB = 32,
    };

    // A short animation: the skeleton animation, its length in seconds at 120 BPM and its pose.
    struct ShortAnm {
        std::string AnmName;
        float Time = 0;
        DanceType Type = DanceType::Other;
    };

    // The short animations by key: 0 and 4 the fever dance, 1 to 3 the poses, 12 to 32 the transitions.
    static const std::map<int, ShortAnm>& TblShortAnms();

    static constexpr int FirstSongId = 60001;
    static constexpr int FirstCostumeId = 30001;
    // The costume that hides the background and shows the effect object.
    static constexpr int EffectCostumeId = 30002;
    static constexpr Engine::Color HighlightColor{1, 0.8f, 0.8f, 1};
    static constexpr const char* MouthSlot = "lumora_mouth";
    static constexpr const char* BootLipFile = "lip_001_kima";
    static constexpr const char* PlayLabel = "再生";
    static constexpr const char* StopLabel = "停止";

    void OnInitializedScene() override;

    // Loads a song: the title, its music prepared on the music track, the tempo texts and rate, the length, the
    // lip and dance files; then plays it or not.
    Tasks::Task<void> SetSong(int songId, bool isPlay);
    void SetPrevSong();
    void SetNextSong();
    void PlaySong(bool isPlay);
    // The text as a whole number of percent (0 when it does not read) becomes the music volume.
    void ChangeVolume(const std::string& strVolume);
    void ChangeMotion();
    void ChangeCostume();
    void SetMouthLv(int mouthLv);
    void SetNextAnimation(int shortAnimeId);
    // Highlights the motion button for 0, the A, B, C, F buttons for 1 to 4; every other button is white.
    void SetBtnColor(int idx);
    void BindEvents();

    int SongId() const { return _songId; }
    int SongLast() const { return _songLast; }
    int CostumeId() const { return _costumeId; }
    int CostumeLast() const { return _costumeLast; }
    bool IsPlay() const { return _isPlay; }
    int Motion() const { return _motion; }
    bool IsMouthTest() const { return _isMouthTest; }
    bool IsDanceTest() const { return _isDanceTest; }
    int PlayOffset() const { return _playOffset; }
    int CrntShortAnmId() const { return _crntShortAnmId; }
    int NextShortAnmId() const { return _nextShortAnmId; }
    float NextChangeTime() const { return _nextChangeTime; }
    float BpmRate() const { return _bpmRate; }
    int MouthLv() const { return _mouthLv.Value(); }
    // A song's load (SetSong) is under way.
    bool IsLoadingSong() const { return _loadedRequest != _setSongRequest; }

    // Authored by the scene builder.
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<CommonButton> _btnChangeMotion, _btnChangeCostume, _btnPlay, _btnPrev, _btnNext;
    Engine::Ref<CommonButton> _btnA, _btnB, _btnC, _btnF, _btnTitle;
    Engine::Ref<CommonButton> _btnScreen;  // full-screen, for its pointer-down events only
    Engine::Ref<Engine::UI::Slider> _sldMusicPlayer;  // seconds
    Engine::Ref<Engine::UI::InputField> _ipfVolume;  // percent
    Engine::Ref<Engine::UI::Text> _txtBpm, _txtTemp, _txtSongTitle, _txtPlaySec, _txtMaxSec, _txtBtnPlay;
    Engine::Ref<Skeleton::SkeletonAnimation> _anmLumora;
    Engine::Ref<Engine::GameObject> _objBg;
    Engine::Ref<Engine::GameObject> _objEffect;
    Engine::Ref<Engine::UI::Image> _imgMouth;
    std::vector<Engine::SpritePtr> _sprMouths;  // by mouth level

protected:
    void Initialize() override;

private:
    Tasks::Task<void> InitializeAsync();
    // The four per-frame jobs.
    void UpdateShortAnimation();
    void UpdateLip();
    void UpdateDance();
    void UpdatePlayback();
    void OnScreenTouch(Engine::Vector2 screenPoint);
    void PlayAnimation(const std::string& name, bool loop);
    // The skin of the costume's master row, the slots back to the setup pose; a costume without a row keeps the
    // skin (logged).
    void ApplySkin(int costumeId);
    void SetPlaySecText(float sec);
    static float MusicPosition();
    static DanceType TypeOf(int shortAnimeId);

    int _motion = 0;
    bool _isMouthTest = false;
    bool _isDanceTest = false;
    int _playOffset = 0;  // ms
    CsvReader _csvReader;
    Rx::ReactiveProperty<int> _mouthLv{0};
    int _crntShortAnmId = 0;
    int _nextShortAnmId = 0;
    float _nextChangeTime = 0;
    float _bpmRate = 1;
    int _costumeId = FirstCostumeId;
    int _costumeLast = FirstCostumeId;
    int _songId = FirstSongId;
    int _songLast = FirstSongId;
    bool _isPlay = false;
    bool _isBound = false;
    int _setSongRequest = 0;  // the latest load; an earlier one that finishes later changes nothing more
    int _loadedRequest = 0;   // the latest load that has ended
    float _songLength = 0;
};

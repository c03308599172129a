/*
 * Plays a song while a skeleton's mouth and dance follow it, with buttons for song, motion and
 * costume. Start-up waits for a first lip file, then binds the controls and loads the first song
 * through SetSong. From then on four updates run every frame, sharing the music position as their
 * clock. SetSong decides which of them act: lip and dance data raise _isMouthTest and
 * _isDanceTest, and without dance data the short animations chosen by button take over while the
 * song plays.
 */
#include "app/home/devtools/MouthTest.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/common/ext/TaskExtension.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/costume/CostumeConst.h"
#include "app/master/MasterManager.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/rx/Timers.h"

namespace {

using Engine::Ref;

// A number as the runtime's default float text: up to seven significant digits, no trailing zeros.
std::string FloatText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// Seconds in the pattern "##0.00": two decimals, at least one digit before the point.
std::string SecondsText(float sec) {
    // A NaN or infinite value would otherwise print as a word; it shows as "0.00". 83.456 shows as
    // "83.46".
    if (!std::isfinite(sec)) sec = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(sec));
    return text;
}

void SetText(const Ref<Engine::UI::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Keys 1 to 4 are the ids the A, B, C and F buttons pass. Two-digit keys read as from and to: 12
// leads from A (1) to B (2). Time is the length at the base tempo; UpdateShortAnimation scales it
// by _bpmRate.
const std::map<int, MouthTest::ShortAnm>& MouthTest::TblShortAnms() {
    static const std::map<int, ShortAnm> table{
        {0, {"animation_F", 12, DanceType::F}},       {1, {"animation_A2", 4, DanceType::A}},
        {2, {"animation_B2", 4, DanceType::B}},       {3, {"animation_C2", 4, DanceType::C}},
        {4, {"animation_F", 16, DanceType::F}},       {12, {"animation_AtoB", 2, DanceType::AtoB}},
        {13, {"animation_AtoC", 2, DanceType::AtoC}}, {21, {"animation_BtoA", 2, DanceType::BtoA}},
        {23, {"animation_BtoC", 2, DanceType::BtoC}}, {31, {"animation_CtoA", 2, DanceType::CtoA}},
        {32, {"animation_CtoB", 2, DanceType::CtoB}},
    };
    return table;
}

// An id without a row gives Other, which needs no transition in UpdateShortAnimation.
MouthTest::DanceType MouthTest::TypeOf(int shortAnimeId) {
    const auto& table = TblShortAnms();
    const auto found = table.find(shortAnimeId);
    return found == table.end() ? DanceType::Other : found->second.Type;
}

float MouthTest::MusicPosition() {
    auto sound = SoundManager::Instance();
    return sound ? sound->BgmPositionSec() : 0.0f;
}

// ---- Start-up ------------------------------------------------------------------------------------------------

void MouthTest::Initialize() {
    SceneManager::Instance()->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::MouthTest);
    TaskExtension::Forget(InitializeAsync());
}

Tasks::Task<void> MouthTest::InitializeAsync() {
    // The object may be gone when a co_await resumes, so self is tested before members are touched
    // again.
    const Ref<MouthTest> self(this);
    MasterManager& master = MasterManager::Instance();
    _songLast = master.Song().LastSong().Id();
    _costumeLast = master.Costume().LastCostume().Id();
    // She starts dressed in the first costume.
    ApplySkin(_costumeId);
    // Read and not used.
    CsvReader reader = _csvReader;
    const bool read = co_await reader.ReadLipCsv(BootLipFile);
    (void)read;
    if (!self) co_return;
    BindEvents();
    // Not awaited: the scene counts as initialized while the first song is still loading.
    TaskExtension::Forget(SetSong(FirstSongId, false));
    _nextShortAnmId = 0;
    SetBtnColor(0);
    SetIsInitialized(true);
}

void MouthTest::OnInitializedScene() {
    if (auto effects = EffectManager::Instance()) {
        effects->Clear();
        effects->Initialize(EffectConst::ParticleList, EffectConst::LoopList, EffectConst::AnimeList, EffectConst::AnimeNum);
    }
    SceneManager::FadeIn();
}

void MouthTest::BindEvents() {
    // A second binding would run every action twice per click.
    if (_isBound) return;
    _isBound = true;
    const Ref<MouthTest> self(this);
    const auto click = [this, self](const Ref<CommonButton>& button, std::function<void(MouthTest&)> action) {
        if (!button) return;
        button->OnClickAsObservable()
            .Subscribe([self, action](Rx::Unit) {
                if (self) action(*self);
            })
            .AddTo(this);
    };
    click(_btnChangeMotion, [](MouthTest& m) { m.ChangeMotion(); });
    click(_btnChangeCostume, [](MouthTest& m) { m.ChangeCostume(); });
    click(_btnPlay, [](MouthTest& m) { m.PlaySong(!m._isPlay); });
    click(_btnPrev, [](MouthTest& m) { m.SetPrevSong(); });
    click(_btnNext, [](MouthTest& m) { m.SetNextSong(); });
    click(_btnA, [](MouthTest& m) { m.SetNextAnimation(1); });
    click(_btnB, [](MouthTest& m) { m.SetNextAnimation(2); });
    click(_btnC, [](MouthTest& m) { m.SetNextAnimation(3); });
    click(_btnF, [](MouthTest& m) { m.SetNextAnimation(4); });
    click(_btnTitle, [](MouthTest&) { SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, true); });

    if (_ipfVolume)
        _ipfVolume->OnValueChanged().AddListener([self](const std::string& text) {
            if (self) self->ChangeVolume(text);
        });
    if (_btnScreen)
        _btnScreen->OnPointerDownAsObservable()
            .Subscribe([self](const PointerEventPtr& data) {
                Sys::Debug::Log("OnPointerDownAsObservable");
                if (self && data) self->OnScreenTouch(data->position);
            })
            .AddTo(this);
    // Only a change made through the slider itself should seek. Code that moves the slider to
    // follow the song uses SetValueWithoutNotify, which does not reach this listener.
    if (_sldMusicPlayer)
        _sldMusicPlayer->OnValueChanged().AddListener([self](float sec) {
            if (!self) return;
            if (auto sound = SoundManager::Instance()) sound->SeekBgmTime(sec);
            self->SetPlaySecText(sec);
        });

    _mouthLv.Subscribe([self](int level) {
                if (self && self->_isMouthTest) self->SetMouthLv(level);
            })
        .AddTo(this);
    // Playback comes last because it may rewind a finished song to 0 and pause it; the other three
    // have read their position by then.
    Rx::EveryUpdate()
        .Subscribe([self](Rx::Unit) {
            if (!self) return;
            self->UpdateShortAnimation();
            self->UpdateLip();
            self->UpdateDance();
            self->UpdatePlayback();
        })
        .AddTo(this);
}

// ---- Songs ---------------------------------------------------------------------------------------------------

Tasks::Task<void> MouthTest::SetSong(int songId, bool isPlay) {
    const Ref<MouthTest> self(this);
    // The newest request wins. If Next is pressed twice during loading, requests 2 and 3 overlap;
    // when request 2 resumes it finds the counter at 3 and leaves without writing its values over
    // the newer song's. Each co_await below needs this test after it.
    const int request = ++_setSongRequest;
    // Clearing _isPlay here also halts UpdateShortAnimation and UpdatePlayback while the new song
    // loads.
    PlaySong(false);
    _songId = songId;
    MasterManager& master = MasterManager::Instance();
    const std::optional<MasterData::Song> found = master.Song().TryGetById(songId);
    if (!found) Sys::Debug::LogWarning("曲がマスターにありません:" + std::to_string(songId));
    const MasterData::Song song = found ? *found : MasterSong::EmptyRow();
    SetText(_txtSongTitle, master.Text().GetSongName(songId).Value());

    float length = 0;
    if (auto sound = SoundManager::Instance()) {
        const std::string cue = song.AdxFile().Value();
        if (cue.empty()) {
            // Nothing to prepare: the song before must not play on under this one's title.
            sound->StopBgm();
        } else {
            Tasks::Task<float> prepare = sound->SetBgm(cue);
            length = co_await prepare;
        }
    }
    if (!self || request != _setSongRequest) co_return;

    const float bpm = song.Bpm();
    SetText(_txtBpm, "BPM:" + FloatText(bpm));
    SetText(_txtTemp, FloatText(bpm / SoundConst::BaseBpm));
    float timeScale = 1;
    // The two factors are inverses. At twice the base tempo the skeleton runs at time scale 2 and
    // _bpmRate is 0.5, so a table time of 4 lasts 2 on the song's clock. The test also keeps a
    // zero BPM out of the division.
    if (std::isfinite(bpm) && bpm > 0) {
        _bpmRate = SoundConst::BaseBpm / bpm;
        timeScale = bpm / SoundConst::BaseBpm;
    } else {
        Sys::Debug::LogWarning("BPMが0以下のため等速で扱います:" + std::to_string(songId));
        _bpmRate = 1;
    }
    if (_anmLumora) _anmLumora->AnimationState().SetTimeScale(timeScale);

    _songLength = length;
    SetText(_txtMaxSec, SecondsText(length));
    SetText(_txtPlaySec, SecondsText(0));
    if (_sldMusicPlayer) {
        _sldMusicPlayer->SetMaxValue(length);
        _sldMusicPlayer->SetValueWithoutNotify(0);
    }

    _playOffset = song.Offset();
    // Frames go on during the read, so the flag stays down until the lip data is loaded; UpdateLip
    // does nothing meanwhile. It also stays down when the song has no lip file or the read fails.
    _isMouthTest = false;
    if (!song.LipFile().IsNullOrEmpty()) {
        CsvReader reader = _csvReader;
        const bool lip = co_await reader.ReadLipCsv(song.LipFile().Value());
        if (!self || request != _setSongRequest) co_return;
        _isMouthTest = lip;
    }
    _isDanceTest = false;
    if (!song.DanceFile().IsNullOrEmpty()) {
        CsvReader reader = _csvReader;
        const bool dance = co_await reader.ReadDanceCsv(song.DanceFile().Value());
        if (!self || request != _setSongRequest) co_return;
        _isDanceTest = dance;
    }
    // Playback resumes only after both files are read, so lip and dance data are in place from the
    // first note.
    PlaySong(isPlay);
    // The schedule of short animations starts over with the song; a choice already pending is due
    // at once.
    _nextChangeTime = 0;
    _loadedRequest = request;
}

void MouthTest::SetPrevSong() {
    // Wraps from the first song to the last. _isPlay is read for the argument before SetSong
    // clears it, so a playing song is followed by a playing one.
    const int song = _songId <= FirstSongId ? _songLast : _songId - 1;
    TaskExtension::Forget(SetSong(song, _isPlay));
}

void MouthTest::SetNextSong() {
    const int song = _songId >= _songLast ? FirstSongId : _songId + 1;
    TaskExtension::Forget(SetSong(song, _isPlay));
}

void MouthTest::PlaySong(bool isPlay) {
    _isPlay = isPlay;
    if (auto sound = SoundManager::Instance()) {
        sound->PauseBgm(!isPlay);
        // A song that played to its end stays ended through a resume; it starts again from where the track
        // stands (the end of the song rewound it to 0).
        if (isPlay && !sound->IsPlayBgm() && _songLength > 0)
            if (Ref<Audio::AudioPlayer> track = sound->Track(SoundManager::TrackBgm)) track->Play();
    }
    SetText(_txtBtnPlay, isPlay ? StopLabel : PlayLabel);
}

void MouthTest::ChangeVolume(const std::string& strVolume) {
    std::int32_t percent = 0;
    // Text that is not an integer counts as 0 and mutes the song; "80" gives 0.8.
    if (!Sys::TryParseInt32(strVolume, percent)) percent = 0;
    if (auto sound = SoundManager::Instance()) sound->SetBgmVolume(static_cast<float>(percent) * 0.01f);
}

// ---- The heroine ---------------------------------------------------------------------------------------------

void MouthTest::PlayAnimation(const std::string& name, bool loop) {
    if (_anmLumora) _anmLumora->AnimationState().SetAnimation(0, name, loop);
}

void MouthTest::ChangeMotion() {
    // With 0 pending, UpdateShortAnimation leaves the chosen motion alone. The motion index cycles
    // 0, 1, 2, so index 2 is followed by 0 and "animation_1".
    _nextShortAnmId = 0;
    SetBtnColor(0);
    _motion = (_motion + 1) % 3;
    PlayAnimation("animation_" + std::to_string(_motion + 1), true);
}

void MouthTest::ChangeCostume() {
    _costumeId = _costumeId >= _costumeLast ? FirstCostumeId : _costumeId + 1;
    // Exactly one of the two backdrops is active: the effect object for EffectCostumeId, the plain
    // background for other costumes.
    if (_objBg) _objBg->SetActive(_costumeId != EffectCostumeId);
    if (_objEffect) _objEffect->SetActive(_costumeId == EffectCostumeId);
    ApplySkin(_costumeId);
}

void MouthTest::ApplySkin(int costumeId) {
    const std::optional<MasterData::Costume> row = MasterManager::Instance().Costume().TryGetById(costumeId);
    if (!row) {
        Sys::Debug::LogWarning("衣装がマスターにないためスキンはそのまま:" + std::to_string(costumeId));
        return;
    }
    if (!_anmLumora) return;
    _anmLumora->Skeleton().SetSkin(row->SkinName().Value());
    // Slots keep their old attachments after a skin change until they are reset, so parts of the
    // previous costume could stay visible without this.
    _anmLumora->Skeleton().SetSlotsToSetupPose();
}

void MouthTest::SetMouthLv(int mouthLv) {
    // The skeleton logs an attachment it lacks and shows what it showed.
    if (_anmLumora) _anmLumora->Skeleton().SetAttachment(MouthSlot, std::string(MouthSlot) + std::to_string(mouthLv));
    // Only the separate mouth picture depends on this range; the skeleton has been given the level
    // already.
    if (mouthLv < 0 || static_cast<std::size_t>(mouthLv) >= _sprMouths.size()) {
        Sys::Debug::LogWarning("口の画像がないレベル:" + std::to_string(mouthLv));
        return;
    }
    if (_imgMouth) _imgMouth->SetSprite(_sprMouths[static_cast<std::size_t>(mouthLv)]);
}

// The index is the button's place in the array, which matches ids 1 to 4 of the short animations.
// A transition key such as 12 matches no button, so all of them turn white while it plays.
void MouthTest::SetBtnColor(int idx) {
    const Ref<CommonButton> buttons[] = {_btnChangeMotion, _btnA, _btnB, _btnC, _btnF};
    for (int i = 0; i < 5; ++i) {
        const Ref<CommonButton>& button = buttons[i];
        if (!button) continue;
        if (auto image = button->BaseImg()) image->SetColor(i == idx ? HighlightColor : Engine::Color::White());
    }
}

// While paused, the choice plays at once and becomes the current animation. While playing, it is
// only noted, and UpdateShortAnimation switches when the running animation is due to end.
void MouthTest::SetNextAnimation(int shortAnimeId) {
    if (!_isPlay) {
        SetBtnColor(shortAnimeId);
        const auto& table = TblShortAnms();
        if (const auto found = table.find(shortAnimeId); found != table.end()) PlayAnimation(found->second.AnmName, true);
        _crntShortAnmId = shortAnimeId;
    }
    _nextShortAnmId = shortAnimeId;
}

// ---- Every frame ---------------------------------------------------------------------------------------------

void MouthTest::UpdateShortAnimation() {
    if (_isDanceTest || _nextShortAnmId == 0 || !_isPlay) return;
    const float t = MusicPosition();
    if (t < _nextChangeTime) return;
    const DanceType current = TypeOf(_crntShortAnmId);
    const DanceType next = TypeOf(_nextShortAnmId);
    int key = _nextShortAnmId;
    bool loop = true;
    const auto transition = [&key, &loop](int to) {
        key = to;
        loop = false;
    };
    // A change between A, B and C goes through a one-shot transition. With 1 current and 2
    // pending, key 12 plays first; 2 stays pending, and since AtoB falls to the default case, the
    // next due pass loops key 2. A pending id equal to the current one simply starts again.
    switch (current) {
        case DanceType::A:
            if (next == DanceType::B) transition(12);
            else if (next == DanceType::C) transition(13);
            break;
        case DanceType::B:
            if (next == DanceType::A) transition(21);
            else if (next == DanceType::C) transition(23);
            break;
        case DanceType::C:
            if (next == DanceType::A) transition(31);
            else if (next == DanceType::B) transition(32);
            break;
        // The enum's numeric value serves as the table key here, so renumbering DanceType would
        // change what follows F.
        case DanceType::F: key = static_cast<int>(next); break;
        default: break;
    }
    const auto& table = TblShortAnms();
    const auto found = table.find(key);
    if (found == table.end()) return;
    SetBtnColor(key);
    PlayAnimation(found->second.AnmName, loop);
    _crntShortAnmId = key;
    // A whole animation after the last scheduled change, not after the frame that saw it.
    _nextChangeTime += found->second.Time * _bpmRate;
}

void MouthTest::UpdateLip() {
    if (_isMouthTest) _mouthLv.SetValue(_csvReader.TimeToMouthLv(MusicPosition()));
}

void MouthTest::UpdateDance() {
    if (!_isDanceTest || _csvReader.DanceCount() == 0) return;
    // Dance times are in milliseconds: 12.5 seconds with an offset of 200 gives 12700.
    const double now = static_cast<double>(MusicPosition()) * 1000.0 + _playOffset;
    if (now < static_cast<double>(_csvReader.NextDanceMsec())) return;
    const std::string key = _csvReader.NextDanceAnimeName().value_or("");
    // Keys containing "to" are transitions and play once; the others loop.
    if (CostumeConst::DanceKeyToAnimeId().count(key))
        PlayAnimation("animation_" + key, key.find("to") == std::string::npos);
    else
        Sys::Debug::LogError("不正なDanceKeyです:" + key);
    // Advances after an invalid key too, so it is logged once and does not block the steps behind
    // it. One step at most is taken per frame.
    _csvReader.SetNextDance();
}

void MouthTest::UpdatePlayback() {
    // Without this test a paused song could be taken for a finished one below and be rewound.
    if (!_isPlay) return;
    auto sound = SoundManager::Instance();
    if (!sound) return;
    if (!sound->IsPlayBgm()) {
        sound->SeekBgmTime(0);
        PlaySong(false);
    }
    const float position = sound->BgmPositionSec();
    // Notifying here would make the slider's listener seek the song on every frame.
    if (_sldMusicPlayer) _sldMusicPlayer->SetValueWithoutNotify(position);
    SetPlaySecText(position);
}

void MouthTest::SetPlaySecText(float sec) { SetText(_txtPlaySec, SecondsText(sec)); }

void MouthTest::OnScreenTouch(Engine::Vector2 screenPoint) {
    const Engine::Vector3 screen{screenPoint.x, screenPoint.y, 0.0f};
    // Without a camera the screen point itself is used as the effect position.
    const Engine::Vector3 world = _camera ? _camera->ScreenToWorldPoint(screen) : screen;
    if (auto effects = EffectManager::Instance()) {
        effects->AddEffect(EffectConst::Tap, world, 1);
        effects->AddEffect(EffectConst::CircleHeart, world, 3);
    }
}

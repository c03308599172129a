/*
 * Plays music, jingles, voices and effects on a fixed row of audio players: the first tracks have
 * one role each, and those from TrackSe on are shared in rotation by the effects. Callers name a
 * cue, and _cueSheets, filled from the built-in table, the loaded banks and the song list, gives
 * its sheet. Initialize must run first, since it collects the players, subscribes to the volume
 * options and sets the effect track count. A song can also be prepared with SetBgm, which leaves
 * it stopped until PauseBgm(false) starts it.
 */
#include "app/common/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundServices.h"
#include "platform/core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/tasks/Awaitables.h"

namespace {

constexpr int SongShippedWithApp = 60001;

// Seconds to whole milliseconds, truncated; NaN gives 0 and values beyond an int are clamped.
int ToMilliseconds(float seconds) {
    // Casting NaN or an out-of-range value to int is undefined, so those cases return before the
    // cast. The comparison is done in double, which holds the int limits exactly. For example,
    // 1.2345 seconds gives 1234.
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (std::isnan(ms)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (ms <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(ms);
}

// Preparing counts as busy too, so a player that is still loading its cue is stopped before it
// gets another.
bool IsBusy(const Audio::AudioPlayer& player) {
    return player.Status() == Audio::PlayerStatus::Prep || player.Status() == Audio::PlayerStatus::Playing;
}

}  // namespace

void SoundManager::RegisterTemplate(int playerCount) {
    Engine::Resources::RegisterTemplate(TemplatePath, [playerCount](Engine::GameObject& root) {
        // Initialize looks these components up on the same object. A playerCount below MinPlayers
        // is not noticed here but makes Initialize throw.
        root.AddComponent<Audio::AudioRoot>();
        for (int i = 0; i < playerCount; ++i) root.AddComponent<Audio::AudioPlayer>();
        root.AddComponent<Audio::LipAnalyzer>();
        root.AddComponent<SoundManager>();
    });
}

void SoundManager::Initialize() {
    if (!_root) _root = GetComponent<Audio::AudioRoot>();
    if (!_lipSync) _lipSync = GetComponent<Audio::LipAnalyzer>();
    if (_tracks.empty()) {
        std::vector<Engine::Ref<Audio::AudioPlayer>> players = GetGameObject().GetComponents<Audio::AudioPlayer>();
        if (static_cast<int>(players.size()) < MinPlayers) {
            throw Sys::InvalidOperationException("The sound template has " + std::to_string(players.size()) +
                                                 " players; the sound service needs at least " +
                                                 std::to_string(MinPlayers) + ".");
        }
        _tracks = std::move(players);
        // Both PlaySe overloads rotate their index modulo this count and refuse to play while it
        // is below 1.
        _seTrackNum = static_cast<int>(_tracks.size()) - TrackSe;
    }
    SetVersion(SoundConst::SoundManagerVersion());
    if (!ResourceManager) {
        ResourceManager = std::make_shared<SoundResourceManager>();
        ResourceManager->Initialize();
        // Forget lets the hash request run on its own; Initialize does not wait for the answer.
        ResourceManager->GetServerHash().Forget();
    }
    // These are starting values: PlayBgm, PlayVic and PlaySe choose the sheet again from the cue
    // they are given.
    Player(TrackBgm)->cueSheet = "CS_Song001";
    Player(TrackJgl)->cueSheet = "CS_Jingle_internal";
    Player(TrackVic)->cueSheet = "CS_Voice_internal";
    Player(TrackSp)->cueSheet = "CS_SE_internal";
    for (int i = TrackSe; i < TrackCount(); ++i) Player(i)->cueSheet = "CS_SE_internal";

    // The lambdas capture a bare this, so AddTo(this) has to bind the subscriptions to the
    // object's lifetime. The jingle track and TrackSp follow the effects option; MuteAll repeats
    // this grouping, so change both together.
    SoundServices& services = SoundServices::Current();
    services.VolumeBgm.Subscribe([this](float v) { ApplyVolume(TrackBgm, v); }).AddTo(this);
    services.VolumeVoice.Subscribe([this](float v) { ApplyVolume(TrackVic, v); }).AddTo(this);
    services.VolumeSe.Subscribe([this](float v) {
        ApplyVolume(TrackJgl, v);
        ApplyVolume(TrackSp, v);
        for (int i = TrackSe; i < TrackCount(); ++i) ApplyVolume(i, v);
    }).AddTo(this);

    InitializeInternalCueName();
    _isInitialize = true;
}

void SoundManager::SetVersion(const std::string& version) {
    // An empty key is not fatal: the decrypter is left unconfigured and Initialize carries on.
    if (version.empty()) {
        Sys::Debug::LogError("The sound decrypter key setting is missing; enciphered sound will not play.");
        return;
    }
    Audio::AudioSystem::InitializeDecrypter(Audio::DecrypterConfig{version});
}

// An index outside the track list gives null instead of throwing, which turns StopTrack, PlayTrack
// and SetTrackVolume into no-ops for it.
Audio::AudioPlayer* SoundManager::Player(int index) const {
    if (index < 0 || index >= TrackCount()) return nullptr;
    return _tracks[static_cast<std::size_t>(index)].Get();
}

Engine::Ref<Audio::AudioPlayer> SoundManager::Track(int index) const { return Engine::Ref<Audio::AudioPlayer>(Player(index)); }

void SoundManager::ApplyVolume(int track, float optionValue) {
    // While muted, a changed option still writes 0 to the player; the option keeps its own value,
    // which MuteAll(false) reads back.
    if (auto* p = Player(track)) p->volume = _isMute ? 0.0f : optionValue;
}

Tasks::Task<void> SoundManager::InitDefaultCueSheet(std::string cueSheetName, bool hasAwb) {
    co_await AddCueSheet(cueSheetName, hasAwb);
    // The object may have been destroyed during the wait, and its members must not be touched
    // then.
    if (!IsAlive()) co_return;
    if (std::find(_defaultCueSheets.begin(), _defaultCueSheets.end(), cueSheetName) == _defaultCueSheets.end())
        _defaultCueSheets.push_back(cueSheetName);
}

Tasks::Task<void> SoundManager::AddCueSheet(std::string cueSheetName, bool useAwb) {
    // A sheet in the default list has already been requested, so asking again returns without
    // loading.
    if (std::find(_defaultCueSheets.begin(), _defaultCueSheets.end(), cueSheetName) != _defaultCueSheets.end())
        co_return;
    // The name becomes part of a file path below, so one such as "../x" is refused before it is
    // joined.
    if (!SoundConst::IsSafeRelativePath(cueSheetName)) {
        Sys::Debug::LogError("Rejected cue sheet name: " + cueSheetName);
        co_return;
    }
    if (!_root) throw Sys::InvalidOperationException("The sound service has no audio root.");
    const std::string folder = SoundConst::IsInternalCueSheet(cueSheetName) ? std::string(SoundConst::PathInternal)
                                                                           : SoundConst::GetLocalInstallPath();
    const std::string acb = folder + cueSheetName + ".acb";
    const std::string awb = useAwb ? folder + cueSheetName + ".awb" : std::string();
    std::shared_ptr<Audio::CueSheet> sheet = _root->AddCueSheetAsync(cueSheetName, acb, awb);
    // The lambda shares ownership of the sheet, which keeps it alive while the wait polls it. Only
    // loading is tested, so the end of the wait does not prove that a bank exists; InitCuSheets
    // and GetBgmTime check for it themselves.
    std::function<bool()> loaded = [sheet] { return !sheet->loading; };
    co_await Tasks::WaitUntil(loaded, Tasks::GetCancellationTokenOnDestroy(*this));
}

// Loads one part of the fixed list, sheet after sheet: true takes the four internal sheets, false
// the other three. Afterwards it indexes the cues of all sheets registered at the root, not just
// the new ones.
Tasks::Task<void> SoundManager::InitCuSheets(bool isInternal) {
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    for (const CueSheetInfo& info : SoundConst::CueSheetInfos()) {
        if (SoundConst::IsInternalCueSheet(info.CueSheetName) != isInternal) continue;
        co_await AddCueSheet(info.CueSheetName, info.HasAwb);
        token.ThrowIfCancellationRequested();
        // Recorded only after the load, because AddCueSheet returns at once for a name already in
        // this list.
        _defaultCueSheets.push_back(info.CueSheetName);
    }
    for (const auto& sheet : _root->CueSheets()) {
        if (!sheet->bank) {
            Sys::Debug::Log("★" + sheet->name + ":acb is null");
            continue;
        }
        // Assignment overwrites, so when two banks hold the same cue name, the sheet later in the
        // root's list wins, also over the built-in table.
        for (const Audio::CueEntry& cue : sheet->bank->Cues()) _cueSheets[cue.name] = sheet->name;
    }
}

void SoundManager::InitializeInternalCueName() {
    const auto& table = SoundConst::TblInternalCueName();
    const std::size_t rows = table.size() / 2;
    for (std::size_t r = 0; r < rows; ++r) _cueSheets[std::string(table[2 * r + 1])] = std::string(table[2 * r]);
}

// SetBgm accepts only cues already in the map, so the song list must be set before this runs;
// without one nothing is added.
void SoundManager::InitializeSongCueSheet() {
    auto& songs = SoundServices::Current().Songs;
    if (!songs) return;
    for (const SoundSongRow& row : songs->SongList()) _cueSheets[row.AdxFile] = row.CueSheet;
}

// Loads the new sheet first and then drops the oldest one, so one standby sheet remains: with A
// held, adding B gives A, B and then B. The name must not be in standby yet, which SetBgm checks
// beforehand.
Tasks::Task<void> SoundManager::AddAndRemoveCueSheet(std::string cueSheetName, bool useAwb) {
    co_await AddCueSheet(cueSheetName, useAwb);
    Tasks::GetCancellationTokenOnDestroy(*this).ThrowIfCancellationRequested();
    _standbyCueSheets.push_back(cueSheetName);
    if (_standbyCueSheets.size() > 1) {
        _root->RemoveCueSheet(_standbyCueSheets.front());
        _standbyCueSheets.erase(_standbyCueSheets.begin());
    }
}

bool SoundManager::IsStandbyCueSheet(const std::string& cueSheetName) const {
    return std::find(_standbyCueSheets.begin(), _standbyCueSheets.end(), cueSheetName) != _standbyCueSheets.end();
}

Tasks::Task<void> SoundManager::ReloadTracks() {
    for (auto& track : _tracks)
        if (track) track->SetEnabled(false);
    // The wait puts a frame between off and on, so the players really spend time disabled.
    co_await Tasks::NextFrame(Tasks::GetCancellationTokenOnDestroy(*this));
    for (auto& track : _tracks)
        if (track) track->SetEnabled(true);
}

void SoundManager::PlayTrack(int trackNo, const std::string& cueName) {
    Audio::AudioPlayer* player = Player(trackNo);
    if (!player) return;
    if (IsBusy(*player)) player->Stop();
    player->cueName = cueName;
    player->Play();
}

void SoundManager::StopTrack(int trackNo) {
    if (auto* player = Player(trackNo)) player->Stop();
}

std::string SoundManager::SheetOrFallback(const std::string& cueName, const char* fallback) {
    auto it = _cueSheets.find(cueName);
    // The fallback is stored in the map, so it holds for later calls with this cue, SetBgm
    // included, until a bank or the song list overwrites it.
    if (it == _cueSheets.end()) it = _cueSheets.emplace(cueName, fallback).first;
    return it->second;
}

void SoundManager::PlayBgm(const std::string& cueName, bool isLoop) {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    if (!bgm) return;
    bgm->cueSheet = SheetOrFallback(cueName, "CS_Bgm");
    // Asking again for the music that is playing lets it run on from where it is; isLoop is not
    // applied in that case.
    if (bgm->cueName == cueName && bgm->Status() == Audio::PlayerStatus::Playing) {
        Sys::Debug::Log("同じ曲が再生中:" + cueName);
        return;
    }
    bgm->loop = isLoop;
    PlayTrack(TrackBgm, cueName);
}

bool SoundManager::IsPlayBgm() const {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    return bgm && IsBusy(*bgm);
}

void SoundManager::StopBgm() {
    if (Audio::AudioPlayer* bgm = Player(TrackBgm)) {
        // With the name cleared, a later PlayBgm of the same cue cannot match the repeat test and
        // starts it again.
        bgm->cueName.clear();
        bgm->Stop();
    }
}

// Prepares a song without starting it and returns its length in seconds, or 0 when the cue is not
// in the map or there is no player.
Tasks::Task<float> SoundManager::SetBgm(std::string cueName) {
    auto it = _cueSheets.find(cueName);
    if (it == _cueSheets.end()) {
        Sys::Debug::LogError("SetBgm Error. cueName is null:" + cueName);
        co_return 0.0f;
    }
    // Copied before the wait, because other calls may change _cueSheets meanwhile and invalidate
    // the iterator.
    const std::string sheet = it->second;
    if (!IsStandbyCueSheet(sheet)) co_await AddAndRemoveCueSheet(sheet, true);
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    if (!bgm) co_return 0.0f;
    bgm->Stop();
    bgm->cueSheet = sheet;
    bgm->cueName = cueName;
    bgm->startTime = 0;
    bgm->loop = false;
    // Tells PauseBgm that this song has not been started yet.
    _execPlay = false;
    co_return GetBgmTime();
}

void SoundManager::PauseBgm(bool isPause) {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    if (!bgm) return;
    if (isPause) {
        bgm->Pause(true);
        return;
    }
    // The first resume after SetBgm is a real start with Stop and Play, using the startTime that
    // SetBgm or SeekBgmTime left. Later resumes only lift the pause.
    if (!_execPlay) {
        bgm->Stop();
        bgm->Play();
        _execPlay = true;
    }
    bgm->Pause(false);
}

bool SoundManager::SeekBgmTime(float sec) {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    // The negated comparison also refuses NaN. In a 90-second song 89.9 is accepted and 90 is not;
    // a cue that cannot be found has length 0, so a target of 0 or more is refused.
    if (!bgm || !(sec < GetBgmTime())) return false;
    const int ms = ToMilliseconds(sec);
    // A busy player is restarted to take up the new start time; an idle one just keeps it for its
    // next Play.
    if (IsBusy(*bgm)) {
        bgm->Stop();
        bgm->startTime = ms;
        bgm->Play();
    } else {
        bgm->startTime = ms;
    }
    return true;
}

float SoundManager::GetBgmTime() const {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    if (!bgm) return 0.0f;
    auto sheet = Audio::AudioSystem::GetCueSheet(bgm->cueSheet);
    if (!sheet || !sheet->bank) {
        Sys::Debug::LogError("GetBgmTime: cue sheet not registered: " + bgm->cueSheet);
        return 0.0f;
    }
    const Audio::CueEntry* cue = sheet->bank->Find(bgm->cueName);
    // A cue of 90500 ms gives 90.5; a name that the bank does not hold gives 0.
    return cue ? static_cast<float>(cue->lengthMs) * 0.001f : 0.0f;
}

float SoundManager::PlayBgmTime() const { return static_cast<float>(PlayBgmMsec()) * 0.001f; }

float SoundManager::BgmPositionSec() const {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    if (!bgm) return 0.0f;
    // While the track is idle, startTime stands in for the position, so a seek made before
    // playback shows at once. PlayBgmMsec differs: it reads Time() whatever the status.
    const std::int64_t ms = IsBusy(*bgm) ? bgm->Position() : static_cast<std::int64_t>(bgm->startTime);
    return static_cast<float>(ms) * 0.001f;
}

std::int64_t SoundManager::PlayBgmMsec() const {
    Audio::AudioPlayer* bgm = Player(TrackBgm);
    return bgm ? bgm->Time() : 0;
}

void SoundManager::PlayVic(const std::string& cueName, bool useLipSync) {
    Audio::AudioPlayer* vic = Player(TrackVic);
    if (!vic) return;
    vic->cueSheet = SheetOrFallback(cueName, "CS_Voice_Common");
    if (useLipSync) {
        IsTalkLipSync = true;
        StopTrack(TrackVic);
        // A missing or failing analyser costs only the lip movement: the error is logged and the
        // voice is still played below.
        try {
            if (!_lipSync) throw Sys::NullReferenceException("The sound template has no lip analyser.");
            _lipSync->AttachToPlayer(_tracks[TrackVic]);
        } catch (const std::exception& e) {
            Sys::Debug::LogError("■PlayVicでError:" + cueName);
            Sys::Debug::LogException(e);
        }
    }
    PlayTrack(TrackVic, cueName);
}

bool SoundManager::IsPlayVic() const {
    Audio::AudioPlayer* vic = Player(TrackVic);
    return vic && IsBusy(*vic);
}

void SoundManager::PlaySe(const std::string& cueName) {
    if (_seTrackNum < 1) {
        Sys::Debug::LogError("PlaySe before the sound service was initialised: " + cueName);
        return;
    }
    // With three effect tracks, calls use TrackSe, TrackSe + 1, TrackSe + 2 and then TrackSe
    // again, so three effects can overlap and a fourth cuts off the first if it is still busy.
    const int track = TrackSe + _seTrackIdx;
    if (auto* player = Player(track)) player->cueSheet = SheetOrFallback(cueName, "CS_SE_Common");
    PlayTrack(track, cueName);
    _seTrackIdx = (_seTrackIdx + 1) % _seTrackNum;
}

Tasks::Task<void> SoundManager::PlaySe(std::string cueName, float startTime) {
    if (_seTrackNum < 1) {
        Sys::Debug::LogError("PlaySe before the sound service was initialised: " + cueName);
        co_return;
    }
    const int track = TrackSe + _seTrackIdx;
    // Held as a Ref because the player is tested again after the wait, when it may be gone.
    Engine::Ref<Audio::AudioPlayer> player = Track(track);
    player->cueSheet = SheetOrFallback(cueName, "CS_SE_Common");
    if (IsBusy(*player)) player->Stop();
    player->cueName = cueName;
    player->startTime = ToMilliseconds(startTime);
    // Ends as soon as the player leaves the Prep status or no longer exists, so the wait cannot
    // hang on a destroyed player.
    std::function<bool()> prepared = [player] { return !player || player->Status() != Audio::PlayerStatus::Prep; };
    co_await Tasks::WaitUntil(prepared, Tasks::GetCancellationTokenOnDestroy(*this));
    if (player) player->Play();
    _seTrackIdx = (_seTrackIdx + 1) % _seTrackNum;
}

void SoundManager::StopSeAll() {
    IsTalkLipSync = false;
    for (int i = TrackSe; i < TrackCount(); ++i) StopTrack(i);
}

void SoundManager::StopAll() {
    ++_stopAllCalls;
    StopBgm();
    StopTrack(TrackJgl);
    StopTrack(TrackVic);
    StopTrack(TrackSp);
    StopSeAll();
}

// Writes to the players directly, past the options and the mute flag; the next option change or
// MuteAll replaces the value.
void SoundManager::SetVolume(float volume) {
    for (int i = 0; i < TrackCount(); ++i) SetTrackVolume(i, volume);
}

void SoundManager::SetTrackVolume(int trackId, float volume) {
    if (auto* player = Player(trackId)) player->volume = volume;
}

void SoundManager::PauseAll(bool isPause) {
    for (int i = 0; i < TrackCount(); ++i)
        if (auto* player = Player(i)) player->Pause(isPause);
}

void SoundManager::PlayToPauseAll() {
    // A second call must not run on, since it would clear the list of tracks that the first one
    // paused.
    if (_isPauseAll) return;
    _isPauseAll = true;
    _suspendTracks.clear();
    for (int i = 0; i < TrackCount(); ++i) {
        Audio::AudioPlayer* player = Player(i);
        // Tracks that have not started or are already paused are left out, so PauseToPlayAll does
        // not resume something that was paused on purpose before.
        if (!player || player->Time() <= 0 || player->IsPaused()) continue;
        player->Pause(true);
        _suspendTracks.push_back(i);
    }
}

void SoundManager::PauseToPlayAll() {
    if (!_isPauseAll) return;
    for (int index : _suspendTracks)
        if (auto* player = Player(index)) player->Pause(false);
    _suspendTracks.clear();
    _isPauseAll = false;
}

// Acts only when the focus changes: _isSuspend makes a repeated report of the same state do
// nothing.
void SoundManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && !_isSuspend) {
        PlayToPauseAll();
        _isSuspend = true;
    } else if (hasFocus && _isSuspend) {
        PauseToPlayAll();
        _isSuspend = false;
    }
}

void SoundManager::MuteAll(bool isMute) {
    // Set before the calls below, because ApplyVolume reads it to choose between 0 and the
    // option's value.
    _isMute = isMute;
    SoundServices& services = SoundServices::Current();
    ApplyVolume(TrackBgm, services.VolumeBgm.Value());
    ApplyVolume(TrackJgl, services.VolumeSe.Value());
    ApplyVolume(TrackSp, services.VolumeSe.Value());
    ApplyVolume(TrackVic, services.VolumeVoice.Value());
    for (int i = TrackSe; i < TrackCount(); ++i) ApplyVolume(i, services.VolumeSe.Value());
}

int SoundManager::LipHeightToMouthLv(float lipHeight) {
    if (lipHeight > 0.6f) return 4;
    if (lipHeight > 0.45f) return 3;
    if (lipHeight > 0.3f) return 2;
    if (lipHeight > 0.1f) return 1;
    return 0;
}

void SoundManager::Update() {
    if (!IsTalkLipSync) return;
    _mouthInfo = _lipSync ? _lipSync->GetInfo() : Audio::MouthInfo{};
    _mouthLv.SetValue(LipHeightToMouthLv(_mouthInfo.lipHeight));
    Audio::AudioPlayer* vic = Player(TrackVic);
    // When the voice ends, the level set just above is replaced by 0, so the mouth does not stay
    // open, and later frames return at the top until PlayVic asks for lip sync again.
    if (vic && vic->Status() == Audio::PlayerStatus::PlayEnd) {
        _mouthLv.SetValue(0);
        IsTalkLipSync = false;
    }
}

bool SoundManager::IsDownloadSong(int songId) const {
    if (songId == SongShippedWithApp) return true;
    SoundServices& services = SoundServices::Current();
    // A song still being downloaded counts as absent, even if the resource manager would already
    // report its sheet.
    if (services.PlayRecord && services.PlayRecord->DownloadingSongId() == songId) return false;
    if (!services.Songs || !ResourceManager) return false;
    std::optional<SoundSongRow> row = services.Songs->GetById(songId);
    // An id without a row in the song list gives false.
    return row && ResourceManager->IsDownloadSong(row->CueSheet);
}

bool SoundManager::IsEntrySong(int songId) const {
    auto& record = SoundServices::Current().PlayRecord;
    // Without a play record no song counts as an entry song, not even the one shipped with the
    // app.
    return record && record->IsEntrySong(songId) && IsDownloadSong(songId);
}

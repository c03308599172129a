/*
 * Keeps the process-wide audio state behind Global() and drives cue playback from it. Adding a
 * sheet registers it at once and starts a coroutine that fills in its bank later; Play looks the
 * sheet up by name and fails while the bank is not there yet. A player then moves from Prep to
 * Playing to PlayEnd through its per-frame Update and tells the current backend about start,
 * frames and stop. Lip levels run the other way: the analyser asks the backend, which reads the
 * player's position.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Awaitables.h"

namespace Audio {

namespace {

struct State {
    std::vector<std::shared_ptr<CueSheet>> sheets;
    std::string key;
    bool decrypter = false;
    std::shared_ptr<IAudioBackend> backend;
    std::shared_ptr<HeadlessAudioBackend> headless = std::make_shared<HeadlessAudioBackend>();
};

State& Global() {
    static State state;
    // Registers the reset handler once, on the first use of the state, so that an engine reset
    // also clears audio.
    static const bool hooked = [] {
        Engine::PlayerLoop::AddResetHandler([] { AudioSystem::Reset(); });
        return true;
    }();
    (void)hooked;
    return state;
}

// An empty name must stay empty: joined to the folder it would look like a stream file to
// CueBank::Load.
std::filesystem::path Resolve(const std::string& file) {
    if (file.empty()) return {};
    std::filesystem::path p(file);
    if (p.is_relative()) p = std::filesystem::path(Engine::Application::StreamingAssetsPath()) / p;
    return p;
}

// Holds the sheet by value, so it outlives the wait even if it is removed or replaced meanwhile.
// The worker gets copies of the paths and does not touch the sheet.
Tasks::Task<void> LoadSheet(std::shared_ptr<CueSheet> sheet) {
    const std::filesystem::path acb = Resolve(sheet->acbFile), awb = Resolve(sheet->awbFile);
    std::function<std::shared_ptr<const CueBank>()> work = [acb, awb] { return CueBank::Load(acb, awb); };
    try {
        sheet->bank = co_await Tasks::RunOnWorker(std::move(work));
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        sheet->error = e.what();
        Sys::Debug::LogError("Cue sheet " + sheet->name + " failed to load: " + sheet->error);
    }
    // Cleared last, once bank or error is set, because Play takes the flag as the sign that the
    // bank may be used.
    sheet->loading = false;
}

}  // namespace

// Sorted by time because LipHeight stops at the first key later than the position.
void HeadlessAudioBackend::SetLipScript(const std::string& cueName, std::vector<LipKey> keys) {
    std::sort(keys.begin(), keys.end(), [](const LipKey& a, const LipKey& b) { return a.atMs < b.atMs; });
    _scripts[cueName] = std::move(keys);
}

// With keys of 0.2 at 0 ms and 0.8 at 100 ms, position 50 gives 0.2 and position 150 gives 0.8.
float HeadlessAudioBackend::LipHeight(const AudioPlayer& player) {
    if (player.Status() != PlayerStatus::Playing || player.IsPaused()) return 0;
    auto it = _scripts.find(player.cueName);
    if (it == _scripts.end()) return 0;
    const std::int64_t at = player.Position();
    float height = 0;
    for (const LipKey& key : it->second) {
        if (key.atMs > at) break;
        height = key.height;
    }
    return std::clamp(height, 0.0f, 1.0f);
}

void AudioSystem::InitializeDecrypter(const DecrypterConfig& config) {
    if (config.key.empty()) throw Sys::ArgumentException("The decrypter key is empty.");
    Global().key = config.key;
    Global().decrypter = true;
}

bool AudioSystem::IsDecrypterInitialized() { return Global().decrypter; }
const std::string& AudioSystem::DecrypterKey() { return Global().key; }

void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) { Global().backend = std::move(backend); }

IAudioBackend& AudioSystem::Backend() {
    State& s = Global();
    return s.backend ? *s.backend : *s.headless;
}

HeadlessAudioBackend* AudioSystem::Headless() {
    State& s = Global();
    return s.backend ? nullptr : s.headless.get();
}

std::shared_ptr<CueSheet> AudioSystem::GetCueSheet(const std::string& name) {
    for (const auto& sheet : Global().sheets)
        if (sheet->name == name) return sheet;
    return nullptr;
}

// Players keep their bank through their own pointer. The fresh headless backend has no lip
// scripts, and pointers from an earlier Headless() call become invalid.
void AudioSystem::Reset() {
    State& s = Global();
    s.sheets.clear();
    s.key.clear();
    s.decrypter = false;
    s.backend.reset();
    s.headless = std::make_shared<HeadlessAudioBackend>();
}

std::shared_ptr<CueSheet> AudioRoot::AddCueSheetAsync(const std::string& name, const std::string& acbFile,
                                                      const std::string& awbFile) {
    auto sheet = std::make_shared<CueSheet>();
    sheet->name = name;
    sheet->acbFile = acbFile;
    sheet->awbFile = awbFile;
    auto& sheets = Global().sheets;
    auto it = std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s->name == name; });
    // Replacing in place keeps the registration order. A load still running for the old sheet
    // finishes into that old object, not the new one.
    if (it != sheets.end()) *it = sheet; else sheets.push_back(sheet);
    LoadSheet(sheet).Forget();
    return sheet;
}

void AudioRoot::RemoveCueSheet(const std::string& name) {
    auto& sheets = Global().sheets;
    sheets.erase(std::remove_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s->name == name; }),
                 sheets.end());
}

std::vector<std::shared_ptr<CueSheet>> AudioRoot::CueSheets() const { return Global().sheets; }

// When looping, start time 500, play time 1700 and length 1000 give 2200 % 1000 = 200. Without a
// loop or a cue the sum is not wrapped.
std::int64_t AudioPlayer::Position() const {
    auto at = static_cast<std::int64_t>(startTime) + static_cast<std::int64_t>(_playMs);
    if (loop && _cue && _cue->lengthMs > 0) at %= _cue->lengthMs;
    return at;
}

const CueEntry* AudioPlayer::PlayingCue() const {
    return (_status == PlayerStatus::Prep || _status == PlayerStatus::Playing) ? _cue : nullptr;
}

// Drops the former cue before the lookup, so a failed Play leaves none behind. A bank that refuses
// the current decrypter key ends in Error like a missing cue.
void AudioPlayer::Play() {
    _playMs = 0;
    _bank.reset();
    _cue = nullptr;
    auto sheet = AudioSystem::GetCueSheet(cueSheet);
    const CueEntry* cue = (sheet && !sheet->loading && sheet->bank) ? sheet->bank->Find(cueName) : nullptr;
    if (!cue || !sheet->bank->AcceptsKey(AudioSystem::DecrypterKey())) {
        _status = PlayerStatus::Error;
        return;
    }
    // _cue points into the bank's own list, so the bank must be held as long as the pointer is
    // used.
    _bank = sheet->bank;
    _cue = cue;
    _status = PlayerStatus::Prep;
    AudioSystem::Backend().OnPlay(*this);
}

void AudioPlayer::Stop() {
    // The backend is told while status and cue are still set, so PlayingCue() works inside OnStop.
    // A player already stopped, ended or failed sends no second OnStop.
    if (_status == PlayerStatus::Prep || _status == PlayerStatus::Playing) AudioSystem::Backend().OnStop(*this);
    _status = PlayerStatus::Stop;
    _bank.reset();
    _cue = nullptr;
}

void AudioPlayer::Update() {
    if (_status == PlayerStatus::Prep) {
        _status = PlayerStatus::Playing;  // the first frame of playing adds no time
    } else if (_status == PlayerStatus::Playing && !_paused) {
        _playMs += static_cast<double>(Engine::Time::UnscaledDeltaTime()) * 1000.0;
        // With start time 200 and length 1000 the cue ends once play time reaches 800 ms.
        if (!loop && startTime + _playMs >= static_cast<double>(_cue->lengthMs)) {
            // Set before OnStop, so here the backend sees PlayEnd and PlayingCue() returns null;
            // the bank stays held until the next Play or Stop.
            _status = PlayerStatus::PlayEnd;
            AudioSystem::Backend().OnStop(*this);
            return;
        }
    }
    if (_status == PlayerStatus::Playing) AudioSystem::Backend().OnUpdate(*this);
}

void LipAnalyzer::AttachToPlayer(const Engine::Ref<AudioPlayer>& player) {
    if (!player) throw Sys::ArgumentNullException("The lip analyser needs a player.");
    _player = player;
}

MouthInfo LipAnalyzer::GetInfo() const {
    if (!_player) return {};
    return MouthInfo{AudioSystem::Backend().LipHeight(*_player)};
}

}  // namespace Audio

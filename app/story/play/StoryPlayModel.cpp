/*
 * Plays a story script as a state machine advanced by Update. InitStory picks the script name and
 * ReadScript fills the command queue; from then on each frame either takes a command, types, fades
 * or waits, depending on the state. Results leave through reactive properties and two subjects, so
 * the model knows nothing of the view. An empty queue, a skip and a play that cannot start all end
 * in the same signal, guarded by one flag so that it is sent once.
 */
#include "app/story/play/StoryPlayModel.h"

#include <exception>
#include <limits>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/story/play/StoryConst.h"
#include "platform/core/Debug.h"
#include "platform/core/Utf.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Copies the stretches between the matches: removing "ab" from "xabyab" leaves "xy". The part must
// not be empty, since the search would then find the same place again without end.
std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, start)) {
        out.append(text.substr(start, at - start));
        start = at + part.size();
    }
    out.append(text.substr(start));
    return out;
}

// In UTF-16 a character outside the basic plane takes two units, and the first lies in this range.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The opposite of a replay's negative id; 0 (no story) where the opposite has no 32-bit value.
std::int32_t Opposite(std::int32_t id) {
    // Widened before negating, because the lowest 32-bit value, -2147483648, has no 32-bit
    // opposite. An ordinary replay id such as -70003 simply becomes 70003.
    const std::int64_t opposite = -static_cast<std::int64_t>(id);
    return opposite > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(opposite);
}

}  // namespace

StoryPlayModel::StoryPlayModel() : _storyApi(std::make_shared<StoryAPI>()) {}

void StoryPlayModel::Initialize() {
    _state.SetValue(PlayState::RunScript);
    auto manager = SceneManager::Instance();
    _isTutorial = manager && manager->PrevScene() == SceneConst::Scene::Title && RuntimeData::Instance().IsTutorial();
    SetIsInitialized(true);
}

void StoryPlayModel::Update() {
    if (IsExec()) UpdateCommands();
}

Tasks::Task<bool> StoryPlayModel::InitStory(std::int32_t storyId) {
    _storyId = storyId;
    _commands.clear();
    _sprites.clear();
    if (_storyId < 0) {
        _storyId = Opposite(_storyId);
        RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectStory = _storyId;
        _isReadOnly = true;
    }
    std::string scriptName;
    // The server's record wins over the built-in table, and its TitleKey serves as the script's
    // address.
    if (auto story = RuntimeData::Instance().Storys.GetStoryById(_storyId)) {
        scriptName = story->TitleKey.Value();
    } else if (auto builtIn = StoryConst::StoryId2ScriptName(_storyId)) {
        scriptName = *builtIn;
    } else {
        Sys::Debug::LogError("No script for story " + std::to_string(_storyId));
        co_return false;
    }
    _txtName.SetValue(std::string());
    _txtTyping.SetValue(std::string());
    const bool read = co_await ReadScript(scriptName);
    co_return read;
}

Tasks::Task<bool> StoryPlayModel::ReadScript(std::string textFile) {
    Engine::Ref<StoryPlayModel> self(this);
    std::shared_ptr<Assets::TextAsset> asset;
    try {
        auto loaders = ResourceLoaderManager::Instance();
        if (loaders) asset = co_await loaders->ResourceTextLoader.LoadResourceByAddress(textFile, false);
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    }
    if (!self) co_return false;
    // A missing loader, a failed load and an empty result all arrive here as a null asset.
    if (!asset) {
        Sys::Debug::LogError("The story script cannot be loaded: " + textFile);
        co_return false;
    }
    StoryScript script = StoryScript::Parse(asset->Text());
    if (script.Title) _title.SetValue(*script.Title);
    if (script.FirstImage) {
        Engine::SpritePtr first = co_await GetSprite(*script.FirstImage);
        if (!self) co_return false;
        _imgBg.SetValue(std::move(first));
    }
    _commands.assign(script.Commands.begin(), script.Commands.end());
    // Set only after the queue is filled. UpdateCommands idles until then; otherwise a frame
    // during the load would find the queue empty and complete the story.
    _isReadScript = true;
    co_return true;
}

Tasks::Task<Engine::SpritePtr> StoryPlayModel::GetSprite(std::string name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) co_return it->second;
    Engine::Ref<StoryPlayModel> self(this);
    Engine::SpritePtr sprite;
    try {
        auto loaders = ResourceLoaderManager::Instance();
        if (loaders) sprite = co_await loaders->ResourceImageLoader.LoadResourceByAddress(name, true);
    } catch (const std::exception& e) {
        Sys::Debug::LogError("The story picture cannot be loaded: " + name);
        Sys::Debug::LogException(e);
    }
    if (!self) co_return sprite;
    // A failed load is stored too, as a null picture, so the same address is not requested again
    // until InitStory clears the cache.
    _sprites[name] = sprite;
    co_return sprite;
}

void StoryPlayModel::UpdateCommands() {
    // An open log freezes typing, fades and the automatic advance alike, since all of them are
    // driven from here.
    if (_isShowLog || !_isReadScript) return;
    switch (_state.Value()) {
        case PlayState::RunScript: RunCommands().Forget(); break;
        case PlayState::Typing: TypingText(); break;
        case PlayState::Fade: UpdateFade(); break;
        case PlayState::InputWait: AutoNext(); break;
        case PlayState::Sleep: break;
    }
}

Tasks::Task<void> StoryPlayModel::RunCommands() {
    if (_commands.empty()) {
        Complete().Forget();
        co_return;
    }
    const StoryCommand command = std::move(_commands.front());
    // Removed before any wait, so that the next frame takes the following command and not this one
    // again.
    _commands.pop_front();
    if (command.Word != LmrConst::CmdImage) {
        RunCommand(command);
        co_return;
    }
    // A picture not cached yet loads while the next commands run; the background changes once it is there.
    Engine::Ref<StoryPlayModel> self(this);
    Engine::SpritePtr sprite = co_await GetSprite(command.Arg);
    if (!self) co_return;
    _imgBg.SetValue(std::move(sprite));
}

// Only a fade or a line changes the state; after the other commands it stays RunScript and the
// next frame goes on with the queue. An unknown word does nothing.
void StoryPlayModel::RunCommand(const StoryCommand& command) {
    auto sound = SoundManager::Instance();
    if (command.Word == LmrConst::CmdSe) {
        if (sound) sound->PlaySe(command.Arg);
    } else if (command.Word == LmrConst::CmdVoice) {
        if (sound) sound->PlayVic(command.Arg, false);
    } else if (command.Word == LmrConst::CmdBgm) {
        if (sound) sound->PlayBgm(command.Arg);
    } else if (command.Word == LmrConst::CmdFade) {
        // An argument containing アウト ("out") fades to alpha 1, any other to 0.
        _fadeGo2 = Contains(command.Arg, "アウト") ? 1.0f : 0.0f;
        _state.SetValue(PlayState::Fade);
    } else if (command.Word == LmrConst::CmdName) {
        std::string shown = RemoveAll(command.Arg, StoryConst::DelusionKeyWord);
        _isShowName.SetValue(!shown.empty());
        // The mark is looked for in the raw argument, as it is already gone from the shown name. A
        // key made of the mark alone gives mode 1 with the plate hidden.
        _frameMode.SetValue(Contains(command.Arg, StoryConst::DelusionKeyWord) ? 1 : 0);
        _txtName.SetValue(std::move(shown));
        _txtTyping.SetValue(std::string());
    } else if (command.Word == LmrConst::CmdWords) {
        _txtTypingOrg = command.Arg;
        _txtTypingUnits = Sys::Utf8ToUtf16(_txtTypingOrg);
        _typedUnits = 0;
        _txtTyping.SetValue(std::string());
        _state.SetValue(PlayState::Typing);
        // The log receives the whole line as typing begins, with the name and frame mode left by
        // the last name command.
        _subAddLog.OnNext(LogEntry{_txtName.Value(), _txtTypingOrg, _frameMode.Value()});
    }
}

void StoryPlayModel::ShowTyped() {
    if (_typedUnits >= _txtTypingUnits.size()) {
        _txtTyping.SetValue(_txtTypingOrg);
        return;
    }
    std::size_t shown = _typedUnits;
    // With the units A, high, low and more to follow, a count of 2 shows only "A"; a count of 3
    // shows the complete pair.
    if (shown > 0 && IsHighSurrogate(_txtTypingUnits[shown - 1])) --shown;
    _txtTyping.SetValue(Sys::Utf16ToUtf8(std::u16string_view(_txtTypingUnits).substr(0, shown)));
}

void StoryPlayModel::TypingText() {
    // An empty line passes this test on its first frame and goes straight to waiting.
    if (_typedUnits >= _txtTypingUnits.size()) {
        _state.SetValue(PlayState::InputWait);
    } else if (_timeTyping >= LmrConst::TimeTyping) {
        ++_typedUnits;
        ShowTyped();
        _timeTyping = 0;
    } else {
        _timeTyping += Engine::Time::DeltaTime();
    }
}

void StoryPlayModel::AutoNext() {
    if (!_isAuto.Value()) return;
    _timeAutoNext += Engine::Time::DeltaTime();
    auto sound = SoundManager::Instance();
    const bool voicePlaying = sound && sound->IsPlayVic();
    // The wait runs while the voice is playing, so after a long voice the advance follows as soon
    // as the voice stops.
    if (!voicePlaying && _timeAutoNext > LmrConst::TimeAutoWait) {
        Next();
        _timeAutoNext = 0;
    }
}

void StoryPlayModel::Next() {
    if (auto sound = SoundManager::Instance()) {
        sound->StopTrack(SoundManager::TrackVic);
        sound->StopSeAll();
    }
    switch (_state.Value()) {
        case PlayState::InputWait: _state.SetValue(PlayState::RunScript); break;
        case PlayState::Typing:
            // A full count makes ShowTyped take its whole-line branch.
            _typedUnits = _txtTypingUnits.size();
            ShowTyped();
            _timeTyping = 0;
            _state.SetValue(PlayState::InputWait);
            break;
        // During a command or a fade the call stops the sounds but leaves the state alone.
        default: break;
    }
}

void StoryPlayModel::UpdateFade() {
    float alpha = _fadeAlpha.Value();
    const float step = Engine::Time::DeltaTime() / LmrConst::TimeFade;
    if (alpha < _fadeGo2) alpha = Engine::Mathf::Clamp01(alpha + step);
    if (alpha > _fadeGo2) alpha = Engine::Mathf::Clamp01(alpha - step);
    _fadeAlpha.SetValue(alpha);
    // The exact comparison works because the targets are 0 and 1, the limits of the clamp: from
    // 0.9 a step of 0.25 gives 1.15, clamped to 1, which equals the target.
    if (alpha == _fadeGo2) _state.SetValue(PlayState::RunScript);
}

void StoryPlayModel::Skip() { Complete().Forget(); }

Tasks::Task<void> StoryPlayModel::Complete() {
    if (_isCompleting) co_return;
    // Set before the report is awaited. The state is not Sleep yet, so an empty queue calls
    // Complete again each frame until the answer comes, and those calls must return at once.
    _isCompleting = true;
    Engine::Ref<StoryPlayModel> self(this);
    if (!_isReadOnly) {
        // The wrapper lives as long as its call, whatever becomes of the model.
        std::shared_ptr<StoryAPI> api = _storyApi;
        try {
            const bool reported = co_await api->BrowsedStory(_storyId);
            if (!reported) Sys::Debug::Log("The story read was not reported: " + std::to_string(_storyId));
        } catch (const std::exception& e) {
            Sys::Debug::LogException(e);
        }
        if (!self) co_return;
    }
    _isReadOnly = false;
    // Sleep comes before the signal, so the frame driver has stopped by the time listeners react.
    _state.SetValue(PlayState::Sleep);
    _subEndScript.OnNext(Rx::Unit{});
}

void StoryPlayModel::EndWithoutReport() {
    if (_isCompleting) return;
    // Sharing the flag with Complete keeps a later skip click from reporting a story that was not
    // played.
    _isCompleting = true;
    _isReadOnly = false;
    _state.SetValue(PlayState::Sleep);
    _subEndScript.OnNext(Rx::Unit{});
}

#pragma once
// The story player's state for one play: the parsed script, consumed one command per frame, the typing of the
// current line, the automatic advance, the full-screen fade, the pictures loaded during the play and the
// completion, reported to the server once unless the play is a replay.
//
// State machine (LmrConst::StoryPlayState), driven every frame while the state is not Sleep, except while the log
// is open or the script is not parsed yet: RunScript runs the next command (Typing after a line, Fade after a
// fade, RunScript after the others, the completion when none is left); Typing adds one UTF-16 unit of the line
// every TimeTyping seconds (a frame that adds one does not count its time) and goes to InputWait once the whole
// line shows; InputWait advances by itself with auto on; Fade moves the alpha toward its target by
// delta / TimeFade and goes back to RunScript on reaching it. The label never shows half of a surrogate pair: it
// shows the line up to its last whole character while the count goes on by units.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "app/api/StoryAPI.h"
#include "app/common/state/LmrConst.h"
#include "app/story/play/StoryScript.h"
#include "framework/ModelBase.h"
#include "platform/engine/Sprite.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class StoryPlayModel final : public Orvane::ModelBase {
public:
    using PlayState = LmrConst::StoryPlayState;
    struct LogEntry {
        std::string Name;
        std::string Text;
        int FrameMode = 0;
    };

    StoryPlayModel();

    Rx::ReadOnlyReactiveProperty<std::string> Title() const { return _title; }
    Rx::ReadOnlyReactiveProperty<Engine::SpritePtr> ImgBg() const { return _imgBg; }
    Rx::ReadOnlyReactiveProperty<std::string> TxtName() const { return _txtName; }
    Rx::ReadOnlyReactiveProperty<std::string> TxtTyping() const { return _txtTyping; }
    Rx::ReadOnlyReactiveProperty<int> FrameMode() const { return _frameMode; }
    Rx::ReadOnlyReactiveProperty<bool> IsShowName() const { return _isShowName; }
    Rx::ReadOnlyReactiveProperty<float> FadeAlpha() const { return _fadeAlpha; }
    Rx::ReadOnlyReactiveProperty<PlayState> State() const { return _state; }
    Rx::ReadOnlyReactiveProperty<bool> IsAuto() const { return _isAuto; }
    Rx::Observable<Rx::Unit> OnEndScript() const { return _subEndScript; }
    Rx::Observable<LogEntry> OnAddLog() const { return _subAddLog; }

    bool IsExec() const { return _state.Value() != PlayState::Sleep; }
    bool IsShowLog() const { return _isShowLog; }
    void SetIsShowLog(bool value) { _isShowLog = value; }
    bool IsTutorial() const { return _isTutorial; }
    void SetIsTutorial(bool value) { _isTutorial = value; }

    // Scene start: RunScript (the driver waits for the parsed script); IsTutorial := the scene before this one is
    // the title and the player is in the tutorial.
    void Initialize() override;
    // Prepares the play of a story: the queue and the picture cache emptied, a negative id played as its
    // opposite (stored as the play record's SelectStory, not reported), the script name from the server's record
    // of the id, else from the built-in table, and the script read. False, after an error line, when the id has
    // no script name or the script cannot be loaded: the play cannot start.
    Tasks::Task<bool> InitStory(std::int32_t storyId);
    // The user's or the automatic advance: stops the voice track and every effect, then InputWait -> RunScript,
    // Typing -> the whole line at once and InputWait.
    void Next();
    void SwitchAuto() { _isAuto.SetValue(!_isAuto.Value()); }
    // Starts the completion without waiting for it.
    void Skip();
    // Once per play (later calls return at once): the report of the story read unless a replay (its result
    // changes nothing), then Sleep and the end signal.
    Tasks::Task<void> Complete();
    // Ends a play that cannot start: Sleep and the end signal, without the report.
    void EndWithoutReport();
    // The picture at the address, cached for the play; none (logged) when it cannot be loaded.
    Tasks::Task<Engine::SpritePtr> GetSprite(std::string name);
    // Loads and parses the script: the title at once, the first picture awaited and shown, the commands queued.
    Tasks::Task<bool> ReadScript(std::string textFile);
    void UpdateCommands();
    Tasks::Task<void> RunCommands();
    void TypingText();
    void AutoNext();
    void UpdateFade();

    // What the play stands on (tests, tools).
    std::int32_t StoryId() const { return _storyId; }
    bool IsReadOnly() const { return _isReadOnly; }
    bool IsReadScript() const { return _isReadScript; }
    const std::deque<StoryCommand>& Commands() const { return _commands; }
    std::size_t CachedSpriteCount() const { return _sprites.size(); }

protected:
    // The per-frame driver.
    void Update() override;

private:
    void RunCommand(const StoryCommand& command);
    void ShowTyped();

    Rx::ReactiveProperty<std::string> _title{std::string()};
    Rx::ReactiveProperty<Engine::SpritePtr> _imgBg{Engine::SpritePtr()};
    Rx::ReactiveProperty<std::string> _txtName{std::string()};
    Rx::ReactiveProperty<std::string> _txtTyping{std::string()};
    Rx::ReactiveProperty<int> _frameMode{0};
    Rx::ReactiveProperty<bool> _isShowName{true};
    Rx::ReactiveProperty<float> _fadeAlpha{0.0f};
    Rx::ReactiveProperty<PlayState> _state{PlayState::Sleep};
    Rx::ReactiveProperty<bool> _isAuto{false};
    Rx::Subject<Rx::Unit> _subEndScript;
    Rx::Subject<LogEntry> _subAddLog;

    std::int32_t _storyId = 0;
    bool _isReadScript = false;
    std::string _txtTypingOrg;
    std::u16string _txtTypingUnits;  // the current line in UTF-16 units
    std::size_t _typedUnits = 0;     // the units typed so far
    float _timeTyping = 0;
    float _timeAutoNext = 0;
    float _fadeGo2 = 0;
    std::deque<StoryCommand> _commands;
    std::map<std::string, Engine::SpritePtr> _sprites;
    bool _isShowLog = false;
    bool _isTutorial = false;
    bool _isReadOnly = false;
    bool _isCompleting = false;
    std::shared_ptr<StoryAPI> _storyApi;
};

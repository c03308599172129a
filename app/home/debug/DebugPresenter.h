#pragma once
// The home debug menu's presenter. It binds the menu's numbered buttons (developer grants through the server's
// debug endpoint with the master checks of the unlock walks, the tapping game's controls, the jumps to the
// developer scenes and into any story), collects the story titles, reloads the sound tracks once the home scene
// is ready and feeds the dance-log panel from the songs tab's streams while that panel is active. The menu is
// never shown: ShowDebugMenu and SwitchDebugMenu hide it whatever they are asked.
//
// Presenters it drives (the tapping game, the songs tab) are looked up on the event bus when needed; without
// one its step does nothing. A master row a walk needs and lacks is logged at error level and that id is refused;
// a grant the server refuses has shown the call queue's error dialog, and a walk goes on with the next id.

#include <cstdint>
#include <map>
#include <string>

#include "app/home/debug/DebugModel.h"
#include "app/home/debug/DebugView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class DebugPresenter final : public Orvane::PresenterBase {
public:
    // The buttons that relabel themselves.
    static constexpr std::int32_t DbgCostume2nd = 9;
    static constexpr std::int32_t DbgStoryLabel = 17;
    // The story titles: the text ids from StoryTitleFirst to StoryTitleLast; the story jump starts at 70001.
    static constexpr std::int32_t StoryTitleFirst = 70000;
    static constexpr std::int32_t StoryTitleLast = 71000;
    static constexpr std::int32_t FirstStoryId = 70001;
    // Button 1's walk: the items from 30000 up to 60000.
    static constexpr std::int32_t UnlockItemFirst = 30000;
    static constexpr std::int32_t UnlockItemLast = 60000;

    // Set in the scene.
    Engine::Ref<DebugModel> _model;
    Engine::Ref<DebugView> _view;

    // Reloads the sound tracks and binds the dance log.
    void OnInitializedScene() override;
    // Both hide the menu (the home screen's debug button and the tapping game's leave-home routine call them).
    void SwitchDebugMenu();
    void ShowDebugMenu(bool isShow);
    // Logs "デバッグアイテム追加:{itemId} add:{num}" and starts the grant without waiting.
    void AddItemNum(std::int32_t itemId, std::int32_t num);
    // Starts a grant of the song when the user does not own it.
    void UnlockSong(std::int32_t songId);
    // The story titles of the master text table (Japanese), and the last of their ids.
    void InitStoryTitles();

    const std::map<std::int32_t, std::string>& StoryTitles() const { return _storyTitles; }
    std::int32_t SelectStoryId() const { return _selectStoryId; }
    std::int32_t LastStoryId() const { return _lastStoryId; }

    // The walks of buttons 0 to 2, as their presses run them: the song unlock (its grants started at once), the
    // costume, accessory and spot unlock and the classmates (one grant at a time).
    void UnlockSongs();
    Tasks::Task<void> UnlockItems();
    Tasks::Task<void> AddClassmates();
    // Button 3: one new bonus heart a frame for 64 frames.
    Tasks::Task<void> AddBonusHearts();
    // Button 17: the next story (after the last title back to the first), its title on the button.
    void NextStory();

protected:
    void Initialize() override;

private:
    void BindButtons();
    Tasks::Task<void> Grant(std::int32_t itemId, std::int32_t count);
    std::string StoryTitle(std::int32_t storyId) const;

    std::map<std::int32_t, std::string> _storyTitles;
    std::int32_t _selectStoryId = FirstStoryId;
    std::int32_t _lastStoryId = FirstStoryId;
};

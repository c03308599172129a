#pragma once
// The least forms of the home screen's other presenters that the tapping presenter reads or calls, until the
// home screen's own presenters replace them. Each is a presenter on the event bus, ready at once; the Home
// scene's builder places them under its root (PlaceHomeStandIns).
//   HomePresenter         registers the scene as Home, empties the effect pools at its start, builds them and
//                         reveals the screen once the scene is ready, records the talk priorities it is given
//   BottomBarPresenter    a fixed bottom-bar position
//   TabMissionPresenter   adds mission progress to the play record's four counters
//   TabAccessoryPresenter whether an accessory is being dragged: false unless set
//   TabSongPresenter      counts the refreshes of the song rows
//   DebugPresenter        records the calls that hide the debug menu

#include <cstdint>
#include <vector>

#include "framework/PresenterBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class HomePresenter final : public Orvane::PresenterBase {
public:
    void OnInitializedScene() override;
    // The heroine's next talk is about this item.
    void SetPriorityTalk(std::int32_t itemId) { _priorityTalks.push_back(itemId); }
    // The item ids handed to SetPriorityTalk, in order.
    const std::vector<std::int32_t>& PriorityTalks() const { return _priorityTalks; }

protected:
    void Initialize() override;

private:
    std::vector<std::int32_t> _priorityTalks;
};

class BottomBarPresenter final : public Orvane::PresenterBase {
public:
    // The bar's base position in world units.
    static constexpr Engine::Vector2 DefaultPosBottomBar{0.0f, -6.5f};
    Engine::Vector2 PosBottomBar() const { return DefaultPosBottomBar; }

protected:
    void Initialize() override { SetIsInitialized(true); }
};

class TabMissionPresenter final : public Orvane::PresenterBase {
public:
    static constexpr std::int32_t ConditionTapD = 104;
    static constexpr std::int32_t ConditionTapF = 210;
    static constexpr std::int32_t ConditionTapE = 310;
    static constexpr std::int32_t ConditionWin = 217;
    // Adds count to the play record's counter of the condition type (TapCountD, TapCountF, TapCountE, WinCount);
    // any other type is ignored. The record is not written here.
    void AddCondition(std::int32_t conditionType, std::int32_t count);

protected:
    void Initialize() override { SetIsInitialized(true); }
};

class TabAccessoryPresenter final : public Orvane::PresenterBase {
public:
    bool IsAccessoryDrag() const { return _isAccessoryDrag; }
    void SetAccessoryDrag(bool isDrag) { _isAccessoryDrag = isDrag; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    bool _isAccessoryDrag = false;
};

class TabSongPresenter final : public Orvane::PresenterBase {
public:
    void CheckSongItems() { ++_checkSongItemsCalls; }
    int CheckSongItemsCalls() const { return _checkSongItemsCalls; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    int _checkSongItemsCalls = 0;
};

class DebugPresenter final : public Orvane::PresenterBase {
public:
    // Hides the debug menu whatever the argument; here it only records the argument.
    void ShowDebugMenu(bool isShow) { _showDebugMenuCalls.push_back(isShow); }
    const std::vector<bool>& ShowDebugMenuCalls() const { return _showDebugMenuCalls; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    std::vector<bool> _showDebugMenuCalls;
};

// Places the six presenters above on one object under the scene root.
void PlaceHomeStandIns(Engine::GameObject& root);

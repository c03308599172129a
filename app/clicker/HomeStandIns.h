#pragma once
// The least forms of the home screen's other presenters that the tapping presenter reads or calls, until the
// home screen's own presenters replace them. Each is a presenter on the event bus, ready at once; the Home
// scene's builder places them under its root (PlaceHomeStandIns).
//   HomePresenter         registers the scene as Home, empties the effect pools at its start, builds them and
//                         reveals the screen once the scene is ready, records the talk priorities it is given
//                         and the songs it is asked to download (no download ever runs)
//   BottomBarPresenter    a fixed bottom-bar position
//   DebugPresenter        records the calls that hide the debug menu

#include <cstdint>
#include <vector>

#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class HomePresenter final : public Orvane::PresenterBase {
public:
    void OnInitializedScene() override;
    // The heroine's next talk is about this item.
    void SetPriorityTalk(std::int32_t itemId) { _priorityTalks.push_back(itemId); }
    // The item ids handed to SetPriorityTalk, in order.
    const std::vector<std::int32_t>& PriorityTalks() const { return _priorityTalks; }
    // A song download is running: never here.
    bool IsDownloading() const { return false; }
    // Records the song and completes.
    Tasks::Task<void> DownloadSong(std::int32_t songId);
    // The song ids handed to DownloadSong, in order.
    const std::vector<std::int32_t>& DownloadedSongs() const { return _downloadedSongs; }

protected:
    void Initialize() override;

private:
    std::vector<std::int32_t> _priorityTalks;
    std::vector<std::int32_t> _downloadedSongs;
};

class BottomBarPresenter final : public Orvane::PresenterBase {
public:
    // The bar's base position in world units.
    static constexpr Engine::Vector2 DefaultPosBottomBar{0.0f, -6.5f};
    Engine::Vector2 PosBottomBar() const { return DefaultPosBottomBar; }

protected:
    void Initialize() override { SetIsInitialized(true); }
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

// Places the presenters above on one object under the scene root.
void PlaceHomeStandIns(Engine::GameObject& root);

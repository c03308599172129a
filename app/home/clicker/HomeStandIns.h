#pragma once
// The least forms of the home scene's presenters whose screens come later. Each is a presenter on the event
// bus, ready at once; the Home scene's builder places them under its root (PlaceHomeStandIns).
//   DebugPresenter        records the calls that hide or switch the debug menu
//   ShopPresenter         records the states the shop is opened in

#include <cstdint>
#include <vector>

#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"
#include "platform/engine/GameObject.h"

// The shop overlay's states that other screens open it in.
struct ShopConst {
    static constexpr std::int32_t ShopPortal = 10;
    static constexpr std::int32_t GemMenu = 30;
    static constexpr std::int32_t TradeMenu = 60;
};

class DebugPresenter final : public Orvane::PresenterBase {
public:
    // Hides the debug menu whatever the argument; here it only records the argument.
    void ShowDebugMenu(bool isShow) { _showDebugMenuCalls.push_back(isShow); }
    const std::vector<bool>& ShowDebugMenuCalls() const { return _showDebugMenuCalls; }
    void SwitchDebugMenu() { ++_switchCalls; }
    int SwitchCalls() const { return _switchCalls; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    std::vector<bool> _showDebugMenuCalls;
    int _switchCalls = 0;
};

class ShopPresenter final : public Orvane::PresenterBase {
public:
    void OpenShop(std::int32_t state) { _openedStates.push_back(state); }
    const std::vector<std::int32_t>& OpenedStates() const { return _openedStates; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    std::vector<std::int32_t> _openedStates;
};

// Places the presenters above on one object under the scene root.
void PlaceHomeStandIns(Engine::GameObject& root);

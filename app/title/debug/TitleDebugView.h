#pragma once
// The title debug panel's view: the panel root with the reset button, the change-server button and the drop-down
// of server names. The panel is never shown: Initialize deactivates its root and nothing activates it.

#include <cstdint>
#include <span>
#include <string>

#include "app/common/ui/CommonButton.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"
#include "platform/rx/Observable.h"

class TitleDebugView final : public Orvane::ViewBase<> {
public:
    // Set in the scene.
    Engine::Ref<Engine::GameObject> _objTitleDebugView;
    Engine::Ref<CommonButton> _btnResetUser;
    Engine::Ref<CommonButton> _btnChangeServer;
    Engine::Ref<Engine::UI::Dropdown> _drpServerName;

    // Deactivates the panel root; one option per server name, in order; the option selectServerId selected.
    void Initialize(std::int32_t selectServerId, std::span<const std::string> serverNames);
    Rx::Observable<Rx::Unit> OnResetUser() const;
    // Each click carries the index of the option selected at that moment.
    Rx::Observable<std::int32_t> OnChangeServer() const;
};

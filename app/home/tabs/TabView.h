#pragma once
// The base of the home screen's tab views: the object that holds the tab's whole panel. The bottom bar opens
// and closes a tab through its presenter (TabPresenter::SetTabActive), which shows or hides that panel.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class TabView : public Engine::Component {
public:
    // Does nothing here; the tab views with a start-up of their own override it and call it first.
    virtual void Initialize() {}
    // Activates or deactivates the panel object.
    void ShowCanvas(bool isShow);

    Engine::Ref<Engine::GameObject> _canvas;
};

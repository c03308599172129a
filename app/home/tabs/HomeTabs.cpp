/*
 * Creates a panel stretched over the tab area and deactivates it before returning it, so the
 * caller must activate it.
 */
#include "app/home/tabs/HomeTabs.h"

#include "platform/engine/UiBuild.h"

Engine::Ref<Engine::GameObject> HomeTabs::MakeEmptyPanel(Engine::GameObject& tabArea, const char* name) {
    auto panel = Engine::UI::MakeRect(tabArea, name, Engine::UI::Place::Fill());
    panel->GetGameObject().SetActive(false);
    return Engine::Ref<Engine::GameObject>(panel->GetGameObject());
}

#pragma once
// How the home scene's builder places its six tabs. Each tab places its presenter (with its model) under the
// presenters' object and builds its view, whose panel goes under the tab area of the home canvas (the region
// above the bottom bar, shared by all tabs; a panel fills it). Every panel starts hidden: the bottom bar opens
// one tab at a time. Each function lives beside its tab's presenter.

#include "platform/engine/GameObject.h"

namespace HomeTabs {

void PlaceLumora(Engine::GameObject& presenters, Engine::GameObject& tabArea);
void PlaceMission(Engine::GameObject& presenters, Engine::GameObject& tabArea);
void PlaceSong(Engine::GameObject& presenters, Engine::GameObject& tabArea);
void PlaceCostume(Engine::GameObject& presenters, Engine::GameObject& tabArea);
void PlaceAccessory(Engine::GameObject& presenters, Engine::GameObject& tabArea);
void PlaceSpot(Engine::GameObject& presenters, Engine::GameObject& tabArea);

// A hidden panel filling the tab area, named after the tab; what a tab without its own layout shows.
Engine::Ref<Engine::GameObject> MakeEmptyPanel(Engine::GameObject& tabArea, const char* name);

}  // namespace HomeTabs

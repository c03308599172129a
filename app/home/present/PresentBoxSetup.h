#pragma once
// The present box in the Home scene: its templates (the box and its row) and its content under the scene's root
// (PlaceInHome): the box's prototype view with its dialog presenter, and an object "PresentBox" with the model
// and the presenter, which the home screen's box button finds on the event bus.
//
//   PresentBoxSetup::PlaceInHome(root);                                        // in the Home builder
//   if (auto box = Orvane::Events::GetReference<PresentBoxPresenter>()) box->OpenPresentBoxDialog();

#include "app/home/present/PresentBoxPresenter.h"
#include "platform/engine/GameObject.h"

class PresentBoxSetup {
public:
    // Registers the two templates (a template already registered stays as it is).
    static void RegisterTemplates();
    // Registers the templates when needed, then places the box.
    static Engine::Ref<PresentBoxPresenter> PlaceInHome(Engine::GameObject& root);
};

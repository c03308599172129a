#pragma once
// The tutorial's template (registered by HelpSetup::Register).
//   TutorialSetup::TemplatePath: the overlay with its presenter, model and views, made by whoever plays the
//   tutorial under a parent of its own: a canvas of its own, sorted above the home screen's dialogs (250) and
//   below the common dialogs (300), so the help pages the tutorial opens stay usable over it. Its parent must
//   not lie inside a camera's canvas: the overlay would then sort below every screen-space canvas.
//   The home presenter plays it (HomePresenter::FastTutorial; "--open Home:Tutorial").

#include <vector>

#include "app/home/tutorial/TutorialPresenter.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"

class TutorialSetup {
public:
    static constexpr const char* TemplatePath = "Prefabs/Tutorial/Tutorial";
    static constexpr int SortingOrder = 250;
    // The balloon's size; its anchored position is taken from the screen's centre.
    static constexpr float BalloonWidth = 960, BalloonHeight = 260;

    static void Register();
    // The template's builder.
    static void BuildTutorial(Engine::GameObject& root);
    // The presenter found on the event bus, or one made from the template under `parent`.
    static Engine::Ref<TutorialPresenter> EnsurePresenter(Engine::GameObject* parent);
};

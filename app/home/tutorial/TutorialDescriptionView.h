#pragma once
// The tutorial's speech balloon: its text, its height on the screen and the arrow on its top or bottom edge.

#include <memory>
#include <string>

#include "framework/ViewBase.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiGraphics.h"

class TutorialDescriptionViewParameter {
public:
    float BalloonPosY = 0;
    float ArrowPosX = 0;
    bool IsTopPosArrow = false;
    std::string DescriptionString;
    bool IsActive = false;
};

class TutorialDescriptionView : public Orvane::ViewBase<TutorialDescriptionViewParameter> {
public:
    using Orvane::ViewBase<TutorialDescriptionViewParameter>::Refresh;
    // The balloon shows exactly when active; then its text, its anchored position (0, BalloonPosY), and the top
    // or the bottom arrow at local x ArrowPosX.
    void Refresh(std::shared_ptr<TutorialDescriptionViewParameter> param) override;
    // Refreshes only (no caller).
    void Initialize(std::shared_ptr<TutorialDescriptionViewParameter> param) { Refresh(std::move(param)); }

    // Authored by the template builder.
    Engine::Ref<Engine::RectTransform> _tutorialDescriptionRectTransform;
    Engine::Ref<Engine::UI::Text> _tutorialDescription;
    Engine::Ref<Engine::GameObject> _topArrow;
    Engine::Ref<Engine::GameObject> _bottomArrow;
};

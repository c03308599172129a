#pragma once
// The download overlay: a progress bar, the percentage and the finished and planned file counts over a
// full-screen back that blocks the touches of the screen below while it is shown. A hidden overlay keeps its last
// texts.

#include <memory>
#include <string>

#include "app/title/download/DownloadSceneViewParameter.h"
#include "framework/ViewBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"

class DownloadSceneView final : public Orvane::ViewBase<DownloadSceneViewParameter> {
public:
    // The overlay's sorting order: above everything else of the title scene (the scene fade stays above it).
    static constexpr int SortingOrder = 5000;
    // Builds the overlay's own canvas under parent; the view sits on the canvas.
    static Engine::Ref<DownloadSceneView> Build(Engine::GameObject& parent);

    void Initialize(std::shared_ptr<DownloadSceneViewParameter> param) { Refresh(std::move(param)); }
    // Touch blocking = IsActive; hidden: alpha 0 and nothing else changes; shown: alpha 1, the percentage (the
    // whole number of Rate × 100, rounded down), both counts and the bar.
    void Refresh(std::shared_ptr<DownloadSceneViewParameter> param) override;
    using Orvane::ViewBase<DownloadSceneViewParameter>::Refresh;

    // Authored by the builder.
    std::string _parcentageFormat = "{0}%";
    std::string _numberFormat = "{0:D4}";
    Engine::Ref<Engine::UI::Text> _percentageText;
    Engine::Ref<Engine::UI::Slider> _downloadBar;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::UI::Text> _numberDownloadedText;
    Engine::Ref<Engine::UI::Text> _numberTotalText;
};

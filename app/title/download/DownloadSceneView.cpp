/*
 * Builds the overlay's widgets in code and shows one parameter object at a time. Build creates a
 * canvas, places the view and a CanvasGroup on it, and stores the widgets that Refresh later
 * writes to. The CanvasGroup alone decides visibility and touch blocking, so the objects stay
 * active while the overlay is hidden. Refresh skips a widget whose reference is unset.
 */
#include "app/title/download/DownloadSceneView.h"

#include <cmath>

#include "app/common/state/LmrConst.h"
#include "platform/core/Format.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The overlay's own sizes, on the 1080 x 1920 reference canvas.
constexpr float PanelWidth = 860, PanelHeight = 360;
// Positions are offsets from the panel's centre, so with a height of 360 everything has to stay
// within 180 either way.
constexpr float BarWidth = 720, BarHeight = 40, BarY = -20;
// CountX mirrors the two counts around the slash: each is 200 wide and centred at 140, so it
// covers 40 to 240 on its side. The slash, 60 wide, covers -30 to 30, which leaves a gap of 10.
constexpr float PercentY = 80, CountY = -110, CountWidth = 200, CountHeight = 60, CountX = 140;
constexpr int PercentFontSize = 64, CountFontSize = 40;
constexpr Color BackColor{0, 0, 0, 0.7f};
constexpr Color PanelColor = Color::White();
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color BarFillColor = LmrConst::ColorEnableBtn;
constexpr Color BarBaseColor = LmrConst::ColorDisableBtn;

}  // namespace

Engine::Ref<DownloadSceneView> DownloadSceneView::Build(Engine::GameObject& parent) {
    // The canvas gets its own sorting order, so the overlay's place in front does not depend on
    // where parent sits.
    auto canvas = UI::MakeCanvas("DownloadCanvas", SortingOrder, &parent);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<DownloadSceneView>();
    view->_canvasGroup = canvas->GetGameObject().AddComponent<Engine::CanvasGroup>();
    view->_canvasGroup->SetAlpha(0.0f);  // hidden, letting touches through, until the presenter shows it
    view->_canvasGroup->SetBlocksRaycasts(false);

    // The back takes every touch while the overlay is shown.
    UI::MakeImage(canvas, "Back", UI::Place::Fill(), BackColor);
    // Created after the back, so it is drawn on top of it; the texts and the bar are children of
    // the panel.
    auto panel = UI::MakeImage(canvas, "Panel", UI::Place::Center(PanelWidth, PanelHeight), PanelColor);
    view->_percentageText = UI::MakeText(panel, "Percentage", UI::Place::Center(BarWidth, 90, 0, PercentY), "0%",
                                         PercentFontSize, TextColor);
    view->_downloadBar = UI::MakeSlider(panel, "DownloadBar", UI::Place::Center(BarWidth, BarHeight, 0, BarY));
    // The slider only displays progress; left interactable, a touch could drag it.
    view->_downloadBar->SetInteractable(false);
    // The track is looked up by its child name. If that child or its image is missing, the slider
    // keeps its own colour and the build goes on.
    if (auto background = view->_downloadBar->GetGameObject().GetTransform().Find("Background"))
        if (auto image = background->GetComponent<UI::Image>()) image->SetColor(BarBaseColor);
    if (auto fill = view->_downloadBar->FillRect())
        if (auto image = fill->GetComponent<UI::Image>()) image->SetColor(BarFillColor);
    // The starting text has four digits, like the output of _numberFormat, so the first refresh
    // does not change the width.
    view->_numberDownloadedText = UI::MakeText(panel, "NumberDownloaded",
                                               UI::Place::Center(CountWidth, CountHeight, -CountX, CountY), "0000",
                                               CountFontSize, TextColor);
    UI::MakeText(panel, "Slash", UI::Place::Center(60, CountHeight, 0, CountY), "/", CountFontSize, TextColor);
    view->_numberTotalText = UI::MakeText(panel, "NumberTotal", UI::Place::Center(CountWidth, CountHeight, CountX, CountY),
                                          "0000", CountFontSize, TextColor);
    return view;
}

void DownloadSceneView::Refresh(std::shared_ptr<DownloadSceneViewParameter> param) {
    // The base class receives every parameter first, even a null one; a null then leaves the
    // widgets as they are.
    Orvane::ViewBase<DownloadSceneViewParameter>::Refresh(param);
    if (!param) return;
    // Done before the hidden case returns, because a hidden overlay must also give touches back to
    // the screen below.
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(param->IsActive);
    if (!param->IsActive) {
        if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
        return;
    }
    if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
    // Rounding down keeps 100% from showing early: a rate of 0.756 gives 75 and 0.999 gives 99.
    const auto percent = static_cast<std::int32_t>(std::floor(param->Rate * 100.0f));
    if (_percentageText) _percentageText->SetText(Sys::Format(_parcentageFormat, percent));
    // The format pads to four digits, so 7 reads 0007.
    if (_numberDownloadedText) _numberDownloadedText->SetText(Sys::Format(_numberFormat, param->NumberDownloaded));
    if (_numberTotalText) _numberTotalText->SetText(Sys::Format(_numberFormat, param->NumberTotal));
    if (_downloadBar) _downloadBar->SetValue(param->Rate);
}

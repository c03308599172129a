/*
 * Builds the logo screen in code and offers the presenter small setters over it. Build stacks the
 * canvas children from back to front (background, logo, caution, fill, touch button) and hands
 * their references to the view; afterwards the setters only switch panels, write the text or
 * recolour the fill. A setter skips a reference that is not set, while OnTouchScreen needs the
 * button to exist.
 */
#include "app/title/logo/LogoView.h"

#include "app/common/state/LmrConst.h"
#include "app/common/state/VersionConst.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The screen's own sizes, on the 1080 x 1920 reference canvas.
constexpr int SortingOrder = 0;
constexpr float LogoMarkSize = 360;
constexpr float TitleHeight = 140, TitleY = -300;
constexpr float CautionInset = 90;
constexpr int TitleFontSize = 72, CautionFontSize = 40;
constexpr Color Background = Color::White();
constexpr Color LogoMarkColor = LmrConst::ColorEnableBtn;
constexpr Color TextColor = LmrConst::ColorFontNormal;

}  // namespace

Engine::Ref<LogoView> LogoView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("LogoCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<LogoView>();
    UI::MakeImage(canvas, "Background", UI::Place::Fill(), Background);

    auto logo = UI::MakeRect(canvas, "Logo", UI::Place::Fill());
    UI::MakeImage(logo, "Mark", UI::Place::Center(LogoMarkSize, LogoMarkSize, 0, 80), LogoMarkColor,
                  std::make_shared<Engine::Sprite>("logo", 360, 360));
    UI::MakeText(logo, "Title", UI::Place::Center(900, TitleHeight, 0, TitleY), VersionConst::AppName, TitleFontSize, TextColor);
    view->_objLogo = logo->GameObjectRef();

    auto caution = UI::MakeRect(canvas, "Caution", UI::Place::Fill());
    view->_txtCaution = UI::MakeText(caution, "Text", UI::Place::Fill(CautionInset), "", CautionFontSize, TextColor);
    view->_objCaution = caution->GameObjectRef();
    // Both panels fill the canvas, so the caution starts hidden and would otherwise overlap the
    // logo.
    caution->GetGameObject().SetActive(false);

    view->_imgFill = UI::MakeImage(canvas, "Fill", UI::Place::Fill(), Color::Black());
    view->_imgFill->SetRaycastTarget(false);

    // Alpha 0 keeps the image invisible but still gives the button a full-screen area; being made
    // last, it lies above the fill.
    auto screen = UI::MakeImage(canvas, "BtnScreen", UI::Place::Fill(), Color(0, 0, 0, 0));
    view->_btnScreen = screen->GetGameObject().AddComponent<CommonButton>();
    return view;
}

void LogoView::Initialize() {
    // The whole colour is set here because SetFillAlpha later changes only its alpha.
    _colFill = Color(0, 0, 0, 1);
    if (_imgFill) _imgFill->SetColor(_colFill);
    if (_btnScreen) _btnScreen->ClickSe.clear();
    ShowLogo(true);
}

void LogoView::SetCautionText(const std::string& text) {
    if (_txtCaution) _txtCaution->SetText(text);
}

void LogoView::SetFillAlpha(float alpha) {
    // The value is not clamped: 0.25 gives black at a quarter strength, and the caller keeps it
    // between 0 and 1.
    _colFill.a = alpha;
    if (_imgFill) _imgFill->SetColor(_colFill);
}

void LogoView::ShowLogo(bool isShow) {
    if (_objLogo) _objLogo->SetActive(isShow);
}

void LogoView::ShowCaution(bool isShow) {
    if (_objCaution) _objCaution->SetActive(isShow);
}

Rx::Observable<Rx::Unit> LogoView::OnTouchScreen() { return _btnScreen->OnClickAsObservable(); }

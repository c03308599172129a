/*
 * Builds the whole story screen in code and then acts as a set of small setters over it. Build
 * creates the parts and stores their references in the view; the order of creation is also the
 * stacking order, so what is made later lies above what was made before. Initialize wires the log
 * buttons and records where the arrow rests, which Update then needs on each frame. The setters
 * pass over a part that has no reference. The log's rows are held in _logItems, and the height of
 * the scrolled content is worked out from their number.
 */
#include "app/story/play/StoryPlayView.h"

#include <cmath>

#include "app/common/sound/SoundConst.h"
#include "app/common/state/LmrConst.h"
#include "app/story/StoryLook.h"
#include "app/story/play/LogItem.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The screen's own sizes, on the 1080 x 1920 reference canvas.
constexpr int SortingOrder = 0;
// The box stands on its lower edge, centred: it covers heights 60 to 60 + 440 = 500 and leaves
// (1080 - 1020) / 2 = 30 free at either side.
constexpr float BoxWidth = 1020, BoxHeight = 440, BoxBottom = 60;
constexpr float TopButtonsHeight = 120;
constexpr int TitleFontSize = 44, NameFontSize = 40, LineFontSize = 44, ButtonFontSize = 36;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color NoPictureColor{0.16f, 0.14f, 0.18f, 1};
// Indexed by frame mode, as PlateColors is: a new mode needs an entry in both tables.
constexpr Color BoxColors[StoryPlayView::FrameModeCount] = {Color{1, 1, 1, 0.92f}, Color{0.86f, 0.88f, 1, 0.92f}};
constexpr Color PlateColors[StoryPlayView::FrameModeCount] = {LmrConst::ColorEnableBtn, Color::FromBytes(122, 116, 214)};

// The image is the area that takes the press, so the label's raycast target is switched off. With
// an empty label no text is made, which lets the caller put its own texts on the button.
Engine::Ref<CommonButton> MakeCommonButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                           const std::string& label, Color color) {
    auto image = UI::MakeImage(parent, name, place, color);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    if (!label.empty()) {
        auto text = UI::MakeText(image, "Label", UI::Place::Fill(), label, ButtonFontSize, Color::White());
        text->SetRaycastTarget(false);
    }
    return button;
}

}  // namespace

Engine::Ref<StoryPlayView> StoryPlayView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("StoryPlayCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<StoryPlayView>();
    auto screen = UI::MakeRect(canvas, "Root", UI::Place::Fill());
    view->_objRoot = screen->GameObjectRef();

    view->_imgBg = UI::MakeImage(screen, "Bg", UI::Place::Fill(), NoPictureColor);
    // Shifted down by 120 + 10 = 130, which clears the row of top buttons.
    view->_txtTitle = UI::MakeText(screen, "Title", UI::Place::Top(90, 0).At(0, -TopButtonsHeight - 10), "",
                                   TitleFontSize, Color::White());
    view->_txtTitle->SetRaycastTarget(false);

    // The text box: one frame per mode, the name plate with its tail, the line and the arrow.
    auto box = UI::MakeRect(screen, "TextBox",
                            UI::Place::Anchored({0.5f, 0}, BoxWidth, BoxHeight, 0, BoxBottom).Pivot({0.5f, 0}));
    // Both frames exist from the start and only mode 0's is active, in step with the plate and the
    // tail, which are given the sprites of index 0 below. The mode number in the sprite names
    // keeps the two modes' sprites apart.
    for (int mode = 0; mode < FrameModeCount; ++mode) {
        const auto index = static_cast<std::size_t>(mode);
        const std::string suffix = std::to_string(mode);
        auto body = UI::MakeImage(box, "Body" + suffix, UI::Place::Fill(), BoxColors[mode]);
        view->_objBody[index] = body->GameObjectRef();
        body->GetGameObject().SetActive(mode == 0);
        view->_sprNamePlate[index] = StoryLook::SolidSprite("story_nameplate_" + suffix, PlateColors[mode]);
        view->_sprTail[index] = StoryLook::SolidSprite("story_tail_" + suffix, PlateColors[mode]);
    }
    view->_imgTail = UI::MakeImage(box, "Tail", UI::Place::Anchored({0, 1}, 40, 40, 60, 10), Color::White(), view->_sprTail[0]);
    view->_imgNamePlate = UI::MakeImage(box, "NamePlate", UI::Place::Anchored({0, 1}, 380, 80, 20, 60), Color::White(),
                                        view->_sprNamePlate[0]);
    view->_txtName = UI::MakeText(view->_imgNamePlate, "Name", UI::Place::Fill(8), "", NameFontSize, Color::White());
    view->_txtTyping = UI::MakeText(box, "Line", UI::Place::Stretch(50, 60, 50, 50), "", LineFontSize, TextColor,
                                    UI::TextAnchor::UpperLeft);
    auto arrowParent = UI::MakeRect(box, "NextArrowRoot", UI::Place::Anchored({1, 0}, 60, 60, -70, 30));
    view->_objNextArrowParent = arrowParent->GameObjectRef();
    auto arrow = UI::MakeImage(arrowParent, "NextArrow", UI::Place::Center(36, 28), LmrConst::ColorEnableBtn);
    view->_rctNextArrow = arrow->GetGameObject().GetComponent<Engine::RectTransform>();
    arrow->GetGameObject().SetActive(false);
    // Has to run after the last graphic of the box is made, since it reaches only what exists by
    // now. The argument true takes in inactive objects as well: the body of mode 1 and the arrow
    // are already switched off here.
    for (auto graphic : box->GetGameObject().GetComponentsInChildren<UI::Graphic>(true)) graphic->SetRaycastTarget(false);

    // Anywhere but the top buttons advances.
    auto next = UI::MakeImage(screen, "BtnNext", UI::Place::Fill(), Color(0, 0, 0, 0));
    view->_btnNext = next->GetGameObject().AddComponent<CommonButton>();

    auto top = UI::MakeRect(screen, "TopButtons", UI::Place::Top(TopButtonsHeight));
    view->_objTopButtons = top->GameObjectRef();
    // Offsets are from the right edge. The three buttons stand at -580, -360 and -140, a step of
    // 220 for a width of 200, so 20 stays free between neighbours.
    const auto topButton = [](float x) { return UI::Place::Anchored({1, 0.5f}, 200, 90, x, 0); };
    // No label here, because two texts share the button's face and SetAutoToggle shows one of them
    // at a time. Until its first call the off mark is the visible one.
    view->_btnAuto = MakeCommonButton(top, "BtnAuto", topButton(-580), "", LmrConst::ColorEnableBtn);
    auto autoOn = UI::MakeText(view->_btnAuto, "On", UI::Place::Fill(), "AUTO ON", ButtonFontSize, Color::White());
    auto autoOff = UI::MakeText(view->_btnAuto, "Off", UI::Place::Fill(), "AUTO", ButtonFontSize, Color::White());
    autoOn->SetRaycastTarget(false);
    autoOff->SetRaycastTarget(false);
    view->_objAutoOn = autoOn->GameObjectRef();
    view->_objAutoOff = autoOff->GameObjectRef();
    autoOn->GetGameObject().SetActive(false);
    view->_btnLog = MakeCommonButton(top, "BtnLog", topButton(-360), "LOG", LmrConst::ColorEnableBtn);
    view->_btnSkip = MakeCommonButton(top, "BtnSkip", topButton(-140), "SKIP", LmrConst::ColorEnableBtn);

    // The log panel takes every touch while it is open.
    auto log = UI::MakeImage(screen, "Log", UI::Place::Fill(), Color(0, 0, 0, 0.85f));
    view->_objLog = log->GameObjectRef();
    view->_scrollLog = UI::MakeScrollView(log, "Scroll", UI::Place::Stretch(40, 40, 40, 200), {1000, 0});
    view->_scrollLog->SetHorizontal(false);
    auto content = view->_scrollLog->Content();
    view->_logLayout = content->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    view->_logLayout->SetSpacing(10);
    // The rows take their width from the content. The content's height starts at 0 and is set by
    // ResizeLogContent whenever rows are added or removed.
    view->_logLayout->SetChildControlWidth(true);
    view->_btnLogClose = MakeCommonButton(log, "BtnClose", UI::Place::Anchored({1, 1}, 200, 90, -140, -70), "CLOSE",
                                          LmrConst::ColorEnableBtn);
    log->GetGameObject().SetActive(false);
    // A prefab made from a build function: AddLog instantiates one row from it per entry.
    view->_logItemTemplate = std::make_shared<const Engine::Prefab>("Story/LogItem", LogItem::Build);

    // Made last so that it lies above the log panel too, and with alpha 0 so that it hides nothing
    // before the first SetFadeAlpha.
    view->_imgFade = UI::MakeImage(screen, "Fade", UI::Place::Fill(), Color(1, 1, 1, 0));
    view->_imgFade->SetRaycastTarget(false);
    return view;
}

// Call it once, after Build and before the first Update. A second call would subscribe the buttons
// again.
void StoryPlayView::Initialize() {
    if (_btnNext) _btnNext->ClickSe.clear();
    if (_btnLog) _btnLog->ClickSe.clear();
    if (_btnSkip) _btnSkip->ClickSe = std::string(SoundConst::SeCancel01);
    // Read while the arrow is at rest: NextArrowAnime writes base + lift into this same position,
    // so a base taken in mid-swing would keep that lift.
    if (_rctNextArrow) _arrowBase = _rctNextArrow->AnchoredPosition();
    if (_btnLog) _btnLog->OnClickAsObservable().Subscribe([this] { _subShowLog.OnNext(true); }).AddTo(this);
    if (_btnLogClose) _btnLogClose->OnClickAsObservable().Subscribe([this] { _subShowLog.OnNext(false); }).AddTo(this);
    // The buttons only publish to the subject, and the panel opens and closes as one more
    // subscriber. It therefore gets the same value as those who listen to OnShowLog.
    _subShowLog.Subscribe([this](const bool& open) {
        if (_objLog) _objLog->SetActive(open);
    }).AddTo(this);
}

void StoryPlayView::Update() { NextArrowAnime(); }

void StoryPlayView::SetTitle(const std::string& title) {
    if (_txtTitle) _txtTitle->SetText(title);
}

void StoryPlayView::SetBg(Engine::SpritePtr sprite) {
    if (!_imgBg) return;
    // The colour is chosen before the sprite is moved from, as the test would find it empty
    // afterwards. White shows the picture in its own colours; without a picture the image becomes
    // a plain dark area.
    _imgBg->SetColor(sprite ? Color::White() : NoPictureColor);
    _imgBg->SetSprite(std::move(sprite));
}

void StoryPlayView::SetName(const std::string& name) {
    if (_txtName) _txtName->SetText(name);
}

void StoryPlayView::SetTyping(const std::string& text) {
    if (_txtTyping) _txtTyping->SetText(text);
}

void StoryPlayView::SetAutoToggle(bool isOn) {
    if (_objAutoOn) _objAutoOn->SetActive(isOn);
    if (_objAutoOff) _objAutoOff->SetActive(!isOn);
    // The parent is switched here and the arrow itself in ShowNextArrow, so neither overwrites the
    // other: the arrow is seen only when both are active. An arrow shown while auto is on appears
    // once auto goes off.
    if (_objNextArrowParent) _objNextArrowParent->SetActive(!isOn);
}

void StoryPlayView::ShowNextArrow(bool isShow) {
    if (_rctNextArrow) _rctNextArrow->GetGameObject().SetActive(isShow);
}

void StoryPlayView::ShowNamePlate(bool isShow) {
    if (_imgNamePlate) _imgNamePlate->GetGameObject().SetActive(isShow);
    if (_imgTail) _imgTail->GetGameObject().SetActive(isShow);
}

void StoryPlayView::SetFrameMode(int mode) {
    if (mode < 0 || mode >= FrameModeCount) return;
    const auto index = static_cast<std::size_t>(mode);
    for (std::size_t i = 0; i < _objBody.size(); ++i)
        if (_objBody[i]) _objBody[i]->SetActive(i == index);
    // Only the sprites change; whether the plate and the tail are visible stays as ShowNamePlate
    // left it.
    if (_imgNamePlate) _imgNamePlate->SetSprite(_sprNamePlate[index]);
    if (_imgTail) _imgTail->SetSprite(_sprTail[index]);
}

void StoryPlayView::AddLog(const std::string& name, const std::string& text, int frameMode) {
    if (!_scrollLog || !_logItemTemplate) return;
    auto content = _scrollLog->Content();
    if (!content) return;
    auto row = Engine::Instantiate(_logItemTemplate, &content->GetGameObject());
    _logItems.push_back(row);
    // A mode outside the frames still gets its row, with a null plate sprite, where SetFrameMode
    // would ignore it.
    const bool known = frameMode >= 0 && frameMode < FrameModeCount;
    if (auto item = row->GetComponent<LogItem>())
        item->Set(name, text, known ? _sprNamePlate[static_cast<std::size_t>(frameMode)] : nullptr);
    // The height comes first, because the scroll position is a fraction of the content's height; 0
    // is the bottom, where the new row is.
    ResizeLogContent();
    _scrollLog->SetVerticalNormalizedPosition(0);
}

void StoryPlayView::ResizeLogContent() {
    if (!_scrollLog || !_logLayout) return;
    auto content = _scrollLog->Content();
    const float rows = static_cast<float>(_logItems.size());
    // Gaps lie only between rows: with a spacing of 10, three rows take 3 × RowHeight + 20, one
    // row takes RowHeight, and none gives 0.
    const float height = rows * LogItem::RowHeight + (rows > 1 ? (rows - 1) * _logLayout->Spacing() : 0);
    content->SetSizeDelta({content->SizeDelta().x, height});
}

void StoryPlayView::DestroyAllLogItems() {
    for (auto& row : _logItems)
        if (row) Engine::Object::Destroy(row.Get());
    // Cleared before the resize, which counts _logItems and not the content's children; the height
    // thus returns to 0.
    _logItems.clear();
    ResizeLogContent();
}

int StoryPlayView::LogCount() const { return static_cast<int>(_logItems.size()); }

void StoryPlayView::NextArrowAnime() {
    if (!_rctNextArrow) return;
    const double t = Engine::Time::TimeAsDouble();
    // The absolute value makes the arrow bounce upwards only, once every π / 4 ≈ 0.79 s. At t = π
    // / 8 ≈ 0.39 s the sine is 1 and the lift is the full 15. The product is computed in double
    // and narrowed last, so the swing stays smooth when the engine time is large.
    const float lift = static_cast<float>(std::fabs(std::sin(ArrowSpeed * t) * ArrowHeight));
    _rctNextArrow->SetAnchoredPosition({_arrowBase.x, _arrowBase.y + lift});
}

void StoryPlayView::SetFadeAlpha(float alpha) {
    if (_imgFade) _imgFade->SetColor(Color(1, 1, 1, alpha));
}

void StoryPlayView::ShowTopButtonsObj(bool isShow) {
    if (_objTopButtons) _objTopButtons->SetActive(isShow);
}

void StoryPlayView::ShowCanvas(bool isShow) {
    // Switches the root under the canvas, not the canvas object that carries this view, so the
    // view's own object stays active while the screen is hidden.
    if (_objRoot) _objRoot->SetActive(isShow);
}

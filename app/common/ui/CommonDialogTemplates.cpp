#include "app/common/ui/CommonDialogTemplates.h"

#include <string>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/ReceivingView.h"
#include "framework/DialogButton.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::GameObject;

// The layout, on the small background (718 x 558): the title strip at the top, the button row at the bottom and
// the body between them. Larger sizes stretch the background; the strips keep their places at its edges.
constexpr float TitleHeight = 96;
constexpr float ButtonRowHeight = 96, ButtonRowBottom = 36, ButtonWidth = 280, ButtonSpacing = 60;
constexpr float BodyInset = 44, BodyBottom = ButtonRowBottom + ButtonRowHeight + 24, BodyTop = TitleHeight + 8;
constexpr float PictureSize = 200;
constexpr int TitleFontSize = 40, BodyFontSize = 30, ButtonFontSize = 32;
constexpr Color BackAreaColor{0, 0, 0, 0.6f};
constexpr Color TextColor = LmrConst::ColorFontNormal;

// A dialog button: its picture (the face, tinted by the colour types' sprites), its label and the record of what
// it reports to the view.
Engine::Ref<CommonButton> MakeDialogButton(UI::Parent parent, const std::string& name, const std::string& label,
                                           Color face, Color labelColor, Orvane::DialogButtonType type,
                                           Engine::Ref<Orvane::DialogButton>& record) {
    auto image = UI::MakeImage(parent, name, UI::Place::Center(ButtonWidth, ButtonRowHeight), face);
    UI::MakeText(image, "Text", UI::Place::Fill(), label, ButtonFontSize, labelColor);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    record = image->GetGameObject().AddComponent<Orvane::DialogButton>();
    record->_type = type;
    return button;
}

// The parts every standard dialog shares: its canvas on the template's root, the back area, the background with
// the title and the two buttons. Answers the background.
template <class TView>
Engine::Ref<Engine::RectTransform> BuildFrame(GameObject& root, TView& view, int sortingOrder) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    root.AddComponent<Engine::CanvasScaler>();  // laid out for 1080 x 1920, scaled to the screen
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    view._canvas = canvas;

    auto backArea = UI::MakeImage(root, "BackArea", UI::Place::Fill(), BackAreaColor);
    view._btnOutArea = backArea->GetGameObject().AddComponent<CommonButton>();

    auto background = UI::MakeImage(root, "Background",
                                    UI::Place::Center(LmrConst::DialogSizeS.x, LmrConst::DialogSizeS.y), Color::White());
    view._rctBackground = background->template GetComponent<Engine::RectTransform>();
    view._title = UI::MakeText(background, "Title", UI::Place::Top(TitleHeight), "", TitleFontSize, TextColor);

    // The row centres the buttons shown: a one-button dialog has its button in the middle.
    auto row = UI::MakeRect(background, "Buttons", UI::Place::Bottom(ButtonRowHeight, 0).At(0, ButtonRowBottom));
    auto layout = row->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    layout->SetSpacing(ButtonSpacing);
    layout->SetChildAlignment(UI::TextAnchor::MiddleCenter);
    view._btnA = MakeDialogButton(row, "BtnA", "OK", LmrConst::ColorEnableBtn, LmrConst::ColorFontEnable,
                                  Orvane::DialogButtonType::Decision, view._btnPramA);
    view._btnB = MakeDialogButton(row, "BtnB", "キャンセル", Color::White(), TextColor,
                                  Orvane::DialogButtonType::Cancel, view._btnPramB);
    return view._rctBackground;
}

void AddPicture(CommonDialogView& view, const Engine::Ref<Engine::RectTransform>& background) {
    view._imgBody = UI::MakeImage(background, "Picture", UI::Place::Center(PictureSize, PictureSize, 0, 40));
    view._imgBody->GetGameObject().SetActive(false);
}

void BuildPlainLayout(GameObject& root, CommonDialogView& view, int sortingOrder) {
    auto background = BuildFrame(root, view, sortingOrder);
    view._body = UI::MakeText(background, "Body", CommonDialogTemplates::BodyPlace(), "", BodyFontSize, TextColor);
    AddPicture(view, background);
}

template <class TView>
void BuildPlain(GameObject& root, int sortingOrder) {
    auto view = root.AddComponent<TView>();
    BuildPlainLayout(root, *view, sortingOrder);
}

void EnsureTemplate(const char* path, Engine::Prefab::Builder builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, std::move(builder));
}

template <class TView>
Engine::Ref<Orvane::DialogPresenter> Place(GameObject& parent, const char* path, const std::string& name) {
    auto prefab = Engine::Resources::LoadTemplate(path);
    Engine::Ref<GameObject> object = Engine::Instantiate(prefab, &parent);
    auto presenter = GameObject::Create(name, &parent)->AddComponent<Orvane::DialogPresenter>();
    presenter->_view = object->GetComponent<TView>();
    return presenter;
}

}  // namespace

void CommonDialogTemplates::BuildCommonDialog(GameObject& root) { BuildPlain<CommonDialogView>(root, CommonSortingOrder); }

void CommonDialogTemplates::BuildCommonLayout(GameObject& root, CommonDialogView& view) {
    BuildPlainLayout(root, view, CommonSortingOrder);
}

UI::Place CommonDialogTemplates::BodyPlace() { return UI::Place::Stretch(BodyInset, BodyBottom, BodyInset, BodyTop); }

void CommonDialogTemplates::BuildErrorDialog(GameObject& root) { BuildPlain<ErrorDialogView>(root, ErrorSortingOrder); }

void CommonDialogTemplates::BuildScrollDialog(GameObject& root) {
    auto view = root.AddComponent<ScrollDialogView>();
    auto background = BuildFrame(root, *view, CommonSortingOrder);
    view->_scrollRect = UI::MakeScrollView(background, "BodyScroll", BodyPlace(), {0, 0});
    view->_scrollRect->SetHorizontal(false);
    // The content is a strip along the viewport's top; its height follows the text at each opening.
    auto content = view->_scrollRect->Content();
    view->_body = UI::MakeText(content, "Body", UI::Place::Fill(), "", BodyFontSize, TextColor, UI::TextAnchor::UpperLeft);
    AddPicture(*view, background);
}

void CommonDialogTemplates::RegisterTemplates() {
    EnsureTemplate(CommonDialogPath, BuildCommonDialog);
    EnsureTemplate(ScrollDialogPath, BuildScrollDialog);
    EnsureTemplate(ErrorDialogPath, BuildErrorDialog);
    EnsureTemplate(ReceivingView::TemplatePath, ReceivingView::Build);
}

CommonDialogTemplates::Presenters CommonDialogTemplates::Build(GameObject& sceneRoot) {
    RegisterTemplates();
    // A rectangle over its parent, so that the dialogs also fill a canvas they are placed under.
    Engine::Ref<GameObject> holder = UI::MakeRect(sceneRoot, "CommonDialogs", UI::Place::Fill())->GameObjectRef();
    Presenters presenters;
    presenters.Common = Place<CommonDialogView>(*holder, CommonDialogPath, "CommonDialogPresenter");
    presenters.Scroll = Place<ScrollDialogView>(*holder, ScrollDialogPath, "ScrollDialogPresenter");
    presenters.Error = Place<ErrorDialogView>(*holder, ErrorDialogPath, "ErrorDialogPresenter");
    presenters.Receiving = Place<ReceivingView>(*holder, ReceivingView::TemplatePath, "ReceivingDialogPresenter");
    return presenters;
}

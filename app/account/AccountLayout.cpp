/*
 * Assembles the account dialogs' widgets from the engine's UI helpers, so that they share colours,
 * borders and touch behaviour. MakeFrame comes first, because the panel it returns is the parent
 * for the other widgets. Children are added from back to front, and pieces that must not take
 * touches have their raycast target switched off.
 */
#include "app/account/AccountLayout.h"

#include <memory>

#include "app/common/state/LmrConst.h"

namespace AccountLayout {

namespace UI = Engine::UI;
using Engine::Color;

namespace {
constexpr Color BackAreaColor{0, 0, 0, 0.6f};
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color FieldColor = Color::FromBytes(244, 240, 236);
constexpr Color ErrorColor = Color::FromBytes(220, 40, 60);
constexpr float CloseSize = 72;
}  // namespace

// Turns the given root itself into the dialog's canvas. The sorting order decides which dialog
// shows on top: a frame at PasswordOrder (70) covers one at ChooserOrder (60). The back area is
// made before the panel so that it lies behind it.
Frame MakeFrame(Engine::GameObject& root, int sortingOrder, Engine::Vector2 size, const std::string& title) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    UI::MakeImage(root, "BackArea", UI::Place::Fill(), BackAreaColor);  // takes the touches behind the dialog
    auto panel = UI::MakeImage(root, "Background", UI::Place::Center(size.x, size.y), Color::White());
    UI::MakeText(panel, "Title", UI::Place::Top(90), title, 40, TextColor);
    return {canvas, panel->GetComponent<Engine::RectTransform>()};
}

Engine::Ref<CommonButton> MakeButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                     const std::string& label) {
    auto image = UI::MakeImage(parent, name, place, Color::White());
    // The inset of 4 leaves a rim of the white image visible around the coloured face.
    UI::MakeImage(image, "Face", UI::Place::Fill(4), LmrConst::ColorEnableBtn);
    if (!label.empty()) UI::MakeText(image, "Text", UI::Place::Fill(), label, 32, Color::White());
    // The grey-out cover of a button that cannot be pressed.
    auto grayout = UI::MakeImage(image, "Grayout", UI::Place::Fill(), Color(0.6f, 0.6f, 0.6f, 0.7f));
    // The cover is the last child and so lies over face and label. It takes no raycasts, leaving
    // touches to the button, and starts inactive, so a new button looks enabled.
    grayout->SetRaycastTarget(false);
    grayout->GetGameObject().SetActive(false);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    button->_grayoutImage = grayout;
    return button;
}

Engine::Ref<CommonButton> MakeCloseButton(UI::Parent panel) {
    // Pinned to the panel's {1, 1} corner and moved by -12 on both axes, which keeps the 72-unit
    // square inside the edge. Unlike MakeButton, it gets no grey-out cover.
    auto image = UI::MakeImage(panel, "BtnClose", UI::Place::Anchored({1, 1}, CloseSize, CloseSize, -12, -12),
                               Color::White());
    UI::MakeImage(image, "Face", UI::Place::Fill(4), LmrConst::ColorEnableBtn,
                  std::make_shared<Engine::Sprite>("×", 72, 72));
    return image->GetGameObject().AddComponent<CommonButton>();
}

Engine::Ref<UI::InputField> MakeField(UI::Parent parent, const std::string& name, const UI::Place& place,
                                      const std::string& placeholder, UI::InputField::ContentType type,
                                      int characterLimit) {
    auto field = UI::MakeInputField(parent, name, place, placeholder, 32);
    // The tint is skipped when the field's object carries no image.
    if (auto image = field->GetComponent<UI::Image>()) image->SetColor(FieldColor);
    field->SetContentType(type);
    field->SetCharacterLimit(characterLimit);
    return field;
}

Engine::Ref<UI::Text> MakeLabel(UI::Parent parent, const std::string& name, const UI::Place& place,
                                const std::string& text, int fontSize) {
    return UI::MakeText(parent, name, place, text, fontSize, TextColor);
}

// Returns the object rather than the text, so a caller shows or hides the warning with SetActive.
// With raycasts off, a visible mark does not block touches on widgets beneath it.
Engine::Ref<Engine::GameObject> MakeErrorMark(UI::Parent parent, const std::string& name, const UI::Place& place,
                                              const std::string& text) {
    auto mark = UI::MakeText(parent, name, place, text, 24, ErrorColor, UI::TextAnchor::MiddleLeft);
    mark->SetRaycastTarget(false);
    mark->GetGameObject().SetActive(false);
    return mark->GameObjectRef();
}

}  // namespace AccountLayout

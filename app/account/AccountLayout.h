#pragma once
// The widgets the account dialogs' layouts are made of: a dialog frame (its own canvas over a dimmed back area,
// a white panel and a title line), the app's buttons with a label, the input fields and the error marks.

#include <string>

#include "app/common/ui/CommonButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiBuild.h"

namespace AccountLayout {

// The sorting orders of the dialogs' canvases: under the common dialogs (their result and error dialogs must
// show above), each dialog above the one it opens over.
constexpr int ChooserOrder = 60;        // the title's chooser and the home account dialog
constexpr int PasswordOrder = 70;       // the password and the code-entry dialogs
constexpr int CodeOrder = 80;           // the code dialog

struct Frame {
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> panel;
};

// The root's canvas (override sorting), a dimmed back area that takes every touch, the panel of `size` and the
// title line.
Frame MakeFrame(Engine::GameObject& root, int sortingOrder, Engine::Vector2 size, const std::string& title);
Engine::Ref<CommonButton> MakeButton(Engine::UI::Parent parent, const std::string& name, const Engine::UI::Place& place,
                                     const std::string& label);
// A square close button with a cross.
Engine::Ref<CommonButton> MakeCloseButton(Engine::UI::Parent panel);
Engine::Ref<Engine::UI::InputField> MakeField(Engine::UI::Parent parent, const std::string& name,
                                              const Engine::UI::Place& place, const std::string& placeholder,
                                              Engine::UI::InputField::ContentType type, int characterLimit);
Engine::Ref<Engine::UI::Text> MakeLabel(Engine::UI::Parent parent, const std::string& name,
                                        const Engine::UI::Place& place, const std::string& text, int fontSize = 30);
// A line of warning text, hidden.
Engine::Ref<Engine::GameObject> MakeErrorMark(Engine::UI::Parent parent, const std::string& name,
                                              const Engine::UI::Place& place, const std::string& text);

}  // namespace AccountLayout

#pragma once
// Helpers that build widget trees in code, one line per widget:
//
//   auto canvas = UI::MakeCanvas("Menu", 10);
//   auto panel = UI::MakeImage(canvas, "Panel", UI::Place::Fill(40), Color(0, 0, 0, 0.6f));
//   auto ok = UI::MakeButton(panel, "Ok", UI::Place::Center(300, 90).At(0, -200), "OK", [] { ... });
//
// Every helper makes a child object with a RectTransform placed by a Place and returns its main component.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiLayout.h"

namespace Engine::UI {

// Where a rectangle goes in its parent: anchors, pivot, anchored position and size delta.
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100, 100};

    // A fixed-size rectangle centred in the parent (moved by x, y).
    static Place Center(float width, float height, float x = 0, float y = 0);
    // Stretched over the parent, inset on every side.
    static Place Fill(float inset = 0);
    // Stretched over the parent with distances from its left, bottom, right and top edges.
    static Place Stretch(float left, float bottom, float right, float top);
    // A fixed-size rectangle whose pivot is the anchor point (0,1 = upper-left corner of the parent), moved by
    // x, y from it.
    static Place Anchored(Vector2 anchor, float width, float height, float x = 0, float y = 0);
    // A strip along the parent's top or bottom edge, stretched horizontally.
    static Place Top(float height, float inset = 0);
    static Place Bottom(float height, float inset = 0);

    Place& At(float x, float y) {
        position = {x, y};
        return *this;
    }
    Place& Size(float width, float height) {
        size = {width, height};
        return *this;
    }
    Place& Pivot(Vector2 p) {
        pivot = p;
        return *this;
    }
    void ApplyTo(RectTransform& rt) const;
};

// The object a helper builds under: a game object, any of its components, or a handle to either.
struct Parent {
    GameObject* object;
    Parent(GameObject& go) : object(&go) {}
    Parent(const Component& c) : object(&c.GetGameObject()) {}
    template <class T>
    Parent(const Ref<T>& ref) : Parent(*ref) {}
};

// The current event system, made (as a root object "EventSystem") when there is none.
EventSystem& EnsureEventSystem();

// A screen-space overlay canvas as a root object (or under parent), with an event system ensured.
Ref<Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr);
Ref<RectTransform> MakeRect(Parent parent, const std::string& name, const Place& place);
Ref<Image> MakeImage(Parent parent, const std::string& name, const Place& place, Color color = Color::White(),
                     SpritePtr sprite = nullptr);
Ref<Text> MakeText(Parent parent, const std::string& name, const Place& place, const std::string& text,
                   int fontSize = 32, Color color = Color::Black(), TextAnchor alignment = TextAnchor::MiddleCenter);
// An image with a centred label child "Text" (when the label is not empty) and the click listener.
Ref<Button> MakeButton(Parent parent, const std::string& name, const Place& place, const std::string& label = "",
                       std::function<void()> onClick = {}, Color color = Color::White());
// A background image "Background" with a check mark "Checkmark" inside.
Ref<Toggle> MakeToggle(Parent parent, const std::string& name, const Place& place, bool isOn = false,
                       Ref<ToggleGroup> group = {});
// A background, a "Fill Area/Fill" and a "Handle Slide Area/Handle".
Ref<Slider> MakeSlider(Parent parent, const std::string& name, const Place& place, float min = 0, float max = 1,
                       float value = 0);
// A scroll view: a "Viewport" clipped by a RectMask2D with a "Content" rectangle anchored to its top (vertical)
// or left edge; the content's size is the given content size.
Ref<ScrollRect> MakeScrollView(Parent parent, const std::string& name, const Place& place, Vector2 contentSize,
                               bool vertical = true);
// A vertical list in a scroll view: a MakeScrollView content `width` wide that scrolls only vertically and stops
// at its ends (clamped), and stacks its children from the top, centred, `spacing` apart (a VerticalLayoutGroup).
Ref<ScrollRect> MakeVerticalList(Parent parent, const std::string& name, const Place& place, float width, float spacing);
// A background image with "Text" and "Placeholder" labels.
Ref<InputField> MakeInputField(Parent parent, const std::string& name, const Place& place,
                               const std::string& placeholder = "", int fontSize = 32);
// A button-like box with a "Label" caption.
Ref<Dropdown> MakeDropdown(Parent parent, const std::string& name, const Place& place,
                           const std::vector<std::string>& options = {}, int fontSize = 32);

}  // namespace Engine::UI

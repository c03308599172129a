/*
 * Builds widget trees from game objects and components. Place holds the layout numbers and ApplyTo
 * copies them to a RectTransform. Nearly all widgets start in MakeRect, which creates the child
 * object; MakeImage and MakeText add a graphic to it, and the larger controls are composed from
 * these, then wired through the control's setters. The order of that wiring matters, since several
 * setters refresh the visuals or clamp values against what has been set before.
 */
#include "platform/engine/UiBuild.h"

#include "platform/engine/Find.h"

namespace Engine::UI {

Place Place::Center(float width, float height, float x, float y) {
    Place p;
    p.size = {width, height};
    p.position = {x, y};
    return p;
}

Place Place::Fill(float inset) { return Stretch(inset, inset, inset, inset); }

Place Place::Stretch(float left, float bottom, float right, float top) {
    Place p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    // With the pivot in the centre: size delta = -(left + right), position = (left - right) / 2.
    p.size = {-(left + right), -(bottom + top)};
    // Stretch(10, 0, 30, 0) gives a width delta of -40 and x = -10. In a parent 200 wide the
    // rectangle is 160 wide with its centre at 90, so it runs from 10 to 170, leaving 10 and 30
    // free.
    p.position = {(left - right) / 2, (bottom - top) / 2};
    return p;
}

Place Place::Anchored(Vector2 anchor, float width, float height, float x, float y) {
    Place p;
    // Anchor and pivot are the same point, so x and y measure from a corner of the parent to the
    // same corner of the rectangle, and zero puts it flush in that corner.
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.size = {width, height};
    p.position = {x, y};
    return p;
}

Place Place::Top(float height, float inset) {
    Place p;
    p.anchorMin = {0, 1};
    p.anchorMax = {1, 1};
    p.pivot = {0.5f, 1};
    // The anchors span the parent's width, so the x size is a difference: an inset of 10 gives
    // -20, which leaves 10 free on each side. Both anchors have the same y, so the height is
    // absolute.
    p.size = {-2 * inset, height};
    p.position = {0, -inset};
    return p;
}

Place Place::Bottom(float height, float inset) {
    Place p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 0};
    p.pivot = {0.5f, 0};
    p.size = {-2 * inset, height};
    // Up is positive, so the inset lifts the strip from the bottom edge, where Top uses a negative
    // one to lower it.
    p.position = {0, inset};
    return p;
}

void Place::ApplyTo(RectTransform& rt) const {
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
}

EventSystem& EnsureEventSystem() {
    if (EventSystem* es = EventSystem::Current()) return *es;
    // A system may exist without being the current one; finding it first avoids creating a second.
    if (auto found = FindObjectOfType<EventSystem>()) return *found;
    return *GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

Ref<Canvas> MakeCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    Ref<GameObject> go = GameObject::Create(name, parent);
    Ref<Canvas> canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    // Only a canvas made under another object gets the override, such as the blocker and list of a
    // Dropdown, which ask for orders above their root canvas.
    if (parent) canvas->SetOverrideSorting(true);
    canvas->GetRectTransform().SyncTree();
    EnsureEventSystem();
    return canvas;
}

Ref<RectTransform> MakeRect(Parent parent, const std::string& name, const Place& place) {
    Ref<GameObject> go = GameObject::Create(name, parent.object);
    Ref<RectTransform> rt = go->AddComponent<RectTransform>();
    place.ApplyTo(*rt);
    return rt;
}

Ref<Image> MakeImage(Parent parent, const std::string& name, const Place& place, Color color, SpritePtr sprite) {
    auto rt = MakeRect(parent, name, place);
    Ref<Image> image = rt->GetGameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

Ref<Text> MakeText(Parent parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                   Color color, TextAnchor alignment) {
    auto rt = MakeRect(parent, name, place);
    Ref<Text> label = rt->GetGameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Labels stay out of pointer hits, so a press on a button's caption goes to the image behind
    // it.
    label->SetRaycastTarget(false);
    return label;
}

Ref<Button> MakeButton(Parent parent, const std::string& name, const Place& place, const std::string& label,
                       std::function<void()> onClick, Color color) {
    Ref<Image> image = MakeImage(parent, name, place, color);
    Ref<Button> button = image->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    if (!label.empty()) {
        // The caption takes 40% of the button's height but at least 8: a height of 90 gives 36, a
        // height of 10 gives 8. The height can be read here because MakeRect has already applied
        // the place.
        const int size = static_cast<int>(std::max(8.0f, image->GetRectTransform().Height() * 0.4f));
        MakeText(image, "Text", Place::Fill(), label, size);
    }
    // An empty std::function must not become a listener, since calling it throws.
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    return button;
}

Ref<Toggle> MakeToggle(Parent parent, const std::string& name, const Place& place, bool isOn, Ref<ToggleGroup> group) {
    auto rt = MakeRect(parent, name, place);
    Ref<Toggle> toggle = rt->GetGameObject().AddComponent<Toggle>();
    Ref<Image> background = MakeImage(rt, "Background", Place::Fill(), Color::White());
    Ref<Image> check = MakeImage(background, "Checkmark", Place::Fill(8), Color{0.2f, 0.2f, 0.2f, 1});
    check->SetRaycastTarget(false);
    toggle->SetTargetGraphic(background);
    toggle->SetGraphic(check);
    if (group) toggle->SetGroup(group);
    // Comes after the graphic and group are set, so that turning on shows the check mark and
    // silently turns off the group's other toggles. If the value is unchanged this does little,
    // but SetGraphic has already matched the mark to the state.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Ref<Slider> MakeSlider(Parent parent, const std::string& name, const Place& place, float min, float max, float value) {
    auto rt = MakeRect(parent, name, place);
    Ref<Slider> slider = rt->GetGameObject().AddComponent<Slider>();
    MakeImage(rt, "Background", Place::Fill(), Color{0.8f, 0.8f, 0.8f, 1});
    auto fillArea = MakeRect(rt, "Fill Area", Place::Fill());
    Ref<Image> fill = MakeImage(fillArea, "Fill", Place::Fill(), Color{0.3f, 0.6f, 1, 1});
    fill->SetRaycastTarget(false);
    auto handleArea = MakeRect(rt, "Handle Slide Area", Place::Fill());
    const float h = rt->Height();
    Ref<Image> handle = MakeImage(handleArea, "Handle", Place::Center(h, 0), Color::White());
    // The handle is h wide, and with anchors from 0 to 1 and a zero height delta it is as high as
    // its area, which makes it square. The x anchors are provisional: the slider moves them to its
    // value.
    handle->GetRectTransform().SetAnchors({0, 0}, {0, 1});
    slider->SetFillRect(Ref<RectTransform>(&fill->GetRectTransform()));
    slider->SetHandleRect(Ref<RectTransform>(&handle->GetRectTransform()));
    slider->SetTargetGraphic(handle);
    // The range goes in before the value, because the slider clamps a value to the range it has at
    // that moment.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

Ref<ScrollRect> MakeScrollView(Parent parent, const std::string& name, const Place& place, Vector2 contentSize,
                               bool vertical) {
    Ref<Image> background = MakeImage(parent, name, place, Color::Clear());
    Ref<ScrollRect> scroll = background->GetGameObject().AddComponent<ScrollRect>();
    auto viewport = MakeRect(background, "Viewport", Place::Fill());
    viewport->GetGameObject().AddComponent<RectMask2D>();
    Place contentPlace = vertical ? Place::Top(contentSize.y) : Place::Anchored({0, 0.5f}, contentSize.x, 0);
    // Horizontal content is pinned to the viewport's left edge. Its width is absolute, while the
    // zero y size between anchors 0 and 1 makes it as high as the viewport.
    if (!vertical) {
        contentPlace.anchorMin = {0, 0};
        contentPlace.anchorMax = {0, 1};
        contentPlace.pivot = {0, 0.5f};
        contentPlace.size = {contentSize.x, 0};
    }
    auto content = MakeRect(viewport, "Content", contentPlace);
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    return scroll;
}

Ref<ScrollRect> MakeVerticalList(Parent parent, const std::string& name, const Place& place, float width, float spacing) {
    Ref<ScrollRect> scroll = MakeScrollView(parent, name, place, {width, 0});
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    auto list = scroll->Content()->GetGameObject().AddComponent<VerticalLayoutGroup>();
    list->SetSpacing(spacing);
    list->SetChildAlignment(TextAnchor::UpperCenter);
    return scroll;
}

Ref<InputField> MakeInputField(Parent parent, const std::string& name, const Place& place,
                               const std::string& placeholder, int fontSize) {
    Ref<Image> background = MakeImage(parent, name, place, Color::White());
    Ref<InputField> field = background->GetGameObject().AddComponent<InputField>();
    Ref<Text> hint = MakeText(background, "Placeholder", Place::Fill(10), placeholder, fontSize,
                              Color{0.5f, 0.5f, 0.5f, 1}, TextAnchor::MiddleLeft);
    Ref<Text> text = MakeText(background, "Text", Place::Fill(10), "", fontSize, Color::Black(), TextAnchor::MiddleLeft);
    field->SetTargetGraphic(background);
    field->SetTextComponent(text);
    // Both label setters refresh the field, which from then on shows the hint only while the text
    // is empty.
    field->SetPlaceholder(hint);
    return field;
}

Ref<Dropdown> MakeDropdown(Parent parent, const std::string& name, const Place& place,
                           const std::vector<std::string>& options, int fontSize) {
    Ref<Image> background = MakeImage(parent, name, place, Color::White());
    Ref<Dropdown> dropdown = background->GetGameObject().AddComponent<Dropdown>();
    Ref<Text> caption = MakeText(background, "Label", Place::Fill(10), "", fontSize, Color::Black(), TextAnchor::MiddleLeft);
    dropdown->SetTargetGraphic(background);
    dropdown->SetCaptionText(caption);
    // Each row of the opened list is as high as the closed box.
    dropdown->SetItemHeight(background->GetRectTransform().Height());
    // Options are added after the caption is set, so the refresh at the end of AddOptions can
    // write the selected option's text into it.
    dropdown->AddOptions(options);
    return dropdown;
}

}  // namespace Engine::UI

/*
 * Holds what the collection tabs' rows have in common, in two groups. The first three functions
 * act on existing rows and keep no state of their own: the caller passes in the painted count, the
 * rows and the scroll content. The builders after them create the objects of a row and return
 * references to the parts, leaving texts for the row to fill and presses for it to connect.
 * BuildRowFrame and BuildChoiceParts place their parts on the same root, so their offsets have to
 * be changed together.
 */
#include "app/home/tabs/CollectionRows.h"

#include <algorithm>
#include <string>

#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

namespace UI = Engine::UI;

bool CollectionRows::RepaintGradeOnCountChange(GradeImageSetter* widget, std::int32_t itemId, std::int32_t& paintedCount) {
    RuntimeData& store = RuntimeData::Instance();
    const std::int32_t count = store.GetLimitOver(itemId);
    // Only the count is compared, so a change of ownership alone brings no repaint.
    if (count == paintedCount) return false;
    // Stored even when there is no widget; the call then still returns true, and the same count is
    // not reported again.
    paintedCount = count;
    if (widget) widget->SetInfo(LmrUtils::LimitOverCountToInfo(count), store.HasItem(itemId));
    return true;
}

void CollectionRows::SortUnownedLast(const std::vector<Engine::GameObject*>& rows,
                                     const std::function<bool(std::size_t)>& owned) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A null row is skipped before `owned` is asked, so the callback never receives the index
        // of an empty entry.
        if (!rows[i] || owned(i)) continue;
        Engine::Transform& t = rows[i]->GetTransform();
        // Going through the rows in list order keeps the moved ones in that order. With A, B, C, D
        // and B and D not owned, moving B gives A, C, D, B and moving D gives A, C, B, D.
        t.SetAsLastSibling();
        t.SetLocalScale({1, 1, 1});
    }
}

void CollectionRows::FitContent(Engine::RectTransform* content, Engine::UI::ScrollRect* scroll, int shownRows,
                                float rowHeight, float spacing) {
    if (!content) return;
    const float shown = static_cast<float>(std::max(shownRows, 0));
    // Three rows of 200 with spacing 12 give 600 + 24 between them + 24 for the two outer margins
    // = 648. The max keeps the gap term at 0 when no row is shown, which leaves just the margins,
    // 24.
    float height = shown * rowHeight + std::max(0.0f, shown - 1) * spacing + 2 * spacing;
    if (scroll)
        if (const auto viewport = scroll->Viewport()) height = std::max(height, viewport->Height());
    // Only the height is replaced; the width part of the size stays as the layout set it.
    content->SetSizeDelta({content->SizeDelta().x, height});
}

namespace {

// The grade pictures' colours, from the first grade up; further grades repeat the last.
const Engine::Color GradeColors[] = {
    Engine::Color::FromBytes(196, 160, 120), Engine::Color::FromBytes(190, 196, 204), Engine::Color::FromBytes(240, 200, 80),
    Engine::Color::FromBytes(130, 220, 230), Engine::Color::FromBytes(250, 140, 190),
};

}  // namespace

Engine::Ref<GradeImageSetter> CollectionRows::BuildGradeImageSetter(UI::Parent parent, const UI::Place& place, int grades) {
    auto root = UI::MakeRect(parent, "GradeImageSetter", place);
    auto widget = root->GetGameObject().AddComponent<GradeImageSetter>();
    for (int g = 0; g < grades; ++g) {
        // Five colours are defined, so grades 0 to 4 take their own and grade 5 or higher takes
        // index 4. The clamp keeps the index inside the array for any `grades`.
        const Engine::Color color = GradeColors[std::min<std::size_t>(static_cast<std::size_t>(g), std::size(GradeColors) - 1)];
        auto picture = UI::MakeImage(root, "Grade" + std::to_string(g), UI::Place::Fill(), color);
        // Pictures, labels and gauges take no input, so a press anywhere on the widget reaches the
        // clear press area created after them.
        picture->SetRaycastTarget(false);
        // One star more than the grade index: grade 0 reads "*", grade 2 reads "***".
        auto label = UI::MakeText(picture, "Label", UI::Place::Stretch(0, 24, 0, 0), std::string(static_cast<std::size_t>(g) + 1, '*'),
                                  24, Engine::Color::White());
        label->SetRaycastTarget(false);
        auto gauge = UI::MakeSlider(picture, "Gauge", UI::Place::Bottom(20, 6));
        gauge->SetInteractable(false);
        gauge->SetWholeNumbers(true);
        // Both lists grow in the same step, so one index gives a grade's picture and its gauge.
        widget->_objGrade.push_back(picture->GameObjectRef());
        widget->_sldGrade.push_back(gauge);
        // Only the first grade's picture starts visible.
        picture->GetGameObject().SetActive(g == 0);
    }
    // The press area over the pictures, drawn clear.
    auto press = UI::MakeImage(root, "BtnShowStep", UI::Place::Fill(), Engine::Color(1, 1, 1, 0));
    widget->_btnShowStep = press->GetGameObject().AddComponent<CommonButton>();
    // Created last, so it is drawn above the press area; with raycasts off it does not block
    // presses there.
    auto bubble = UI::MakeImage(root, "Step", UI::Place::Center(260, 56, 0, 70), Engine::Color::FromBytes(80, 60, 70));
    bubble->SetRaycastTarget(false);
    widget->_objStep = bubble->GameObjectRef();
    widget->_txtStep = UI::MakeText(bubble, "TxtStep", UI::Place::Fill(), "", 26, Engine::Color::White());
    widget->_txtStep->SetRaycastTarget(false);
    bubble->GetGameObject().SetActive(false);
    return widget;
}

Engine::Ref<LvUpButton> CollectionRows::BuildLvUpButton(UI::Parent parent, const UI::Place& place) {
    const Engine::Color text = Engine::Color::FromBytes(90, 60, 70);
    auto lvUp = UI::MakeImage(parent, "BtnLvUp", place, Engine::Color::FromBytes(255, 214, 120));
    auto button = lvUp->GetGameObject().AddComponent<LvUpButton>();
    button->_txtLv = UI::MakeText(lvUp, "Lv", UI::Place::Top(34, 2), "", 24, text);
    button->_txtBtnLabel = UI::MakeText(lvUp, "Label", UI::Place::Center(240, 30, 0, 2), "", 20, text);
    // The cost number sits under an object of its own, so the whole cost line can be switched off
    // without touching the level line or the label.
    auto cost = UI::MakeRect(lvUp, "Cost", UI::Place::Bottom(34, 2));
    button->_objCost = cost->GameObjectRef();
    button->_txtCostNum = UI::MakeText(cost, "CostNum", UI::Place::Fill(), "", 24, text);
    // The press has to land on the image that carries the button component, not on the texts over
    // it.
    for (auto* label : {button->_txtLv.Get(), button->_txtBtnLabel.Get(), button->_txtCostNum.Get()}) label->SetRaycastTarget(false);
    return button;
}

CollectionRows::RowFrame CollectionRows::BuildRowFrame(Engine::GameObject& root, float width, float height, int grades) {
    const Engine::Color text = Engine::Color::FromBytes(90, 60, 70);
    // The root may come without a RectTransform; one is added then, because the size and the
    // anchored children below depend on it.
    Engine::RectTransform* rect = Engine::RectTransform::Of(&root.GetTransform());
    if (!rect) rect = root.AddComponent<Engine::RectTransform>().Get();
    UI::Place::Center(width, height).ApplyTo(*rect);
    RowFrame frame;
    frame.Panel = root.AddComponent<UI::Image>();
    // The text column starts at 220, clear of the icon from BuildChoiceParts, which covers 20 to
    // 200. It is 400 wide and ends at 620, just before the grade widget at 630.
    frame.Name = UI::MakeText(root, "Name", UI::Place::Anchored({0, 1}, 400, 50, 220, -20), "", 34, text,
                              UI::TextAnchor::MiddleLeft);
    frame.Description = UI::MakeText(root, "Description", UI::Place::Anchored({0, 1}, 400, 120, 220, -80), "", 24, text,
                                     UI::TextAnchor::UpperLeft);
    frame.Grade = BuildGradeImageSetter(root, UI::Place::Anchored({0, 1}, 160, 80, 630, -20), grades);
    frame.LvUp = BuildLvUpButton(root, UI::Place::Anchored({1, 0}, 260, 110, -20, 15));
    return frame;
}

// Returns the label next to the object so that a row can change the wording later;
// BuildChoiceParts keeps only the object.
CollectionRows::EquipMark CollectionRows::BuildEquipMark(Engine::GameObject& root, float width, const std::string& label) {
    auto equip = UI::MakeImage(root, "Equip", UI::Place::Anchored({0, 1}, width, 40, 20, -10),
                               Engine::Color::FromBytes(233, 84, 128));
    equip->SetRaycastTarget(false);
    auto text = UI::MakeText(equip, "Label", UI::Place::Fill(), label, 24, Engine::Color::White());
    text->SetRaycastTarget(false);
    return {equip->GameObjectRef(), text};
}

Engine::Ref<CommonButton> CollectionRows::BuildRowButton(Engine::GameObject& root, const char* name, const UI::Place& place,
                                                         const char* label, Engine::Color color) {
    auto image = UI::MakeImage(root, name, place, color);
    // The text ignores raycasts so that it does not take the press from the image beneath it,
    // which carries the button.
    UI::MakeText(image, "Text", UI::Place::Fill(), label, 30, Engine::Color::FromBytes(90, 60, 70))->SetRaycastTarget(false);
    return image->GetGameObject().AddComponent<CommonButton>();
}

CollectionRows::ChoiceParts CollectionRows::BuildChoiceParts(Engine::GameObject& root) {
    ChoiceParts parts;
    parts.Icon = UI::MakeImage(root, "Icon", UI::Place::Anchored({0, 1}, 180, 180, 20, -20),
                               Engine::Color::FromBytes(255, 230, 238));
    parts.Icon->SetRaycastTarget(false);
    // Has to follow the icon, since later siblings are drawn on top. The mark starts at 10 below
    // the row's top and is 40 high, so it covers the first 30 of the icon, which starts at 20.
    parts.Equip = BuildEquipMark(root, 120, "使用中").Object;
    parts.Change = BuildRowButton(root, "BtnChange", UI::Place::Anchored({1, 1}, 200, 70, -20, -20), "変更",
                                  Engine::Color::FromBytes(255, 180, 200));
    return parts;
}

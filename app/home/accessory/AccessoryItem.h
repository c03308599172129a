#pragma once
// One row of the accessory tab: the accessory's icon (tapped to take a placed accessory off, dragged to place
// one), name, growth description, level-cap widget, state label and level-up button. The accessory tab gives the
// row its state (AccessoryConst: 0 cannot be placed here, 1 can be placed, 2 placed in a spot, 3 in the hand) and
// decides which rows show.
//
// The icon's drags arrive from the button's drag trigger whether the button is clickable or not: the taps are
// gated by the button (clickable only in state 2 while owned), the drags by the row's state (1 while owned).

#include <cstdint>
#include <string>
#include <utility>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/GradeImageSetter.h"
#include "app/home/clicker/LvUpButton.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/tabs/CollectionRows.h"
#include "framework/ComponentBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class AccessoryItem : public Orvane::ComponentBase {
public:
    static constexpr const char* TemplatePath = "Prefabs/Home/AccessoryItem";
    static constexpr float Width = 1040;
    static constexpr float Height = 220;
    static constexpr int MaxGrades = 10;
    using DragEvent = std::pair<PointerEventPtr, std::int32_t>;
    // The row template's layout (the row starts hidden: the tab shows the rows of its category).
    static void Build(Engine::GameObject& root);

    std::int32_t Id() const { return _id; }
    std::int32_t PlacementType() const { return _placementType; }
    std::int32_t AccState() const { return _accState; }
    bool HasAccessory() const;
    // Icon taps while owned and placed in a spot, as the accessory id.
    Rx::Observable<std::int32_t> OnRemoveAccessory();
    // Every drag move over the icon while owned and placeable, with the accessory id.
    Rx::Observable<DragEvent> OnDragAccessory();
    // Every end of a drag over the icon, whatever the state.
    Rx::Observable<DragEvent> OnEndDragAccessory();
    // The level-up button's clicks and hold repeats, as the accessory id.
    Rx::Observable<std::int32_t> OnLvUpAccessory();

    // Stores the id and placement type, loads the icon (cached), then writes the name. A missing icon leaves the
    // icon empty.
    Tasks::Task<void> SetInfo(std::int32_t accessoryId, std::int32_t placementType);
    // Stores the state, shows its label (none in state 1) and repaints.
    void SetState(std::int32_t accState);
    // The icon clickable only in state 2 while owned; the icon grey in state 0; the panel white when owned.
    void CheckEnableItem();
    void SetLvUpBtnInfo(const LvUpButtonInfo& info);
    // The growth description; the level-cap widget is repainted when the limit-over count changed.
    void SetDesc(std::string desc);

    // Authored by the row's layout.
    Engine::Ref<Engine::UI::Image> _imgPanel;
    Engine::Ref<Engine::UI::Text> _txtName, _txtDescription;
    Engine::Ref<CommonButton> _btnIcon;
    Engine::Ref<Engine::GameObject> _objEquip;
    Engine::Ref<Engine::UI::Text> _txtEquip;
    Engine::Ref<LvUpButton> _btnLvUp;
    Engine::Ref<GradeImageSetter> _gradeImageSetter;

    std::int32_t _id = 0;
    std::int32_t _placementType = 0;
    std::int32_t _accState = 0;
    std::int32_t _limitOverCount = CollectionRows::NoLimitOverCount;

private:
    Engine::Ref<Engine::UI::Image> IconImage();
};

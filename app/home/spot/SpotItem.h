#pragma once
// One row of the spots tab: the spot's icon, name, growth description and level-cap widget, the change button
// that moves the heroine to the spot, the level-up button and the "in use" mark. The row shows only while the
// player owns the spot; its two streams give the spot id, only for an owned spot.

#include <cstdint>
#include <string>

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

class SpotItem : public Orvane::ComponentBase {
public:
    static constexpr const char* TemplatePath = "Prefabs/Home/SpotItem";
    static constexpr float Width = 1040;
    static constexpr float Height = 220;
    // The most grade pictures a row lays out (one per grade of the level-cap table, up to this many).
    static constexpr int MaxGrades = 10;
    // The row template's layout (the row starts hidden: it shows once painted for an owned spot).
    static void Build(Engine::GameObject& root);

    std::int32_t Id() const { return _id; }
    bool HasSpot() const;
    // Clicks of the change button while the spot is owned, as the spot id.
    Rx::Observable<std::int32_t> OnChangeSpot();
    // The level-up button's clicks and hold repeats while the spot is owned, as the spot id.
    Rx::Observable<std::int32_t> OnLvUpSpot();

    // Stores the id, loads the icon (cached) and writes the name, then Select(isSelect). A missing icon leaves
    // the icon empty.
    Tasks::Task<void> SetInfo(std::int32_t id, bool isSelect);
    void Select(bool isSelect);
    // Repaints from ownership and choice: the row shown exactly when owned, the change button clickable when
    // owned and not chosen, the mark when chosen, the panel white when owned, else the disabled colour.
    void CheckEnableItem();
    void SetLvUpBtnInfo(const LvUpButtonInfo& info);
    // The growth description; the level-cap widget is repainted when the spot's limit-over count changed since
    // the last description.
    void SetDesc(std::string desc);

    // Authored by the row's layout.
    Engine::Ref<Engine::UI::Image> _imgPanel, _imgIcon;
    Engine::Ref<Engine::UI::Text> _txtName, _txtDescription;
    Engine::Ref<GradeImageSetter> _gradeImageSetter;
    Engine::Ref<CommonButton> _btnChange;
    Engine::Ref<LvUpButton> _btnLvUp;
    Engine::Ref<Engine::GameObject> _objEquip;

    std::int32_t _id = 0;
    bool _isSelect = false;
    std::int32_t _limitOverCount = CollectionRows::NoLimitOverCount;
};

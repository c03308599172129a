#pragma once
// One row of the costume tab: the costume's icon, name (its second look's name while that look is chosen), growth
// description and level-cap widget, the change button that puts it on the heroine, the look button that switches
// a worn costume between its looks, the level-up button and the "in use" mark. The row shows only while the
// player owns the costume.
//
// The chosen look of a costume lives in the play record (in memory; written with the record's next save) and is
// never sent to the server: the look button stores (look + 1) mod the costume's number of looks there first, then
// asks for the change with that look.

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

class CostumeItem : public Orvane::ComponentBase {
public:
    static constexpr const char* TemplatePath = "Prefabs/Home/CostumeItem";
    static constexpr float Width = 1040;
    static constexpr float Height = 220;
    static constexpr int MaxGrades = 10;
    // The row template's layout (the row starts hidden: it shows once painted for an owned costume).
    static void Build(Engine::GameObject& root);

    std::int32_t Id() const { return _id; }
    bool HasCostume() const;
    // The look chosen for this costume in the play record (0: the first).
    std::int32_t ChosenLook() const;
    // (costume id, look): the change button's clicks while owned with the chosen look, and the look button's
    // clicks with the next look, stored first.
    Rx::Observable<std::pair<std::int32_t, std::int32_t>> OnChangeCostume();
    // The level-up button's clicks and hold repeats, as the costume id.
    Rx::Observable<std::int32_t> OnLvUpCostume();

    // Stores the id and the number of looks, loads the icon (cached), then Select(isSelect). A missing icon
    // leaves the icon empty.
    Tasks::Task<void> SetInfo(std::int32_t id, bool isSelect, std::int32_t variationNum);
    // Marks the row worn or not, writes the name of the chosen look and repaints.
    void Select(bool isSelect);
    // Shown exactly when owned; change button clickable when owned and not worn; the mark when worn; the look
    // button shown when the costume has more than one look and more than one is unlocked, clickable only while
    // worn; the panel white when owned, else the disabled colour.
    void CheckEnableItem();
    void SetLvUpBtnInfo(const LvUpButtonInfo& info);
    // The growth description; the level-cap widget is repainted when the limit-over count changed.
    void SetDesc(std::string desc);

    // Authored by the row's layout.
    Engine::Ref<Engine::UI::Image> _imgPanel, _imgIcon;
    Engine::Ref<Engine::UI::Text> _txtCostumeName, _txtDescription;
    Engine::Ref<CommonButton> _btnChange, _btnVariation;
    Engine::Ref<LvUpButton> _btnLvUp;
    Engine::Ref<Engine::GameObject> _objEquip;
    Engine::Ref<GradeImageSetter> _gradeImageSetter;

    std::int32_t _id = 0;
    std::int32_t _variationNum = 0;
    bool _isSelect = false;
    std::int32_t _limitOverCount = CollectionRows::NoLimitOverCount;
};

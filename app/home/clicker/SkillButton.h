#pragma once
// The heroine tab's skill use button: painted by the skill's state (lock, run fill and animation, cool fill,
// count-down label); each click yields its skill id. A skill whose run or cool length in the master table is
// 0 or less shows an empty fill.

#include "app/common/ui/CommonButton.h"
#include "app/home/clicker/SkillConst.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Observable.h"

class SkillButton : public CommonButton {
public:
    void SetSkillId(int skillId) { _skillId = skillId; }
    int SkillId() const { return _skillId; }
    // n: the level for LvLock, the seconds left for Run and Cool.
    void SetState(SkillConst::SkillState state, int n);
    Rx::Observable<int> OnClickAndGetSkillId();

    // Authored by the row's builder.
    Engine::Ref<Engine::UI::Image> _imgBg, _imgLock, _imgFill;
    Engine::Ref<Engine::GameObject> _anmRunSkill;
    Engine::Ref<Engine::UI::Text> _txtBtnLabel;

protected:
    void Start() override;

private:
    int _skillId = 0;
};

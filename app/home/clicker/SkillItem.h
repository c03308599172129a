#pragma once
// A skill row of the heroine tab: the skill's icon and name, its effect text and its level-up button, whose
// clicks and long-press repeats yield the row's skill id.

#include <string>

#include "app/home/clicker/LvUpButton.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "framework/ComponentBase.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class SkillItem : public Orvane::ComponentBase {
public:
    // Loads the skill's icon (its item row's icon file, through the image loader, cached) and writes its name. A
    // missing icon leaves the icon empty; the name is still written.
    Tasks::Task<void> SetInfo(int skillId);
    void SetLvUpBtnInfo(const LvUpButtonInfo& info);
    void SetDesc(std::string text);
    Rx::Observable<int> OnLvUpSkill();
    int Id() const { return _id; }

    // Authored by the row's builder.
    Engine::Ref<Engine::UI::Image> _imgPanel, _imgIcon;
    Engine::Ref<Engine::UI::Text> _txtName, _txtDescription;
    Engine::Ref<LvUpButton> _btnLvUp;

private:
    int _id = 0;
};

#pragma once
// The level-up button of every collection row, painted from its LvUpButtonInfo: enabled only while the level
// can go up (owned, below the highest level, the stock covers the cost), the level text, and the cost of the
// next level or "レベルMAX". Its click sound is cleared at the first paint: the presenter plays its own.

#include <string>

#include "app/common/ui/CommonButton.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"

class LvUpButton : public CommonButton {
public:
    void SetLvUpButtonInfo(const LvUpButtonInfo& info);

    // Authored by the row's builder.
    Engine::SpritePtr _sprBtnEnable, _sprBtnDisable;
    Engine::Ref<Engine::UI::Text> _txtLv, _txtBtnLabel, _txtCostNum;
    Engine::Ref<Engine::GameObject> _objCost;

private:
    std::string _costIcon;
    bool _isInit = false;
};

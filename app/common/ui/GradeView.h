#pragma once
// One bare grade gauge (a slider whose object is shown or hidden), as the gacha result tiles hold one per grade.

#include "framework/ComponentBase.h"
#include "platform/engine/UiControls.h"

class GradeView : public Orvane::ComponentBase {
public:
    void SetActive(bool value);
    void SetSliderValue(float value);

    // Authored by the layout.
    Engine::Ref<Engine::UI::Slider> _slider;
};

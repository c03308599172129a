#pragma once
// The level-cap widget of the costume, accessory and spot rows: the item's grade as one of the grade pictures
// (one per grade, the grade's gauge inside its picture, filled to the steps reached of the steps the grade
// needs), and a press area that, for an owned item, shows for 1.5 s a bubble with the limit-overs still
// needed for the next grade ("MAX" at the highest grade). It holds no server state; the rows paint it.
//
// A grade without its picture or gauge in the layout (a count mapped to a grade the layout lacks) shows no
// picture; the widget then touches only the entries it has and logs it once.

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonButton.h"
#include "framework/ComponentBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Subscription.h"

class GradeImageSetter : public Orvane::ComponentBase {
public:
    static constexpr float ShowStepSec = 1.5f;
    static constexpr const char* TextMax = "MAX";
    static constexpr const char* TextStepFormat = "上限解放まで{0}";

    // Paints the grade: the show-step button enabled exactly when the item is owned, the grade's picture alone
    // active, that grade's gauge at Step of Next (the other gauges stay as they were), the bubble's text.
    void SetInfo(const LimitOverInfo& info, bool hasItem);
    // The bubble's bindings, once (later calls return at once); runs when the component starts.
    void BindEvents();
    // The bubble's text for a grade record.
    static std::string StepText(const LimitOverInfo& info);

    // Authored by the row's layout: one picture and one gauge per grade, index = grade.
    std::vector<Engine::Ref<Engine::GameObject>> _objGrade;
    std::vector<Engine::Ref<Engine::UI::Slider>> _sldGrade;
    Engine::Ref<CommonButton> _btnShowStep;
    Engine::Ref<Engine::GameObject> _objStep;
    Engine::Ref<Engine::UI::Text> _txtStep;
    bool _isInitializeEvent = false;
    float _timShowStep = 0;

protected:
    void Start() override;

private:
    bool _loggedMissingGrade = false;
};

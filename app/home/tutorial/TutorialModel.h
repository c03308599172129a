#pragma once
// The tutorial player's state: the steps still to play (the queue's head is the current step) and the current
// step's flags. Plain setters; the presenter writes and reads everything.

#include <cstdint>
#include <queue>

#include "app/home/tutorial/TutorialConst.h"
#include "framework/ModelBase.h"

class TutorialModel : public Orvane::ModelBase {
public:
    void Initialize() override {
        ModelBase::Initialize();
        SetIsInitialized(true);
    }

    // The current step's end signal.
    bool IsTutorialEnd() const { return _isTutorialEnd; }
    void SetIsTutorialEnd(bool value) { _isTutorialEnd = value; }
    // The overlay's full-screen button may end the step.
    bool IsScreenButtonEnabled() const { return _isScreenButtonEnabled; }
    void SetIsScreenButtonEnabled(bool value) { _isScreenButtonEnabled = value; }
    // The group being played (written at the start, read by nobody).
    std::int32_t CurrenTtutorialId() const { return _currenTtutorialId; }
    void SetCurrenTtutorialId(std::int32_t value) { _currenTtutorialId = value; }
    TutorialConst::ConditionType CurrentConditionType() const { return _currentConditionType; }
    void SetCurrentConditionType(TutorialConst::ConditionType value) { _currentConditionType = value; }
    TutorialConst::AddingDisplayType CurrentAddingDisplayType() const { return _currentAddingDisplayType; }
    void SetCurrentAddingDisplayType(TutorialConst::AddingDisplayType value) { _currentAddingDisplayType = value; }

    std::queue<std::int32_t>& TutorialQueue() { return _tutorialQueue; }
    const std::queue<std::int32_t>& TutorialQueue() const { return _tutorialQueue; }

private:
    bool _isTutorialEnd = false;
    bool _isScreenButtonEnabled = false;
    std::int32_t _currenTtutorialId = 0;
    TutorialConst::ConditionType _currentConditionType = TutorialConst::ConditionType::None;
    TutorialConst::AddingDisplayType _currentAddingDisplayType = TutorialConst::AddingDisplayType::None;
    std::queue<std::int32_t> _tutorialQueue;
};

#pragma once
// The missions tab in its least form until its rows and reports are built: a tab presenter over an empty panel
// that adds mission progress to the play record's four device counters.

#include <cstdint>

#include "app/home/TabPresenter.h"

class TabMissionPresenter final : public TabPresenter {
public:
    static constexpr std::int32_t ConditionTapD = 104;
    static constexpr std::int32_t ConditionTapF = 210;
    static constexpr std::int32_t ConditionTapE = 310;
    static constexpr std::int32_t ConditionWin = 217;
    // Adds count to the play record's counter of the condition type (TapCountD, TapCountF, TapCountE, WinCount),
    // held within the 32-bit range; any other type is ignored. The record is not written here.
    void AddCondition(std::int32_t conditionType, std::int32_t count);
};

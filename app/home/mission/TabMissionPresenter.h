#pragma once
// The missions tab's presenter. It rebuilds the rows whenever the user's missions change (shown or not), and
// each time the tab opens it reports the play record's device counters and fetches the missions. It binds the
// model's rows, selected sub-tab and left time to the view, the sub-tab clicks to the model, and runs one reward
// flow at a time for the rows' get buttons. The tapping game adds its taps, bonus hearts and won battles through
// AddCondition.

#include <cstdint>

#include "app/home/mission/MissionConst.h"
#include "app/home/mission/TabMissionModel.h"
#include "app/home/mission/TabMissionView.h"
#include "app/home/tabs/TabPresenter.h"
#include "platform/tasks/Task.h"

class TabMissionPresenter final : public TabPresenter {
public:
    static constexpr std::int32_t ConditionTapD = MissionConst::DcTapSum;
    static constexpr std::int32_t ConditionTapF = MissionConst::FcTapSum;
    static constexpr std::int32_t ConditionTapE = MissionConst::EcTapSum;
    static constexpr std::int32_t ConditionWin = MissionConst::FcWin;

    // Adds count to the play record's counter of the condition type (TapCountD, TapCountF, TapCountE, WinCount),
    // held within the 32-bit range; any other type is ignored. The record is not written here.
    void AddCondition(std::int32_t conditionType, std::int32_t count);
    // Shows or hides the tab; opening it starts the reports and the fetch without waiting for them.
    void SetTabActive(bool isActive) override;
    void OnInitializedScene() override;

    bool IsMissionRewardWait() const { return _isMissionRewardWait; }

    // Authored by the builder.
    Engine::Ref<TabMissionModel> _model;
    Engine::Ref<TabMissionView> _view;

protected:
    void Initialize() override;

private:
    void OnGetMissionReward(std::int32_t missionId);
    Tasks::Task<void> RunRewardFlow(std::int32_t missionId);

    bool _isInitEvens = false;
    bool _isMissionRewardWait = false;
};

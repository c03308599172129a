#pragma once
// The missions tab's model: the rows of the selected category built from the user's missions, the time left
// until the daily missions reset or the event missions end, the play record's four device-counted progress
// counters (raised by the tapping game, sent to the server as absolute values each time the tab opens, and raised
// to the server's counts by every build of the rows), and the receipt of completed missions' rewards.
//
// Rows (UpdateUserMissions), in the order of the user's missions: received missions, missions of another
// category and missions whose target item the item table lacks are left out, and so are event missions in a
// state other than 0 whose end has passed (the others set the event tab's end time); a stable sort puts the
// highest state first. Every list built is published on OnUpdateItemList, which replays every list to a late
// subscriber.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MasterData/Tables.h"
#include "app/api/MissionAPI.h"
#include "app/home/mission/MissionItemParam.h"
#include "framework/ModelBase.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class TabMissionModel final : public Orvane::ModelBase {
public:
    using ItemList = std::vector<std::shared_ptr<MissionItemParam>>;

    TabMissionModel();

    // The length of a mission day.
    static constexpr Sys::TimeSpan BaseClock() { return Sys::TimeSpan::FromTicks(Sys::TimeSpan::TicksPerDay); }

    // Loads the two left-time formats, computes the left time and starts its one-second clock (which ticks only
    // while the tab shows), and selects the daily sub-tab with a forced notification.
    void Initialize() override;

    Rx::ReadOnlyReactiveProperty<std::int32_t> SelectTab() const { return _selectTab; }
    Rx::ReadOnlyReactiveProperty<std::string> LeftTime() const { return _leftTime; }
    Rx::Observable<std::shared_ptr<ItemList>> OnUpdateItemList() const { return _subUpdateItemList; }
    bool IsShowMissionTab = false;

    // Selects the category, computes the left time (before the rows, so the first switch to the event tab uses
    // the event end of the previous build), then rebuilds the rows.
    void ChangeMissionTab(std::int32_t tabId);
    void UpdateUserMissions();
    // Daily: 24 h minus the server's time of day in whole seconds ("00:00:01", at midnight "1.00:00:00"). Event:
    // the days left, or under a day "hh:mm:ss", to the event's end; once it has passed the rows are emptied and
    // the text is empty. Free: unchanged.
    void UpdateLeftTime();
    // The mission's title: its format filled with the target's name and the goal, or with the goal alone when
    // it has no target, or as it is without target and goal.
    static std::string GetConditionText(const MasterData::Mission& row);

    // Adds to the play record's counter of a device-counted condition type (held within the 32-bit range); other
    // types are ignored. The record is not written here.
    static void AddCondition(std::int32_t conditionType, std::int32_t num);
    // Each counter raised to the largest progress the server reports for a mission of its type.
    static void MissionConditionalNumToLocalSaveDateAll();
    static void MissionConditionalNumToLocalSaveDate(std::int32_t type, std::int32_t& nowCount);

    // The four counters reported in the order 104, 210, 310, 217; each report goes out once per user mission
    // of that type, whatever its state and category, one after another; failures do not stop the others.
    Tasks::Task<void> SendMissionConditionCountAll();
    Tasks::Task<void> SendMissionConditionCount(std::int32_t type, std::int32_t count);
    // The reports, then the fetch of the missions and the rebuild (a failed fetch keeps the rows).
    Tasks::Task<void> GetAndUpdateMissions();
    // After a get-button press: with one completed mission in the open category the pressed one is received,
    // with several the player is asked first; with none nothing is asked or received.
    Tasks::Task<void> GetMissionReward(std::int32_t missionId);
    Tasks::Task<void> OpenAskReceivingNumDialog(std::int32_t missionId, std::vector<std::int32_t> missionIds);
    Tasks::Task<void> OpenReceivingDialog(std::vector<std::int32_t> missionIds);

    // The rows of the latest build (or emptied by the event's end).
    const ItemList& MissionItems() const { return *_missionItems; }
    Sys::DateTime Tab3EndTime() const { return _tab3EndTime; }

protected:
    void OnDestroy() override;

private:
    void Publish();
    void LoadRowTexts();

    Sys::DateTime _tab3EndTime = Sys::DateTime::MinValue();
    Rx::ReactiveProperty<std::int32_t> _selectTab{1};
    Rx::ReactiveProperty<std::string> _leftTime{std::string()};
    Rx::ReplaySubject<std::shared_ptr<ItemList>> _subUpdateItemList;
    Tasks::CancellationTokenSource _cts;
    std::shared_ptr<ItemList> _missionItems = std::make_shared<ItemList>();
    bool _rowTextsLoaded = false;
    std::string _strProgressFormat;
    std::map<std::int32_t, std::string> _missionBtnLabels;
    std::string _strLeftTimeFormat;
    std::string _strLeftDayFormat;
    std::shared_ptr<MissionAPI> _missionAPI;
};

/*
 * Builds the rows of the selected mission category from the user's missions and the master tables,
 * keeps the countdown text, and sends progress reports and reward claims through MissionAPI.
 * Opening the tab runs reports, fetch and rebuild in that order, while a sub-tab change only
 * rebuilds from the data at hand. Each rebuild swaps in a new list, raises the play record's
 * counters and then publishes. The event end time links the two halves: a rebuild writes it and
 * the countdown reads it, emptying the rows once it has passed. Tasks that touch the model again
 * after an await first check that it still exists.
 */
#include "app/home/mission/TabMissionModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/ReceivingView.h"
#include "app/home/mission/MissionConst.h"
#include "app/master/MasterManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

using Orvane::DialogButtonType;
using Orvane::Network::ServerDateTime;

// The device-counted condition types, in the order they are reported.
constexpr std::int32_t CountedTypes[] = {MissionConst::DcTapSum, MissionConst::FcTapSum, MissionConst::EcTapSum,
                                         MissionConst::FcWin};

std::string Text(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }

// The play record's counter of a device-counted type; null for any other type.
std::int32_t* CounterOf(std::int32_t conditionType) {
    // Taken by reference, so the returned pointer reaches into the live play record and a write
    // through it changes the record at once.
    LocalPlayData& record = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    switch (conditionType) {
        case MissionConst::DcTapSum: return &record.TapCountD;
        case MissionConst::FcTapSum: return &record.TapCountF;
        case MissionConst::EcTapSum: return &record.TapCountE;
        case MissionConst::FcWin: return &record.WinCount;
        default: return nullptr;
    }
}

// The condition type of a user mission's master row; 0 when the master data lack the row.
std::int32_t ConditionTypeOf(std::int32_t missionId) {
    // The fallback 0 equals none of the counted types 104, 210, 310 and 217, so a mission without
    // a master row is neither reported nor allowed to raise a counter.
    const auto row = MasterManager::Instance().Mission().GetItemById(missionId);
    return row ? row->ConditionalType() : 0;
}

}  // namespace

TabMissionModel::TabMissionModel() : _missionAPI(std::make_shared<MissionAPI>()) {}

void TabMissionModel::Initialize() {
    ModelBase::Initialize();
    _strLeftTimeFormat = Text("MISSION_LEFT_TIME_FORMAT");
    _strLeftDayFormat = Text("MISSION_LEFT_DAY_FORMAT");
    // Needs both formats loaded above; with _selectTab still at its starting value this fills the
    // daily countdown before the first tick.
    UpdateLeftTime();
    Rx::Interval(1.0, Rx::TimeKind::Unscaled)
        .Subscribe([this](std::int64_t) {
            if (IsShowMissionTab) UpdateLeftTime();
        })
        .AddTo(this);
    // The property already starts at 1, the id the view uses for the daily tab, and setting an
    // equal value would notify nobody, hence the forced notification.
    _selectTab.SetValueAndForceNotify(MissionConst::CategoryDaily);
    SetIsInitialized(true);
}

void TabMissionModel::OnDestroy() {
    // Ends the wait in OpenAskReceivingNumDialog, the one place that uses this token; otherwise it
    // would go on polling for an answer after the model is gone.
    _cts.Cancel();
    ModelBase::OnDestroy();
}

void TabMissionModel::ChangeMissionTab(std::int32_t tabId) {
    // Notifies before the rebuild, so the view already knows the new tab when the new list arrives
    // and can decide whether the left time shows.
    _selectTab.SetValue(tabId);
    // On the first switch to the event tab the end time may still be MinValue: this call then
    // empties the old category's rows and the text, the rebuild below lists the event rows and
    // sets the end, and the next clock tick writes the countdown.
    UpdateLeftTime();
    UpdateUserMissions();
}

void TabMissionModel::LoadRowTexts() {
    // Called by every build but loads once. A build can come before Initialize, because the
    // presenter subscribes to mission changes before it initializes the model, so the rows cannot
    // rely on texts loaded there.
    if (_rowTextsLoaded) return;
    _rowTextsLoaded = true;
    _strProgressFormat = Text("MISSION_PROGRESS_FORMAT");
    _missionBtnLabels[MissionConst::MissionStateHide] = Text("MISSION_STATE_HIDE");
    _missionBtnLabels[MissionConst::MissionStateYet] = Text("MISSION_STATE_YET");
    _missionBtnLabels[MissionConst::MissionStateComplete] = Text("MISSION_STATE_COMPLETE");
    _missionBtnLabels[MissionConst::MissionStateReceived] = Text("MISSION_STATE_RECEIVED");
}

void TabMissionModel::UpdateUserMissions() {
    LoadRowTexts();
    // A fresh list for each build: lists already published are shared with subscribers and kept
    // for replay, so they must not be refilled.
    auto rows = std::make_shared<ItemList>();
    // Sub-tab ids double as master category ids, so the selected tab is compared directly with
    // each row's category.
    const std::int32_t category = _selectTab.Value();
    const Sys::DateTime now = ServerDateTime::Now();
    const MasterItem& items = MasterManager::Instance().Item();
    for (const auto& mission : RuntimeData::Instance().UserMissions.Data()) {
        if (mission->State == MissionConst::MissionStateReceived) continue;
        const auto row = MasterManager::Instance().Mission().GetItemById(mission->MissionId);
        if (!row || row->Category() != category) continue;
        // A target of 0 means the mission has none and skips the item check.
        if (row->ConditionalTarget() != 0 && !items.HasKey(row->ConditionalTarget())) continue;
        // Hidden event missions pass without a date check and leave the end time alone. For the
        // others a mission ending exactly now is still kept, matching the comparison in
        // UpdateLeftTime. Each kept row overwrites the end time, so the last one in the user's
        // order supplies the countdown.
        if (mission->State != MissionConst::MissionStateHide && row->Category() == MissionConst::CategoryEvent) {
            const Sys::DateTime end = LmrUtils::GetDateTime(row->EndAt());
            if (end < now) continue;
            _tab3EndTime = end;
        }
        auto param = std::make_shared<MissionItemParam>();
        param->MissionId = mission->MissionId;
        param->MissionState = mission->State;
        param->Category = row->Category();
        param->RewardItemId = row->RewardItemId();
        param->RewardItemNum = row->RewardItemNum();
        param->StepCurrent = mission->ConditionalCount;
        param->StepMax = row->ConditionalNum();
        param->MissionName = GetConditionText(*row);
        param->ProgressFormat = _strProgressFormat;
        // Looked up with find, so a state without a label gives an empty text and adds no entry to
        // the map.
        const auto label = _missionBtnLabels.find(mission->State);
        param->BtnLabel = label != _missionBtnLabels.end() ? label->second : std::string();
        rows->push_back(std::move(param));
    }
    // Stability keeps the user's order within a state: states 1, 2, 0, 2 become 2, 2, 1, 0, with
    // the two 2s in their former order.
    std::stable_sort(rows->begin(), rows->end(),
                     [](const auto& a, const auto& b) { return a->MissionState > b->MissionState; });
    _missionItems = std::move(rows);
    // Covers all of the user's missions, not just the rows built above, so the counters rise to
    // the server's values whichever category is open.
    MissionConditionalNumToLocalSaveDateAll();
    Publish();
}

void TabMissionModel::Publish() { _subUpdateItemList.OnNext(_missionItems); }

void TabMissionModel::UpdateLeftTime() {
    const Sys::DateTime now = ServerDateTime::Now();
    switch (_selectTab.Value()) {
        case MissionConst::CategoryDaily: {
            const std::int64_t ticks = now.TimeOfDay().Ticks();
            // Cuts the fraction of a second, which would otherwise appear in the text. At
            // 10:15:30.4 the passed time is 10:15:30 and the text shows 13:44:30.
            const Sys::TimeSpan passed = Sys::TimeSpan::FromTicks(ticks - ticks % Sys::TimeSpan::TicksPerSecond);
            _leftTime.SetValue(Sys::Format(_strLeftTimeFormat, BaseClock() - passed));
            break;
        }
        case MissionConst::CategoryEvent: {
            // Also true before any event row has been built, since the end time starts at
            // MinValue.
            if (_tab3EndTime < now) {
                // The clock comes here every second while the tab shows; publishing only when
                // there are rows to remove avoids adding an empty list to the replayed history on
                // each tick.
                if (!_missionItems->empty()) {
                    _missionItems = std::make_shared<ItemList>();
                    Publish();
                }
                _leftTime.SetValue(std::string());
                break;
            }
            // Not negative here, as a passed end was handled above. With 2 days 5 hours left,
            // Days() is 2 and the day format is used; with 23:59:59 left it is 0 and the clock
            // format is used.
            const Sys::TimeSpan left = _tab3EndTime - now;
            if (left.Days() <= 0)
                _leftTime.SetValue(Sys::Format(_strLeftTimeFormat, left.ToString(R"(hh\:mm\:ss)")));
            else
                _leftTime.SetValue(Sys::Format(_strLeftDayFormat, left.Days()));
            break;
        }
        default: break;
    }
}

std::string TabMissionModel::GetConditionText(const MasterData::Mission& row) {
    const MasterText& texts = MasterManager::Instance().Text();
    // The master row holds a text key, not the title itself. The placeholders depend on the case:
    // with a target, {0} is its name and {1} the goal; without one, {0} is the goal.
    const std::string format = texts.GetTextByKey(row.SkTitle().Value()).Value();
    if (row.ConditionalTarget() != 0)
        return Sys::Format(format, texts.GetTextById(row.ConditionalTarget()), row.ConditionalNum());
    // Returned without formatting, as there is no value to fill in.
    if (row.ConditionalNum() == 0) return format;
    return Sys::Format(format, row.ConditionalNum());
}

// The sum is formed in 64 bits and then clamped: 2147483640 plus 10 stays at 2147483647 instead of
// overflowing.
void TabMissionModel::AddCondition(std::int32_t conditionType, std::int32_t num) {
    std::int32_t* counter = CounterOf(conditionType);
    if (!counter) return;
    // Held at the int range: a record read from the device may hold anything.
    const std::int64_t sum = static_cast<std::int64_t>(*counter) + num;
    *counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
}

void TabMissionModel::MissionConditionalNumToLocalSaveDateAll() {
    // The dereference relies on CounterOf having a case for every entry of CountedTypes; a type
    // added to the array needs one there too, or this reads through null.
    // SendMissionConditionCountAll relies on the same rule.
    for (const std::int32_t type : CountedTypes) MissionConditionalNumToLocalSaveDate(type, *CounterOf(type));
}

void TabMissionModel::MissionConditionalNumToLocalSaveDate(std::int32_t type, std::int32_t& nowCount) {
    // Only ever raises the count. If the record holds 30 and the server reports 120, it becomes
    // 120, so five more taps are reported as 125 rather than 35.
    for (const auto& mission : RuntimeData::Instance().UserMissions.Data())
        if (ConditionTypeOf(mission->MissionId) == type) nowCount = std::max(nowCount, mission->ConditionalCount);
}

Tasks::Task<void> TabMissionModel::SendMissionConditionCountAll() {
    Engine::Ref<TabMissionModel> self(this);
    for (const std::int32_t type : CountedTypes) {
        const std::int32_t count = *CounterOf(type);  // read at the time of its report
        co_await SendMissionConditionCount(type, count);
        if (!self) co_return;
    }
}

Tasks::Task<void> TabMissionModel::SendMissionConditionCount(std::int32_t type, std::int32_t count) {
    Engine::Ref<TabMissionModel> self(this);
    // The ids are copied out first because the user's missions may change during an await, which
    // would break a loop running over them directly.
    std::vector<std::int32_t> ids;
    for (const auto& mission : RuntimeData::Instance().UserMissions.Data())
        if (ConditionTypeOf(mission->MissionId) == type) ids.push_back(mission->MissionId);
    // The coroutine's own share of the API object keeps it alive during a request even if the
    // model is destroyed meanwhile.
    const std::shared_ptr<MissionAPI> api = _missionAPI;
    for (const std::int32_t id : ids) {
        const bool reported = co_await api->AchieveMission(id, count);
        static_cast<void>(reported);  // a failed report does not stop the others
        if (!self) co_return;
    }
}

Tasks::Task<void> TabMissionModel::GetAndUpdateMissions() {
    Engine::Ref<TabMissionModel> self(this);
    // Reports go first so that the fetch that follows can already reflect the counts just sent.
    co_await SendMissionConditionCountAll();
    if (!self) co_return;
    const std::shared_ptr<MissionAPI> api = _missionAPI;
    const bool fetched = co_await api->GetMissions();
    if (!self) co_return;
    if (fetched)
        UpdateUserMissions();
    else
        Sys::Debug::Log("★MissionData取得失敗");
}

Tasks::Task<void> TabMissionModel::GetMissionReward(std::int32_t missionId) {
    // Yields the ids of the completed missions, not a number, despite its name; the whole list is
    // what a bulk receipt sends.
    std::vector<std::int32_t> ids = RuntimeData::Instance().UserMissions.GetCompleteCountInCategory(_selectTab.Value());
    if (ids.empty()) {
        // The list changed on the server since the row was drawn: there is nothing to receive.
        Sys::Debug::Log("MissionReward: no completed mission in category " + std::to_string(_selectTab.Value()));
        co_return;
    }
    if (ids.size() == 1) {
        std::vector<std::int32_t> pressed{missionId};
        co_await OpenReceivingDialog(std::move(pressed));
    } else {
        co_await OpenAskReceivingNumDialog(missionId, std::move(ids));
    }
}

Tasks::Task<void> TabMissionModel::OpenAskReceivingNumDialog(std::int32_t missionId, std::vector<std::int32_t> missionIds) {
    auto param = std::make_shared<CommonDialogParameter>(Text("MISSION_ASK_NUM_TITLE"), Text("MISSION_ASK_NUM_BODY"));
    param->IsUseBtnB = true;
    param->BtnLabelA = Text("MISSION_ASK_NUM_BTN_MULTI");
    param->BtnLabelB = Text("MISSION_ASK_NUM_BTN_SINGLE");
    // Shared by the dialog's callback and the wait below, with Other standing for "not answered
    // yet". It lives on the heap because the callback can outlast this coroutine when the wait is
    // cancelled.
    auto pressed = std::make_shared<DialogButtonType>(DialogButtonType::Other);
    Engine::Ref<TabMissionModel> self(this);
    CommonDialog::Open<CommonDialogView>(param, [self, pressed, missionId, missionIds](const Engine::Ref<Orvane::DialogButton>& button) {
        // Only the first answer counts: the dialog closes on the next frame.
        if (!button || *pressed != DialogButtonType::Other) return;
        *pressed = button->ButtonType();
        if (!self) return;
        // Both buttons claim something: Decision takes every completed mission in the list, Cancel
        // just the one whose button was pressed.
        if (*pressed == DialogButtonType::Decision) self->OpenReceivingDialog(missionIds).Forget();
        else if (*pressed == DialogButtonType::Cancel) self->OpenReceivingDialog({missionId}).Forget();
    });
    std::function<bool()> answered = [pressed] { return *pressed != DialogButtonType::Other; };
    // Cancelling the token leaves this wait by an OperationCanceledException, which the
    // presenter's RunRewardFlow catches.
    co_await Tasks::WaitUntil(std::move(answered), _cts.Token());
    CommonDialog::Close<CommonDialogView>();
}

Tasks::Task<void> TabMissionModel::OpenReceivingDialog(std::vector<std::int32_t> missionIds) {
    Engine::Ref<TabMissionModel> self(this);
    const std::shared_ptr<MissionAPI> api = _missionAPI;
    // Takes one id or many in a single request; the ids are held by value, so they are still there
    // for the text built after the await.
    const bool received = co_await api->ReceiveMissionReward(missionIds);
    if (!self) co_return;
    if (!received) {
        Sys::Debug::Log("受け取り失敗");
        co_return;
    }
    const MasterText& texts = MasterManager::Instance().Text();
    std::string content;
    for (const std::int32_t id : missionIds) {
        // An id without a master row is left out of the text only; its claim has already been
        // sent.
        const auto row = MasterManager::Instance().Mission().GetItemById(id);
        if (!row) continue;
        // Each entry has a line break on both sides, which leaves a blank line between entries.
        // Rewards A x 5 and B x 3 give "\nAx5\n\nBx3" once the trailing breaks are stripped; the
        // leading one stays.
        content += Sys::Format("\n{0}x{1}\n", texts.GetItemName(row->RewardItemId()),
                               DoubleExtensions::ToReadableString(row->RewardItemNum()));
    }
    while (!content.empty() && content.back() == '\n') content.pop_back();
    // Read after the receipt has succeeded. Zero or less leaves the change text empty; otherwise
    // the wording depends on how many missions were claimed, not on this number.
    const std::int32_t changed = RuntimeData::Instance().UserDeliveryItems.ChangeCount;
    std::string changeText;
    if (changed > 0)
        changeText = Sys::Format(Text(missionIds.size() < 2 ? "REWARD_CHANGE_ONE" : "REWARD_CHANGE_MULTI"), changed);

    auto param = std::make_shared<ReceivingViewParameter>();
    param->Title = Text("MISSION_RECEIVED_TITLE");
    param->BtnLabelA = Text("MISSION_RECEIVED_BTN_OK");
    param->IsUseBtnB = false;
    param->UseBackAreaClose = false;
    param->IconSprite = nullptr;
    param->SupplementText = Sys::NullableString(Text("MISSION_RECEIVED_BODY"));
    param->ReceivingContentText = std::move(content);
    param->ChangePointText = std::move(changeText);
    param->IsBulkReceiving = true;
    // Captures nothing from the model, so the result can still be closed after the tab is gone.
    CommonDialog::Open<ReceivingView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<ReceivingView>();
    });
}

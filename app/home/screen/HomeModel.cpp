/*
 * Chooses the heroine's talk before the next song and wraps the home screen's server calls.
 * Initialize looks up the special-day talk; each GetConditionTalk request then tries that talk,
 * the priority list and the random pool in this order, using up what it takes. The three sources
 * are state kept between requests, so an answer depends on the earlier ones. The server calls pass
 * through Send, which ends them as cancelled once the model has been destroyed.
 */
#include "app/home/screen/HomeModel.h"

#include "app/common/ext/Utils.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateClock.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "platform/tasks/Awaitables.h"

void HomeModel::Initialize() {
    CheckSpecialDayTalk();
    SetIsInitialized(true);
}

namespace {

// Returns a pointer into the master list, or null for an unknown id. The loop must bind row by
// reference, since the address of a copy would dangle.
const MasterData::HomeTalk* FindTalk(std::int32_t talkId) {
    for (const auto& row : MasterManager::Instance().HomeTalk().HomeTalkList())
        if (row.Id() == talkId) return &row;
    return nullptr;
}

}  // namespace

// ---- The heroine's talk ------------------------------------------------------------------------------------------

void HomeModel::CheckSpecialDayTalk() {
    const Sys::DateTime now = StateClock::Now();
    std::int32_t key = now.Month() * 100 + now.Day();
    if (key == 102 || key == 103) key = 101;
    if (key == 1225) key = 1224;
    _specialTalkId = 0;
    for (const auto& row : MasterManager::Instance().HomeTalk().HomeTalkList()) {
        if (row.Condition() != key) continue;
        _specialTalkId = row.Id();
        break;
    }
}

void HomeModel::SetPriorityTalk(std::int32_t itemId) {
    // The place in the list gives no precedence, because GetConditionTalk draws from it at random;
    // what favours these talks is that the pool is not touched until this list is empty.
    for (const auto& row : MasterManager::Instance().HomeTalk().HomeTalkList())
        if (row.Condition() == itemId) _priorityTalkIds.insert(_priorityTalkIds.begin(), row.Id());
}

std::pair<std::string, std::string> HomeModel::GetConditionTalk(std::int32_t nextSongId) {
    bool refilled = false;
    for (;;) {
        if (StateClock::Now() < TimLastVoice.AddSeconds(VoiceIntervalSec)) return {};
        if (_specialTalkId != 0) {
            const std::int32_t special = _specialTalkId;
            // Cleared before returning, so the next request goes on to the lists. The condition
            // check is skipped on purpose here: CheckTalkCondition refuses the special-day range
            // and would reject this talk.
            _specialTalkId = 0;
            return TalkIdToTextAndCue(special);
        }
        std::vector<std::int32_t>* list = &_priorityTalkIds;
        if (list->empty()) {
            list = &_homeTalkIds;
            if (list->empty()) {
                // Once a request: a pool without a passing talk would otherwise refill for ever.
                if (refilled) return {};
                refilled = true;
                for (const auto& row : MasterManager::Instance().HomeTalk().HomeTalkList())
                    if (row.Condition() >= 0) list->push_back(row.Id());
                if (list->empty()) return {};
            }
        }
        // The chosen list is not empty at this point, so there is an id to draw. Erasing it before
        // the check shortens a list on every pass, which together with the single refill makes the
        // loop end.
        const int index = Utils::Random(static_cast<int>(list->size()));
        const std::int32_t id = (*list)[static_cast<std::size_t>(index)];
        list->erase(list->begin() + index);
        if (CheckTalkCondition(id, nextSongId)) return TalkIdToTextAndCue(id);
    }
}

std::pair<std::string, std::string> HomeModel::TalkIdToTextAndCue(std::int32_t talkId) const {
    const MasterData::HomeTalk* talk = FindTalk(talkId);
    if (!talk) return {};
    return {MasterManager::Instance().Text().GetTextById(talk->Id()).Value(), talk->CueName().Value()};
}

bool HomeModel::CheckTalkCondition(std::int32_t talkId, std::int32_t nextSongId) const {
    const MasterData::HomeTalk* talk = FindTalk(talkId);
    if (!talk) return false;
    const std::int32_t condition = talk->Condition();
    if (condition >= 1 && condition <= 9999) return false;
    const RuntimeData& store = RuntimeData::Instance();
    // Integer division yields the group: a condition of 40012 gives 4 and is looked up among the
    // placed accessories, while 0 gives 0 and falls to the default, which passes.
    switch (condition / 10000) {
        case 3: return condition == store.SelectCostume();
        case 4: return store.IsPutAccessory(condition);
        case 5: return condition == store.SelectSpot();
        case 6: return condition == nextSongId;
        default: return true;
    }
}

template <class Api>
Tasks::Task<bool> HomeModel::Send(std::shared_ptr<Api> api, Tasks::Task<bool> call, Tasks::CancellationToken destroyed) {
    // The wrapper lives as long as its call.
    const std::shared_ptr<Api> keep = std::move(api);
    const bool succeeded = co_await call;
    // Checked after the wait and before the result is handed on, so a caller such as GetEventData
    // does not continue for a model that has gone.
    destroyed.ThrowIfCancellationRequested();
    co_return succeeded;
}

Tasks::Task<bool> HomeModel::StartDownload(std::int32_t songId) {
    return Send(_musicAPI, _musicAPI->StartDownload(songId), Tasks::GetCancellationTokenOnDestroy(*this));
}

Tasks::Task<bool> HomeModel::EndDownload(std::int32_t songId) {
    return Send(_musicAPI, _musicAPI->EndDownload(songId), Tasks::GetCancellationTokenOnDestroy(*this));
}

Tasks::Task<bool> HomeModel::GetEventData() {
    // Fetched before the wait, while the model certainly exists.
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const bool succeeded = co_await Send(_eventAPI, _eventAPI->GetEventData(), destroyed);
    if (succeeded) {
        RuntimeData& store = RuntimeData::Instance();
        // Only a successful answer recalculates the rate from the stored buffs; after a failure
        // the previous rate stays.
        store.UserEvent.CalcBuffRate(store.EventBuffs.Data());
    }
    co_return succeeded;
}

Tasks::Task<bool> HomeModel::GetTakeOverCode() {
    return Send(_accountAPI, _accountAPI->GetTakeOverCode(), Tasks::GetCancellationTokenOnDestroy(*this));
}

// Touches nothing of the model after the wait: the scene, the model with it, goes during the change.
Tasks::Task<void> HomeModel::LogOut() {
    auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
    if (!clicker) co_return;
    co_await clicker->ChangeSceneHomeToOther(SceneConst::Scene::Logo);
}

// The tapping model's server sync: the start-up calls, the level-up queue with its watchers, the one send at a
// time, the heart reports, the flush on leaving, the layout, skill and classmate sends, and the server's home
// record winning over the local stock.
//
// A call's answer may arrive after the scene, and the model with it, has gone: every call goes through Send,
// which keeps the wrapper alive and ends the waiting task (cancelled) instead of resuming a model that is gone.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <functional>

#include "app/ads/AdsConfirmDialogPresenter.h"
#include "app/common/ext/DateTimeExtension.h"
#include "app/common/ext/ScopeExit.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

Sys::DateTime ServerNow() { return Orvane::Network::ServerDateTime::Now(); }

}  // namespace

Tasks::Task<bool> ClickerModel::InitializeApiConnect(bool isLogin) {
    _isInHomeScene = true;
    if (!isLogin) {
        const bool gotComeback = co_await Send(_homeAPI->GetComebackBonus());
        if (!gotComeback) {
            Sys::Debug::Log("GetComebackBonus失敗");
            co_return false;
        }
    }
    const bool gotHome = co_await Send(_homeAPI->GetHomeInfo());
    if (!gotHome) {
        Sys::Debug::Log("GetHomeInfo失敗");
        co_return false;
    }
    _pollingSec = MasterManager::Instance().GameConstant().GetInt("HOME_POLLING_TIME_SEC");
    _lastSendTime = ServerNow();
    InstallSendWatchers();
    co_return true;
}

// Evaluated in every frame until the model goes, before the frame step.
void ClickerModel::InstallSendWatchers() {
    Rx::EveryUpdate().Subscribe([this] { CheckRetrySend(); }).AddTo(this);
    Rx::EveryUpdate().Subscribe([this] { CheckLvUpSend(); }).AddTo(this);
    TaskExtension::Forget(WatchComebackBonus());
}

// Retries a queue that a failed send left, a polling period after the last send. A send started on an empty
// queue, or while another runs, would send nothing, so none is started then.
void ClickerModel::CheckRetrySend() {
    if (!_isInHomeScene || _isExecLvUpTask || _lvUpItems.empty()) return;
    if (NextPollingTime() < ServerNow()) TaskExtension::Forget(LvUpItemsTask(false));
}

void ClickerModel::CheckLvUpSend() {
    if (!_isInHomeScene || !_isRequestLvItem || !(_nextLvUpSend < ServerNow())) return;
    _isRequestLvItem = false;
    TaskExtension::Forget(LvUpItemsTask(false));
}

// Once per visit: the comeback hearts are offered a second after the offer first becomes possible.
Tasks::Task<void> ClickerModel::WatchComebackBonus() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    std::function<bool()> possible = [this] { return CanOfferComebackBonus(); };
    co_await Tasks::WaitUntil(possible, destroyed);
    co_await Tasks::Delay(ComebackOfferDelaySec, destroyed);
    _isGetComebackBonus = true;
    if (auto dialog = Orvane::Events::GetReference<AdsConfirmDialogPresenter>()) {
        dialog->OpenAdsConfirmDialog(AdsConfirmDialogPresenter::OfferComeback,
                                     RuntimeData::Instance().UserHome.ReturnHeartCount);
    }
}

bool ClickerModel::CanOfferComebackBonus() const {
    return !_isGetComebackBonus && RuntimeData::Instance().UserHome.ReturnHeartCount > 0 &&
           Orvane::Events::GetReference<AdsConfirmDialogPresenter>();
}

// Called right after the level was raised and paid. Only the last request merges: A, B, A queues three.
void ClickerModel::RequestLvUpItem(std::int32_t itemId, std::int32_t addLvNum) {
    _isRequestLvItem = true;
    _nextLvUpSend = DateTimeExtension::AddSecondsClamped(ServerNow(), LvUpSendDelaySec);
    _lastSendTime = _nextLvUpSend;
    if (!_lvUpItems.empty() && _lvUpItems.back().ItemId == itemId) {
        LvUpRequest& last = _lvUpItems.back();
        last.AddLvNum = Sys::WrapAdd(last.AddLvNum, addLvNum);
        last.AddHeartCount = std::min(last.AddHeartCount + _addStockNum, LmrConst::MaxStock);
        last.TotalHeartCount = _stock.Value();
    } else {
        _lvUpItems.push_back(LvUpRequest{itemId, addLvNum, _addStockNum, _stock.Value()});
    }
    _addStockNum = 0;
}

// Level-ups are refused while a send runs, so the queue does not change under it.
Tasks::Task<void> ClickerModel::LvUpItemsTask(bool isForcePolling) {
    if (_isExecLvUpTask) {
        std::function<bool()> idle = [this] { return !_isExecLvUpTask; };
        co_await Tasks::WaitUntil(idle, Tasks::GetCancellationTokenOnDestroy(*this));
        co_return;
    }
    _isExecLvUpTask = true;
    // Every end of the send returns it to idle, an error's included, unless the model has gone meanwhile.
    const Engine::Ref<ClickerModel> self(this);
    const ScopeExit toIdle([self] {
        if (self) self->_isExecLvUpTask = false;
    });
    co_await SendLvUpQueue(isForcePolling);
}

Tasks::Task<void> ClickerModel::SendLvUpQueue(bool isForcePolling) {
    if (!isForcePolling && _lvUpItems.empty()) co_return;
    // A failed request stays queued with every later one, in order.
    while (!_lvUpItems.empty()) {
        const LvUpRequest first = _lvUpItems.front();
        const bool sent = co_await LvUpItem(first.ItemId, first.AddLvNum, first.AddHeartCount, first.TotalHeartCount);
        if (!sent) break;
        _lvUpItems.erase(_lvUpItems.begin());
    }
    const bool reported = co_await HeartPolling();
    if (!reported) Sys::Debug::Log("HeartPolling失敗");
    const bool gotHome = co_await Send(_homeAPI->GetHomeInfo());
    if (!gotHome) Sys::Debug::Log("GetHomeInfo失敗");
}

Tasks::Task<bool> ClickerModel::LvUpItem(std::int32_t itemId, std::int32_t addLvNum, double addStockNum,
                                         double stockNum) {
    _lastSendTime = ServerNow();
    co_return co_await Send(_homeAPI->ItemLvUp(itemId, addLvNum, addStockNum, stockNum));
}

// Restoring the unsent hearts after a failed report could count them twice; the stock goes again next time.
Tasks::Task<bool> ClickerModel::HeartPolling() {
    const auto [add, total] = TakeHeartsForSend();
    const RuntimeData& store = RuntimeData::Instance();
    const std::int32_t click = store.Event.IsEventDuring() ? store.LocalSaveData.EventTapCount : 0;
    co_return co_await Send(_homeAPI->HeartCount(add, total, click, store.LocalSaveData.PassportTapCount));
}

Tasks::Task<void> ClickerModel::WaitScheduledApi() {
    _isInHomeScene = false;
    co_await LvUpItemsTask(true);
}

// Hearts earned between a report and its answer stay in the unsent counter and go with the next report.
void ClickerModel::UpdateUserHome() {
    const UserHomeSingle& home = RuntimeData::Instance().UserHome;
    _baseLv.SetValue(home.Level);
    _stock.SetValue(std::min(home.HeartCount, LmrConst::MaxStock));
}

Tasks::Task<bool> ClickerModel::ChangeCostume(std::int32_t costumeId) {
    if (RuntimeData::Instance().SelectCostume() == costumeId) co_return true;
    co_await LvUpItemsTask(false);
    const auto [add, total] = TakeHeartsForSend();
    co_return co_await Send(_homeAPI->ChangeCostume(costumeId, add, total));
}

Tasks::Task<bool> ClickerModel::ChangeSpot(std::int32_t spotId) {
    co_await LvUpItemsTask(false);
    const auto [add, total] = TakeHeartsForSend();
    co_return co_await Send(_homeAPI->ChangeSpot(spotId, add, total));
}

Tasks::Task<bool> ClickerModel::PutAccessory(std::int32_t accessoryId, std::int32_t slotType, bool isRemove) {
    co_await LvUpItemsTask(false);
    const auto [add, total] = TakeHeartsForSend();
    co_return co_await Send(_homeAPI->PutAccessory(accessoryId, slotType, isRemove, add, total));
}

Tasks::Task<bool> ClickerModel::UseSkillSendApi(std::int32_t skillId) {
    co_await LvUpItemsTask(false);
    co_return co_await Send(_homeAPI->UseSkill(skillId));
}

Tasks::Task<bool> ClickerModel::UseFriendSendApi(std::int32_t friendId) {
    co_await LvUpItemsTask(false);
    _friendApiWait[friendId] = true;
    const Engine::Ref<ClickerModel> self(this);
    const ScopeExit clearWait([self, friendId] {
        if (self) self->_friendApiWait[friendId] = false;
    });
    co_return co_await Send(_homeAPI->UseFriend(friendId));
}

std::pair<double, double> ClickerModel::TakeHeartsForSend() {
    _lastSendTime = ServerNow();
    const double add = _addStockNum;
    _addStockNum = 0;
    return {add, _stock.Value()};
}

Tasks::Task<bool> ClickerModel::Send(Tasks::Task<bool> call) {
    const std::shared_ptr<HomeAPI> api = _homeAPI;
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const bool succeeded = co_await call;
    destroyed.ThrowIfCancellationRequested();
    co_return succeeded;
}

Sys::DateTime ClickerModel::NextPollingTime() const {
    return DateTimeExtension::AddSecondsClamped(_lastSendTime, _pollingSec);
}

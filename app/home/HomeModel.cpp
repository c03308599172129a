/*
 * Runs the home screen's server calls through Send, which ties each one to the model's lifetime.
 * The model passes its destroy token and a shared endpoint wrapper, and gets back the call's
 * success or a cancellation. GetEventData goes on to update the user's buff rate in RuntimeData,
 * and LogOut hands the scene change to the tapping game's presenter.
 */
#include "app/home/HomeModel.h"

#include "app/clicker/ClickerPresenter.h"
#include "app/common/state/RuntimeData.h"
#include "framework/Events.h"
#include "platform/tasks/Awaitables.h"

void HomeModel::Initialize() {
    CheckSpecialDayTalk();
    SetIsInitialized(true);
}

std::pair<std::string, std::string> HomeModel::GetConditionTalk(std::int32_t /*nextSongId*/) { return {}; }

// Static and with its arguments by value, so the coroutine keeps what it needs in its own frame
// and does not read the model after the wait.
template <class Api>
Tasks::Task<bool> HomeModel::Send(std::shared_ptr<Api> api, Tasks::Task<bool> call, Tasks::CancellationToken destroyed) {
    // The wrapper lives as long as its call.
    const std::shared_ptr<Api> keep = std::move(api);
    const bool succeeded = co_await call;
    // Throws when the model was destroyed during the wait, so an awaiting caller does not carry on
    // with the result.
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
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const bool succeeded = co_await Send(_eventAPI, _eventAPI->GetEventData(), destroyed);
    // A failed call leaves the buff rate as it was. A destroyed model does not get this far,
    // because the cancellation is thrown out of the await above.
    if (succeeded) {
        RuntimeData& store = RuntimeData::Instance();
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

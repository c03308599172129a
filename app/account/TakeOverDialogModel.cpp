/*
 * Turns the typed id and password into one take-over request and returns its success flag to the
 * awaiting caller.
 */
#include "app/account/TakeOverDialogModel.h"

#include "app/account/AccountAuthType.h"
#include "app/api/AccountAPI.h"
#include "app/common/state/RuntimeData.h"

// The texts are taken by value because the coroutine may outlive the caller's strings.
Tasks::Task<bool> TakeOverDialogModel::TakeOverDataByTakeOverCode(std::string takeOverId, std::string takeOverPass) {
    const auto platform = static_cast<std::int32_t>(RuntimeData::Instance().AppInfo.Platform());
    AccountAPI api;
    const bool done = co_await api.TakeOverData(platform, AccountAuthType::TakeOverCode, std::move(takeOverId),
                                                std::move(takeOverPass), "");
    co_return done;
}

/*
 * Runs the password request as a detached coroutine and reports its outcome through a callback.
 */
#include "app/account/RequestTakeOverCodeDialogModel.h"

#include "app/api/AccountAPI.h"
#include "app/common/ext/TaskExtension.h"

namespace {

// Both parameters are taken by value so that the coroutine owns them while it is suspended, after
// the caller has returned.
Tasks::Task<void> SendPassword(std::string password, std::function<void(bool)> callback) {
    AccountAPI api;
    const bool sent = co_await api.SetTakeOverPassword(std::move(password));
    if (callback) callback(sent);
}

}  // namespace

void RequestTakeOverCodeDialogModel::SetTakeOverPassword(std::string password, std::function<void(bool)> callback) {
    TaskExtension::Forget(SendPassword(std::move(password), std::move(callback)));
}

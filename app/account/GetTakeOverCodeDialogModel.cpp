/*
 * Forwards the code request to AccountAPI and returns its success flag.
 */
#include "app/account/GetTakeOverCodeDialogModel.h"

#include "app/api/AccountAPI.h"

Tasks::Task<bool> GetTakeOverCodeDialogModel::GetTakeOverCode() {
    AccountAPI api;
    const bool issued = co_await api.GetTakeOverCode();
    co_return issued;
}

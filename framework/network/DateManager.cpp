/*
 * Compares server time with a stored midnight and, once that is reached, shows a dialog that leads
 * to the Logo scene. SetNextDay arms the check, CheckNextDay tests it and opens the dialog through
 * the shared NetworkModelBase::Services(), and the button handler disarms it.
 */
#include "framework/network/DateManager.h"

#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"

namespace Orvane::Network {

DateManager& DateManager::Instance() {
    static DateManager instance;
    return instance;
}

void DateManager::SetNextDay() {
    _isInitNextDay = true;
    // A server time of 18:30 gives 00:00 of the following day; CheckNextDay counts that exact
    // moment as the new day.
    _timeNextDay = ServerDateTime::Now().Date().AddDays(1);
}

bool DateManager::CheckNextDay() {
    if (!_isInitNextDay) return false;
    if (ServerDateTime::Now() < _timeNextDay) return false;
    // The caller is refused even when this opens nothing, as when an error dialog is already up.
    OpenNextDayDialog();
    return true;
}

void DateManager::OpenNextDayDialog() {
    ApiQueueServices& services = NetworkModelBase::Services();
    if (!services.Dialog || services.Dialog->IsOpen()) return;
    ErrorDialogParameter parameter;
    if (services.ResultCodes) {
        parameter.Title = services.ResultCodes->GetTextByKey("DATE_UPDATE_TITLE");
        parameter.Body = services.ResultCodes->GetTextByKey("DATE_UPDATE_BODY");
        parameter.BtnLabelA = services.ResultCodes->GetTextByKey("GO2TITLE");
    } else {
        parameter.Title.clear();
        parameter.Body.clear();
        parameter.BtnLabelA.clear();
    }
    // One above the 30000 that GetErrorDialogParam gives its result-code dialogs.
    parameter.SortOrder = 30001;
    // The view keeps the handler, so the handler must not keep the view.
    std::weak_ptr<IApiErrorDialog> weak = services.Dialog;
    services.Dialog->Open(parameter, [this, weak](DialogButtonType) {
        // Disarm first, so that the scene change passes its own day check.
        _isInitNextDay = false;
        if (auto dialog = weak.lock()) dialog->Close();
        auto& s = NetworkModelBase::Services();
        if (s.ChangeScene) s.ChangeScene(SceneId::Logo, true);
    });
}

void DateManager::Reset() {
    _isInitNextDay = false;
    _timeNextDay = Sys::DateTime();
}

}  // namespace Orvane::Network

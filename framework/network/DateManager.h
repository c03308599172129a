#pragma once
// The server-day guard. Armed at login (SetNextDay) for the next server midnight; from then on CheckNextDay
// refuses server calls and scene changes behind a day-change dialog whose only button returns to the Logo scene.

#include "platform/core/DateTime.h"

namespace Orvane::Network {

class DateManager {
public:
    static DateManager& Instance();

    void SetNextDay();
    // True when the caller must refuse (the server day has changed); opens the day-change dialog then.
    bool CheckNextDay();
    // Shows the day-change dialog unless an error dialog is already open.
    void OpenNextDayDialog();

    bool IsArmed() const noexcept { return _isInitNextDay; }
    Sys::DateTime NextDay() const noexcept { return _timeNextDay; }
    // Disarmed, as at start (tests, engine reset).
    void Reset();

private:
    DateManager() = default;
    bool _isInitNextDay = false;
    Sys::DateTime _timeNextDay;
};

}  // namespace Orvane::Network

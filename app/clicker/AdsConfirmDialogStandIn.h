#pragma once
// Stand-in for the rewarded-ad offer dialog, which the rewarded-ads screens own: the tapping model opens the
// comeback offer through the first handler of this interface on the event bus and waits while there is none.
// Replace it with the ad confirm dialog's presenter when that lands.

#include <cstdint>

class IAdsConfirmDialog {
public:
    virtual ~IAdsConfirmDialog() = default;
    // Opens the offer of that advertisement; `number` is what it offers (the comeback hearts for offer 1).
    virtual void OpenAdsConfirmDialog(std::int32_t advertisementId, double number) = 0;
};

#pragma once
// The button of one rewarded-ad offer (the heroine tab, the shop, the gacha top, the season pass). It is usable
// once the offer's next viewable time has passed on the server clock and the owning screen's extra condition
// holds; until then it is greyed (LmrConst::ColorDisableBtn) and shows the time left, "mm:ss" under an hour and
// "hh:mm:ss" otherwise (the hours within a day). It checks itself about once a second of game time from its first
// SetCondition on. Its clicks are read by the owning screen, which opens the confirm dialog.

#include <cstdint>
#include <optional>

#include "app/common/ui/CommonButton.h"
#include "platform/core/DateTime.h"
#include "Server/Models/AdRewardModels.h"

class AdsButton : public CommonButton {
public:
    // Takes the offer's id and next viewable time, checks at once and, the first time only, binds the periodic check.
    void SetCondition(const Server::Models::UserAdvertisement& userAdvertisement);
    // Takes effect at the next check.
    void SetAnotherCondition(bool flag) { _anotherCondition = flag; }

    // Set in the scene.
    Engine::Ref<Engine::UI::Text> _txtTime;

private:
    void Check();

    std::int32_t _advertisementId = 0;
    std::optional<Sys::DateTime> _nextViewableAt;
    bool _anotherCondition = true;
    bool _initEvent = false;
    float _nextTime = 0;
};

/*
 * Keeps an ad offer's button in step with the server clock. SetCondition stores the offer's next
 * viewable time and starts one update subscription; from then on Check recomputes the enabled
 * state, the tint and the countdown from the stored time.
 */
#include "app/ads/AdsButton.h"

#include "app/common/state/LmrConst.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void AdsButton::SetCondition(const Server::Models::UserAdvertisement& userAdvertisement) {
    _advertisementId = userAdvertisement.AdvertisementId;
    _nextViewableAt = userAdvertisement.NextViewableAt;
    Check();
    // Later calls only replace the stored offer; without this guard each one would add another
    // subscription.
    if (_initEvent) return;
    _initEvent = true;
    Engine::Ref<AdsButton> self(this);
    Rx::EveryUpdate()
        .Subscribe([self] {
            if (!self || Engine::Time::GameTime() < self->_nextTime) return;
            self->Check();
            self->_nextTime = Engine::Time::GameTime() + 1;
        })
        .AddTo(this);
}

void AdsButton::Check() {
    const Sys::DateTime now = Orvane::Network::ServerDateTime::Now();
    const bool available = !_nextViewableAt || *_nextViewableAt <= now;
    const bool enabled = available && _anotherCondition;
    SetEnabled(enabled);
    if (auto image = BaseImg()) image->SetColor(enabled ? Engine::Color::White() : LmrConst::ColorDisableBtn);
    if (!_txtTime) return;
    if (available) {
        _txtTime->SetText("");
        return;
    }
    // Reached only when _nextViewableAt holds a time later than now, so the dereference is valid
    // and the span is positive: 59 minutes 5 seconds shows "59:05".
    const Sys::TimeSpan left = *_nextViewableAt - now;
    _txtTime->SetText(left.TotalHours() < 1 ? left.ToString("mm\\:ss") : left.ToString("hh\\:mm\\:ss"));
}

#pragma once
// The one entry to every rewarded-ad offer: the confirm dialog names what the ad gives and how many skip tickets
// the player owns, and hands the choice (watch, or spend a ticket) to AdMobManager. Other presenters find it on
// the event bus. Offers: 1 comeback hearts (number = the heart count), 2 skill recharge, 3 and 4 the shop's gems
// and hearts, 5 season pass points, 6 the gacha's free draw (number 0), 7 the floating balloon (number = the
// drawn index into advertisement 7's reward lists).

#include <cstdint>
#include <string>

#include "app/ads/AdsConfirmDialogView.h"
#include "framework/DialogPresenter.h"

class AdsConfirmDialogPresenter : public Orvane::DialogPresenter {
public:
    static constexpr std::int32_t OfferComeback = 1;
    static constexpr std::int32_t OfferShopHearts = 4;
    static constexpr std::int32_t OfferBalloon = 7;
    static constexpr const char* ComebackVoices[2] = {"007_System", "008_System"};

    // Ignored while the dialog is open.
    void OpenAdsConfirmDialog(std::int32_t advertisementId, double number);

    // Set in the scene: the dialog view (also the presenter's prototype).
    Engine::Ref<AdsConfirmDialogView> _dialogView;

protected:
    void Initialize() override;

private:
    // The number as the choice that reaches the server: truncated toward zero and held to the 32-bit range; NaN
    // reads 0.
    static std::int32_t ChooseIndexOf(double number);
    static std::string Body(std::int32_t advertisementId, double number, const std::string& format);
    static void OnButton(std::int32_t advertisementId, std::int32_t chooseIndex, const Orvane::DialogButton& button);
};

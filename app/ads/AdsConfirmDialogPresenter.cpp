/*
 * Turns an ad offer into an open confirm dialog and routes the pressed button.
 * OpenAdsConfirmDialog fills one parameter record with master texts keyed by the advertisement id,
 * the text that Body formats for the offer, and the ticket count. The callback it passes carries
 * the id and the choice index to OnButton, which calls AdMobManager and then closes the dialog.
 * The caller's number thus serves twice: in the text, and as the choice index handed on.
 */
#include "app/ads/AdsConfirmDialogPresenter.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/ads/AdMobManager.h"
#include "app/ads/AdsConfirmDialogParameter.h"
#include "app/common/ext/NumberExtensions.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/ext/Utils.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "platform/core/Format.h"

namespace {

std::string Text(const Sys::NullableString& text) { return std::string(text.View()); }

}  // namespace

void AdsConfirmDialogPresenter::Initialize() {
    if (!_view) _view = _dialogView;
    if (_dialogView) _dialogView->Initialize();
    DialogPresenter::Initialize();
}

std::int32_t AdsConfirmDialogPresenter::ChooseIndexOf(double number) {
    if (std::isnan(number)) return 0;
    // The range tests come before the cast because converting an out-of-range double to an integer
    // is undefined behaviour. Both limits are exact in a double, so 3e9 gives 2147483647, while
    // -2.7 passes both tests and gives -2.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (number <= low) return std::numeric_limits<std::int32_t>::min();
    if (number >= high) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number);  // toward zero
}

// The placeholders a master text may use depend on the offer: item name and count for the balloon,
// one heart amount for the shop, the same amount twice for the comeback. The other offers return
// their text unformatted, and number is ignored for them.
std::string AdsConfirmDialogPresenter::Body(std::int32_t advertisementId, double number, const std::string& format) {
    MasterManager& masters = MasterManager::Instance();
    switch (advertisementId) {
        case OfferBalloon: {
            // A position the lists lack, or an entry that is no number, reads 0 (after the master's error line):
            // the body then names no item.
            const std::int32_t index = ChooseIndexOf(number);
            const std::int32_t itemId = masters.Advertisement().GetChooseRewardItemId(OfferBalloon, index);
            const std::int32_t count = masters.Advertisement().GetChooseRewardItemNum(OfferBalloon, index);
            const std::string countText = itemId == LmrConst::ItemHurro
                                              ? DoubleExtensions::ToReadableString(static_cast<double>(count))
                                              : std::to_string(count);
            return Sys::Format(format, masters.Text().GetItemName(itemId), countText);
        }
        case OfferShopHearts: {
            // Computed from the tap power at the moment the dialog opens: a power of 50 and a
            // constant of 10 give 500 hearts.
            const double hearts = LmrUtils::TapPower() * masters.GameConstant().GetInt("ADS_GET_HURRO_POWER");
            return Sys::Format(format, DoubleExtensions::ToReadableString(hearts));
        }
        case OfferComeback: {
            const std::string hearts = DoubleExtensions::ToReadableString(number);
            // Building this body also plays a voice, so calling Body twice for one opening would
            // play two.
            if (auto sound = SoundManager::Instance())
                sound->PlayVic(ComebackVoices[Utils::Random(2)], false);
            return Sys::Format(format, hearts, hearts);
        }
        default:
            return format;
    }
}

void AdsConfirmDialogPresenter::OpenAdsConfirmDialog(std::int32_t advertisementId, double number) {
    if (_dialogView && _dialogView->IsOpen()) return;
    MasterText& texts = MasterManager::Instance().Text();
    auto param = std::make_shared<AdsConfirmDialogParameter>();
    param->Title = Text(texts.GetTextByKey(Sys::Format("ADS_CONFIRMATION_TITLE_{0}", advertisementId)));
    const std::string format = Text(texts.GetTextByKey(Sys::Format("ADS_CONFIRMATION_BODY_{0}", advertisementId)));
    param->Body = Body(advertisementId, number, format);
    param->IsComeback = advertisementId == OfferComeback;
    param->SkipTicketNum = RuntimeData::Instance().UserItems.GetItemNum(LmrConst::ItemAdsSkip);
    const std::int32_t chooseIndex = ChooseIndexOf(number);
    // The callback captures two integers and nothing of the presenter, which is why OnButton can
    // be static.
    CommonDialog::Open<AdsConfirmDialogView>(param, [advertisementId, chooseIndex](const Engine::Ref<Orvane::DialogButton>& button) {
        if (button) OnButton(advertisementId, chooseIndex, *button);
    });
}

void AdsConfirmDialogPresenter::OnButton(std::int32_t advertisementId, std::int32_t chooseIndex,
                                         const Orvane::DialogButton& button) {
    switch (button.ButtonType()) {
        case Orvane::DialogButtonType::Cancel:
            break;
        case Orvane::DialogButtonType::Other:
            if (button.OtherButtonTag() == AdsConfirmDialogView::TagSkip) {
                if (auto ads = AdMobManager::Instance()) ads->UseSkipTicket(advertisementId, chooseIndex);
            } else if (button.OtherButtonTag() == AdsConfirmDialogView::TagAds) {
                // The task is not awaited: it runs on by itself while the dialog closes below.
                if (auto ads = AdMobManager::Instance())
                    TaskExtension::Forget(ads->UserChoseToWatchAd(advertisementId, chooseIndex));
            }
            break;
        case Orvane::DialogButtonType::Decision:
        // Returning skips the Close after the switch. Cancel reaches that Close without starting
        // anything, and so does an Other button with an unknown tag.
        case Orvane::DialogButtonType::Close:
            return;  // the dialog stays open
    }
    CommonDialog::Close<AdsConfirmDialogView>();
}

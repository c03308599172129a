/*
 * Claims the reward of one ad placement and stores the user state that the server answers with. A
 * claim made in the home scene first flushes the tapping game, then posts the request, writes the
 * answer into RuntimeData and last starts the reward dialog without waiting for it. True therefore
 * says that the answer was stored, not that a dialog is open. The dialog takes its item and amount
 * from the master data, using the same choice index as the request.
 */
#include "app/api/AdvertisementAPI.h"

#include <optional>
#include <string>
#include <string_view>

#include "Server/Endpoints/AdvertisementEndpoints.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/ReceivingView.h"
#include "app/common/loaders/BuiltinResources.h"
#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Parse.h"

using namespace Server::Models;
using Orvane::Network::SceneId;

namespace {

// The result owns its characters, so it stays valid after the nullable string it was made from is
// gone.
std::string Text(const Sys::NullableString& text) { return std::string(text.View()); }

}  // namespace

// Completes without any work when no scene source is set, another scene is current or no handler
// answers; the claim then goes out at once.
Tasks::Task<void> AdvertisementAPI::FlushTappingGame() {
    const auto& currentScene = Services().CurrentScene;
    if (!currentScene || currentScene() != SceneId::Home) co_return;
    ILvUpTaskRequester* requester = nullptr;
    // Only the first handler met is kept, so one claim starts one flush however many handlers are
    // registered. The pointer is used before anything is awaited.
    Orvane::Events::Execute<ILvUpTaskRequester>([&requester](ILvUpTaskRequester& handler) {
        if (!requester) requester = &handler;
    });
    if (!requester) co_return;
    Tasks::Task<void> flush = requester->RequestLvUpTask();
    try {
        co_await flush;
    } catch (const Sys::OperationCanceledException&) {
        // Cancellation is no flush outcome: it passes on through ReceiveAdReward, and the claim is
        // not sent. This handler has to stand before the general one, which would otherwise
        // swallow any cancellation derived from std::exception.
        throw;
    } catch (const std::exception& e) {
        // The flush has no outcome to report: the claim goes out whatever became of it.
        Sys::Debug::LogException(e);
    }
}

Tasks::Task<bool> AdvertisementAPI::ReceiveAdReward(std::int32_t advertisementId, std::int32_t state,
                                                    std::int32_t chooseIndex) {
    co_await FlushTappingGame();
    ReceiveAdRewardRequest request;
    request.AdvertisementId = advertisementId;
    request.State = state;
    request.ChooseIndex = chooseIndex;
    auto response = co_await Post<ReceiveAdRewardRequest, ReceiveAdRewardResponse>(
        Server::Advertisement::AdvertisementReceiveAdRewardPost, request, "AdvertisementReceiveAdRewardPost");
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    // A successful answer without data is handled as an empty response: the held home and pass
    // records stay, while the other holders are given the empty fields.
    const ReceiveAdRewardResponse data = response.Data ? *response.Data : ReceiveAdRewardResponse{};
    store.UserData.SetUser(data.User, response.Time);
    // A missing home or pass record keeps the held one (and the pass counter); the lists are replaced whole.
    if (data.UserHome) store.UserHome.SetData(data.UserHome);
    store.UserItems.SetData(data.UserItems);
    store.UserSkills.SetData(data.UserSkills);
    if (data.UserPassport) {
        store.UserPassport.SetData(data.UserPassport);
        store.LocalSaveData.PassportTapCount = data.UserPassport->Point;
    }
    store.UserAdvertisements.SetData(data.UserAdvertisements);
    // Not awaited, so loading an icon cannot delay the result. GetRewardItem is static and takes
    // plain numbers, so it may outlive this object.
    GetRewardItem(advertisementId, chooseIndex).Forget();
    co_return true;
}

Tasks::Task<void> AdvertisementAPI::GetRewardItem(std::int32_t advertisementId, std::int32_t id) {
    if (advertisementId != FloatingBalloonAdId) co_return;
    MasterManager& masters = MasterManager::Instance();
    // The entries that GetChooseRewardItemId / GetChooseRewardItemNum name; a choice outside the lists opens
    // nothing rather than a dialog of item 0.
    const auto& ads = masters.Advertisement();
    // The two lists run in parallel: `id` picks the item from one and its amount from the same
    // position in the other. Both must have the entry, or no dialog opens.
    const auto itemId = Sys::ListElementInt32(ads.GetChooseRewardItemIds(advertisementId).View(), id);
    const auto count = Sys::ListElementInt32(ads.GetChooseRewardItemNums(advertisementId).View(), id);
    if (!itemId || !count) {
        Sys::Debug::LogError("Advertisement:choice " + std::to_string(id) + " of id " +
                             std::to_string(advertisementId) + " is no entry of the choice lists");
        co_return;
    }
    MasterText& texts = masters.Text();
    const Sys::NullableString itemName = texts.GetTextById(*itemId);
    auto parameter = std::make_shared<ReceivingViewParameter>();
    parameter->Title = Text(texts.GetTextByKey("REWARD_RECEIVING_TITLE"));
    parameter->BtnLabelA = Text(texts.GetTextByKey("REWARD_RECEIVING_OK"));
    // With the second button and the back-area close both off, button A is what closes the dialog,
    // which is why the callback below does not look at which button was pressed.
    parameter->IsUseBtnB = false;
    parameter->UseBackAreaClose = false;
    parameter->SupplementText = Sys::NullableString();
    parameter->IsBulkReceiving = false;
    // Kept in a local because its view is read again after the icon load has been awaited.
    const Sys::NullableString earnText = texts.GetTextByKey("REWARD_RECEIVING_EARN_TEXT");

    const std::string countText = ReceivingViewParameter::CountText(*itemId, static_cast<double>(*count));
    if (*itemId == LmrConst::ItemHurro) {
        // Hearts: the built-in heart picture (no icon load needed).
        parameter->IconSprite = BuiltinResources::LoadSprite("Sprites/bonus_receive");
    } else {
        const std::string address = Text(masters.Item().GetIconFileName(*itemId));
        // Without a loader manager the icon is left unset and the dialog still opens with its
        // text.
        if (auto loaders = ResourceLoaderManager::Instance()) {
            Tasks::Task<std::shared_ptr<Engine::Sprite>> load =
                loaders->ResourceImageLoader.LoadResourceByAddress(address, true);
            parameter->IconSprite = co_await load;
        }
    }
    parameter->ReceivingContentText = Sys::Format(earnText.View(), itemName, countText);

    CommonDialog::Open<ReceivingView>(parameter, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<ReceivingView>();
    });
}

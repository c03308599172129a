// The shop exchange: the listings of the master shop tables, paid in points or items.

#include "tools/devserver/GameInternal.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace DevServer {

namespace {

// Cost type 1 is a store purchase (a platform product paid in money); 2 an exchange paid with `cost_item`.
constexpr std::int32_t CostTypeItem = 2;
constexpr std::int32_t MaxBuyNum = 99;

bool IsExchange(const MasterData::ShopItemSet& set) {
    return set.CostType() == CostTypeItem && set.CostItem() > 0 && set.CostValue() >= 0;
}

// How much of a cost item the user holds: hearts in the home record, gems in the user record, the rest among
// the stackable items.
std::int64_t HeldCost(const GameUser& user, std::int32_t itemId) {
    if (itemId == GameState::HeartItemId) return static_cast<std::int64_t>(std::min(user.Home.HeartCount, 9e18));
    if (itemId == GameState::PaidGemItemId) return user.User.Crystal;
    if (itemId == GameState::FreeGemItemId) return user.User.FreeCrystal;
    for (const auto& item : user.Items)
        if (item.ItemId == itemId) return item.ItemCount;
    return 0;
}

// Takes `price` (at most what HeldCost gives) of a cost item.
void PayCost(GameUser& user, std::int32_t itemId, std::int64_t price) {
    if (itemId == GameState::HeartItemId) {
        user.Home.HeartCount = std::max(0.0, user.Home.HeartCount - static_cast<double>(price));
    } else if (itemId == GameState::PaidGemItemId) {
        user.User.Crystal -= static_cast<std::int32_t>(price);
    } else if (itemId == GameState::FreeGemItemId) {
        user.User.FreeCrystal -= static_cast<std::int32_t>(price);
    } else {
        for (auto& item : user.Items) {
            if (item.ItemId != itemId) continue;
            item.ItemCount -= static_cast<std::int32_t>(price);
            break;
        }
    }
}

}  // namespace

Answer GameState::ShopList(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetChangeItemListResponse answer;
    answer.ShopItemList = std::make_shared<std::vector<std::shared_ptr<M::ShopListObject>>>();
    for (const auto& set : Tables().Rows<MasterData::ShopItemSets>()) {
        if (!IsExchange(set)) continue;
        auto listing = std::make_shared<M::ShopListObject>();
        listing->Id = set.Id();
        listing->ShopId = set.ShopId();
        listing->TextKey = set.TextKey();
        listing->DescKey = set.DescKey();
        listing->GroupId = set.GroupId();
        listing->ItemId = set.ItemId();
        listing->CostType = set.CostType();
        listing->CostItem = set.CostItem();
        listing->CostValue = set.CostValue();
        listing->SortId = set.SortId();
        listing->MaxStock = set.MaxStock();
        listing->ResetType = set.ResetType();
        listing->IconName = set.IconName();
        if (set.MaxStock() > 0) {
            auto bought = user->ShopBought.find(set.Id());
            const std::int32_t done = bought == user->ShopBought.end() ? 0 : bought->second;
            listing->BuyCount = std::max(0, set.MaxStock() - done);
        }
        answer.ShopItemList->push_back(std::move(listing));
    }
    std::stable_sort(answer.ShopItemList->begin(), answer.ShopItemList->end(), [](const auto& a, const auto& b) {
        return std::pair(a->ShopId, a->SortId) < std::pair(b->ShopId, b->SortId);
    });
    return Answer::Ok(Write(answer));
}

Answer GameState::ShopBuy(const Request& request) {
    const auto body = Read<M::BuyChangeItemRequest>(request);
    if (!body.ShopId || !body.ShopItemSetId || !body.BuyNum)
        return Bad("shop_id, shop_item_set_id and buy_num are needed");
    if (*body.BuyNum < 1 || *body.BuyNum > MaxBuyNum) return Bad("buy_num out of range");
    const auto set = Tables().Row<MasterData::ShopItemSets>(*body.ShopItemSetId);
    if (!set || set->ShopId() != *body.ShopId || !IsExchange(*set))
        return Answer::Error(GameCodes::UnknownEntry, "unknown listing");
    const std::int32_t buyNum = *body.BuyNum;
    // What the exchange gives: the shop items of the set's group, else the set's own item; counts per unit.
    std::vector<std::pair<std::int32_t, std::int64_t>> grants;
    for (const auto& item : Tables().Rows<MasterData::ShopItems>())
        if (item.GroupId() == set->GroupId() && item.ItemId() > 0 && item.Val() > 0)
            grants.emplace_back(item.ItemId(), std::int64_t{item.Val()} * buyNum);
    if (grants.empty() && set->ItemId() > 0) grants.emplace_back(set->ItemId(), buyNum);
    const std::int64_t price = std::int64_t{set->CostValue()} * buyNum;

    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The stock is counted over the user's whole life here: reset_type is not followed.
    auto bought = user->ShopBought.find(set->Id());
    const std::int32_t done = bought == user->ShopBought.end() ? 0 : bought->second;
    if (set->MaxStock() > 0 && std::int64_t{done} + buyNum > set->MaxStock())
        return Answer::Error(GameCodes::AlreadyDone, "not that many left in stock");
    if (HeldCost(*user, set->CostItem()) < price) return Answer::Error(GameCodes::NotEnoughItems, "cannot pay");

    PayCost(*user, set->CostItem(), price);
    for (const auto& [itemId, count] : grants) Grant(*user, itemId, count);
    user->ShopBought[set->Id()] = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{done} + buyNum, std::numeric_limits<std::int32_t>::max()));

    M::BuyChangeItemResponse answer;
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = ShareList(user->Musics);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

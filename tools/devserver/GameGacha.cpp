// The gacha: campaigns and groups, draws by weight, rates and the draw history.

#include "tools/devserver/GameInternal.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace DevServer {

namespace {

// A master time window in Unix seconds; 0 leaves that side open.
bool IsOpen(std::int64_t startAt, std::int64_t endAt, std::int64_t now) {
    // Both ends are inclusive: a window from 100 to 200 is open at 100 and at 200, and closed at
    // 201.
    return (startAt == 0 || startAt <= now) && (endAt == 0 || now <= endAt);
}

// Clamped to the range from 1970 to the last second of the year 9999, so that an extreme table
// value still gives a valid date.
Sys::DateTime FromUnix(std::int64_t seconds) {
    return Sys::DateTime::FromUnixTimeSeconds(std::clamp<std::int64_t>(seconds, 0, 253402300799));
}

// The master tables hold no prize list per gacha, so every campaign draws from the costumes, accessories and
// spots of the items table, weighted by rarity.
struct Prize {
    std::int32_t ItemId = 0;
    std::int32_t Weight = 0;
};

// Weights are relative to the whole pool, not percentages. One item of each rarity from 1 to 4
// adds up to 100, so rarity 3 has 9%; a second item of rarity 1 raises the total to 160 and lowers
// that to about 5.6%. The default keeps an unlisted rarity drawable with weight 1.
std::int32_t RarityWeight(std::int32_t rarity) {
    switch (rarity) {
        case 1: return 60;
        case 2: return 30;
        case 3: return 9;
        default: return 1;
    }
}

// Both PlayGacha and GachaRates build their pool here, which keeps the shown rates equal to the
// drawn ones.
std::vector<Prize> Prizes(const GameTables& tables) {
    std::vector<Prize> prizes;
    for (const auto& item : tables.Rows<MasterData::Items>()) {
        // The category is the id's ten-thousands part: 30001 / 10000 is 3. GachaRates indexes an
        // array of three with category minus 3, so widening the range below means widening that
        // array too.
        const std::int32_t category = item.Id() / 10000;
        if (category >= 3 && category <= 5) prizes.push_back({item.Id(), RarityWeight(item.Rarity())});
    }
    return prizes;
}

// The open campaign of that id; none when the table lacks it or it is closed.
std::optional<MasterData::GachaCampaign> OpenCampaign(const GameTables& tables, std::int32_t id, std::int64_t now) {
    // Drawing and the rates both come through here, so a campaign that closes while the client
    // still shows it is refused.
    auto campaign = tables.Row<MasterData::GachaCampaigns>(id);
    if (!campaign || !IsOpen(campaign->StartAt(), campaign->EndAt(), now)) return std::nullopt;
    return campaign;
}

M::GachaGroup GroupModel(const MasterData::GachaGroup& row) {
    M::GachaGroup g;
    g.Id = row.Id();
    g.GachaCampaignsId = row.GachaCampaignsId();
    g.GachaGroupName = row.GachaGroupName();
    g.ConsumeItemId = row.ConsumeItemId();
    g.ConsumeItemCost = row.ConsumeItemCost();
    g.ConsumeCrystalCost = row.ConsumeCrystalCost();
    g.DischargeQuantity = row.DischargeQuantity();
    g.GachaId = row.GachaId();
    return g;
}

// A rate in percent as the detail dialog shows it, two decimals.
std::string Percent(std::int64_t weight, std::int64_t total) {
    char text[32];
    // A total of 0 gives 0.00 instead of a division by zero. A weight of 30 in 160 reads 18.75.
    // Each rate is rounded on its own, so a column need not add up to exactly 100.
    std::snprintf(text, sizeof text, "%.2f", total > 0 ? 100.0 * static_cast<double>(weight) / total : 0.0);
    return text;
}

}  // namespace

// Lists the campaigns open now, each with its groups nested inside, and the user's play records.
// It applies the same IsOpen test as OpenCampaign, so closed campaigns are neither listed nor
// drawable.
Answer GameState::Gachas(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const std::int64_t now = Sys::DateTime::Now().ToUnixTimeSeconds();
    // Fetched once, because the groups are scanned again for each open campaign.
    const auto groups = Tables().Rows<MasterData::GachaGroups>();
    M::GetGachasResponse answer;
    answer.GachaCampaigns = std::make_shared<std::vector<std::shared_ptr<M::GachaCampaigns>>>();
    for (const auto& row : Tables().Rows<MasterData::GachaCampaigns>()) {
        if (!IsOpen(row.StartAt(), row.EndAt(), now)) continue;
        auto campaign = std::make_shared<M::GachaCampaigns>();
        campaign->Id = row.Id();
        campaign->SkNameKey = row.SkNameKey();
        campaign->SkDescriptionKey = row.SkDescriptionKey();
        campaign->Image = row.Image();
        campaign->ImageBanner = row.ImageBanner();
        campaign->ImageLogo = row.ImageLogo();
        campaign->StartAt = FromUnix(row.StartAt());
        campaign->EndAt = FromUnix(row.EndAt());
        campaign->GachaGroup = std::make_shared<std::vector<std::shared_ptr<M::GachaGroup>>>();
        for (const auto& g : groups)
            if (g.GachaCampaignsId() == row.Id()) campaign->GachaGroup->push_back(Share(GroupModel(g)));
        answer.GachaCampaigns->push_back(campaign);
    }
    answer.UserGachas = ShareList(user->Gachas);
    return Answer::Ok(Write(answer));
}

// Checks the group, its campaign and the pool, takes the price, then draws, grants and logs each
// prize. Every refusal returns before the price is taken, so a failed request costs nothing. One
// price covers all draws of the group.
Answer GameState::PlayGacha(const Request& request) {
    const auto body = Read<M::PlayGachaRequest>(request);
    const auto group = Tables().Row<MasterData::GachaGroups>(body.GachaGropuId);
    if (!group || !OpenCampaign(Tables(), group->GachaCampaignsId(), Sys::DateTime::Now().ToUnixTimeSeconds()))
        return Answer::Error(GameCodes::UnknownGacha, "unknown or closed gacha group");
    const std::int32_t draws = group->DischargeQuantity();
    // The upper bound limits how long one request can hold the lock and how much it adds to the
    // history.
    if (draws < 1 || draws > 100) return Answer::Error(GameCodes::UnknownGacha, "the gacha group draws nothing");
    const auto prizes = Prizes(Tables());
    std::int64_t total = 0;
    for (const auto& p : prizes) total += p.Weight;
    // The draw below takes a remainder by this total and reads the first prize, so an empty pool
    // must not get past here.
    if (total <= 0) return Answer::Error(GameCodes::UnknownGacha, "the gacha has no prizes");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");

    // The price: gems when the group names a gem cost (free gems first), else its item times its item cost.
    M::PlayGachaResponse answer;
    answer.UpdateItems = std::make_shared<M::UpdateItems>();
    // A group can ask for gems in two ways: with a gem cost of its own, or by naming one of the
    // two gem items as the item to consume.
    const bool gemPrice = group->ConsumeCrystalCost() > 0 || group->ConsumeItemId() == FreeGemItemId ||
                          group->ConsumeItemId() == PaidGemItemId;
    // The gem cost wins if it is above 0, otherwise the item cost counts as gems. The floor of 0
    // keeps a negative table value from adding gems.
    const std::int64_t gemCost =
        std::max(0, group->ConsumeCrystalCost() > 0 ? group->ConsumeCrystalCost() : group->ConsumeItemCost());
    if (gemPrice) {
        // Added in 64 bits, as two large 32-bit balances could overflow.
        const std::int64_t gems = std::int64_t{user->User.FreeCrystal} + user->User.Crystal;
        if (gems < gemCost) return Answer::Error(GameCodes::NotEnoughGems, "not enough gems");
        // With 100 free and 500 paid gems, a cost of 300 takes all 100 free ones and 200 paid
        // ones. The check above ensures that the paid gems cover the rest.
        const auto fromFree = static_cast<std::int32_t>(std::min<std::int64_t>(user->User.FreeCrystal, gemCost));
        user->User.FreeCrystal -= fromFree;
        user->User.Crystal -= static_cast<std::int32_t>(gemCost - fromFree);
    } else if (group->ConsumeItemId() != 0 && group->ConsumeItemCost() > 0) {
        // A group with neither a gem price nor an item cost skips both branches and draws for
        // free.
        auto held = std::find_if(user->Items.begin(), user->Items.end(),
                                 [&](const M::UserItem& i) { return i.ItemId == group->ConsumeItemId(); });
        if (held == user->Items.end() || held->ItemCount < group->ConsumeItemCost())
            return Answer::Error(GameCodes::NotEnoughItems, "not enough items for the draw");
        held->ItemCount -= group->ConsumeItemCost();
        // Shared after the deduction, so the client receives the remaining count.
        answer.UpdateItems->UserItem = std::make_shared<std::vector<std::shared_ptr<M::UserItem>>>();
        answer.UpdateItems->UserItem->push_back(Share(*held));
    }

    answer.GachaItems = std::make_shared<std::vector<std::shared_ptr<M::GachaItemObject>>>();
    answer.UpdateItems->UserLevelItem = std::make_shared<std::vector<std::shared_ptr<M::UserLevelItem>>>();
    // The whole loop runs under the lock, since all users draw from the same _drawState.
    for (std::int32_t n = 0; n < draws; ++n) {
        // xorshift64: reproducible enough for a test server, never for real odds.
        _drawState ^= _drawState << 13;
        // These shifts turn a state of 0 into 0 again, so _drawState must start out nonzero.
        _drawState ^= _drawState >> 7;
        _drawState ^= _drawState << 17;
        // The pick lies between 0 and total - 1, and the loop below walks it through the weights.
        // With weights 60, 30, 9 and 1, a pick of 95 becomes 35, then 5, which is below 9: the
        // third prize.
        std::int64_t pick = static_cast<std::int64_t>(_drawState % static_cast<std::uint64_t>(total));
        // Only a starting value: the pick is below the sum of the weights, so the loop always
        // finds its prize.
        const Prize* prize = &prizes.front();
        for (const auto& p : prizes) {
            if (pick < p.Weight) {
                prize = &p;
                break;
            }
            pick -= p.Weight;
        }
        // Must be asked before the grant, after which the item would count as held. If one request
        // draws the same new item twice, only the first is marked new.
        const bool isNew = std::none_of(user->LevelItems.begin(), user->LevelItems.end(),
                                        [&](const M::UserLevelItem& i) { return i.ItemId == prize->ItemId; });
        // A new item arrives at level 1; a copy raises its limit-over count.
        Grant(*user, prize->ItemId, 1);
        // Looked up after the grant, which may have added the entry or moved the vector's
        // elements.
        const auto held = std::find_if(user->LevelItems.begin(), user->LevelItems.end(),
                                       [&](const M::UserLevelItem& i) { return i.ItemId == prize->ItemId; });
        if (held == user->LevelItems.end()) continue;
        auto drawn = std::make_shared<M::GachaItemObject>();
        drawn->ItemId = prize->ItemId;
        drawn->IsNew = isNew;
        drawn->LimitOverCount = held->LimitOver;
        // The grade and the copies toward the next one, from the level-cap row that covers the count.
        // (beyond the table: the top grade).
        std::optional<MasterData::LvCap> cover;
        // Each row covers the counts from key up to but not including end, and at least one count.
        // With limits 1, 3 and 6 the rows cover 0, 1 to 2 and 3 to 5, so a count of 4 stops at the
        // third. A count of 9 never stops and keeps the last row. LevelCapAt in the home code
        // splits the rows the same way; change both together.
        std::int32_t key = 0;
        for (const auto& cap : Tables().Rows<MasterData::LvCaps>()) {
            const std::int32_t end = std::max(key + 1, cap.LimitOverCount());
            cover = cap;
            if (held->LimitOver < end) break;
            key = end;
        }
        if (cover) {
            drawn->Rank = cover->Rank();
            drawn->NextCost = cover->NextCost();
            // Copies gathered within the grade: a count of 4 in a row that starts at 3 gives 1.
            drawn->ItemCount = held->LimitOver - cover->LimitOverStart();
        }
        auto& changed = *answer.UpdateItems->UserLevelItem;
        // The older entry goes first, so an item drawn three times appears once here, as it stands
        // after its last copy. GachaItems keeps one entry per draw instead.
        std::erase_if(changed, [&](const auto& i) { return i->ItemId == held->ItemId; });
        changed.push_back(Share(*held));
        answer.GachaItems->push_back(drawn);
        // One history row per draw, appended at the end; GachaLogs relies on that order to return
        // the newest first.
        M::UserGachaItemLog log;
        log.Id = static_cast<std::int32_t>(user->GachaLogs.size()) + 1;
        log.UserId = user->User.UserId;
        log.GachaCampaignsId = group->GachaCampaignsId();
        log.ItemId = prize->ItemId;
        log.ItemCount = 1;
        log.ItemLv = held->Level;
        log.PlayedAt = Sys::DateTime::Now().ToString();
        user->GachaLogs.push_back(log);
    }
    // Play records are kept per group, and the first play of a group creates one.
    M::UserGacha* played = nullptr;
    for (auto& g : user->Gachas)
        if (g.GachaGroupId == group->Id()) played = &g;
    if (!played) {
        M::UserGacha added;
        added.Id = static_cast<std::int32_t>(user->Gachas.size()) + 1;
        added.UserId = user->User.UserId;
        added.GachaGroupId = group->Id();
        user->Gachas.push_back(added);
        // Taken after push_back, which may move the elements and invalidate earlier pointers.
        played = &user->Gachas.back();
    }
    // Counts requests, not prizes: a group that draws ten at once adds 1.
    played->TotalPlayCount += 1;
    played->LastPlayAt = Sys::DateTime::Now();
    answer.User = Share(user->User);
    return Answer::Ok(Write(answer));
}

// Needs neither a signed-in user nor the lock, as it reads only the master tables. The pool does
// not depend on the campaign, so all open campaigns show the same rates.
Answer GameState::GachaRates(const Request& request) {
    const auto body = Read<M::GetGachaEmissionRateRequest>(request);
    if (!OpenCampaign(Tables(), body.GachaCampaignId, Sys::DateTime::Now().ToUnixTimeSeconds()))
        return Answer::Error(GameCodes::UnknownGacha, "unknown or closed gacha campaign");
    // The weights the draws use: one row per category, then one table of every prize.
    const auto prizes = Prizes(Tables());
    std::int64_t total = 0;
    std::int64_t byCategory[3] = {0, 0, 0};
    for (const auto& p : prizes) {
        total += p.Weight;
        // Item 40012 gives 4 - 3 = 1, the accessory slot. The order of categoryNames below must
        // follow the same index.
        byCategory[p.ItemId / 10000 - 3] += p.Weight;
    }
    static constexpr const char* categoryNames[3] = {"SHOP_TAB_COSTUME", "SHOP_TAB_ACCESSORY", "SHOP_TAB_SPOT"};
    M::GetGachaEmissionRateResponse answer;
    answer.CategoryRate = std::make_shared<std::vector<std::shared_ptr<M::GachaRateObject>>>();
    for (int c = 0; c < 3; ++c) {
        // A category without prizes gets no row at all.
        if (byCategory[c] == 0) continue;
        auto rate = std::make_shared<M::GachaRateObject>();
        rate->Item = std::string(categoryNames[c]);
        rate->Rate = Percent(byCategory[c], total);
        answer.CategoryRate->push_back(rate);
    }
    auto table = std::make_shared<M::LogRateObject>();
    table->Title = std::string("GACHA_LOT_RATE_FOREACH_ITEM");
    table->LotRate = std::make_shared<std::vector<std::shared_ptr<M::GachaRateObject>>>();
    for (const auto& p : prizes) {
        auto rate = std::make_shared<M::GachaRateObject>();
        rate->Item = std::to_string(p.ItemId);
        rate->Rate = Percent(p.Weight, total);
        table->LotRate->push_back(rate);
    }
    answer.ItemRate = std::make_shared<std::vector<std::shared_ptr<M::LogRateObject>>>();
    answer.ItemRate->push_back(table);
    return Answer::Ok(Write(answer));
}

// Returns one page of the draw history, counted back from the newest entry. With 25 logs, an
// offset of 10 and a limit of 10, it starts at index 14 and ends at 5. The index is signed and 64
// bits wide, so an offset past the end makes it negative and the page empty instead of wrapping
// around.
Answer GameState::GachaLogs(const Request& request) {
    const auto body = Read<M::GetGachaLogsRequest>(request);
    if (body.Offset < 0 || body.Limit < 0 || body.Limit > 100) return Bad("offset or limit out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetGachaLogsResponse answer;
    // The size of the whole history, not of the page; a limit of 0 is accepted and returns just
    // this number.
    answer.Count = static_cast<std::int32_t>(user->GachaLogs.size());
    answer.UserGachaLogs = std::make_shared<std::vector<std::shared_ptr<M::UserGachaItemLog>>>();
    // Newest first.
    for (std::int64_t i = static_cast<std::int64_t>(user->GachaLogs.size()) - 1 - body.Offset, n = 0;
         i >= 0 && n < body.Limit; --i, ++n)
        answer.UserGachaLogs->push_back(Share(user->GachaLogs[static_cast<std::size_t>(i)]));
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

// The gacha: campaigns and groups, draws by weight, rates and the draw history.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

namespace {
M::GachaGroup Group(std::int32_t id, std::int32_t cost, std::int32_t count) {
    M::GachaGroup g;
    g.Id = id;
    g.GachaCampaignsId = GameState::CampaignId;
    g.ConsumeCrystalCost = cost;
    g.DischargeQuantity = count;
    return g;
}
const M::GachaGroup* FindGroup(std::int32_t id) {
    static const M::GachaGroup groups[] = {Group(1, 300, 1), Group(2, 3000, 10)};
    for (const auto& g : groups)
        if (g.Id == id) return &g;
    return nullptr;
}
}  // namespace

Answer GameState::Gachas(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    auto campaign = std::make_shared<M::GachaCampaigns>();
    campaign->Id = CampaignId;
    campaign->StartAt = Sys::DateTime::Now();
    campaign->EndAt = Sys::DateTime::Now();
    campaign->GachaGroup = std::make_shared<std::vector<std::shared_ptr<M::GachaGroup>>>();
    for (std::int32_t id : {1, 2}) campaign->GachaGroup->push_back(Share(*FindGroup(id)));
    M::GetGachasResponse answer;
    answer.GachaCampaigns = std::make_shared<std::vector<std::shared_ptr<M::GachaCampaigns>>>();
    answer.GachaCampaigns->push_back(campaign);
    answer.UserGachas = ShareList(user->Gachas);
    return Answer::Ok(Write(answer));
}

Answer GameState::PlayGacha(const Request& request) {
    const auto body = Read<M::PlayGachaRequest>(request);
    const M::GachaGroup* group = FindGroup(body.GachaGropuId);
    if (!group) return Answer::Error(GameCodes::UnknownGacha, "unknown gacha group");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const std::int64_t gems = static_cast<std::int64_t>(user->User.FreeCrystal) + user->User.Crystal;
    if (gems < group->ConsumeCrystalCost) return Answer::Error(GameCodes::NotEnoughGems, "not enough gems");
    // Free gems are spent first.
    const std::int32_t fromFree = std::min(user->User.FreeCrystal, group->ConsumeCrystalCost);
    user->User.FreeCrystal -= fromFree;
    user->User.Crystal -= group->ConsumeCrystalCost - fromFree;

    std::int64_t total = 0;
    for (const auto& p : Prizes) total += std::max(0, p.Weight);
    M::PlayGachaResponse answer;
    answer.GachaItems = std::make_shared<std::vector<std::shared_ptr<M::GachaItemObject>>>();
    answer.UpdateItems = std::make_shared<M::UpdateItems>();
    answer.UpdateItems->UserLevelItem = std::make_shared<std::vector<std::shared_ptr<M::UserLevelItem>>>();
    for (std::int32_t n = 0; n < group->DischargeQuantity && total > 0; ++n) {
        // xorshift64: reproducible enough for a test server, never for real odds.
        _drawState ^= _drawState << 13;
        _drawState ^= _drawState >> 7;
        _drawState ^= _drawState << 17;
        std::int64_t pick = static_cast<std::int64_t>(_drawState % static_cast<std::uint64_t>(total));
        const GachaPrize* prize = &Prizes.front();
        for (const auto& p : Prizes) {
            if (pick < std::max(0, p.Weight)) {
                prize = &p;
                break;
            }
            pick -= std::max(0, p.Weight);
        }
        M::UserLevelItem* held = nullptr;
        for (auto& i : user->LevelItems)
            if (i.ItemId == prize->ItemId) held = &i;
        auto drawn = std::make_shared<M::GachaItemObject>();
        drawn->ItemId = prize->ItemId;
        drawn->ItemCount = 1;
        drawn->IsNew = held == nullptr;
        if (!held) {
            M::UserLevelItem added;
            added.Id = static_cast<std::int32_t>(user->LevelItems.size()) + 1;
            added.UserId = user->User.UserId;
            added.ItemId = prize->ItemId;
            added.Level = 1;
            user->LevelItems.push_back(added);
            held = &user->LevelItems.back();
        } else {
            held->LimitOver += 1;
            drawn->LimitOverCount = held->LimitOver;
        }
        answer.UpdateItems->UserLevelItem->push_back(Share(*held));
        answer.GachaItems->push_back(drawn);
        M::UserGachaItemLog log;
        log.Id = static_cast<std::int32_t>(user->GachaLogs.size()) + 1;
        log.UserId = user->User.UserId;
        log.GachaCampaignsId = CampaignId;
        log.ItemId = prize->ItemId;
        log.ItemCount = 1;
        log.ItemLv = held->Level;
        user->GachaLogs.push_back(log);
    }
    M::UserGacha* played = nullptr;
    for (auto& g : user->Gachas)
        if (g.GachaGroupId == group->Id) played = &g;
    if (!played) {
        M::UserGacha added;
        added.Id = static_cast<std::int32_t>(user->Gachas.size()) + 1;
        added.UserId = user->User.UserId;
        added.GachaGroupId = group->Id;
        user->Gachas.push_back(added);
        played = &user->Gachas.back();
    }
    played->TotalPlayCount += 1;
    played->LastPlayAt = Sys::DateTime::Now();
    answer.User = Share(user->User);
    return Answer::Ok(Write(answer));
}

Answer GameState::GachaRates(const Request& request) {
    const auto body = Read<M::GetGachaEmissionRateRequest>(request);
    if (body.GachaCampaignId != CampaignId) return Answer::Error(GameCodes::UnknownGacha, "unknown gacha campaign");
    M::GetGachaEmissionRateResponse answer;
    answer.CategoryRate = std::make_shared<std::vector<std::shared_ptr<M::GachaRateObject>>>();
    answer.ItemRate = std::make_shared<std::vector<std::shared_ptr<M::LogRateObject>>>();
    return Answer::Ok(Write(answer));
}

Answer GameState::GachaLogs(const Request& request) {
    const auto body = Read<M::GetGachaLogsRequest>(request);
    if (body.Offset < 0 || body.Limit < 0 || body.Limit > 100) return Bad("offset or limit out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetGachaLogsResponse answer;
    answer.Count = static_cast<std::int32_t>(user->GachaLogs.size());
    answer.UserGachaLogs = std::make_shared<std::vector<std::shared_ptr<M::UserGachaItemLog>>>();
    // Newest first.
    for (std::int64_t i = static_cast<std::int64_t>(user->GachaLogs.size()) - 1 - body.Offset, n = 0;
         i >= 0 && n < body.Limit; --i, ++n)
        answer.UserGachaLogs->push_back(Share(user->GachaLogs[static_cast<std::size_t>(i)]));
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

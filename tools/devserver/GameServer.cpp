#include "tools/devserver/GameServer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "tools/devserver/DevServerSettings.h"

namespace DevServer {
namespace M = ::Server::Models;
namespace {

std::string RandomHex(std::size_t bytes) { return Crypto::ToHexLower(Crypto::RandomBytes(bytes)); }

template <class T>
T Read(const Request& request) {
    if (request.Json.empty()) return T{};
    return Json::Deserialize<T>(request.Json, Resolver());
}

template <class T>
std::string Write(const T& value) {
    return Json::Serialize(value, Resolver());
}

template <class T>
std::shared_ptr<T> Share(const T& value) {
    return std::make_shared<T>(value);
}

template <class T>
std::shared_ptr<std::vector<std::shared_ptr<T>>> ShareList(const std::vector<T>& values) {
    auto list = std::make_shared<std::vector<std::shared_ptr<T>>>();
    for (const auto& v : values) list->push_back(std::make_shared<T>(v));
    return list;
}

bool ValidHearts(double value) { return std::isfinite(value) && value >= 0; }

Answer Bad(const std::string& message) { return Answer::Error(GameCodes::BadRequest, message); }

}  // namespace

void GameState::Register(Server& server) {
    {
        const auto seed = Crypto::RandomBytes(8);
        std::lock_guard lock(_mutex);
        for (auto b : seed) _drawState = (_drawState << 8) ^ b ^ (_drawState >> 56);
        if (_drawState == 0) _drawState = 1;
    }
    auto route = [this, &server](const std::string& path, Answer (GameState::*handler)(const Request&)) {
        server.AddEndpoint(path, [this, handler](const Request& request) {
            try {
                return (this->*handler)(request);
            } catch (const std::exception&) {
                return Bad("the request body cannot be read");
            }
        });
    };
    route("/account/sign_up", &GameState::SignUp);
    route("/account/login", &GameState::Login);
    route("/account/take_over_data", &GameState::TakeOver);
    route("/account/get_take_over_code", &GameState::TakeOverCode);
    route("/account/set_take_over_password", &GameState::TakeOverPassword);
    route("/account/connect_ext_account", &GameState::ConnectExt);
    route("/account/disconnect_ext_account", &GameState::DisconnectExt);
    route("/account/get_connect_ext_account_list", &GameState::ExtList);
    route("/debug/add_item", &GameState::AddItem);
    route("/news/get_news_logout", &GameState::NewsList);
    route("/news/news_display_logout", &GameState::NewsList);
    server.AddEndpoint("/news/read_news_logout", [this](const Request& request) {
        try {
            return ReadNews(request, false);
        } catch (const std::exception&) {
            return Bad("the request body cannot be read");
        }
    });
    server.AddEndpoint("/news/read_news", [this](const Request& request) {
        try {
            return ReadNews(request, true);
        } catch (const std::exception&) {
            return Bad("the request body cannot be read");
        }
    });
    route("/mission/get_user_missions", &GameState::UserMissions);
    route("/mission/achieve_mission", &GameState::AchieveMission);
    route("/mission/receive_mission_rewards", &GameState::ReceiveMissionRewards);
    route("/gacha/get_gachas", &GameState::Gachas);
    route("/gacha/play_gacha", &GameState::PlayGacha);
    route("/gacha/get_gacha_emission_rate", &GameState::GachaRates);
    route("/gacha/get_gacha_logs", &GameState::GachaLogs);
    route("/home/get_home_info", &GameState::HomeInfo);
    route("/home/get_outgame_heart", &GameState::OutgameHeart);
    route("/home/level_up", &GameState::LevelUp);
    route("/home/update_heart_count", &GameState::UpdateHeartCount);
    route("/home/set_layout", &GameState::SetLayout);
    route("/home/use_skill", &GameState::UseSkill);
    route("/home/use_classmate_item", &GameState::UseClassmate);
}

std::shared_ptr<GameUser> GameState::FindUser(std::int32_t userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? nullptr : std::make_shared<GameUser>(it->second);
}

std::size_t GameState::UserCount() const {
    std::lock_guard lock(_mutex);
    return _users.size();
}

GameUser* GameState::UserOf(const Request& request) {
    auto session = _sessions.find(request.SessionId);
    if (request.SessionId.empty() || session == _sessions.end()) return nullptr;
    auto user = _users.find(session->second);
    return user == _users.end() ? nullptr : &user->second;
}

Answer GameState::SignUp(const Request& request) {
    const auto body = Read<M::SignUpRequest>(request);
    std::lock_guard lock(_mutex);
    const std::int32_t id = _nextUserId++;
    GameUser& user = _users[id];
    user.Uuid = RandomHex(16);
    user.User.UserId = id;
    user.User.Nickname = body.Nickname;
    user.User.PlatformId = body.PlatformId;
    user.Identity.UserId = id;
    user.Identity.Nickname = body.Nickname;
    user.Identity.PlatformId = body.PlatformId;
    user.Identity.IdentificationKey = RandomHex(16);
    user.Home.Id = id;
    user.Home.UserId = id;
    user.Home.Level = 1;
    user.User.FreeCrystal = StartingFreeGems;
    for (const auto& m : Missions) {
        M::UserMission mission;
        mission.Id = static_cast<std::int32_t>(user.Missions.size()) + 1;
        mission.UserId = id;
        mission.MissionId = m.MissionId;
        mission.State = 1;
        user.Missions.push_back(mission);
    }
    user.Passport.UserId = id;
    if (!request.SessionId.empty()) _sessions[request.SessionId] = id;

    M::SignUpResponse answer;
    answer.Uuid = user.Uuid;
    answer.User = Share(user.User);
    answer.UserIdentity = Share(user.Identity);
    return Answer::Ok(Write(answer));
}

Answer GameState::Login(const Request& request) {
    const auto body = Read<M::LoginRequest>(request);
    std::lock_guard lock(_mutex);
    auto it = _users.find(body.UserId);
    if (it == _users.end() || body.Uuid.IsNull() || it->second.Uuid != body.Uuid.Value())
        return Answer::Error(GameCodes::UnknownAccount, "unknown account");
    GameUser& user = it->second;
    user.User.LoginDays += 1;
    if (!request.SessionId.empty()) _sessions[request.SessionId] = body.UserId;
    M::LoginResponse answer;
    answer.IdentificationKey = user.Identity.IdentificationKey;
    answer.User = Share(user.User);
    answer.NewsList = std::make_shared<std::vector<std::shared_ptr<M::NewsObject>>>();
    for (const auto& [newsId, title] : Articles) {
        auto entry = std::make_shared<M::NewsObject>();
        entry->Id = newsId;
        entry->Title = title;
        entry->ReadStatus = std::find(user.ReadNews.begin(), user.ReadNews.end(), newsId) != user.ReadNews.end();
        answer.NewsList->push_back(entry);
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::TakeOver(const Request& request) {
    const auto body = Read<M::TakeOverDataRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* found = nullptr;
    for (auto& [id, user] : _users) {
        if (body.AuthType == 0) {
            if (!body.TakeOverId.IsNullOrEmpty() && user.TakeOverId == body.TakeOverId.Value() &&
                !user.TakeOverPassHash.empty() &&
                user.TakeOverPassHash == Crypto::Sha256Hex(std::string_view(body.TakeOverPass.Value())))
                found = &user;
        } else {
            auto ext = user.ExtAccounts.find(body.AuthType);
            if (ext != user.ExtAccounts.end() && !body.IdToken.IsNullOrEmpty() && ext->second == body.IdToken.Value())
                found = &user;
        }
    }
    if (!found) return Answer::Error(GameCodes::TakeOverRefused, "take-over refused");
    // The account moves: the old device's uuid no longer logs in.
    found->Uuid = RandomHex(16);
    found->Identity.IdentificationKey = RandomHex(16);
    found->TakeOverId.clear();
    found->TakeOverPassHash.clear();
    if (!request.SessionId.empty()) _sessions[request.SessionId] = found->User.UserId;
    M::TakeOverDataResponse answer;
    answer.Uuid = found->Uuid;
    answer.User = Share(found->User);
    answer.UserIdentity = Share(found->Identity);
    return Answer::Ok(Write(answer));
}

Answer GameState::TakeOverCode(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    if (user->TakeOverId.empty()) user->TakeOverId = RandomHex(5);
    M::GetTakeOverCodeResponse answer;
    answer.TakeOverId = user->TakeOverId;
    return Answer::Ok(Write(answer));
}

Answer GameState::TakeOverPassword(const Request& request) {
    const auto body = Read<M::SetTakeOverPasswordRequest>(request);
    if (body.TakeOverPass.IsNullOrEmpty()) return Bad("empty password");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->TakeOverPassHash = Crypto::Sha256Hex(std::string_view(body.TakeOverPass.Value()));
    return Answer::Ok("{}");
}

namespace {
std::string AuthTypes(const GameUser& user) {
    M::ConnectExtAccountResponse answer;
    answer.ConnectAuthTypeList = std::make_shared<std::vector<std::int32_t>>();
    for (const auto& [type, token] : user.ExtAccounts) answer.ConnectAuthTypeList->push_back(type);
    return Write(answer);
}
}  // namespace

Answer GameState::ConnectExt(const Request& request) {
    const auto body = Read<M::ConnectExtAccountRequest>(request);
    if (body.AuthType == 0 || body.IdToken.IsNullOrEmpty()) return Bad("no external account");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->ExtAccounts[body.AuthType] = body.IdToken.Value();
    return Answer::Ok(AuthTypes(*user));
}

Answer GameState::DisconnectExt(const Request& request) {
    const auto body = Read<M::DisconnectExtAccountRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->ExtAccounts.erase(body.AuthType);
    return Answer::Ok(AuthTypes(*user));
}

Answer GameState::ExtList(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    return Answer::Ok(AuthTypes(*user));
}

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

Answer GameState::AddItem(const Request& request) {
    const auto body = Read<M::AddItemRequest>(request);
    if (body.Count <= 0 || body.Count > 1000000 || body.ItemId <= 0) return Bad("item or count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    if (body.ItemId == 11002) {
        // Free gems live in the user record.
        user->User.FreeCrystal = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{user->User.FreeCrystal} + body.Count, 2000000000));
    } else {
        M::UserItem* held = nullptr;
        for (auto& i : user->Items)
            if (i.ItemId == body.ItemId) held = &i;
        if (!held) {
            M::UserItem added;
            added.Id = static_cast<std::int32_t>(user->Items.size()) + 1;
            added.UserId = user->User.UserId;
            added.ItemId = body.ItemId;
            user->Items.push_back(added);
            held = &user->Items.back();
        }
        held->ItemCount = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{held->ItemCount} + body.Count,
                                                                          2000000000));
    }
    M::AddItemResponse answer;
    answer.User = Share(user->User);
    answer.UserHome = Share(user->Home);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = std::make_shared<std::vector<std::shared_ptr<M::UserMusic>>>();
    answer.UserSkills = ShareList(user->Skills);
    return Answer::Ok(Write(answer));
}

Answer GameState::NewsList(const Request&) {
    M::GetNewsLogoutResponse answer;
    answer.NewsList = std::make_shared<std::vector<std::shared_ptr<M::NewsObject>>>();
    for (const auto& [id, title] : Articles) {
        auto entry = std::make_shared<M::NewsObject>();
        entry->Id = id;
        entry->Title = title;
        answer.NewsList->push_back(entry);
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::ReadNews(const Request& request, bool signedIn) {
    const auto body = Read<M::ReadNewsRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = signedIn ? UserOf(request) : nullptr;
    if (signedIn && !user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    for (const auto& [id, title] : Articles) {
        if (!body.NewsId || *body.NewsId != id) continue;
        if (user && std::find(user->ReadNews.begin(), user->ReadNews.end(), id) == user->ReadNews.end())
            user->ReadNews.push_back(id);
        M::ReadNewsResponse answer;
        answer.News = std::make_shared<M::News>();
        answer.News->Id = id;
        answer.News->Title = title;
        answer.News->Body = "Body of " + title;
        return Answer::Ok(Write(answer));
    }
    return Bad("unknown article");
}

Answer GameState::UserMissions(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetUserMissionsResponse answer;
    answer.UserMissions = ShareList(user->Missions);
    return Answer::Ok(Write(answer));
}

Answer GameState::AchieveMission(const Request& request) {
    const auto body = Read<M::AchieveMissionRequest>(request);
    if (body.Value < 0) return Bad("value out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetUserMissionsResponse answer;
    answer.UserMissions = std::make_shared<std::vector<std::shared_ptr<M::UserMission>>>();
    for (auto& mission : user->Missions) {
        if (mission.MissionId != body.MissionId) continue;
        // The client reports the counter's absolute value.
        mission.ConditionalCount = body.Value;
        for (const auto& m : Missions)
            if (m.MissionId == mission.MissionId && mission.State == 1 && body.Value >= m.Target) mission.State = 2;
        answer.UserMissions->push_back(Share(mission));
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::ReceiveMissionRewards(const Request& request) {
    const auto body = Read<M::ReceiveMissionRewardsRequest>(request);
    if (!body.MissionIds || body.MissionIds->empty() || body.MissionIds->size() > 1000) return Bad("no missions");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    std::vector<M::UserMission*> chosen;
    for (std::int32_t id : *body.MissionIds) {
        M::UserMission* found = nullptr;
        for (auto& mission : user->Missions)
            if (mission.MissionId == id && mission.State == 2) found = &mission;
        if (!found || std::find(chosen.begin(), chosen.end(), found) != chosen.end())
            return Answer::Error(GameCodes::MissionNotAchieved, "mission not achieved");
        chosen.push_back(found);
    }
    M::ReceiveMissionRewardsResponse answer;
    answer.UserMissions = std::make_shared<std::vector<std::shared_ptr<M::UserMission>>>();
    for (auto* mission : chosen) {
        for (const auto& m : Missions)
            if (m.MissionId == mission->MissionId) user->User.FreeCrystal += m.RewardGems;
        mission->State = 3;
        mission->AchievedTimes += 1;
        answer.UserMissions->push_back(Share(*mission));
    }
    answer.User = Share(user->User);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = std::make_shared<std::vector<std::shared_ptr<M::UserMusic>>>();
    return Answer::Ok(Write(answer));
}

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

Answer GameState::HomeInfo(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetHomeInfoResponse answer;
    answer.User = Share(user->User);
    answer.UserHome = Share(user->Home);
    answer.UserPlacements = ShareList(user->Placements);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = std::make_shared<std::vector<std::shared_ptr<M::UserMusic>>>();
    answer.UserSkills = ShareList(user->Skills);
    answer.UserAdvertisements = std::make_shared<std::vector<std::shared_ptr<M::UserAdvertisement>>>();
    answer.UserPassport = Share(user->Passport);
    answer.UserClassmates = ShareList(user->Classmates);
    return Answer::Ok(Write(answer));
}

Answer GameState::OutgameHeart(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetOutgameHeartResponse answer;
    answer.UserHome = Share(user->Home);
    return Answer::Ok(Write(answer));
}

Answer GameState::LevelUp(const Request& request) {
    const auto body = Read<M::LevelUpRequest>(request);
    if (body.AddLevel <= 0 || body.AddLevel > 10000) return Bad("add_level out of range");
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The client has paid the level-up from its stock; the total it reports afterwards becomes the stock.
    user->Home.HeartCount = body.TotalHeartCount;
    M::LevelUpResponse answer;
    if (body.TargetItemId == BaseLevelItemId) {
        // The heroine's level lives in the home record.
        user->Home.Level += body.AddLevel;
        answer.UserHome = Share(user->Home);
        return Answer::Ok(Write(answer));
    }
    M::UserLevelItem* item = nullptr;
    for (auto& i : user->LevelItems)
        if (i.ItemId == body.TargetItemId) item = &i;
    if (!item) {
        M::UserLevelItem added;
        added.Id = static_cast<std::int32_t>(user->LevelItems.size()) + 1;
        added.UserId = user->User.UserId;
        added.ItemId = body.TargetItemId;
        user->LevelItems.push_back(added);
        item = &user->LevelItems.back();
    }
    item->Level += body.AddLevel;
    answer.UserHome = Share(user->Home);
    answer.UserLevelItem = Share(*item);
    return Answer::Ok(Write(answer));
}

Answer GameState::UpdateHeartCount(const Request& request) {
    const auto body = Read<M::UpdateHeartCountRequest>(request);
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->Home.HeartCount = body.TotalHeartCount;
    if (body.PassportPoint && *body.PassportPoint > user->Passport.Point) user->Passport.Point = *body.PassportPoint;
    M::UpdateHeartCountResponse answer;
    answer.UserHome = Share(user->Home);
    answer.UserPassport = Share(user->Passport);
    return Answer::Ok(Write(answer));
}

Answer GameState::SetLayout(const Request& request) {
    const auto body = Read<M::SetLayoutRequest>(request);
    if (!ValidHearts(body.AddHeartCount) || !ValidHearts(body.TotalHeartCount)) return Bad("heart count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->Home.HeartCount = body.TotalHeartCount;
    const std::int32_t spot = user->Home.PlaceItemId;
    std::erase_if(user->Placements, [&](const M::UserPlacement& p) {
        return p.SpotItemId == spot && p.Slot == body.Slot && (body.IsRemove || p.PlaceItemId != body.TargetItemId);
    });
    if (!body.IsRemove) {
        M::UserPlacement placement;
        placement.Id = static_cast<std::int32_t>(user->Placements.size()) + 1;
        placement.UserId = user->User.UserId;
        placement.SpotItemId = spot;
        placement.PlaceItemId = body.TargetItemId;
        placement.Slot = body.Slot;
        user->Placements.push_back(placement);
    }
    M::SetLayoutResponse answer;
    answer.UserHome = Share(user->Home);
    answer.UserPlacements = ShareList(user->Placements);
    return Answer::Ok(Write(answer));
}

Answer GameState::UseSkill(const Request& request) {
    const auto body = Read<M::UseSkillRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::UserSkill* skill = nullptr;
    for (auto& s : user->Skills)
        if (s.SkillId == body.SkillId) skill = &s;
    if (!skill) {
        M::UserSkill added;
        added.Id = static_cast<std::int32_t>(user->Skills.size()) + 1;
        added.UserId = user->User.UserId;
        added.SkillId = body.SkillId;
        added.Level = 1;
        user->Skills.push_back(added);
        skill = &user->Skills.back();
    }
    skill->BufEndAt = Sys::DateTime::Now();
    M::UseSkillResponse answer;
    answer.UserSkill = Share(*skill);
    return Answer::Ok(Write(answer));
}

Answer GameState::UseClassmate(const Request& request) {
    const auto body = Read<M::UseClassmateRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::UserClassmate* mate = nullptr;
    for (auto& c : user->Classmates)
        if (c.ClassmateItemId == body.ClassmateItemId) mate = &c;
    if (!mate) {
        M::UserClassmate added;
        added.Id = static_cast<std::int32_t>(user->Classmates.size()) + 1;
        added.UserId = user->User.UserId;
        added.ClassmateItemId = body.ClassmateItemId;
        user->Classmates.push_back(added);
        mate = &user->Classmates.back();
    }
    mate->BufEndAt = Sys::DateTime::Now();
    M::UseClassmateResponse answer;
    answer.UserClassmate = Share(*mate);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

#include "tools/devserver/GameServer.h"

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

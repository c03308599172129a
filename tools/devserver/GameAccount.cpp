// Accounts: sign-up, login, take-over and external accounts; and the debug grant.

#include "tools/devserver/GameInternal.h"

#include "platform/crypto/Hash.h"

namespace DevServer {

// Makes an account under the next free id and fills it before answering. The lock is held from
// taking the id to writing the answer, so other calls that take it never see a half-filled user.
// The Uuid sent back is what Login later compares, together with the user id.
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
    // The missions open now (a window side of 0 is open), a level-1 record of every skill (the client reads a
    // skill's level from its record) and an unviewed record of every ad placement.
    const std::int64_t now = Sys::DateTime::Now().ToUnixTimeSeconds();
    for (const auto& row : Tables().Rows<MasterData::Missions>()) {
        // Both ends of the window count as open: with StartAt 100 and EndAt 200, a mission is
        // given at 100 and at 200 but not at 99 or 201.
        if ((row.StartAt() != 0 && now < row.StartAt()) || (row.EndAt() != 0 && now > row.EndAt())) continue;
        M::UserMission mission;
        // Row ids count up from 1 within this user and are taken from the size before the push.
        // Skipped missions leave no gap: if the second of three is closed, the other two get the
        // ids 1 and 2.
        mission.Id = static_cast<std::int32_t>(user.Missions.size()) + 1;
        mission.UserId = id;
        mission.MissionId = row.Id();
        mission.State = 1;
        user.Missions.push_back(mission);
    }
    for (const auto& row : Tables().Rows<MasterData::Skills>()) {
        M::UserSkill skill;
        skill.Id = static_cast<std::int32_t>(user.Skills.size()) + 1;
        skill.UserId = id;
        skill.SkillId = row.Id();
        skill.Level = 1;
        user.Skills.push_back(skill);
    }
    AddMissingAdvertisements(user);
    // What the home screen stands on: the first spot chosen with the first costume worn there, both held at
    // level 1, and the first song.
    user.Home.PlaceItemId = FirstSpotId;
    Grant(user, FirstSpotId, 1);
    Grant(user, FirstCostumeId, 1);
    Grant(user, FirstSongId, 1);
    M::UserPlacement worn;
    worn.Id = 1;
    worn.UserId = id;
    worn.SpotItemId = FirstSpotId;
    worn.PlacementType = 0;
    worn.PlaceItemId = FirstCostumeId;
    user.Placements.push_back(worn);
    user.Passport.UserId = id;
    // The presents the settings name for a new player, their deadlines counted from now.
    const Sys::DateTime signedUpAt = Sys::DateTime::Now();
    for (const DeliverySetting& present : _signUpDeliveries) {
        std::optional<Sys::DateTime> deadline;
        // Every deadline counts from the same instant, so presents with equal DeadlineDays run out
        // together. Without DeadlineDays the optional stays empty, which means no deadline.
        if (present.DeadlineDays) deadline = signedUpAt.AddDays(*present.DeadlineDays);
        Deliver(user, present.ItemId, present.Count, present.ReasonId, 0, deadline);
    }
    // Ties the session to the new user, so the player is signed in without a separate Login. A
    // request without a session still makes the account.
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
    // The order matters: the iterator may be followed only once it is known not to be the end, and
    // the uuid is read only when it is not null. An unknown id, a missing uuid and a wrong uuid
    // all get the same answer.
    if (it == _users.end() || body.Uuid.IsNull() || it->second.Uuid != body.Uuid.Value())
        return Answer::Error(GameCodes::UnknownAccount, "unknown account");
    GameUser& user = it->second;
    user.User.LoginDays += 1;
    if (!request.SessionId.empty()) _sessions[request.SessionId] = body.UserId;
    M::LoginResponse answer;
    answer.IdentificationKey = user.Identity.IdentificationKey;
    answer.User = Share(user.User);
    answer.NewsList = NewsRows(&user);
    answer.Loginbonus = TakeNextLoginBonus();
    return Answer::Ok(Write(answer));
}

// Finds the account either by take-over id and password (AuthType 0) or by the token of an
// external account (any other AuthType), then gives it new credentials and ties the session to it.
// Nothing is changed when no account matches.
Answer GameState::TakeOver(const Request& request) {
    const auto body = Read<M::TakeOverDataRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* found = nullptr;
    for (auto& [id, user] : _users) {
        if (body.AuthType == 0) {
            // An id whose password has not been set yet has an empty hash and cannot be used. The
            // empty-id test matters as well, since a user who never asked for a code has an empty
            // TakeOverId.
            if (!body.TakeOverId.IsNullOrEmpty() && user.TakeOverId == body.TakeOverId.Value() &&
                !user.TakeOverPassHash.empty() &&
                user.TakeOverPassHash == Crypto::Sha256Hex(std::string_view(body.TakeOverPass.Value())))
                found = &user;
        } else {
            // The token must match the digest ConnectExt stored under the same AuthType; the same
            // token sent with another type finds nothing.
            auto ext = user.ExtAccounts.find(body.AuthType);
            if (ext != user.ExtAccounts.end() && !body.IdToken.IsNullOrEmpty() &&
                ext->second == Crypto::Sha256Hex(std::string_view(body.IdToken.Value())))
                found = &user;
        }
    }
    if (!found) return Answer::Error(GameCodes::TakeOverRefused, "take-over refused");
    // The account moves: the old device's uuid no longer logs in.
    found->Uuid = RandomHex(16);
    found->Identity.IdentificationKey = RandomHex(16);
    // The id and password work once: a second take-over with them is refused until a new code and
    // password are set. They are dropped after a take-over by external account too, while the
    // external accounts themselves stay connected.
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
    // Every call issues a new id, unique among the users, which needs its password set again.
    std::string id;
    // Starts as true so that the loop runs at least once. The scan includes the caller, whose
    // previous id is still stored, so the new id also differs from that one.
    bool taken = true;
    while (taken) {
        id = RandomHex(5);
        taken = false;
        for (const auto& [otherId, other] : _users) taken = taken || other.TakeOverId == id;
    }
    user->TakeOverId = id;
    user->TakeOverPassHash.clear();
    M::GetTakeOverCodeResponse answer;
    answer.TakeOverId = user->TakeOverId;
    return Answer::Ok(Write(answer));
}

// Has to come after TakeOverCode, because issuing a code clears the password hash. Only the
// SHA-256 digest is kept, which TakeOver compares with the digest of the password it receives.
Answer GameState::TakeOverPassword(const Request& request) {
    const auto body = Read<M::SetTakeOverPasswordRequest>(request);
    if (body.TakeOverPass.IsNullOrEmpty()) return Answer::Error(GameCodes::TakeOverPasswordRefused, "empty password");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    user->TakeOverPassHash = Crypto::Sha256Hex(std::string_view(body.TakeOverPass.Value()));
    return Answer::Ok("{}");
}

namespace {
// Lists the connected types only; the stored token digests are left out. The list is made even for
// a user without external accounts, so it is then empty and not null. It takes no lock itself:
// callers hold _mutex while it walks the map.
std::string AuthTypes(const GameUser& user) {
    M::ConnectExtAccountResponse answer;
    answer.ConnectAuthTypeList = std::make_shared<std::vector<std::int32_t>>();
    for (const auto& [type, token] : user.ExtAccounts) answer.ConnectAuthTypeList->push_back(type);
    return Write(answer);
}
}  // namespace

Answer GameState::ConnectExt(const Request& request) {
    const auto body = Read<M::ConnectExtAccountRequest>(request);
    // Type 0 is refused because TakeOver reads it as the id-and-password way and would never look
    // up an account stored under it.
    if (body.AuthType == 0 || body.IdToken.IsNullOrEmpty()) return Bad("no external account");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // One token is kept per type, so connecting the same type again replaces the earlier one.
    user->ExtAccounts[body.AuthType] = Crypto::Sha256Hex(std::string_view(body.IdToken.Value()));
    return Answer::Ok(AuthTypes(*user));
}

Answer GameState::DisconnectExt(const Request& request) {
    const auto body = Read<M::DisconnectExtAccountRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // Erasing a type that is not connected does nothing, and the call still answers with the
    // current list.
    user->ExtAccounts.erase(body.AuthType);
    return Answer::Ok(AuthTypes(*user));
}

Answer GameState::ExtList(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    return Answer::Ok(AuthTypes(*user));
}


Answer GameState::AddItem(const Request& request) {
    const auto body = Read<M::AddItemRequest>(request);
    if (body.Count <= 0 || body.Count > 1000000 || body.ItemId <= 0) return Bad("item or count out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The item is looked up only when the master data has an items table; without one, any
    // positive id is accepted.
    if (Tables().Has(MasterData::Items::FileName) && !Tables().Row<MasterData::Items>(body.ItemId))
        return Answer::Error(GameCodes::UnknownEntry, "unknown item");
    // Granted before the answer is put together, so the records and lists below, which are the
    // user's whole ones, already include the new item.
    Grant(*user, body.ItemId, body.Count);
    M::AddItemResponse answer;
    answer.User = Share(user->User);
    answer.UserHome = Share(user->Home);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = ShareList(user->Musics);
    answer.UserSkills = ShareList(user->Skills);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer

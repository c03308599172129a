/*
 * Puts the HTTP endpoints in front of an in-memory table of users and sessions, and holds the
 * helpers that the endpoint handlers share for finding a user and handing out items. A request
 * passes through the wrapper made in Register to Run, which serialises calls, runs the handler and
 * then has the change stored or taken back. Two mutexes guard this: _callMutex spans a whole call,
 * _mutex a single access to the state, and where both are needed _callMutex is taken first.
 * Handlers lock _mutex themselves, so it must be free when they start, while UserOf and Grant
 * expect it to be held already.
 */
#include "tools/devserver/GameServer.h"

#include <utility>

#include <algorithm>
#include <limits>
#include <optional>

#include "tools/devserver/GameStore.h"
#include "tools/devserver/GameInternal.h"

namespace DevServer {

void GameState::Register(Server& server) {
    {
        const auto seed = Crypto::RandomBytes(8);
        std::lock_guard lock(_mutex);
        // Each step rotates the state left by one byte and mixes in a seed byte. After eight steps
        // the rotation has come full circle, so the result is the starting value XORed with the
        // whole seed.
        for (auto b : seed) _drawState = (_drawState << 8) ^ b ^ (_drawState >> 56);
        // The draw sequence is kept from starting at zero, which the XOR gives when the seed
        // equals the previous state.
        if (_drawState == 0) _drawState = 1;
    }
    if (server.Settings().Articles) SetArticles(ArticlesOf(*server.Settings().Articles));
    if (server.Settings().SignUpDeliveries) {
        std::lock_guard lock(_mutex);
        _signUpDeliveries = *server.Settings().SignUpDeliveries;
    }
    server.OnSessionsExpired([this](const std::vector<std::string>& ids) {
        // Waiting for the running call matters: Run may put back its earlier copy of _sessions,
        // and an expiry in the middle of that call would then be undone. Only the session binding
        // goes; the account stays in _users.
        std::lock_guard call(_callMutex);
        std::lock_guard lock(_mutex);
        for (const auto& id : ids) _sessions.erase(id);
    });
    // Wraps a member handler so that it runs inside Run. The stored callback keeps `this` and the
    // member pointer by value; `server` is used only while registering.
    auto route = [this, &server](const std::string& path, Answer (GameState::*handler)(const Request&)) {
        server.AddEndpoint(path, [this, handler](const Request& request) {
            return Run(request, [this, handler](const Request& r) { return (this->*handler)(r); });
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
    // ReadNews takes a second argument, so it does not fit the handler type of `route` and gets
    // its own wrapper; the flag tells the signed-out path from the signed-in one.
    server.AddEndpoint("/news/read_news_logout", [this](const Request& request) {
        return Run(request, [this](const Request& r) { return ReadNews(r, false); });
    });
    server.AddEndpoint("/news/read_news", [this](const Request& request) {
        return Run(request, [this](const Request& r) { return ReadNews(r, true); });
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
    route("/advertisement/receive_ad_reward", &GameState::ReceiveAdReward);
    route("/advertisement/ad_view_start", &GameState::AdViewStart);
    route("/shop/get_change_item_list", &GameState::ShopList);
    route("/shop/buy_change_item", &GameState::ShopBuy);
    route("/passport/get_passport_data", &GameState::PassportData);
    route("/passport/receive_passport_reward", &GameState::PassportReward);
    route("/passport/use_passport_tiket", &GameState::PassportTicket);
    route("/passport/charge_passport_point", &GameState::PassportCharge);
    route("/event/get_event_data", &GameState::EventData);
    route("/event/receive_event_reward", &GameState::EventReward);
    route("/item/get_delivery_items", &GameState::DeliveryItems);
    route("/item/get_delivery_item_logs", &GameState::DeliveryLogs);
    route("/item/receive_delivery_items", &GameState::ReceiveDeliveries);
    route("/music/start_download", &GameState::StartDownload);
    route("/music/end_download", &GameState::EndDownload);
    route("/music/get_user_musics", &GameState::UserMusics);
    route("/story/get_story_list", &GameState::StoryList);
    route("/story/read_story_approval", &GameState::StoryApproval);
    route("/story/browsed_story", &GameState::BrowsedStory);
}

Answer GameState::Run(const Request& request, const std::function<Answer(const Request&)>& handler) {
    // One call at a time from here to its store write, so that a change the store refuses can be taken back
    // whole, without taking back another call's change.
    std::lock_guard call(_callMutex);
    std::optional<GameSnapshot> before;
    std::map<std::string, std::int32_t> sessionsBefore;
    {
        // The lock ends with this block because handlers such as ShopBuy lock _mutex themselves,
        // and a std::mutex locked twice by one thread would deadlock. _callMutex keeps other calls
        // out in between.
        std::lock_guard lock(_mutex);
        if (_store) {
            before = Snapshot();
            // Sessions are copied apart from the snapshot because a login binds one during the
            // call, and a refused login must not leave its session bound.
            sessionsBefore = _sessions;
        }
    }
    Answer answer;
    bool failed = false;
    try {
        answer = handler(request);
    } catch (const std::exception&) {
        // Any standard exception ends up here, also one thrown past the parsing, such as Grant
        // refusing a negative count; the caller gets the same answer for all of them.
        answer = Bad("the request body cannot be read");
        failed = true;
    }
    std::lock_guard lock(_mutex);
    if (failed) {
        // A handler that threw may have changed part of the state.
        if (before) {
            Restore(std::move(*before));
            _sessions = std::move(sessionsBefore);
        }
        return answer;
    }
    // Reached for error answers too: what counts is whether the state changed, not what the
    // handler answered.
    if (!PersistIfChanged()) {
        // Not acknowledged: the user's state goes back to what the store holds.
        Restore(std::move(*before));
        _sessions = std::move(sessionsBefore);
        return Answer::Error(GameCodes::NotStored, "the change could not be stored");
    }
    return answer;
}

std::shared_ptr<GameUser> GameState::FindUser(std::int32_t userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    // The copy is made under the lock, so the caller can read it while calls go on; changing it
    // does not touch the server's state.
    return it == _users.end() ? nullptr : std::make_shared<GameUser>(it->second);
}

std::size_t GameState::UserCount() const {
    std::lock_guard lock(_mutex);
    return _users.size();
}

void GameState::EditUserForTest(std::int32_t userId, const std::function<void(GameUser&)>& edit) {
    // Between calls, as a call's own change would be.
    std::lock_guard call(_callMutex);
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    if (it == _users.end()) throw Sys::ArgumentException("unknown user");
    // The callback runs with both mutexes held, so it must not call back into methods that lock,
    // such as FindUser or UserCount.
    edit(it->second);
    if (!PersistIfChanged()) throw Sys::IOException("the edited state could not be stored");
}

void GameState::SetHomeLevelForTest(std::int32_t userId, std::int32_t level) {
    EditUserForTest(userId, [level](GameUser& user) { user.Home.Level = level; });
}

void GameState::SetNextLoginBonusForTest(std::shared_ptr<::Server::Models::LoginBonusObject> bonus) {
    std::lock_guard lock(_mutex);
    _nextLoginBonus = std::move(bonus);
}

void GameState::SetEventRunningForTest(bool running) {
    std::lock_guard lock(_mutex);
    _eventRunning = running;
}

std::shared_ptr<::Server::Models::LoginBonusObject> GameState::TakeNextLoginBonus() {
    // The exchange leaves null behind, so a second login gets no block unless a new one was set.
    return std::exchange(_nextLoginBonus, nullptr);
}

// Finds the caller by way of session id, then user id; null when the id is empty or either lookup
// fails. The pointer leads into _users, so use it only while _mutex stays held.
GameUser* GameState::UserOf(const Request& request) {
    auto session = _sessions.find(request.SessionId);
    if (request.SessionId.empty() || session == _sessions.end()) return nullptr;
    auto user = _users.find(session->second);
    return user == _users.end() ? nullptr : &user->second;
}

namespace {
// Keeps a count within 0 to 2,000,000,000, which fits an int32. Callers add in 64 bits first:
// 1,999,999,990 plus 50 becomes 2,000,000,000 instead of overflowing later.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 2000000000));
}
}  // namespace

// Picks the record by the id's ten-thousands: 60001 / 10000 is 6, a song, and 30001 gives 3, a
// levelled item. Hearts and gems share category 1 with plain items such as 11003, so their exact
// ids are tested first.
void GameState::Grant(GameUser& user, std::int32_t itemId, std::int64_t count) {
    if (count < 0) throw Sys::ArgumentOutOfRangeException("a negative grant");
    // Without this return, a grant of zero would still add a song, or a levelled item at level 1.
    if (count == 0) return;
    const std::int32_t category = itemId / 10000;
    if (itemId == HeartItemId) {
        // The cap keeps the double finite however much is added.
        user.Home.HeartCount = std::min(user.Home.HeartCount + static_cast<double>(count), 1e300);
    } else if (itemId == PaidGemItemId) {
        user.User.Crystal = Saturate(std::int64_t{user.User.Crystal} + count);
    } else if (itemId == FreeGemItemId) {
        user.User.FreeCrystal = Saturate(std::int64_t{user.User.FreeCrystal} + count);
    } else if (category == 6) {
        auto held = std::find_if(user.Musics.begin(), user.Musics.end(),
                                 [&](const M::UserMusic& m) { return m.MusicId == itemId; });
        // A song is held once: `count` is not looked at, and a song already held changes nothing.
        if (held == user.Musics.end()) {
            M::UserMusic added;
            added.Id = static_cast<std::int32_t>(user.Musics.size()) + 1;
            added.UserId = user.User.UserId;
            added.MusicId = itemId;
            user.Musics.push_back(added);
        }
    } else if (category >= 2 && category <= 8 && category != 7) {
        auto held = std::find_if(user.LevelItems.begin(), user.LevelItems.end(),
                                 [&](const M::UserLevelItem& i) { return i.ItemId == itemId; });
        if (held == user.LevelItems.end()) {
            M::UserLevelItem added;
            added.Id = static_cast<std::int32_t>(user.LevelItems.size()) + 1;
            added.UserId = user.User.UserId;
            added.ItemId = itemId;
            added.Level = 1;
            // The first copy is the item itself and the rest become limit-overs: 3 copies of a new
            // item give level 1 with LimitOver 2, and 2 more copies later make it 4.
            added.LimitOver = Saturate(count - 1);
            user.LevelItems.push_back(added);
        } else {
            held->LimitOver = Saturate(std::int64_t{held->LimitOver} + count);
        }
    } else {
        auto held = std::find_if(user.Items.begin(), user.Items.end(),
                                 [&](const M::UserItem& i) { return i.ItemId == itemId; });
        if (held == user.Items.end()) {
            M::UserItem added;
            added.Id = static_cast<std::int32_t>(user.Items.size()) + 1;
            added.UserId = user.User.UserId;
            added.ItemId = itemId;
            user.Items.push_back(added);
            // push_back may move the vector's storage, so the iterator is taken anew before the
            // shared addition below, which starts from the new record's count.
            held = user.Items.end() - 1;
        }
        held->ItemCount = Saturate(std::int64_t{held->ItemCount} + count);
    }
}

const M::UserDeliveryItem& GameState::Deliver(GameUser& user, std::int32_t itemId, std::int32_t count,
                                              std::int32_t reasonId, std::int32_t reasonValue,
                                              std::optional<Sys::DateTime> deadline) {
    M::UserDeliveryItem item;
    // The counter is shared by all users, so a delivery id is not a position in one user's box,
    // unlike the record ids that Grant numbers per user.
    item.Id = _nextDeliveryId++;
    item.UserId = user.User.UserId;
    item.ReasonId = reasonId;
    item.ReasonValue = reasonValue;
    item.ItemId = itemId;
    item.ItemCount = count;
    item.StateChangedAt = deadline;
    item.CreatedDate = Sys::DateTime::Now();
    user.Deliveries.push_back(item);
    // The reference points into the vector: read it before the next delivery to this user, which
    // may move the records.
    return user.Deliveries.back();
}

}  // namespace DevServer

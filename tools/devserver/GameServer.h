#pragma once
// The game endpoints of the local game server over a small game state per user, kept in memory: sign-up and
// login (a login binds the caller's session to the account; later calls find their user by session), the home,
// missions, the gacha, ad rewards, the shop, the season pass, news, events, the present box, songs and stories.
// The rules follow the master tables given at construction (GameTables); each area lives in its own
// Game<Area>.cpp.
//
// Error answers use the devserver's own result codes below, or the game's own codes where the client reacts to
// one. Thread-safe: the HTTP server calls the endpoints from its worker threads; every handler works under one
// lock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Server/Models/Models.h"
#include "platform/core/DateTime.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameTables.h"

namespace DevServer {

class GameStore;
struct GameSnapshot;

struct GameCodes {
    static constexpr std::int32_t BadRequest = 1100;      // the body cannot be read or holds a value out of range
    static constexpr std::int32_t UnknownAccount = 1101;  // login with a uuid / user id pair that is not known
    static constexpr std::int32_t NotSignedIn = 1102;     // a user call whose session belongs to no account
    // The game's own take-over codes, which the client's result-code table explains to the player.
    static constexpr std::int32_t TakeOverRefused = 211;   // unknown take-over id, wrong password or id token
    static constexpr std::int32_t TakeOverPasswordRefused = 209;  // a take-over password it does not keep (empty)
    static constexpr std::int32_t NotEnoughGems = 1104;   // a draw the user cannot pay
    static constexpr std::int32_t UnknownGacha = 1105;
    static constexpr std::int32_t MissionNotAchieved = 1106;  // a reward asked for a mission not in state 2
    static constexpr std::int32_t NotEnoughItems = 1107;  // a price in hearts, items or points the user cannot pay
    static constexpr std::int32_t UnknownEntry = 1108;    // an id that the master tables do not list
    static constexpr std::int32_t AlreadyDone = 1109;     // a reward already received, a limit already reached
    static constexpr std::int32_t NotStored = 1110;       // the store file could not take the change; none was made
};

// One article of the news as the server serves it: its list row (category 1 updates, 2 events, 3 bugs; a start
// time or none; a forced article is shown at the title's start) and its body, answered by the reads.
struct Article {
    std::int32_t Id = 0;
    std::int32_t Category = 1;
    std::string Title;
    std::optional<Sys::DateTime> StartAt;
    bool IsForceDisplay = false;
    std::string Body;
};

// One user's state on the server.
struct GameUser {
    std::string Uuid;
    ::Server::Models::User User;
    ::Server::Models::UserIdentity Identity;
    ::Server::Models::UserHome Home;
    ::Server::Models::UserPassport Passport;
    std::vector<::Server::Models::UserItem> Items;
    std::vector<::Server::Models::UserLevelItem> LevelItems;
    std::vector<::Server::Models::UserPlacement> Placements;
    std::vector<::Server::Models::UserSkill> Skills;
    std::vector<::Server::Models::UserClassmate> Classmates;
    std::string TakeOverId;
    std::string TakeOverPassHash;  // SHA-256 of the password; empty while none is set
    std::map<std::int32_t, std::string> ExtAccounts;  // auth type -> SHA-256 of the id token
    std::vector<::Server::Models::UserMission> Missions;
    std::vector<std::int32_t> ReadNews;  // ids of the articles read
    std::vector<::Server::Models::UserGacha> Gachas;
    std::vector<::Server::Models::UserGachaItemLog> GachaLogs;
    std::vector<::Server::Models::UserMusic> Musics;
    std::vector<::Server::Models::UserAdvertisement> Advertisements;
    std::vector<::Server::Models::UserAdvertisementLog> AdvertisementLogs;  // views started and claimed, newest last
    std::map<std::int32_t, std::int32_t> ShopBought;  // shop item set id -> count bought
    std::vector<::Server::Models::UserPassportRewardLog> PassportRewardLogs;
    ::Server::Models::UserEvent Event;
    std::vector<::Server::Models::UserEventRewardLog> EventRewardLogs;
    std::vector<::Server::Models::UserDeliveryItem> Deliveries;    // the present box: waiting to be received
    std::vector<::Server::Models::UserDeliveryItem> DeliveryLogs;  // received
    std::vector<std::int32_t> BrowsedStories;                      // ids of the stories read to their end
};

class GameState {
public:
    explicit GameState(GameTables tables = {}) : _tables(std::move(tables)) {}

    // The heroine's base level: its level-ups raise the home record's level (a new user starts at 1).
    static constexpr std::int32_t BaseLevelItemId = 20001;
    // A new user's free gems (the game constants hold no starting amount).
    static constexpr std::int32_t StartingFreeGems = 3000;
    // What a new user holds besides: the first spot (chosen), the first costume (worn there) and the first song.
    static constexpr std::int32_t FirstSpotId = 50001;
    static constexpr std::int32_t FirstCostumeId = 30001;
    static constexpr std::int32_t FirstSongId = 60001;
    // Mission states: 1 in progress, 2 achieved, 3 reward received.

    // The articles served, in list order, by both news lists and the login (each user's list marks the articles
    // that user has read), and their bodies by the reads. Register takes the server settings' Articles in place
    // of the default ones when the settings have them; SetArticles replaces them between calls (tests).
    static std::vector<Article> DefaultArticles();
    // The articles of the settings file's "Articles" entry (checked by DevServerSettings::Parse).
    static std::vector<Article> ArticlesOf(const std::vector<ArticleSetting>& settings);
    std::vector<Article> Articles() const;
    void SetArticles(std::vector<Article> articles);

    // Adds the game endpoints to the server, and takes the articles of its settings when they name some and its
    // sign-up deliveries (which every later sign-up puts into the new user's box, their deadlines counted from the
    // sign-up); the state must outlive it.
    void Register(Server& server);

    // Keeps the state in a JSON file (GameStore.h): loads the users and the next ids from it when it exists, then
    // writes the whole state after every call that changed it. A change the file cannot take is answered with
    // NotStored and taken back. Call before Register. Sys::InvalidDataException for a damaged file (left as it
    // is), Sys::IOException when it cannot be read.
    void UseStore(const std::filesystem::path& file);
    void UseStore(std::shared_ptr<const GameStore> store);

    // Copies for tests; none when unknown.
    std::shared_ptr<GameUser> FindUser(std::int32_t userId) const;
    std::size_t UserCount() const;
    const GameTables& Tables() const { return _tables; }
    // Puts an item into a user's present box as another area's reward would (tests); gives the delivery id. A
    // receipt deadline, when given, is the entry's state-change time (as a waiting entry's time is read); without
    // one the entry has none. Sys::ArgumentException for an unknown user or a negative count.
    std::int32_t DeliverForTest(std::int32_t userId, std::int32_t itemId, std::int32_t count,
                                std::int32_t reasonId = 0, std::optional<Sys::DateTime> deadline = std::nullopt);
    // Edits one user's state between calls, under the lock (tests seed what the endpoints cannot: a home level,
    // hearts and comeback hearts, levelled items, placements and the spot, skills and classmates with their times,
    // items, ad records). The store, when one is in use, is written afterwards (Sys::IOException when it cannot
    // be). Sys::ArgumentException for an unknown user.
    void EditUserForTest(std::int32_t userId, const std::function<void(GameUser&)>& edit);

    // Sets a user's home level (the heroine's level; below 2 the client plays the tutorial's first story). Stored
    // as EditUserForTest stores. Sys::ArgumentException for an unknown user.
    void SetHomeLevelForTest(std::int32_t userId, std::int32_t level);
    // The login-bonus block that the next login answers (once, whoever logs in); none: logins answer no block.
    void SetNextLoginBonusForTest(std::shared_ptr<::Server::Models::LoginBonusObject> bonus);
    // Switches the sample event off (no event runs: the home answers no user event, the event calls are refused)
    // or on again. Not stored.
    void SetEventRunningForTest(bool running);

    // Item kinds by id, as the client reads them.
    static constexpr std::int32_t HeartItemId = 10001;
    static constexpr std::int32_t PaidGemItemId = 11001;
    static constexpr std::int32_t FreeGemItemId = 11002;
    // What a reward changed into points pays: 100 points (item 11003) per copy.
    static constexpr std::int32_t PointItemId = 11003;
    static constexpr std::int64_t PointsPerChangedSong = 100;

private:
    GameUser* UserOf(const Request& request);  // under the lock
    // Adds `count` of an item to what the user holds (under the lock): hearts to the home record, gems to the
    // user record, songs to the songs, levelled items (skills, costumes, accessories, spots, classmates) as a
    // level-1 record or a limit-over, anything else to the items. Counts saturate; a negative count is refused.
    void Grant(GameUser& user, std::int32_t itemId, std::int64_t count);
    // Grants a reward as a receipt does: a song the user already holds (also one granted earlier in the same
    // receipt) is owned once, so it is changed into PointsPerChangedSong points per copy instead. True when the
    // reward was changed (the receipt counts it in "change_count"). Under the lock.
    bool GrantOrChange(GameUser& user, std::int32_t itemId, std::int64_t count);
    // Gives the user a record of every placement of the advertisement table it has none of yet (view count 0, no
    // next viewable time): the client offers a placement only with its record (GameAds.cpp).
    void AddMissingAdvertisements(GameUser& user) const;
    // The user's record of the running event, linked to it on first sight; null while no event runs (under the
    // lock).
    ::Server::Models::UserEvent* JoinRunningEvent(GameUser& user);
    // Puts an item into the user's present box (under the lock) and gives the new record; a deadline is kept as
    // its state-change time.
    const ::Server::Models::UserDeliveryItem& Deliver(GameUser& user, std::int32_t itemId, std::int32_t count,
                                                      std::int32_t reasonId, std::int32_t reasonValue,
                                                      std::optional<Sys::DateTime> deadline = std::nullopt);
    // The next login's bonus block, taken by that login (under the lock).
    std::shared_ptr<::Server::Models::LoginBonusObject> TakeNextLoginBonus();
    // Whether the sample event may run (under the lock).
    bool EventSwitchedOn() const { return _eventRunning; }
    Answer SignUp(const Request& request);
    Answer Login(const Request& request);
    Answer TakeOver(const Request& request);
    Answer TakeOverCode(const Request& request);
    Answer TakeOverPassword(const Request& request);
    Answer ConnectExt(const Request& request);
    Answer DisconnectExt(const Request& request);
    Answer ExtList(const Request& request);
    Answer AddItem(const Request& request);
    // The list row of an article, read or not (under the lock).
    static ::Server::Models::NewsObject NewsRow(const Article& article, bool read);
    // The rows of every article; those the user has read are marked (none: all unread). Under the lock.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::NewsObject>>> NewsRows(const GameUser* user) const;
    Answer NewsList(const Request& request);
    Answer ReadNews(const Request& request, bool signedIn);
    Answer UserMissions(const Request& request);
    Answer AchieveMission(const Request& request);
    Answer ReceiveMissionRewards(const Request& request);
    Answer Gachas(const Request& request);
    Answer PlayGacha(const Request& request);
    Answer GachaRates(const Request& request);
    Answer GachaLogs(const Request& request);
    Answer HomeInfo(const Request& request);
    Answer OutgameHeart(const Request& request);
    Answer LevelUp(const Request& request);
    Answer UpdateHeartCount(const Request& request);
    Answer SetLayout(const Request& request);
    Answer UseSkill(const Request& request);
    Answer UseClassmate(const Request& request);
    Answer ReceiveAdReward(const Request& request);
    Answer AdViewStart(const Request& request);
    Answer ShopList(const Request& request);
    Answer ShopBuy(const Request& request);
    Answer PassportData(const Request& request);
    Answer PassportReward(const Request& request);
    Answer PassportTicket(const Request& request);
    Answer PassportCharge(const Request& request);
    Answer EventData(const Request& request);
    Answer EventReward(const Request& request);
    Answer DeliveryItems(const Request& request);
    Answer DeliveryLogs(const Request& request);
    Answer ReceiveDeliveries(const Request& request);
    Answer StartDownload(const Request& request);
    Answer EndDownload(const Request& request);
    Answer UserMusics(const Request& request);
    Answer StoryList(const Request& request);
    Answer StoryApproval(const Request& request);
    Answer BrowsedStory(const Request& request);

    // Runs one endpoint call and stores its change; a change the store refuses, or a handler that throws, leaves
    // the state as it was before the call.
    Answer Run(const Request& request, const std::function<Answer(const Request&)>& handler);

    // The store (GameStore.cpp): the saved part of the state, and its write when it changed (under the lock;
    // false when the store could not be written).
    GameSnapshot Snapshot() const;
    void Restore(GameSnapshot snapshot);
    bool PersistIfChanged();

    const GameTables _tables;
    std::shared_ptr<const GameStore> _store;  // none: in memory only
    std::string _stored;                      // the text last written to the store
    std::mutex _callMutex;  // held by Run for a whole call
    mutable std::mutex _mutex;
    std::map<std::int32_t, GameUser> _users;
    std::vector<Article> _articles = DefaultArticles();
    std::vector<DeliverySetting> _signUpDeliveries;  // from the settings, at Register
    std::map<std::string, std::int32_t> _sessions;  // session id -> user id
    std::int32_t _nextUserId = 100001;
    std::int32_t _nextDeliveryId = 1;
    std::uint64_t _drawState = 0x9E3779B97F4A7C15ull;
    std::shared_ptr<::Server::Models::LoginBonusObject> _nextLoginBonus;  // test hook
    bool _eventRunning = true;                                            // test hook  // the draws' random sequence (seeded at Register)
};

}  // namespace DevServer

// The game rules of the local game server over the sample master tables, spoken to as a client would (plain
// bodies, a session, the request hash), and the JSON-file store of its state.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/crypto/Hash.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"
#include "tools/devserver/GameStore.h"

namespace {

namespace M = ::Server::Models;

// The part of an answer that tells success from refusal. -1 remains when an answer has no result
// code, so it cannot be mistaken for 0.
struct Envelope {
    std::int32_t ResultCode = -1;
};
// Makes the EnvelopeFormatter that EnvelopeTable registers below.
JSON_FORMATTER(Envelope, ("result_code", ResultCode))

class EnvelopeTable final : public Json::TableResolver {
public:
    EnvelopeTable() { Add<EnvelopeFormatter>(); }
};

// Looks a type up among the test's own formatters first and then in those of the server. Both
// objects are static because the chain keeps pointers and the callers keep a reference; the table
// has to be built before the chain that points to it.
const Json::IJsonFormatterResolver& Models() {
    static const EnvelopeTable table;
    static const Json::CompositeResolver chain({&table, &DevServer::Resolver()});
    return chain;
}

// Loaded at first use and then shared by the tests, which is fine as long as nobody changes them:
// callers get a const reference. A Game over these tables costs no further reading of the files.
const DevServer::GameTables& SampleTables() {
    static const auto tables =
        DevServer::GameTables::FromFolder(std::string(CLIENT_SOURCE_DIR) + "/content/masterdata/archive");
    return tables;
}

// A missing file reads as empty text, like an empty one.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gamerules-XXXXXX").string();
        // If the folder cannot be made, the path stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        // The overload with an error code does not throw for a file it cannot remove, which
        // matters in a destructor.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The source tree's settings file with more members (text beginning with a comma) at its end.
DevServer::DevServerSettings SettingsWith(const std::string& members) {
    std::string text = ReadText(DevServer::DevServerSettings::DefaultPath);
    // The last closing brace is that of the settings object, so text inserted before it becomes
    // further members. That is why the added text has to begin with a comma. Without any brace, as
    // for a missing file, default settings are returned.
    const auto end = text.rfind('}');
    if (end == std::string::npos) return {};
    return DevServer::DevServerSettings::Parse(text.insert(end, members));
}

// A game server (plain bodies) over the sample tables, optionally kept in a store file.
class Game {
public:
    // An empty path means no store: the state then lives in memory and goes with the object.
    explicit Game(const std::filesystem::path& store = {})
        : Game(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath), store) {}
    // Takes a finished store object, which lets a test replace what the store does when it flushes
    // the folder.
    explicit Game(std::shared_ptr<const DevServer::GameStore> store)
        : Game(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath), {}, std::move(store)) {}
    // The other constructors end here. The order matters: the store is attached first, so that a
    // saved state is loaded before any call arrives; then the handlers are registered, and then
    // the server starts. The session is requested last, while _session is still empty, so that
    // call carries no session. A store that is refused throws out of the constructor.
    explicit Game(DevServer::DevServerSettings settings, const std::filesystem::path& store = {},
                  std::shared_ptr<const DevServer::GameStore> storeObject = nullptr)
        : _state(SampleTables()), _settings(std::move(settings)) {
        _settings.RequestEncryption = false;
        if (!store.empty()) _state.UseStore(store);
        if (storeObject) _state.UseStore(std::move(storeObject));
        _server = std::make_unique<DevServer::Server>(_settings);
        _state.Register(*_server);
        _server->Start();
        _client = std::make_unique<httplib::Client>("127.0.0.1", _server->Port());
        const auto session = Post<M::MakeSessionResponse>("/app/make_session", "{}");
        _session = session.second.SessionId.Value();
    }
    // Stops the server before any member is destroyed, so that no handler works on a state that is
    // going away.
    ~Game() { _server->Stop(); }

    // The result code and the payload of a call.
    template <class T>
    std::pair<std::int32_t, T> Post(const std::string& path, const std::string& body) {
        // The hashed text is path, body, session and secret with single spaces between, and an
        // empty part takes its space with it. With a session "s", an empty body gives "path s
        // secret".
        const std::string input =
            path + " " + body + (body.empty() ? "" : " ") + (_session.empty() ? "" : _session + " ") +
            _settings.HashSecret.Value();
        httplib::Headers headers = {{"X-APPS-REQUESTHASH", Crypto::Sha256Hex(std::string_view(input))}};
        if (!_session.empty()) headers.emplace("X-APPS-SESSIONID", _session);
        auto res = _client->Post(path, headers, body, "application/json");
        // -1 stands for "no HTTP answer" and so cannot be confused with a code from the server.
        if (!res) return {-1, T{}};
        // The answer is read twice: first for the code alone, then for the payload, and the latter
        // only on success. A refusal yields an empty T, so tests must look at the code before they
        // use the payload.
        const auto code = Json::Deserialize<Envelope>(res->body, Models()).ResultCode;
        return {code, code == 0 ? Json::Deserialize<T>(res->body, Models()) : T{}};
    }
    // For calls whose payload does not matter: the envelope itself serves as the payload type.
    std::int32_t Code(const std::string& path, const std::string& body) { return Post<Envelope>(path, body).first; }

    // A new account, logged in; its user id.
    std::int32_t SignUp() {
        // The new account is logged in on the session this Game already has. A second SignUp
        // therefore switches the following calls to the newer user. If the answer has no user, the
        // id is 0 and the login expectation fails as well.
        const auto signUp = Post<M::SignUpResponse>("/account/sign_up", R"({"nickname":"a","platform_id":1})");
        EXPECT_EQ(signUp.first, 0);
        const std::int32_t id = signUp.second.User ? signUp.second.User->UserId : 0;
        Login(id, signUp.second.Uuid.Value());
        return id;
    }
    // Needs the account's current uuid, and reports a refused login as a test failure without
    // ending the test.
    void Login(std::int32_t id, const std::string& uuid) {
        EXPECT_EQ(Code("/account/login", R"({"user_id":)" + std::to_string(id) + R"(,"uuid":")" + uuid + "\"}"), 0);
    }
    // The record as the server holds it, without a protocol call. The shared pointer keeps it
    // alive after the Game has gone, which the restart test uses for its comparison.
    std::shared_ptr<DevServer::GameUser> User(std::int32_t id) const { return _state.FindUser(id); }
    DevServer::GameState& State() { return _state; }

private:
    // Declared before the server and so destroyed after it: the registered handlers work on this
    // state.
    DevServer::GameState _state;
    DevServer::DevServerSettings _settings;
    std::unique_ptr<DevServer::Server> _server;
    std::unique_ptr<httplib::Client> _client;
    std::string _session;
};

// The body of a level-up: how many levels, the hearts earned since the last call, and the total
// the client claims to have left after paying. The server can thus work out the payment as old
// total + earned - new total.
std::string LevelUp(std::int32_t item, std::int32_t levels, double add, double total) {
    std::ostringstream body;
    // 17 digits carry a double without loss. With the stream's usual six, a total such as
    // 999999999975 would be written as 1e+12 and the payment would come out wrong.
    body.precision(17);
    body << R"({"target_item_id":)" << item << R"(,"add_level":)" << levels << R"(,"add_heart_count":)" << add
         << R"(,"total_heart_count":)" << total << "}";
    return body.str();
}

// Reports a new heart total with nothing earned; the tests use it to give a user a purse to spend.
std::string Hearts(double total) {
    return R"({"add_heart_count":0,"total_heart_count":)" + std::to_string(total) + "}";
}

using Codes = DevServer::GameCodes;

TEST(GameRulesTest, LevelUpsPayTheCostTableUpToTheLevelCaps) {
    Game game;
    const std::int32_t id = game.SignUp();
    ASSERT_EQ(game.Code("/home/update_heart_count", Hearts(100000)), 0);

    // Base levels 1 and 2 cost 11 and 13 hearts (curve 1); earned hearts count toward the payment.
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(20001, 2, 0, 100000 - 24)), 0);
    // Level 3 costs 15. With 5 hearts earned in the same call the total is 99976 + 5 - 15 = 99966,
    // at level 4.
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(20001, 1, 5, 99976 + 5 - 15)), 0);
    EXPECT_EQ(game.User(id)->Home.Level, 4);
    EXPECT_EQ(game.User(id)->Home.HeartCount, 99966);
    // Paying more than the cost is accepted (hearts the server granted may not have reached the client).
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(20001, 1, 0, 90000)), 0);
    EXPECT_EQ(game.User(id)->Home.HeartCount, 90000);

    struct Case {
        const char* what;
        std::string body;
        std::int32_t code;
    };
    // The user stands at base level 5 with 90000 hearts. The table separates codes as well as
    // causes: too few hearts is NotEnoughItems, an id without a rule or a row is UnknownEntry, and
    // a wrong payment, a level above a cap or an item not held is BadRequest.
    const Case refused[] = {
        {"a level-up paid with nothing", LevelUp(20001, 1, 0, 90000), Codes::BadRequest},
        {"a payment short by more than the margin", LevelUp(20001, 1, 0, 90000 - 20 + 2), Codes::BadRequest},
        {"hearts the user does not have", LevelUp(21001, 20, 0, 0), Codes::NotEnoughItems},
        {"an item without level-up rule", LevelUp(12001, 1, 0, 0), Codes::UnknownEntry},
        {"an id that no table lists", LevelUp(29999, 1, 0, 0), Codes::UnknownEntry},
        {"a costume the user does not hold", LevelUp(30002, 1, 0, 0), Codes::BadRequest},
        {"a skill above level 99", LevelUp(21001, 99, 0, 0), Codes::BadRequest},
        {"the base level above 9999", LevelUp(20001, 9996, 1e300, 0), Codes::BadRequest},
        {"no levels", LevelUp(20001, 0, 0, 90000), Codes::BadRequest},
    };
    for (const auto& c : refused) EXPECT_EQ(game.Code("/home/level_up", c.body), c.code) << c.what;
    // None of the refused calls may have left a trace, neither in the level nor in the hearts.
    EXPECT_EQ(game.User(id)->Home.Level, 5);
    EXPECT_EQ(game.User(id)->Home.HeartCount, 90000);

    // A skill's level (curve 3: 625 hearts at level 1) lives in its skill record.
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(21001, 1, 0, 90000 - 625)), 0);
    const auto after = game.User(id);
    for (const auto& s : after->Skills)
        if (s.SkillId == 21001) {
            EXPECT_EQ(s.Level, 2);
        }
}

TEST(GameRulesTest, ADrawnItemLevelsUpToTheCapOfItsLimitOverCount) {
    Game game;
    const std::int32_t id = game.SignUp();
    // The items held before the draw, the sign-up's own among them, to tell afterwards what the
    // draw has changed.
    const auto held = game.User(id)->LevelItems;
    ASSERT_EQ(game.Code("/gacha/play_gacha", R"({"gacha_gropu_id":2})"), 0);
    const auto user = game.User(id);
    // The drawn item: a new one, or a held one whose limit-over count went up.
    const auto drawn = std::find_if(user->LevelItems.begin(), user->LevelItems.end(), [&](const M::UserLevelItem& i) {
        // An item counts as untouched only if both its id and its limit-over count were there
        // before. A repeated item has a higher count and is therefore found as well.
        return std::none_of(held.begin(), held.end(), [&](const M::UserLevelItem& h) {
            return h.ItemId == i.ItemId && h.LimitOver == i.LimitOver;
        });
    });
    ASSERT_NE(drawn, user->LevelItems.end());
    const auto item = *drawn;
    // Limit-over 0 caps at level 20, 1 and 2 at 40, 3 to 5 at 60, 6 to 9 at 80 (the sample level caps).
    const std::int32_t c = item.LimitOver;
    // For a limit-over count of 4, for example, the cap is 60; from 10 on it is 100.
    const std::int32_t cap = c == 0 ? 20 : c < 3 ? 40 : c < 6 ? 60 : c < 10 ? 80 : 100;
    ASSERT_EQ(game.Code("/home/update_heart_count", Hearts(1e12)), 0);
    double cost = 0;
    // The price from level 1 to the cap is the sum of the rows 1 to cap - 1, because a row holds
    // the cost of leaving its level. A cap of 20 adds up 19 rows.
    for (std::int32_t level = 1; level < cap; ++level)
        cost += static_cast<double>(SampleTables().Row<MasterData::Costs>(level)->NextcostItem());
    // From level 1, `cap` more levels would end at cap + 1, which is refused; cap - 1 levels land
    // exactly on the cap. Even one further level is refused after that.
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(item.ItemId, cap, 0, 0)), Codes::BadRequest);
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(item.ItemId, cap - 1, 0, 1e12 - cost)), 0);
    const auto after = game.User(id);
    for (const auto& i : after->LevelItems)
        if (i.ItemId == item.ItemId) {
            EXPECT_EQ(i.Level, cap);
        }
    EXPECT_EQ(game.Code("/home/level_up", LevelUp(item.ItemId, 1, 0, 0)), Codes::BadRequest);
}

TEST(GameRulesTest, SkillsAndClassmateItemsRunAndCoolByTheirTables) {
    Game game;
    const std::int32_t id = game.SignUp();
    // Taken before the calls, so the measured run times include the time the request needed. The
    // bounds leave a little below for rounding and about two seconds above for a slow machine.
    const Sys::DateTime before = Sys::DateTime::Now();
    const auto skill = game.Post<M::UseSkillResponse>("/home/use_skill", R"({"skill_id":21002})");
    ASSERT_EQ(skill.first, 0);
    ASSERT_TRUE(skill.second.UserSkill && skill.second.UserSkill->BufEndAt && skill.second.UserSkill->NextUsableAt);
    // 21002 runs 60 seconds, then cools 20 minutes.
    const double run = (*skill.second.UserSkill->BufEndAt - before).TotalSeconds();
    EXPECT_GE(run, 59.9);
    EXPECT_LE(run, 62);
    // Both times come from the same answer, so this difference can be compared exactly, unlike
    // those measured from the test's own clock.
    EXPECT_EQ((*skill.second.UserSkill->NextUsableAt - *skill.second.UserSkill->BufEndAt).TotalSeconds(), 20 * 60);
    // Still running, so a second use is refused. An unknown skill gets another code, which keeps
    // the two cases apart for the client.
    EXPECT_EQ(game.Code("/home/use_skill", R"({"skill_id":21002})"), Codes::AlreadyDone);
    EXPECT_EQ(game.Code("/home/use_skill", R"({"skill_id":29999})"), Codes::UnknownEntry);
    // The fever runs 30 seconds and may start again once it has ended.
    const auto fever = game.Post<M::UseSkillResponse>("/home/use_skill", R"({"skill_id":20001})");
    ASSERT_EQ(fever.first, 0);
    ASSERT_TRUE(fever.second.UserSkill && fever.second.UserSkill->BufEndAt && fever.second.UserSkill->NextUsableAt);
    const double feverRun = (*fever.second.UserSkill->BufEndAt - before).TotalSeconds();
    EXPECT_GE(feverRun, 29.9);
    EXPECT_LE(feverRun, 32);
    // The fever has no cooling time: it is usable again at the very moment it ends. A second start
    // right away is refused all the same, because it is still running.
    EXPECT_EQ(*fever.second.UserSkill->NextUsableAt, *fever.second.UserSkill->BufEndAt);
    EXPECT_EQ(game.Code("/home/use_skill", R"({"skill_id":20001})"), Codes::AlreadyDone);

    // 80003 runs 40 seconds at level 0, then rests 420 seconds.
    const auto mate = game.Post<M::UseClassmateResponse>("/home/use_classmate_item", R"({"classmate_item_id":80003})");
    ASSERT_EQ(mate.first, 0);
    ASSERT_TRUE(mate.second.UserClassmate && mate.second.UserClassmate->BufEndAt);
    const double mateRun = (*mate.second.UserClassmate->BufEndAt - before).TotalSeconds();
    EXPECT_GE(mateRun, 39.9);
    EXPECT_LE(mateRun, 42);
    EXPECT_EQ(game.Code("/home/use_classmate_item", R"({"classmate_item_id":80003})"), Codes::AlreadyDone);
    // An id from another range is no classmate item. Together with the size check below, this
    // shows that refused uses add no record.
    EXPECT_EQ(game.Code("/home/use_classmate_item", R"({"classmate_item_id":70001})"), Codes::UnknownEntry);
    EXPECT_EQ(game.User(id)->Classmates.size(), 1u);
}

// Builds a layout change. The removal flag is sent as 1 or 0, not as a JSON boolean, and no hearts
// are earned on the way.
std::string Layout(std::int32_t item, std::int32_t slot, bool remove) {
    return R"({"target_item_id":)" + std::to_string(item) + R"(,"slot":)" + std::to_string(slot) +
           R"(,"is_remove":)" + (remove ? "1" : "0") + R"(,"add_heart_count":0,"total_heart_count":0})";
}

// (spot, placement type, item, slot) of every placement, sorted.
std::vector<std::tuple<int, int, int, int>> Placements(const DevServer::GameUser& user) {
    // Sorted, so that the comparisons do not depend on the order in which the server keeps its
    // placements.
    std::vector<std::tuple<int, int, int, int>> list;
    for (const auto& p : user.Placements) list.emplace_back(p.SpotItemId, p.PlacementType, p.PlaceItemId, p.Slot);
    std::sort(list.begin(), list.end());
    return list;
}

// The layout's items, held by the user.
void HoldLayoutItems(Game& game, std::int32_t id) {
    game.State().EditUserForTest(id, [](DevServer::GameUser& user) {
        // Written straight into the state, with no gacha draw needed. 30001 and 50001 are held
        // from the sign-up on, so the user has two records of each afterwards.
        for (std::int32_t item : {30001, 30002, 40001, 40002, 40003, 50001, 50002}) {
            M::UserLevelItem held;
            held.ItemId = item;
            // The category is the leading digit of the five-digit id: 40002 / 10000 = 4.
            held.Category = item / 10000;
            held.Level = 1;
            user.LevelItems.push_back(held);
        }
    });
}

TEST(GameRulesTest, TheLayoutWearsCostumesPlacesAccessoriesAndMovesTheSpot) {
    Game game;
    const std::int32_t id = game.SignUp();
    HoldLayoutItems(game, id);
    const auto signedUp = Placements(*game.User(id));
    // Choosing a spot changes where the user stands, but adds no placement.
    ASSERT_EQ(game.Code("/home/set_layout", Layout(50001, 0, false)), 0);
    EXPECT_EQ(game.User(id)->Home.PlaceItemId, 50001);
    EXPECT_EQ(Placements(*game.User(id)), signedUp) << "a spot places nothing";

    // The items go on one after another: a costume, an accessory in slot 0, one in slot 1, then a
    // second costume. At the end 30002 has replaced 30001, and both accessories are still there.
    for (const auto& body : {Layout(30001, 0, false), Layout(40001, 0, false), Layout(40002, 1, false),
                             Layout(30002, 0, false)})
        ASSERT_EQ(game.Code("/home/set_layout", body), 0) << body;
    // The hand accessory (1000) shares slot 0 with the costume; a second costume replaces only the worn one.
    using P = std::tuple<int, int, int, int>;
    EXPECT_EQ(Placements(*game.User(id)), (std::vector<P>{{50001, 0, 30002, 0}, {50001, 1000, 40001, 0},
                                                          {50001, 2000, 40002, 1}}));

    // Another spot keeps the first one's placements and gets its own.
    ASSERT_EQ(game.Code("/home/set_layout", Layout(50002, 0, false)), 0);
    ASSERT_EQ(game.Code("/home/set_layout", Layout(40003, 2, false)), 0);
    EXPECT_EQ(game.User(id)->Home.PlaceItemId, 50002);
    EXPECT_EQ(Placements(*game.User(id)).size(), 4u);
    // Back on the first spot, removing the hand accessory empties its slot and leaves the costume on.
    ASSERT_EQ(game.Code("/home/set_layout", Layout(50001, 0, false)), 0);
    ASSERT_EQ(game.Code("/home/set_layout", Layout(40001, 0, true)), 0);
    EXPECT_EQ(Placements(*game.User(id)), (std::vector<P>{{50001, 0, 30002, 0}, {50001, 2000, 40002, 1},
                                                          {50002, 3000, 40003, 2}}));

    struct Case {
        const char* what;
        std::string body;
        std::int32_t code;
    };
    // An id missing from the tables is UnknownEntry. An item of a kind that cannot be laid out and
    // a slot beyond the allowed ones are BadRequest. Slot 2 was accepted above, slot 3 is not.
    const Case refused[] = {
        {"a costume the tables lack", Layout(39999, 0, false), Codes::UnknownEntry},
        {"a spot the tables lack", Layout(59999, 0, false), Codes::UnknownEntry},
        {"an item that is not laid out", Layout(10001, 0, false), Codes::BadRequest},
        {"an accessory slot beyond the two of a spot", Layout(40002, 3, false), Codes::BadRequest},
    };
    for (const auto& c : refused) EXPECT_EQ(game.Code("/home/set_layout", c.body), c.code) << c.what;
    // A refused spot must not move the user, and the refused placements must not add to the three
    // that are left.
    EXPECT_EQ(game.User(id)->Home.PlaceItemId, 50001);
    EXPECT_EQ(Placements(*game.User(id)).size(), 3u);
}

TEST(GameRulesTest, APlacementReplacesOnlyItsOwnKindAndARemovalFindsTheAccessoryWhereverItStands) {
    Game game;
    const std::int32_t id = game.SignUp();
    HoldLayoutItems(game, id);
    using P = std::tuple<int, int, int, int>;
    // The sequence ends on spot 50002, with an accessory in slot 1 of both spots. The removals
    // below rely on that.
    for (const auto& body : {Layout(50001, 0, false), Layout(30001, 0, false), Layout(40001, 0, false),
                             Layout(30002, 0, false), Layout(40002, 1, false), Layout(50002, 0, false),
                             Layout(40003, 1, false)})
        ASSERT_EQ(game.Code("/home/set_layout", body), 0) << body;
    EXPECT_EQ(Placements(*game.User(id)), (std::vector<P>{{50001, 0, 30002, 0}, {50001, 1000, 40001, 0},
                                                          {50001, 2000, 40002, 1}, {50002, 3000, 40003, 1}}))
        << "the hand accessory and the worn costume stand side by side in slot 0";
    // Taken off on the other spot, by its own slot or another: only that accessory goes.
    ASSERT_EQ(game.Code("/home/set_layout", Layout(40001, 2, true)), 0);
    // Slot 1 of the current spot holds 40003. Only 40002 on the other spot may go, so the slot
    // number must not decide what is removed.
    ASSERT_EQ(game.Code("/home/set_layout", Layout(40002, 1, true)), 0);
    EXPECT_EQ(Placements(*game.User(id)), (std::vector<P>{{50001, 0, 30002, 0}, {50002, 3000, 40003, 1}}));

    // Items the user does not hold are refused and change nothing.
    game.State().EditUserForTest(id, [](DevServer::GameUser& user) {
        // All records with these ids have to go, as the sign-up and HoldLayoutItems each added one
        // of 30001 and 50001.
        std::erase_if(user.LevelItems, [](const M::UserLevelItem& i) { return i.ItemId == 30001 || i.ItemId == 40001 || i.ItemId == 50001; });
    });
    // The tables know these items, so the answer is BadRequest and not UnknownEntry: it is the
    // holding that is missing.
    for (const auto& body : {Layout(30001, 0, false), Layout(40001, 0, false), Layout(50001, 0, false)})
        EXPECT_EQ(game.Code("/home/set_layout", body), Codes::BadRequest) << body;
    EXPECT_EQ(game.User(id)->Home.PlaceItemId, 50002);
    EXPECT_EQ(Placements(*game.User(id)).size(), 2u);
}

TEST(GameRulesTest, ATestHookEditsOneUserAndTheAnswersCarryIt) {
    Game game;
    const std::int32_t id = game.SignUp();
    game.State().EditUserForTest(id, [](DevServer::GameUser& user) {
        user.Home.Level = 12;
        user.Home.ReturnHeartCount = 300;
        M::UserLevelItem costume;
        costume.ItemId = 30001;
        costume.Level = 5;
        costume.Category = 3;
        // Replaces the whole list, the sign-up's items included, so the answer below must contain
        // exactly one item.
        user.LevelItems = {costume};
    });
    // The body is empty, so it drops out of the hashed text as well.
    const auto home = game.Post<M::GetHomeInfoResponse>("/home/get_home_info", "");
    ASSERT_EQ(home.first, 0);
    ASSERT_TRUE(home.second.UserHome && home.second.UserLevelItems);
    EXPECT_EQ(home.second.UserHome->Level, 12);
    EXPECT_EQ(home.second.UserHome->ReturnHeartCount, 300);
    ASSERT_EQ(home.second.UserLevelItems->size(), 1u);
    EXPECT_EQ(home.second.UserLevelItems->front()->Level, 5);
    // The id after the only account belongs to nobody. The hook throws in that case and does not
    // create a user.
    EXPECT_THROW(game.State().EditUserForTest(id + 1, [](DevServer::GameUser&) {}), Sys::ArgumentException);
}

TEST(GameRulesTest, GachaCampaignsPricesAndRatesFollowTheTables) {
    Game game;
    const std::int32_t id = game.SignUp();
    const auto gachas = game.Post<M::GetGachasResponse>("/gacha/get_gachas", "");
    ASSERT_EQ(gachas.first, 0);
    ASSERT_TRUE(gachas.second.GachaCampaigns);
    ASSERT_EQ(gachas.second.GachaCampaigns->size(), 1u);  // campaign 2 ended
    const auto& campaign = *gachas.second.GachaCampaigns->front();
    EXPECT_EQ(campaign.Id, 1);
    ASSERT_TRUE(campaign.GachaGroup);
    ASSERT_EQ(campaign.GachaGroup->size(), 3u);
    // The same price and number of draws as group 2, which is played below: 300 crystals for ten
    // items.
    EXPECT_EQ(campaign.GachaGroup->at(1)->ConsumeCrystalCost, 300);
    EXPECT_EQ(campaign.GachaGroup->at(1)->DischargeQuantity, 10);

    EXPECT_EQ(game.Code("/gacha/play_gacha", R"({"gacha_gropu_id":4})"), Codes::UnknownGacha);  // ended
    EXPECT_EQ(game.Code("/gacha/play_gacha", R"({"gacha_gropu_id":3})"), Codes::NotEnoughItems);  // no ticket
    const auto ten = game.Post<M::PlayGachaResponse>("/gacha/play_gacha", R"({"gacha_gropu_id":2})");
    ASSERT_EQ(ten.first, 0);
    ASSERT_TRUE(ten.second.GachaItems && ten.second.User);
    EXPECT_EQ(ten.second.GachaItems->size(), 10u);
    // The price is taken from the free crystals given at sign-up.
    EXPECT_EQ(ten.second.User->FreeCrystal, DevServer::GameState::StartingFreeGems - 300);

    // Every drawn item is a costume, an accessory or a spot of the items table, and is held afterwards.
    const auto user = game.User(id);
    std::int32_t copies = 0;
    for (const auto& drawn : *ten.second.GachaItems) {
        EXPECT_TRUE(SampleTables().Row<MasterData::Items>(drawn->ItemId)) << drawn->ItemId;
        EXPECT_GE(drawn->ItemId / 10000, 3);
        EXPECT_LE(drawn->ItemId / 10000, 5);
        // Counts the draws that brought an item already held, whether from before or from earlier
        // in the same ten.
        copies += !drawn->IsNew;
    }
    std::int32_t limitOvers = 0;
    for (const auto& i : user->LevelItems) limitOvers += i.LimitOver;
    // Each repeated draw raises the limit-over count of the held item by one, so the sum of the
    // counts equals the number of copies.
    EXPECT_EQ(limitOvers, copies);
    // Beside the first spot and costume, held from the sign-up on.
    EXPECT_EQ(user->LevelItems.size(), 10u - copies + 2);

    // The rates are those weights: rarity 1 60, 2 30, 3 9.
    const auto rates = game.Post<M::GetGachaEmissionRateResponse>("/gacha/get_gacha_emission_rate",
                                                                  R"({"gacha_campaign_id":1})");
    ASSERT_EQ(rates.first, 0);
    ASSERT_TRUE(rates.second.ItemRate && rates.second.ItemRate->size() == 1);
    double total = 0;
    // The total weight runs over the costumes, accessories and spots of the items table, told by
    // the leading digit of the id. A single item's rate is its own weight divided by this sum.
    for (const auto& item : SampleTables().Rows<MasterData::Items>())
        if (item.Id() / 10000 >= 3 && item.Id() / 10000 <= 5) total += item.Rarity() == 1 ? 60 : item.Rarity() == 2 ? 30 : 9;
    const auto& lots = *rates.second.ItemRate->front()->LotRate;
    ASSERT_FALSE(lots.empty());
    for (const auto& lot : lots) {
        const auto row = SampleTables().Row<MasterData::Items>(std::stoi(lot->Item.Value()));
        ASSERT_TRUE(row);
        const double weight = row->Rarity() == 1 ? 60 : row->Rarity() == 2 ? 30 : 9;
        // Item and rate arrive as text. A percentage written with two decimals can be off by
        // 0.005, and the tolerance lies just above that.
        EXPECT_NEAR(std::stod(lot->Rate.Value()), 100 * weight / total, 0.006) << lot->Item.Value();
    }
    // An ended campaign has no rates either, just as its group could not be played.
    EXPECT_EQ(game.Code("/gacha/get_gacha_emission_rate", R"({"gacha_campaign_id":2})"), Codes::UnknownGacha);
}

// A take-over the server refuses answers the game's 211, a password it does not keep 209; a refusal changes
// nothing. Each get-code call issues a new id, whose password is set anew; only the last id moves the account.
TEST(GameRulesTest, RefusedTakeOversAnswer211AndARefusedPassword209) {
    Game game;
    const std::int32_t id = game.SignUp();
    const auto code = game.Post<M::GetTakeOverCodeResponse>("/account/get_take_over_code", "");
    ASSERT_EQ(code.first, 0);
    const std::string takeOverId = code.second.TakeOverId.Value();
    // An empty password and a missing one are treated alike. The bare number in the next line pins
    // the value the client expects, which the named constant alone would not.
    EXPECT_EQ(game.Code("/account/set_take_over_password", R"({"take_over_pass":""})"), Codes::TakeOverPasswordRefused);
    EXPECT_EQ(game.Code("/account/set_take_over_password", "{}"), 209);
    ASSERT_EQ(game.Code("/account/set_take_over_password", R"({"take_over_pass":"pass1234"})"), 0);
    ASSERT_EQ(game.Code("/account/connect_ext_account", R"({"auth_type":3,"id_token":"token-3"})"), 0);

    // The two ways to ask for an account: by take-over id and password with auth type 0, or by the
    // token of a linked external account. The members of the other way are sent empty.
    auto byCode = [](const std::string& takeOver, const std::string& pass) {
        return R"({"platform_id":2,"auth_type":0,"take_over_id":")" + takeOver + R"(","take_over_pass":")" + pass +
               R"(","id_token":""})";
    };
    auto byToken = [](int authType, const std::string& token) {
        return R"({"platform_id":2,"auth_type":)" + std::to_string(authType) +
               R"(,"take_over_id":"","take_over_pass":"","id_token":")" + token + "\"}";
    };
    // The cases change one thing at a time. The last one shows that a token counts only together
    // with the auth type it was linked under: token-3 belongs to type 3.
    const std::pair<const char*, std::string> refused[] = {
        {"an unknown id", byCode("zzzzzzzzzz", "pass1234")},
        {"a wrong password", byCode(takeOverId, "pass12345")},
        {"an empty id", byCode("", "pass1234")},
        {"an empty password", byCode(takeOverId, "")},
        {"a token nobody linked", byToken(3, "token-4")},
        {"an empty token", byToken(3, "")},
        {"the token under another auth type", byToken(4, "token-3")},
    };
    // Each request is sent twice, once against the named constant and once against the number. The
    // second answer also shows that a failed try does not change the next one.
    for (const auto& [what, body] : refused) {
        EXPECT_EQ(game.Code("/account/take_over_data", body), Codes::TakeOverRefused) << what;
        EXPECT_EQ(game.Code("/account/take_over_data", body), 211) << what;
    }
    // A new id replaces the old one and needs its password set again.
    const auto again = game.Post<M::GetTakeOverCodeResponse>("/account/get_take_over_code", "");
    ASSERT_EQ(again.first, 0);
    const std::string newId = again.second.TakeOverId.Value();
    EXPECT_NE(newId, takeOverId);
    // Both halves of the exchange: the old id is dead although its password was right, and the new
    // id does not inherit that password.
    EXPECT_EQ(game.Code("/account/take_over_data", byCode(takeOverId, "pass1234")), Codes::TakeOverRefused);
    EXPECT_EQ(game.Code("/account/take_over_data", byCode(newId, "pass1234")), Codes::TakeOverRefused);
    ASSERT_EQ(game.Code("/account/set_take_over_password", R"({"take_over_pass":"pass1234"})"), 0);
    // A take-over gives the account a new uuid, the one thing the old device logs in with. A
    // changed value is the sign that the account moved.
    const std::string uuidBefore = game.User(id)->Uuid;
    EXPECT_EQ(game.Code("/account/take_over_data", byCode(newId, "pass1234")), 0);
    EXPECT_NE(game.User(id)->Uuid, uuidBefore) << "the account moved";
}

TEST(GameStoreTest, TheStateSurvivesARestartFromTheFile) {
    TempFolder folder;
    const auto file = folder.Path() / "state.json";
    std::int32_t id = 0;
    std::string uuid;
    std::shared_ptr<DevServer::GameUser> kept;
    {
        Game game(file);
        const auto signUp = game.Post<M::SignUpResponse>("/account/sign_up", R"({"nickname":"kept","platform_id":1})");
        ASSERT_EQ(signUp.first, 0);
        id = signUp.second.User->UserId;
        uuid = signUp.second.Uuid.Value();
        game.Login(id, uuid);
        ASSERT_EQ(game.Code("/home/update_heart_count", Hearts(5000)), 0);
        // 5000 - 11 = 4989 hearts and level 2, the values expected after the restart.
        ASSERT_EQ(game.Code("/home/level_up", LevelUp(20001, 1, 0, 5000 - 11)), 0);
        // Group 1 is a single draw for 30 crystals and leaves one log entry, both looked for again
        // below.
        ASSERT_EQ(game.Code("/gacha/play_gacha", R"({"gacha_gropu_id":1})"), 0);
        ASSERT_EQ(game.Code("/account/set_take_over_password", R"({"take_over_pass":"secret-pass-1"})"), 0);
        ASSERT_EQ(game.Code("/account/connect_ext_account", R"({"auth_type":2,"id_token":"token-abc"})"), 0);
        kept = game.User(id);
    }
    // Secrets stay out of the file; only the owner may read it.
    const std::string text = ReadText(file);
    // Neither the password nor the external token may stand in the file as it was sent; for the
    // password a hash is kept, which the comparison below covers.
    EXPECT_EQ(text.find("secret-pass-1"), std::string::npos);
    EXPECT_EQ(text.find("token-abc"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // 077 masks the permission bits of the group and of all others; none may be set.
    EXPECT_EQ(info.st_mode & 077, 0u);
    std::size_t leftovers = 0;
    // Anything in the folder beside the store itself is a leftover of a write.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) leftovers += entry.path() != file;
    EXPECT_EQ(leftovers, 0u);

    Game again(file);
    const auto user = again.User(id);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Home.Level, 2);
    EXPECT_EQ(user->Home.HeartCount, 4989);
    EXPECT_EQ(user->User.FreeCrystal, DevServer::GameState::StartingFreeGems - 30);
    EXPECT_EQ(user->GachaLogs.size(), 1u);
    EXPECT_EQ(user->Missions.size(), kept->Missions.size());
    ASSERT_EQ(user->Skills.size(), kept->Skills.size());
    EXPECT_EQ(user->Identity.IdentificationKey, kept->Identity.IdentificationKey);
    EXPECT_EQ(user->GachaLogs.front().ItemId, kept->GachaLogs.front().ItemId);
    EXPECT_EQ(user->TakeOverPassHash, kept->TakeOverPassHash);
    // The old device logs in again; the next account gets a new id; the take-over and the external account
    // still work.
    again.Login(id, uuid);
    EXPECT_EQ(again.Code("/home/get_home_info", ""), 0);
    EXPECT_GT(again.SignUp(), id);
    // Asked from the new user's session: the stored record of the linked token is enough to find
    // the first account.
    EXPECT_EQ(again.Code("/account/take_over_data", R"({"auth_type":2,"id_token":"token-abc"})"), 0);
}

// Every placement of the sample table, unviewed.
void ExpectEveryPlacementUnviewed(const DevServer::GameUser& user) {
    std::vector<std::int32_t> ids;
    for (const auto& a : user.Advertisements) {
        ids.push_back(a.AdvertisementId);
        EXPECT_EQ(a.ViewCount, 0) << a.AdvertisementId;
        EXPECT_FALSE(a.NextViewableAt) << a.AdvertisementId;
        EXPECT_EQ(a.UserId, user.User.UserId);
    }
    std::sort(ids.begin(), ids.end());
    // The sample table has the placements 1 to 7. Comparing the sorted list catches a missing
    // record as well as a doubled one.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(GameStoreTest, EveryUserHoldsARecordOfEachAdPlacementAlsoFromAnOlderStore) {
    TempFolder folder;
    const auto file = folder.Path() / "state.json";
    std::int32_t id = 0;
    {
        Game game(file);
        id = game.SignUp();
        ExpectEveryPlacementUnviewed(*game.User(id));
        const auto home = game.Post<M::GetHomeInfoResponse>("/home/get_home_info", "");
        ASSERT_EQ(home.first, 0);
        ASSERT_TRUE(home.second.UserAdvertisements);
        EXPECT_EQ(home.second.UserAdvertisements->size(), 7u);
        // A store written before: the user has one record of its own and none of the rest.
        game.State().EditUserForTest(id, [](DevServer::GameUser& user) {
            // Leaves the first record only and gives it the id 5. Records added later and numbered
            // simply from 1 to 7 would run into that 5, which the check for unique record ids is
            // there to catch.
            user.Advertisements.erase(user.Advertisements.begin() + 1, user.Advertisements.end());
            user.Advertisements.front().Id = 5;
        });
    }
    Game again(file);
    const auto user = again.User(id);
    ASSERT_TRUE(user);
    ExpectEveryPlacementUnviewed(*user);
    std::vector<std::int32_t> recordIds;
    for (const auto& a : user->Advertisements) recordIds.push_back(a.Id);
    std::sort(recordIds.begin(), recordIds.end());
    // Equal neighbours in a sorted list are duplicates, so reaching the end means there are none.
    EXPECT_EQ(std::adjacent_find(recordIds.begin(), recordIds.end()), recordIds.end()) << "record ids stay unique";
}

TEST(GameStoreTest, AChangeTheStoreCannotTakeIsRefusedAndTakenBack) {
    TempFolder folder;
    // The store gets a folder of its own, so that this folder can be moved away without taking the
    // temporary folder along.
    const auto storeFolder = folder.Path() / "store";
    const auto away = folder.Path() / "away";
    std::filesystem::create_directory(storeFolder);
    const auto file = storeFolder / "state.json";
    const std::string grant = R"({"item_id":11002,"count":50})";
    Game game(file);
    const std::int32_t id = game.SignUp();
    const std::string stored = ReadText(file);
    const auto usersBefore = game.State().UserCount();

    // The store's folder is gone (root writes anywhere, so a missing folder stands for any refused write).
    std::filesystem::rename(storeFolder, away);
    // The change is made in memory and then taken back when the write fails: the client gets 1110,
    // and the crystals are what they were.
    EXPECT_EQ(game.Code("/debug/add_item", grant), 1110);
    EXPECT_EQ(game.User(id)->User.FreeCrystal, DevServer::GameState::StartingFreeGems);
    // The same for a new account: neither the user nor the count may remain, or memory and file
    // would disagree about who exists.
    EXPECT_EQ(game.Post<M::SignUpResponse>("/account/sign_up", R"({"nickname":"b","platform_id":1})").first, 1110);
    EXPECT_EQ(game.State().UserCount(), usersBefore);
    EXPECT_EQ(ReadText(away / "state.json"), stored);

    // Once the store can be written again, the same call goes through and is kept.
    std::filesystem::rename(away, storeFolder);
    EXPECT_EQ(game.Code("/debug/add_item", grant), 0);
    EXPECT_EQ(game.User(id)->User.FreeCrystal, DevServer::GameState::StartingFreeGems + 50);
    // A second state without a server reads the file directly, so this shows what was stored and
    // not what the running game remembers.
    DevServer::GameState again(SampleTables());
    again.UseStore(file);
    EXPECT_EQ(again.FindUser(id)->User.FreeCrystal, DevServer::GameState::StartingFreeGems + 50);
    EXPECT_EQ(again.UserCount(), usersBefore);
}

// A write cut off by a crash leaves the store's one temporary file; the next start removes it and loads the store.
TEST(GameStoreTest, TheStartRemovesTheTemporaryFileOfAWriteThatDidNotFinish) {
    TempFolder folder;
    const auto file = folder.Path() / "state.json";
    std::int32_t id = 0;
    {
        Game game(file);
        id = game.SignUp();
    }
    // Made only to ask for the name of the temporary file, so that the test does not have to rely
    // on its own idea of it.
    const DevServer::GameStore store(file);
    EXPECT_EQ(store.TemporaryFile(), folder.Path() / ".state.json.tmp");
    // The beginning of a store, cut off in the middle. It must not be taken for the real one.
    std::ofstream(store.TemporaryFile(), std::ios::binary) << "{\"version\":1,\"next_user_id\":";
    Game again(file);
    EXPECT_TRUE(again.User(id));
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryFile()));
    // And every write leaves none behind.
    again.Login(id, again.User(id)->Uuid);
    EXPECT_EQ(again.Code("/debug/add_item", R"({"item_id":11002,"count":5})"), 0);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files.push_back(entry.path());
    // The store must be the only file left in the folder, so the name of a leftover does not
    // matter.
    EXPECT_EQ(files, std::vector<std::filesystem::path>{file});
}

// When the folder cannot be flushed after the rename, the change is in the file: it is kept in memory as well,
// so that the server and its file agree.
TEST(GameStoreTest, AFailedFolderFlushAfterTheRenameKeepsTheChangeThatTheFileHolds) {
    TempFolder folder;
    const auto file = folder.Path() / "state.json";
    std::int32_t id = 0;
    std::string uuid;
    {
        Game game(file);
        id = game.SignUp();
        uuid = game.User(id)->Uuid;
    }
    // Declared before the Game whose store counts into it, so it is still there while that Game is
    // destroyed.
    int flushes = 0;
    // Takes the place of the folder flush: it counts the calls and reports failure each time, by
    // returning false.
    Game game(std::make_shared<const DevServer::GameStore>(file, [&flushes](const std::filesystem::path&) {
        ++flushes;
        return false;
    }));
    game.Login(id, uuid);
    const auto before = game.User(id)->User.FreeCrystal;
    // Starting and logging in may have written already; only the flushes of the following call are
    // to be counted.
    flushes = 0;
    // The rename has put the new content in place, so taking the change back in memory would leave
    // the server behind its own file. The call therefore succeeds in spite of the failed flush,
    // with one flush per change.
    EXPECT_EQ(game.Code("/debug/add_item", R"({"item_id":11002,"count":50})"), 0) << "acknowledged: it is stored";
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(game.User(id)->User.FreeCrystal, before + 50);
    DevServer::GameState fromFile(SampleTables());
    fromFile.UseStore(file);
    EXPECT_EQ(fromFile.FindUser(id)->User.FreeCrystal, before + 50);
    // The next change is written, and agrees too.
    EXPECT_EQ(game.Code("/debug/add_item", R"({"item_id":11002,"count":1})"), 0);
    EXPECT_EQ(flushes, 2);
    DevServer::GameState again(SampleTables());
    again.UseStore(file);
    // 50 from the first change and 1 from the second: both were written, one on top of the other.
    EXPECT_EQ(again.FindUser(id)->User.FreeCrystal, before + 51);
}

TEST(GameStoreTest, ADamagedStoreIsRefusedAndKept) {
    TempFolder folder;
    const auto file = folder.Path() / "state.json";
    // Five kinds of damage: text that breaks off, a list in place of the object, version 7, a user
    // record with nothing but its id, and two users with the same id.
    const std::string damaged[] = {
        "{\"version\":1,\"next_user_id\":100002,\"users\":[{\"user\":",  // cut off
        "[1,2,3]",
        R"({"version":7,"next_user_id":100001,"next_delivery_id":1,"users":[]})",
        R"({"version":1,"next_user_id":100001,"next_delivery_id":1,"users":[{"user":{"user_id":100001}}]})",
        R"({"version":1,"next_user_id":100009,"next_delivery_id":1,"users":[{"user":{"user_id":5}},{"user":{"user_id":5}}]})",
    };
    for (const auto& text : damaged) {
        { std::ofstream(file, std::ios::binary) << text; }
        DevServer::GameState state(SampleTables());
        // Refusing must neither touch the file nor leave a half-loaded state, so the text and the
        // user count are checked after each try.
        EXPECT_THROW(state.UseStore(file), Sys::InvalidDataException) << text;
        EXPECT_EQ(ReadText(file), text);
        EXPECT_EQ(state.UserCount(), 0u);
    }
}

// One dated, forced article and one undated, plain one go through the lists, the reads and the
// login. What differs between the answers is the read mark.
TEST(GameRulesTest, ArticlesAreFullRowsInBothListsAndTheLoginAndTheReadsAnswerTheirBodies) {
    Game game;
    DevServer::Article forced;
    forced.Id = 7;
    forced.Category = 2;
    forced.Title = "Event";
    forced.StartAt = Sys::DateTime(2024, 5, 6, 7, 8, 0);
    forced.IsForceDisplay = true;
    forced.Body = "<b>Event</b> body";
    DevServer::Article undated;
    undated.Id = 8;
    undated.Category = 3;
    undated.Title = "Bug";
    undated.Body = "Bug body";
    // Replaces the articles while the server is already running; the following calls see the new
    // list.
    game.State().SetArticles({forced, undated});
    ASSERT_EQ(game.State().Articles().size(), 2u);

    // The rows of a list in server order, as (id, category, title, start, forced, read).
    using Row = std::tuple<std::int32_t, std::int32_t, std::string, std::string, std::int32_t, std::int32_t>;
    // A missing list and an empty one both give no rows. The order is kept as the server sent it,
    // since it is part of what is compared.
    const auto rows = [](const auto& list) {
        std::vector<Row> out;
        if (!list) return out;
        for (const auto& n : *list)
            out.emplace_back(n->Id, n->Category, n->Title.Value(), n->StartAt ? n->StartAt->ToString("s") : "none",
                             n->IsForceDisplay, n->ReadStatus);
        return out;
    };
    const std::vector<Row> unread = {{7, 2, "Event", "2024-05-06T07:08:00", 1, 0}, {8, 3, "Bug", "none", 0, 0}};
    for (const char* path : {"/news/get_news_logout", "/news/news_display_logout"}) {
        const auto list = game.Post<M::GetNewsLogoutResponse>(path, "{}");
        ASSERT_EQ(list.first, 0) << path;
        EXPECT_EQ(rows(list.second.NewsList), unread) << path;
    }

    // A visitor's read answers the body and marks nothing; a signed-in user's read is remembered for that user.
    const auto visitor = game.Post<M::ReadNewsResponse>("/news/read_news_logout", R"({"news_id":7})");
    ASSERT_EQ(visitor.first, 0);
    ASSERT_TRUE(visitor.second.News);
    EXPECT_EQ(visitor.second.News->Body.Value(), "<b>Event</b> body");
    EXPECT_EQ(visitor.second.News->IsForceDisplay, 1);
    const std::int32_t id = game.SignUp();
    const auto read = game.Post<M::ReadNewsResponse>("/news/read_news", R"({"news_id":8})");
    ASSERT_EQ(read.first, 0);
    EXPECT_EQ(read.second.News->Body.Value(), "Bug body");
    // Only article 8 is remembered: the visitor's read of 7 happened earlier on the same session
    // and does not count for this user.
    EXPECT_EQ(game.User(id)->ReadNews, std::vector<std::int32_t>{8});
    const auto login = game.Post<M::LoginResponse>(
        "/account/login", R"({"user_id":)" + std::to_string(id) + R"(,"uuid":")" + game.User(id)->Uuid + "\"}");
    ASSERT_EQ(login.first, 0);
    // The login's list belongs to the user: article 8 now has the read mark 1, article 7 still 0.
    EXPECT_EQ(rows(login.second.NewsList),
              (std::vector<Row>{{7, 2, "Event", "2024-05-06T07:08:00", 1, 0}, {8, 3, "Bug", "none", 0, 1}}));
    EXPECT_EQ(rows(game.Post<M::GetNewsLogoutResponse>("/news/get_news_logout", "{}").second.NewsList), unread)
        << "the logged-out list marks nothing";

    // 1 is the id of a built-in article, and those were replaced, so it is unknown now. A request
    // without an id is refused in the same way, logged in or not.
    for (const char* body : {R"({"news_id":1})", "{}"}) {
        EXPECT_EQ(game.Code("/news/read_news_logout", body), Codes::BadRequest) << body;
        EXPECT_EQ(game.Code("/news/read_news", body), Codes::BadRequest) << body;
    }
}

TEST(GameRulesTest, TheSettingsArticlesAreServedInPlaceOfTheDefaultOnes) {
    using Row = std::tuple<std::int32_t, std::int32_t, std::string, std::string, std::int32_t>;
    const auto rows = [](Game& game) {
        const auto list = game.Post<M::GetNewsLogoutResponse>("/news/get_news_logout", "{}");
        EXPECT_EQ(list.first, 0);
        std::vector<Row> out;
        if (!list.second.NewsList) return out;
        for (const auto& n : *list.second.NewsList)
            out.emplace_back(n->Id, n->Category, n->Title.Value(), n->StartAt ? n->StartAt->ToString("s") : "none",
                             n->IsForceDisplay);
        return out;
    };
    {
        // The two literals are joined by the compiler into one "Articles" member, beginning with
        // the comma that SettingsWith needs.
        Game game(SettingsWith(
            R"(, "Articles": [{"Id": 31, "Category": 2, "Title": "Spring event", "StartAt": "2024-05-06T07:08:00",)"
            R"( "IsForceDisplay": true, "Body": "Join now"}, {"Id": 32, "Category": 1, "Title": "Patch"}])"));
        EXPECT_EQ(rows(game), (std::vector<Row>{{31, 2, "Spring event", "2024-05-06T07:08:00", 1},
                                                {32, 1, "Patch", "none", 0}}));
        const auto read = game.Post<M::ReadNewsResponse>("/news/read_news_logout", R"({"news_id":31})");
        ASSERT_EQ(read.first, 0);
        ASSERT_TRUE(read.second.News);
        EXPECT_EQ(read.second.News->Body.Value(), "Join now");
        EXPECT_EQ(read.second.News->IsForceDisplay, 1);
    }
    {
        // An entry that is there but empty differs from none at all: it switches the built-in
        // articles off, while the Game below without the entry serves them.
        Game game(SettingsWith(R"(, "Articles": [])"));
        EXPECT_TRUE(rows(game).empty()) << "an empty entry serves no articles";
    }
    Game defaults;
    EXPECT_EQ(rows(defaults), (std::vector<Row>{{1, 2, "Welcome", "2024-04-01T12:00:00", 0},
                                                {2, 1, "Maintenance notice", "2024-04-02T09:30:00", 0}}));
}

}  // namespace

TEST(GameRulesTest, ANewUserStandsOnTheFirstSpotInTheFirstCostumeAndHoldsTheFirstSong) {
    Game game;
    const std::int32_t id = game.SignUp();
    const auto user = game.User(id);
    EXPECT_EQ(user->Home.PlaceItemId, 50001);
    // The spot and the costume the user starts with are also held, at level 1. Without that,
    // set_layout would refuse them as items the user does not have.
    for (const std::int32_t itemId : {50001, 30001}) {
        const auto held = std::find_if(user->LevelItems.begin(), user->LevelItems.end(),
                                       [&](const M::UserLevelItem& i) { return i.ItemId == itemId; });
        ASSERT_NE(held, user->LevelItems.end()) << itemId;
        EXPECT_EQ(held->Level, 1) << itemId;
    }
    ASSERT_EQ(user->Placements.size(), 1u);
    EXPECT_EQ(user->Placements[0].SpotItemId, 50001);
    // Type 0 is the worn costume, as in the layout tests.
    EXPECT_EQ(user->Placements[0].PlacementType, 0);
    EXPECT_EQ(user->Placements[0].PlaceItemId, 30001);
    ASSERT_EQ(user->Musics.size(), 1u);
    EXPECT_EQ(user->Musics[0].MusicId, 60001);
}

TEST(GameRulesTest, SignUpPutsTheSettingsPresentsIntoTheBoxAndATestDeliveryKeepsItsDeadline) {
    Game game(SettingsWith(
        R"(, "SignUpDeliveries": [{"ItemId": 10001, "Count": 12345, "ReasonId": 3, "DeadlineDays": 7},)"
        R"( {"ItemId": 16001, "Count": 1, "ReasonId": 2}])"));
    // The two times enclose the sign-up. The exact moment is not known, so the seven-day deadline
    // is checked against both of them below.
    const Sys::DateTime before = Sys::DateTime::Now();
    const std::int32_t id = game.SignUp();
    const Sys::DateTime after = Sys::DateTime::Now();
    const Sys::DateTime deadline(2099, 3, 4, 5, 6, 0, Sys::DateTimeKind::Utc);
    // The later arguments are the reason and the deadline. The second delivery leaves them out and
    // so has no deadline.
    const std::int32_t delivered = game.State().DeliverForTest(id, 11002, 50, 1, deadline);
    const std::int32_t untimed = game.State().DeliverForTest(id, 11002, 5);

    const auto box = game.Post<M::GetDeliveryItemsResponse>("/item/get_delivery_items", R"({"page":0,"categories":[]})");
    ASSERT_EQ(box.first, 0);
    ASSERT_TRUE(box.second.UserDeliveryItems);
    const auto& entries = *box.second.UserDeliveryItems;
    // Two presents from the settings and two test deliveries. With page 0 and an empty list of
    // categories all four come back.
    ASSERT_EQ(entries.size(), 4u);
    // Newest first: the two test deliveries, then the sign-up's presents in reverse.
    EXPECT_EQ(entries[0]->Id, untimed);
    EXPECT_FALSE(entries[0]->StateChangedAt) << "no deadline";
    EXPECT_EQ(entries[1]->Id, delivered);
    // For a present still waiting in the box this member carries the deadline, and it is unset
    // when there is none.
    ASSERT_TRUE(entries[1]->StateChangedAt);
    EXPECT_EQ(entries[1]->StateChangedAt->ToString("s"), deadline.ToString("s"));
    EXPECT_EQ(entries[2]->ItemId, 16001);
    EXPECT_EQ(entries[2]->ReasonId, 2);
    EXPECT_FALSE(entries[2]->StateChangedAt);
    EXPECT_EQ(entries[3]->ItemId, 10001);
    EXPECT_EQ(entries[3]->ItemCount, 12345);
    EXPECT_EQ(entries[3]->State, 0);
    ASSERT_TRUE(entries[3]->StateChangedAt);
    // One second of room on either side, in case the stored time is rounded to whole seconds.
    EXPECT_GE(*entries[3]->StateChangedAt, before.AddDays(7).AddSeconds(-1));
    EXPECT_LE(*entries[3]->StateChangedAt, after.AddDays(7).AddSeconds(1));

    // A second player gets the presents of their own.
    const std::int32_t second = game.SignUp();
    EXPECT_EQ(game.User(second)->Deliveries.size(), 2u);
    EXPECT_EQ(game.User(id)->Deliveries.size(), 4u);
    // Without the entry nobody gets any.
    Game plain;
    EXPECT_TRUE(plain.User(plain.SignUp())->Deliveries.empty());
}

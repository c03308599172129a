// AdvertisementAPI against the local game server: claims and what they store, the server's view rules, a claim
// in the home scene without a tapping game, and the placement-7 reward dialog.

#include "app/api/AdvertisementAPI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Server/Endpoints/AdvertisementEndpoints.h"
#include "app/api/BasicAPI.h"
#include "app/api/DebugAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/common/ui/ReceivingView.h"
#include "app/master/MasterManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/DialogTestHelper.h"

namespace {

using namespace ApiTest;
using Engine::GameObject;
using TestSupport::DialogTestHelper;

// The same item is choice 2 of placement 7, so the balloon test can count it after a claim.
constexpr std::int32_t SkipTicket = 13001;

// The tests send claims through AdvertisementAPI to the in-process server and then read the
// client's store, which the answer should have filled. Client and server hold separate reward
// lists for placement 7: the client's masters are loaded here with extra entries, so the dialog
// can be tried with choices the server would refuse. Time is a shared clock that a test may move
// ahead to pass a cool-down or a day.
class AdvertisementAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        MasterDataTest::ScopedMasterSettings::Apply();
        // The wiring and the language must be in place before LoadMasters initialises
        // MasterManager. Language 2 yields the English texts compared below.
        _wiring.emplace(MasterManager::Instance());
        _savedLanguage = MasterTextLanguage();
        MasterTextLanguage() = [] { return 2; };
        LoadMasters();
        // The icons: built-in pictures under the addresses the item table names (resource rows of type 2).
        for (const char* path : {"Item/icon_gem", "Item/icon_skip", "Sprites/bonus_receive"}) {
            // The loader captures path by value because it runs later, when the loop variable is
            // gone.
            Engine::Resources::RegisterAsset(path, [path] { return std::make_shared<Engine::Sprite>(path, 8, 8); });
        }
        Engine::Screen::SetSize(1080, 1920);
        // The standard dialogs of a scene, the reward dialog among them.
        CommonDialogTemplates::Build(*GameObject::Create("SceneRoot"));
        Step();

        SignIn();
        // Any scene but Home will do here: a claim in Home involves the tapping game, which has
        // its own test below.
        _scenes.current = SceneId::Gacha;
    }
    void TearDown() override {
        // The clock is global, so an offset set by Later would carry over into the next test
        // without this reset.
        Sys::Clock::ResetForTests();
        for (const char* path : {"Item/icon_gem", "Item/icon_skip", "Sprites/bonus_receive"})
            Engine::Resources::Unregister(path);
        MasterTextLanguage() = _savedLanguage;
        _wiring.reset();
        EndpointFixture::TearDown();
    }

    // The sample masters with more choices on placement 7 than the server's: the first three are the server's,
    // then 11002 x 50, 10001 x 2500, 10001 x 1000 and an entry that is no number.
    void LoadMasters() {
        // The sample table is taken out before the new one is added, so the archive holds one
        // table of that name. The same is done for resource_datas.
        auto tables = MasterDataTest::Without(MasterDataTest::SampleTables(), "advertisements");
        tables.push_back({"advertisements",
                          MasterTool::BuildTable(*MasterData::FindTableByFileName("advertisements"), R"({"list":[
            {"id": 3, "view_count": 3, "reward_item_id": 11002, "reward_item_num": 20},
            {"id": 6, "view_count": 1},
            {"id": 7, "cool_time": 15, "choose_reward_item_ids": "10001,11002,13001,11002,10001,10001,abc",
             "choose_reward_item_nums": "5000,10,1,50,2500,1000,7"}]})",
                                                 "advertisements")});
        tables = MasterDataTest::Without(std::move(tables), "resource_datas");
        tables.push_back({"resource_datas",
                          MasterTool::BuildTable(*MasterData::FindTableByFileName("resource_datas"), R"({"list":[
            {"id": 100003, "type": 2, "path": "Item/icon_gem"},
            {"id": 100006, "type": 2, "path": "Item/icon_skip"}]})",
                                                 "resource_datas")});
        // The archive has to be on disk before the initialisation, which reads the masters from
        // this path.
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(tables, ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
    }

    std::vector<Engine::Ref<ReceivingView>> Dialogs() { return DialogTestHelper::OpenViews<ReceivingView>(); }
    // Returns null when the player has no record for the placement. The pointer belongs to the
    // store's list, which a claim's answer may replace, so tests look the record up again after
    // each claim.
    const Server::Models::UserAdvertisement* Record(std::int32_t adId) {
        for (const auto& a : Store().UserAdvertisements.Data())
            if (a->AdvertisementId == adId) return a.get();
        return nullptr;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& r : _server->Received()) paths.push_back(r.Path);
        return paths;
    }

    // Both sides' clock runs `seconds` ahead from now on.
    static void Later(double seconds) {
        // The offset counts from the real system time and replaces an earlier one: calling with 10
        // and then 16 gives 16 seconds ahead, not 26.
        Sys::Clock::SetUtcNow([seconds] { return Sys::Clock::SystemUtcNow().AddSeconds(seconds); });
    }
    // Gives 0 when no result code has been recorded yet.
    int LastCode() const { return _resultCodes.empty() ? 0 : _resultCodes.back(); }

    std::function<int()> _savedLanguage;
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

// Placement 3 pays 20 gems a view, at most three views a day. Three granted claims give 60 gems;
// the fourth is refused and changes neither the count nor the gems. A day later the count
// restarts, so the next claim leaves it at 1 and not 4.
TEST_F(AdvertisementAPITest, AClaimStoresTheAnswerAndTheServerCountsTheDailyViews) {
    AdvertisementAPI api;
    Store().LocalSaveData.PassportTapCount = 999;  // counted locally; the server's pass record wins
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 20);
    ASSERT_NE(Record(3), nullptr);
    EXPECT_EQ(Record(3)->ViewCount, 1);
    // Placement 3 has a daily limit but no cool-down, so no next time is set.
    EXPECT_FALSE(Record(3)->NextViewableAt);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, Store().UserPassport.Point);
    EXPECT_NE(Store().LocalSaveData.PassportTapCount, 999);

    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 3, 0)));  // no ad shown: granted all the same
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Record(3)->ViewCount, 3);
    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReceiveAdReward(3, 4, 0)));  // three views a day
    EXPECT_EQ(LastCode(), DevServer::GameCodes::AlreadyDone);
    EXPECT_EQ(Record(3)->ViewCount, 3);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 60);
    Step(5);
    EXPECT_TRUE(Dialogs().empty());  // only placement 7 has a dialog

    Later(24 * 3600.0);  // a new day: the views count from 0 again
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Record(3)->ViewCount, 1);
}

// A first good claim gives the store something to lose: one view, 20 gems. The failed one must
// then leave all of it alone, including the local tap counter, and must not signal an item change.
TEST_F(AdvertisementAPITest, AFailedClaimStoresNothing) {
    AdvertisementAPI api;
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    Store().LocalSaveData.PassportTapCount = 77;
    int itemSignals = 0;
    auto subscription = Store().OnUpdateUserItems().Subscribe([&] { ++itemSignals; });
    itemSignals = 0;  // the replayed signals
    FailNext(3000);
    EXPECT_FALSE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(itemSignals, 0);
    EXPECT_EQ(Record(3)->ViewCount, 1);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 20);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 77);
    // The handler refers to a local variable, so the subscription has to end before the test
    // returns.
    subscription.Dispose();
}

TEST_F(AdvertisementAPITest, AnAnswerWithoutRecordsEmptiesTheListsAndKeepsTheRecords) {
    AdvertisementAPI api;
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    // At least one of the lists must hold something, or finding them empty afterwards would prove
    // nothing.
    ASSERT_GT(Store().UserItems.Count() + Store().UserAdvertisements.Count(), 0);
    Store().LocalSaveData.PassportTapCount = 77;
    const std::int32_t level = Store().UserHome.Level;
    // The replacement answer succeeds but carries only an empty item list. Lists missing from an
    // answer are emptied like those sent empty, while missing single records such as user, home
    // and pass keep the values held before.
    _server->AddEndpoint("/advertisement/receive_ad_reward",
                         [](const DevServer::Request&) { return DevServer::Answer::Ok("{\"user_items\":[]}"); });
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Store().UserItems.Count(), 0);
    EXPECT_EQ(Store().UserAdvertisements.Count(), 0);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 20);  // no user record: the held one
    EXPECT_EQ(Store().UserHome.Level, level);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 77);                   // no pass record: the counter stays
}

// State 2 pays with a ticket instead of a watched ad. Without one the server refuses and creates
// no view record; with one it takes the ticket, counts the view and grants the usual 20 gems.
TEST_F(AdvertisementAPITest, ASkipTicketIsSpentAndItsAbsenceRefusesTheClaim) {
    AdvertisementAPI api;
    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReceiveAdReward(3, 2, 0)));
    EXPECT_EQ(LastCode(), DevServer::GameCodes::NotEnoughItems);
    EXPECT_EQ(Record(3), nullptr);

    DebugAPI debug;
    ASSERT_TRUE(Await(debug.AddItem(SkipTicket, 1)));
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 2, 0)));
    EXPECT_EQ(Store().GetItemNum(SkipTicket), 0);
    EXPECT_EQ(Record(3)->ViewCount, 1);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 20);
}

TEST_F(AdvertisementAPITest, TheBalloonGrantsTheChosenEntryOpensItsDialogAndCoolsDown) {
    AdvertisementAPI api;
    AnswerDialogs(1);
    // Index 3 exists in the client's list but not in the server's, whose valid positions are 0 to
    // 2, so the refusal comes from the server.
    EXPECT_FALSE(Await(api.ReceiveAdReward(7, 4, 3)));  // the server's lists have three entries
    EXPECT_EQ(LastCode(), DevServer::GameCodes::BadRequest);

    ASSERT_TRUE(Await(api.ReceiveAdReward(7, 4, 1)));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10);
    ASSERT_NE(Record(7), nullptr);
    ASSERT_TRUE(Record(7)->NextViewableAt);
    // The dialog opens on a later frame than the claim's result, so the test runs frames until it
    // appears.
    RunUntil([&] { return !Dialogs().empty(); });
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->_title->GetText(), "Rewards received");
    EXPECT_EQ(dialogs[0]->_singleReceivingContentText->GetText(), "You got 10 x Gem");
    ASSERT_TRUE(dialogs[0]->_iconImage->GetSprite());
    EXPECT_EQ(dialogs[0]->_iconImage->GetSprite()->Name(), "Item/icon_gem");
    EXPECT_FALSE(dialogs[0]->_btnB->GetGameObject().ActiveSelf());
    // Whichever button reports: the dialog closes.
    dialogs[0]->OnClickDialogButton(dialogs[0]->_btnPramB);
    Step();
    EXPECT_TRUE(Dialogs().empty());

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReceiveAdReward(7, 4, 1)));  // fifteen seconds between views
    EXPECT_EQ(LastCode(), DevServer::GameCodes::AlreadyDone);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10);
    // Sixteen seconds is just past the cool-down of fifteen. The refused claim did not count, so
    // the next one is view 2.
    Later(16);
    ASSERT_TRUE(Await(api.ReceiveAdReward(7, 4, 2)));
    EXPECT_EQ(Store().GetItemNum(SkipTicket), 1);
    EXPECT_EQ(Record(7)->ViewCount, 2);  // no daily limit on the balloon
}

// GetRewardItem is called directly, with no claim, so the server's shorter list plays no part and
// the client's entries 3 to 6 can be reached. A dialog needs placement 7 and a readable entry: 6/3
// has the wrong placement, 7/6 names no number, and 7/7 and 7/-1 lie outside the lists.
TEST_F(AdvertisementAPITest, TheRewardDialogNamesTheChosenEntryOrStaysShut) {
    struct Case {
        std::int32_t adId, choice;
        const char* body;  // null: no dialog
        const char* icon;
    };
    // Hearts use the readable form, in which 2500 becomes 2.5k but 1000 stays 1000. Their picture
    // has a fixed address, while gems and tickets find theirs through the resource rows loaded in
    // LoadMasters.
    const Case cases[] = {
        {6, 3, nullptr, nullptr},
        {7, 3, "You got 50 x Gem", "Item/icon_gem"},
        {7, 4, "You got 2.5k x Heart", "Sprites/bonus_receive"},
        {7, 5, "You got 1000 x Heart", "Sprites/bonus_receive"},
        {7, 2, "You got 1 x Skip ticket", "Item/icon_skip"},
        {7, 6, nullptr, nullptr},   // an entry that is no number
        {7, 7, nullptr, nullptr},   // past the lists
        {7, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adId) + "/" + std::to_string(c.choice));
        Await(AdvertisementAPI::GetRewardItem(c.adId, c.choice));
        Step();
        auto dialogs = Dialogs();
        if (!c.body) {
            EXPECT_TRUE(dialogs.empty());
            continue;
        }
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->_singleReceivingContentText->GetText(), c.body);
        ASSERT_TRUE(dialogs[0]->_iconImage->GetSprite());
        EXPECT_EQ(dialogs[0]->_iconImage->GetSprite()->Name(), c.icon);
        EXPECT_EQ(dialogs[0]->_btnA->BaseTxt()->GetText(), "OK");
        // The dialog must be closed before the next case, since each round counts the open ones.
        EXPECT_TRUE(DialogTestHelper::Press<ReceivingView>(Orvane::DialogButtonType::Decision));
        Step();
        EXPECT_TRUE(Dialogs().empty());
    }
}

// The flush itself is the tapping presenter's (tests/app/home/clicker): here the Home scene holds no tapping game.
TEST_F(AdvertisementAPITest, AClaimInTheHomeSceneWithoutATappingGameGoesAtOnce) {
    AdvertisementAPI api;
    _scenes.current = SceneId::Home;
    // The requests of the set-up are already logged, so the test counts from here. Exactly one
    // more means that no tap report was sent ahead of the claim.
    const std::size_t before = Paths().size();
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    auto paths = Paths();
    ASSERT_EQ(paths.size(), before + 1);
    EXPECT_EQ(paths[before], "/advertisement/receive_ad_reward");
    EXPECT_EQ(Record(3)->ViewCount, 1);
}

// The endpoint function is called directly, with no client API between. A start gives a log entry
// in state 1 with a start time but no receive time, since nothing has been claimed; id 99 is not a
// placement the server knows, so it answers with an error.
TEST_F(AdvertisementAPITest, AViewStartIsLoggedForAKnownPlacementOnly) {
    Server::Models::AdViewStartRequest request;
    request.AdvertisementId = 7;
    auto started = Await(Server::Advertisement::AdvertisementAdViewStartPost(request));
    ASSERT_FALSE(started.Error);
    ASSERT_TRUE(started.Data && started.Data->UserAdvertisementLog);
    EXPECT_EQ(started.Data->UserAdvertisementLog->AdvertisementId, 7);
    EXPECT_EQ(started.Data->UserAdvertisementLog->State, 1);
    EXPECT_TRUE(started.Data->UserAdvertisementLog->ViewStartAt);
    EXPECT_FALSE(started.Data->UserAdvertisementLog->ReceiveAt);
    request.AdvertisementId = 99;
    auto unknown = Await(Server::Advertisement::AdvertisementAdViewStartPost(request));
    ASSERT_TRUE(unknown.Error);
    EXPECT_EQ(unknown.ResultCode, DevServer::GameCodes::UnknownEntry);
}

}  // namespace

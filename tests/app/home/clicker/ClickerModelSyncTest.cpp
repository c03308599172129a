// The tapping model's server sync against the local game server: the level-up queue and its timing, merging,
// failures and retries, heart reports, the flush on leaving, the server's home record, the comeback offer,
// layout sends and the send machine's ends.

#include "app/home/clicker/ClickerModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/ext/TaskExtension.h"
#include "app/home/clicker/LvUpConst.h"
#include "platform/engine/Time.h"
#include "tests/app/home/clicker/ClickerFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace {

using namespace ClickerTest;
using PathList = std::vector<std::string>;

// The tests compare these with the full list of paths the server received, so an extra request
// fails a test just as a missing or misplaced one does.
constexpr const char* LevelUp = "/home/level_up";
constexpr const char* HeartCount = "/home/update_heart_count";
constexpr const char* HomeInfo = "/home/get_home_info";
constexpr const char* SetLayout = "/home/set_layout";

class ClickerModelSyncTest : public ClickerFixture {};

// Level-ups of the same item collect in one queued request, and each of them restarts the wait.
// When it runs out, the queue goes first, then the heart report, then a fetch of the home record.
// The three level-ups happen at 0, 1 and 2 s, and the request arrives between 4.9 and 5.1 s.
TEST_F(ClickerModelSyncTest, LevelUpsOfOneItemGoOutAsOneRequestThreeSecondsAfterTheLast) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    Model().DebugAutoToZero();  // only the tap's hearts are unsent
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(Model().LvUpBase());
    StepSeconds(1);
    // Read just before the tap, because the later level-ups raise the tap power and the request
    // must carry what this tap really earned.
    const double tapped = Model().TapPow().Value();
    Model().Tap();
    ASSERT_TRUE(Model().LvUpBase());
    StepSeconds(1);
    ASSERT_TRUE(Model().LvUpBase());
    // This is 4.9 s after the first level-up and 3.9 s after the second, so a wait counted from
    // either of those would already have sent something.
    StepSeconds(2.9);
    EXPECT_EQ(ReceivedCount(), from) << "nothing before 3 s after the last level-up";
    StepSeconds(0.2);
    RunUntilReceived(from, 3);
    EXPECT_EQ(Paths(from), (PathList{LevelUp, HeartCount, HomeInfo}));
    const auto request = LastBody<M::LevelUpRequest>(LevelUp);
    EXPECT_EQ(request.TargetItemId, LvUpConst::BaseLvId);
    EXPECT_EQ(request.AddLevel, 3);
    EXPECT_EQ(request.AddHeartCount, tapped) << "the tap's hearts, taken along by the second level-up";
    EXPECT_EQ(_game->FindUser(UserId())->Home.Level, 4);
    EXPECT_EQ(Model().BaseLv().Value(), 4);
    EXPECT_EQ(Model().Stock().Value(), _game->FindUser(UserId())->Home.HeartCount);
}

// A level-up joins the queue's last request only if that one is for the same item. Here the skill
// stands between the two base level-ups, so the second one starts a third request. This keeps the
// server's order of payments the same as the player's.
TEST_F(ClickerModelSyncTest, OnlyTheLastRequestMerges) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    Model().SetSkillLv(21001, 1);
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(Model().LvUpBase());
    ASSERT_TRUE(Model().LvUpSkill(21001));
    ASSERT_TRUE(Model().LvUpBase());
    StepSeconds(3.1);
    RunUntilReceived(from, 5);
    EXPECT_EQ(Paths(from), (PathList{LevelUp, LevelUp, LevelUp, HeartCount, HomeInfo}));
    std::vector<std::int32_t> items;
    for (const auto& r : Bodies<M::LevelUpRequest>(LevelUp, from)) items.push_back(r.TargetItemId);
    EXPECT_EQ(items, (std::vector<std::int32_t>{20001, 21001, 20001}));
}

// One failed level-up neither blocks the heart report and the home fetch nor loses its place in
// the queue. The request that succeeded before it is gone from the queue and must not be sent
// twice.
TEST_F(ClickerModelSyncTest, AFailedRequestStaysQueuedWhileTheTotalsStillGoAndIsRetriedAPollingPeriodLater) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    Model().SetSkillLv(21001, 1);
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(Model().LvUpBase());
    ASSERT_TRUE(Model().LvUpSkill(21001));
    _server->InjectNext(DevServer::Fault{});  // the first level-up passes
    FailNext(3000);                           // the second fails, its dialog answered
    StepSeconds(3.1);
    RunUntilReceived(from, 4);
    EXPECT_EQ(Paths(from), (PathList{LevelUp, LevelUp, HeartCount, HomeInfo}));
    EXPECT_EQ(_game->FindUser(UserId())->Home.Level, 2) << "the first request went through";

    // The retry, a polling period after the heart report: only the failed request. The server refuses it now:
    // the heart report has already counted its payment.
    const std::size_t retry = ReceivedCount();
    // Prepared before time moves on, since the server's refusal of the retry opens a dialog that
    // needs an answer.
    AnswerDialogs(1);
    // The polling period in the sample tables is 60 s, so 58 s falls just short of the retry and 3
    // s more goes past it.
    StepSeconds(58);
    EXPECT_EQ(ReceivedCount(), retry);
    StepSeconds(3);
    RunUntilReceived(retry, 3);
    EXPECT_EQ(Paths(retry), (PathList{LevelUp, HeartCount, HomeInfo}));
    EXPECT_EQ(LastBody<M::LevelUpRequest>(LevelUp).TargetItemId, 21001);
}

TEST_F(ClickerModelSyncTest, LeavingWithAnEmptyQueueStillReportsAndFetches) {
    ASSERT_TRUE(StartModel());
    Model().Tap();
    const std::size_t from = ReceivedCount();
    // Does not wait out the 3 s of the queue: leaving sends what is pending at once, and the
    // hearts are reported even when no level-up is queued.
    Await(Model().WaitScheduledApi());
    EXPECT_EQ(Paths(from), (PathList{HeartCount, HomeInfo}));
    EXPECT_EQ(LastBody<M::UpdateHeartCountRequest>(HeartCount).AddHeartCount, 1);
    EXPECT_FALSE(Model().IsInHomeScene());

    // The watchers no longer send on their own: a level-up stays queued.
    Model().AddStock(100);
    ASSERT_TRUE(Model().LvUpBase());
    const std::size_t after = ReceivedCount();
    // Longer than the 3 s after which a queued level-up would go out in the home scene.
    StepSeconds(4);
    EXPECT_EQ(ReceivedCount(), after);
}

// Two taps at level 3 bring 1000 to 1006, then the server's record of 400 replaces the stock
// outright instead of being added to or compared with it. The 6 tapped hearts are counted
// separately and survive, so the next report carries 6 beside a total of 400.
TEST_F(ClickerModelSyncTest, TheServersHomeRecordWinsAndHeartsTappedMeanwhileStayUnsent) {
    SeedHome(3, 1000);
    ASSERT_TRUE(StartModel());
    Model().DebugAutoToZero();
    Step();
    Model().Tap();
    Model().Tap();
    EXPECT_EQ(Model().Stock().Value(), 1006);
    SeedHome(5, 400);
    // Fetched through a separate HomeAPI and not by one of the model's own sends, yet the model
    // takes over the stock and the level.
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(Model().Stock().Value(), 400) << "also a lower stock";
    EXPECT_EQ(Model().BaseLv().Value(), 5);
    ASSERT_TRUE(Await(Model().HeartPolling()));
    const auto report = LastBody<M::UpdateHeartCountRequest>(HeartCount);
    EXPECT_EQ(report.AddHeartCount, 6);
    EXPECT_EQ(report.TotalHeartCount, 400);
}

TEST_F(ClickerModelSyncTest, TheComebackOfferOpensOnceASecondAfterItBecomesPossible) {
    Seed([](DevServer::GameUser& user) { user.Home.ReturnHeartCount = 300; });
    const std::size_t from = ReceivedCount();
    // True means the visit comes from the title, where the home record alone is fetched. With
    // false, the comeback call goes out before it.
    ASSERT_TRUE(StartModel(true));
    EXPECT_EQ(Paths(from), (PathList{HomeInfo})) << "coming from the title: no comeback call";

    StepSeconds(2);  // no offer's dialog in the scene yet: the watcher waits
    PlaceAdsConfirmDialog();
    // The second counts from the moment the dialog can be found, not from the start of the model,
    // which already has 2 s behind it. So 0.9 s is too early and 1.1 s is enough.
    StepSeconds(0.9);
    EXPECT_FALSE(OpenAdsConfirmDialog());
    StepSeconds(0.2);
    auto offer = OpenAdsConfirmDialog();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->_title->GetText(), "Welcome back!");
    EXPECT_EQ(offer->_txtCamBack->GetText(),
              "You earned 300 hearts while you were away.\nWatch a video to receive 300 hearts.");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<AdsConfirmDialogView>(Orvane::DialogButtonType::Cancel));
    StepSeconds(3);
    EXPECT_FALSE(OpenAdsConfirmDialog()) << "once per visit";

    // Another visit, not from the title: the comeback call comes first, and the offer opens again.
    DestroyModel();
    const std::size_t next = ReceivedCount();
    ASSERT_TRUE(StartModel(false));
    EXPECT_EQ(Paths(next), (PathList{"/home/get_outgame_heart", HomeInfo}));
    StepSeconds(1.1);
    EXPECT_TRUE(OpenAdsConfirmDialog());
}

// A layout change first empties the queue, so the server has the level-ups and hearts before the
// new layout. Worn costumes belong to a spot: leaving spot 50001 and coming back finds costume
// 30001 still on.
TEST_F(ClickerModelSyncTest, LayoutSendsTakeTheQueueAlongAndNothingGoesForTheCostumeWorn) {
    Seed([](DevServer::GameUser& user) {
        user.Home.HeartCount = 1000;
        user.Home.PlaceItemId = 50001;
        user.LevelItems = {LevelItem(30001, 1), LevelItem(30002, 1), LevelItem(40001, 1), LevelItem(50001, 1),
                           LevelItem(50002, 1)};
        M::UserPlacement worn;
        worn.SpotItemId = 50001;
        worn.PlacementType = 0;
        worn.PlaceItemId = 30001;
        user.Placements = {worn};
    });
    ASSERT_TRUE(StartModel());
    ASSERT_EQ(Store().SelectCostume(), 30001);
    const std::size_t from = ReceivedCount();
    // Succeeds without a request, as the costume is already worn on this spot.
    EXPECT_TRUE(Await(Model().ChangeCostume(30001)));
    EXPECT_EQ(ReceivedCount(), from) << "the costume worn: nothing sent";

    ASSERT_TRUE(Model().LvUpBase());
    Model().Tap();
    // Called with no time passing after the level-up, so it is this send and not the 3 s wait that
    // takes the queue along.
    EXPECT_TRUE(Await(Model().ChangeSpot(50002)));
    EXPECT_EQ(Paths(from), (PathList{LevelUp, HeartCount, HomeInfo, SetLayout}));
    EXPECT_EQ(Store().SelectSpot(), 50002);
    const auto server = _game->FindUser(UserId());
    ASSERT_EQ(server->Placements.size(), 1u) << "the spot change leaves the worn costume on its spot";
    EXPECT_EQ(server->Placements[0].PlaceItemId, 30001);

    EXPECT_TRUE(Await(Model().ChangeSpot(50001)));
    EXPECT_EQ(Store().SelectCostume(), 30001);
    EXPECT_TRUE(Await(Model().ChangeCostume(30002)));
    EXPECT_EQ(Store().SelectCostume(), 30002);
    EXPECT_TRUE(Await(Model().PutAccessory(40001, 0, false)));
    EXPECT_EQ(Store().HandAccessory(), 40001);
    EXPECT_TRUE(Await(Model().UseSkillSendApi(21001)));
    EXPECT_TRUE(Await(Model().UseFriendSendApi(80001)));
    // The first four requests were checked above. With the queue empty again, each of the five
    // calls since then sends just its own request.
    EXPECT_EQ(Paths(from + 4),
              (PathList{SetLayout, SetLayout, SetLayout, "/home/use_skill", "/home/use_classmate_item"}));
}

TEST_F(ClickerModelSyncTest, AnErrorInsideASendLeavesTheMachineIdle) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    ASSERT_TRUE(Model().LvUpBase());
    bool armed = false;
    // Stays quiet until armed, so that starting up and queueing are undisturbed, and disarms
    // itself before throwing so that it fails a single send.
    Store().OnUpdateUserHome().Subscribe([&armed] {
        if (!armed) return;
        armed = false;
        throw Sys::InvalidOperationException("a subscriber fails");
    }).AddTo(_model);
    armed = true;
    auto send = Model().LvUpItemsTask(false);
    RunUntil([&] { return send.IsCompleted(); });
    ASSERT_TRUE(send.IsCompleted());
    // The subscriber's exception reaches whoever awaits the send instead of being swallowed.
    EXPECT_THROW(send.GetResult(), Sys::InvalidOperationException);
    EXPECT_TRUE(Model().LvUpBase()) << "idle again: the next level-up is accepted";
}

// The answer is held back 100 ms so that the model is destroyed while its send still waits. The
// task must then end as cancelled rather than hang or go on using the model.
TEST_F(ClickerModelSyncTest, TheSceneGoingDuringASendEndsItQuietly) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    ASSERT_TRUE(Model().LvUpBase());
    DevServer::Fault slow;
    slow.DelayMs = 100;
    _server->InjectNext(slow);
    auto send = Model().WaitScheduledApi();
    DestroyModel();
    RunUntil([&] { return send.IsCompleted(); });
    ASSERT_TRUE(send.IsCompleted());
    EXPECT_THROW(send.GetResult(), Sys::OperationCanceledException);
    // The last request received is still the level-up: no heart report or home fetch followed it.
    EXPECT_EQ(Paths(ReceivedCount() - 1), (PathList{LevelUp})) << "the answer reached a model that is gone";
}

// The sample tables without the game constant "HOME_POLLING_TIME_SEC": the retry period reads -999 seconds.
class ClickerModelWithoutPollingTimeTest : public ClickerFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        std::string constants = SampleSource("game_constants.json");
        // Must match the sample file character for character. The leading comma belongs to it, so
        // that the list stays valid JSON once the entry is cut out.
        const std::string entry = R"(,
    {"id": 17, "text_key": "HOME_POLLING_TIME_SEC", "value": "60"})";
        // If the entry is not found, find returns npos and erase throws, so a changed sample file
        // cannot go unnoticed.
        constants.erase(constants.find(entry), entry.size());
        return MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("game_constants", constants));
    }
};

// With a negative period the retry is due in every frame, which leaves the state of the queue as
// the only thing that holds it back. An empty queue sends nothing for 2 s, while a failed level-up
// is sent again right after the first round of three requests.
TEST_F(ClickerModelWithoutPollingTimeTest, TheRetryWatcherFiresEveryFrameButSendsOnlyAQueueAFailureLeft) {
    SeedHome(1, 1000);
    ASSERT_TRUE(StartModel());
    const std::size_t from = ReceivedCount();
    StepSeconds(2);
    EXPECT_EQ(ReceivedCount(), from) << "an empty queue: nothing to retry";

    ASSERT_TRUE(Model().LvUpBase());
    FailNext(3000);
    AnswerDialogs(2);  // the retries' refusals: the heart report has counted the payment
    StepSeconds(3.1);
    const double start = Engine::Time::TimeAsDouble();
    RunUntil([&] { return ReceivedCount() >= from + 6; });
    PathList paths = Paths(from);
    // More retries may have arrived by the time the wait ends, so only the first two rounds are
    // compared.
    paths.resize(6);
    EXPECT_EQ(paths, (PathList{LevelUp, HeartCount, HomeInfo, LevelUp, HeartCount, HomeInfo}));
    EXPECT_LT(Engine::Time::TimeAsDouble() - start, 10) << "retried at once, not a polling period later";
}

}  // namespace

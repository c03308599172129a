// The tapping model's skills and classmates against the devserver's rules: run and cool times, the summed
// powers of the running classmates, their banners, and the uses.

#include "app/home/clicker/ClickerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/home/clicker/PowerUpConst.h"
#include "framework/network/ServerDateTime.h"
#include "tests/app/home/clicker/ClickerFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace {

using namespace ClickerTest;
using SkillState = SkillConst::SkillState;
using FriendState = FriendConst::FriendState;
using Orvane::Network::ServerDateTime;

// Skill 21001 runs 30 s and then cools 5 minutes. The classmates, in table order, first meet the types
// 80009, 80002 (a type the banner table lacks), 80001, 80006 and 80011; 80001 and 80009 both add to 80009.
constexpr const char* Skills = R"({"list":[
    {"id": 20001},
    {"id": 21001, "growth_type_id": 201, "act_interval": 5, "run_sec": 30},
    {"id": 21002, "growth_type_id": 202, "act_interval": 20, "run_sec": 60},
    {"id": 21003, "growth_type_id": 203, "act_interval": 30, "run_sec": 45}]})";
constexpr const char* Classmates = R"({"list":[
    {"id": 80001, "buf_type": 1, "run_sec": 30, "power_up_type": 80009, "power": 2},
    {"id": 80002, "buf_type": 1, "run_sec": 30, "power_up_type": 80002, "power": 4},
    {"id": 80003, "buf_type": 1, "run_sec": 30, "power_up_type": 80001, "power": 2},
    {"id": 80006, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 10},
    {"id": 80009, "buf_type": 1, "run_sec": 30, "power_up_type": 80009, "power": 3},
    {"id": 80011, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": 5}]})";

struct Powers {
    double tap, bonus, autoPow;
    bool operator==(const Powers&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Powers& p) {
    return os << "tap " << p.tap << ", bonus " << p.bonus << ", auto " << p.autoPow;
}

class ClickerModelSkillsTest : public ClickerFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        auto tables = MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("skills", Skills));
        return MasterTest::Replace(std::move(tables), MasterTest::Table("consumable_items", Classmates));
    }

    // Starts the model and follows its skill, classmate and banner streams: the latest item of each id.
    void Start() {
        ASSERT_TRUE(StartModel());
        Model().OnSkillState().Subscribe([this](const ClickerModel::SkillStateInfo& s) {
            _skills[s.SkillId] = s;
            _skillLog.push_back(s);
            _skillLogAt.push_back(ServerDateTime::Now());
        }).AddTo(_model);
        Model().OnFriendState().Subscribe([this](const ClickerModel::FriendStateInfo& f) {
            _friends[f.FriendId] = f;
            _friendsAt[f.FriendId] = ServerDateTime::Now();
        }).AddTo(_model);
        Model().OnPowerUp().Subscribe([this](const ClickerModel::PowerUpState& p) {
            _banners[p.Id] = p;
            _bannerOrder.push_back(p.Id);
        }).AddTo(_model);
    }
    // Frames (a quarter of a second each, so that game time keeps pace) until the server clock reaches t.
    void RunServerClockTo(Sys::DateTime t) {
        SetFrameStep(0.25);
        RunUntil([&] { return ServerDateTime::Now() >= t; }, 60);
        ASSERT_GE(ServerDateTime::Now(), t);
    }
    static M::UserClassmate Classmate(std::int32_t id, Sys::DateTime bufEndAt) {
        M::UserClassmate mate;
        mate.ClassmateItemId = id;
        mate.BufEndAt = bufEndAt;
        return mate;
    }
    // Owned classmates, running until the given ends, on a player of base level 10.
    void SeedRunning(const std::vector<std::pair<std::int32_t, double>>& runs) {
        const Sys::DateTime now = Sys::DateTime::Now();
        Seed([&](DevServer::GameUser& user) {
            user.Home.Level = 10;
            for (const auto& [id, seconds] : runs) {
                user.LevelItems.push_back(LevelItem(id, 1));
                user.Classmates.push_back(Classmate(id, now.AddSeconds(seconds)));
            }
        });
    }
    Powers PowersNow() {
        Step();
        return {Model().TapPow().Value(), Model().BonusPow().Value(), Model().AutoPow().Value()};
    }
    std::vector<std::int32_t> ClassmateBannerOrder() const {
        std::vector<std::int32_t> order;
        for (std::int32_t id : _bannerOrder)
            if (id / 10000 == 8 && std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
        return order;
    }

    std::map<std::int32_t, ClickerModel::SkillStateInfo> _skills;
    std::vector<ClickerModel::SkillStateInfo> _skillLog;
    std::vector<Sys::DateTime> _skillLogAt;  // the client's server clock at each item of the log
    std::map<std::int32_t, ClickerModel::FriendStateInfo> _friends;
    std::map<std::int32_t, Sys::DateTime> _friendsAt;  // the client's server clock at each id's latest item
    std::map<std::int32_t, ClickerModel::PowerUpState> _banners;
    std::vector<std::int32_t> _bannerOrder;
};

TEST_F(ClickerModelSkillsTest, ASkillRunsThenCoolsOnTheServersTimesAndRaisesItsPowerWhileItRuns) {
    Seed([](DevServer::GameUser& user) {
        user.Home.Level = 10;
        for (auto& skill : user.Skills)
            if (skill.SkillId == 21001) skill.Level = 4;  // + 4 x 50 / 100 = 2 tap power while it runs
    });
    Start();
    ASSERT_EQ(_skills.count(21001), 1u);
    EXPECT_EQ(_skills[21001].State, SkillState::Open);
    const double tapBefore = PowersNow().tap;

    // Short frames while the answer is under way, so that the first check comes soon after it.
    SetFrameStep(0.001);
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(Model().UseSkill(21001));
    EXPECT_EQ(_skills[21001].State, SkillState::Open) << "until the server's answer has been taken";
    RunUntilReceived(from, 1);
    EXPECT_EQ(Paths(from), std::vector<std::string>{"/home/use_skill"});
    std::shared_ptr<M::UserSkill> record;
    for (const auto& skill : Store().UserSkills.Data())
        if (skill->SkillId == 21001) record = skill;
    ASSERT_TRUE(record && record->BufEndAt && record->NextUsableAt);
    const Sys::DateTime used = record->BufEndAt->AddSeconds(-30);
    EXPECT_EQ(*record->NextUsableAt, used.AddSeconds(5 * 60 + 30));

    // From the first check after the answer: running, published every second with its whole seconds.
    RunServerClockTo(used.AddSeconds(2.5));
    auto firstRun = std::find_if(_skillLog.begin(), _skillLog.end(), [](const auto& s) {
        return s.SkillId == 21001 && s.State == SkillState::Run;
    });
    ASSERT_NE(firstRun, _skillLog.end());
    // Frames go on while the server answers, so on a loaded machine a second or two of game time can pass between
    // the use and the first check: compare with the clock at the publication, not with the moment of use.
    const double left = (*record->BufEndAt - _skillLogAt[firstRun - _skillLog.begin()]).TotalSeconds();
    EXPECT_TRUE(firstRun->Sec == std::floor(left) || firstRun->Sec == std::ceil(left))
        << firstRun->Sec << " with " << left << " s left";
    EXPECT_TRUE(Model().IsRunSkill(21001));
    EXPECT_EQ(PowersNow().tap, tapBefore + 2);
    EXPECT_TRUE(_banners[21001].IsActive);
    EXPECT_EQ(_banners[21001].Text, "タップの♥獲得量UP");
    RunServerClockTo(used.AddSeconds(20.5));
    EXPECT_EQ(_skills[21001].State, SkillState::Run);
    EXPECT_GE(std::count_if(_skillLog.begin(), _skillLog.end(), [](const auto& s) {
                  return s.SkillId == 21001 && s.State == SkillState::Run;
              }),
              17);

    // Then cooling: counted, and the run's extra power is gone.
    RunServerClockTo(used.AddSeconds(32));
    EXPECT_EQ(_skills[21001].State, SkillState::Cool);
    EXPECT_GT(_skills[21001].Sec, 290);
    EXPECT_EQ(Model().CoolTimeSkillNum().Value(), 1);
    EXPECT_FALSE(_banners[21001].IsActive);
    EXPECT_EQ(PowersNow().tap, tapBefore);
    RunServerClockTo(used.AddSeconds(5 * 60 + 29));
    EXPECT_EQ(_skills[21001].State, SkillState::Cool);
    EXPECT_EQ(Model().CoolTimeSkillNum().Value(), 1);
    RunServerClockTo(used.AddSeconds(5 * 60 + 31.05));
    EXPECT_EQ(_skills[21001].State, SkillState::Open);
    EXPECT_EQ(_skills[21001].Sec, 0);
    EXPECT_EQ(Model().CoolTimeSkillNum().Value(), 0);
}

TEST_F(ClickerModelSkillsTest, ASkillWithoutAServerRecordIsOpenAndTheFeverRecordIsNoSkill) {
    Seed([](DevServer::GameUser& user) {
        std::erase_if(user.Skills, [](const M::UserSkill& s) { return s.SkillId == 21002; });
        for (auto& skill : user.Skills)
            if (skill.SkillId == 20001) skill.BufEndAt = Sys::DateTime::Now().AddSeconds(60);
    });
    Start();
    ASSERT_EQ(_skills.count(21002), 1u);
    EXPECT_EQ(_skills[21002].State, SkillState::Open);
    EXPECT_EQ(_skills[21002].Sec, 0);
    EXPECT_EQ(Model().GetSkillLv(21002), 0);
    EXPECT_EQ(_skills.count(20001), 0u);
    EXPECT_EQ(_banners.count(20001), 0u);
    EXPECT_EQ(Model().GetSkillLv(20001), 0);
    EXPECT_EQ(Model().CoolTimeSkillNum().Value(), 0);
}

TEST_F(ClickerModelSkillsTest, RunningClassmatesOfATypeAddUpUntilTheyRest) {
    const Sys::DateTime seeded = Sys::DateTime::Now();
    SeedRunning({{80001, 20}, {80009, 60}});
    Start();
    EXPECT_TRUE(Model().IsFriendPowerUp(PowerUpConst::PowerUpFullBuff));
    EXPECT_TRUE(_banners[80009].IsActive);
    EXPECT_EQ(_banners[80009].Value, 5);
    EXPECT_EQ(_banners[80009].Text, "すべての♥獲得量x5");
    EXPECT_EQ(PowersNow(), (Powers{50, 100, 50}));
    EXPECT_EQ(_friends[80001].State, FriendState::Run);
    EXPECT_FALSE(_friends[80001].IsUse);
    EXPECT_EQ(_friends[80001].ItemLv, 1);

    // At the next check after the first one stopped, the banner shows what is left.
    RunServerClockTo(seeded.AddSeconds(21.5));
    EXPECT_EQ(_friends[80001].State, FriendState::Stop);
    EXPECT_GT(_friends[80001].Sec, 290) << "it rests its classmate item's cool time (300 s)";
    EXPECT_TRUE(_banners[80009].IsActive);
    EXPECT_EQ(_banners[80009].Value, 3);
    EXPECT_EQ(_banners[80009].Text, "すべての♥獲得量x3");

    // A type whose classmates all rest is published inactive with 0, so its banner hides.
    RunServerClockTo(seeded.AddSeconds(61.5));
    EXPECT_FALSE(_banners[80009].IsActive);
    EXPECT_EQ(_banners[80009].Value, 0);
    EXPECT_FALSE(Model().IsFriendPowerUp(PowerUpConst::PowerUpFullBuff));
    EXPECT_EQ(PowersNow(), (Powers{10, 20, 10}));
}

TEST_F(ClickerModelSkillsTest, TheTwoAutomaticFactorsAddUpWhileTapPowerTakesOnlyItsOwn) {
    SeedRunning({{80003, 60}, {80009, 60}});  // S1 = 2, S9 = 3, base level 10
    Start();
    EXPECT_EQ(PowersNow(), (Powers{30, 60, 50}));
    EXPECT_EQ(_banners[80001].Text, "オートの♥獲得量x2");
}

TEST_F(ClickerModelSkillsTest, EveryTypeOfTheTableGetsABannerInTheOrderItWasFirstMetAndAnUnknownOneNoText) {
    Start();
    EXPECT_EQ(ClassmateBannerOrder(), (std::vector<std::int32_t>{80009, 80002, 80001, 80006, 80011}));
    for (const auto& [id, banner] : _banners)
        if (id / 10000 == 8) {
            EXPECT_FALSE(banner.IsActive) << id;
        }
    EXPECT_EQ(_banners[80002].Text, "");
    EXPECT_EQ(_banners[80011].Text, "長押し連射0回/秒");
    StepSeconds(3.2);  // the once-a-second check goes on past the missing text, logging it once
    EXPECT_EQ(Log().Count("パワーアップの表示テキストが無い id:80002"), 1);
    EXPECT_EQ(_banners[80006].Text, "HurroHurro短縮0秒");
}

TEST_F(ClickerModelSkillsTest, AClassmateIsUsableOnlyWhenOwnedOpenAndNotWaitingForTheServer) {
    Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(80003, 2)}; });
    Start();
    EXPECT_EQ(_friends[80003].State, FriendState::Open);
    EXPECT_TRUE(_friends[80003].IsUse);
    EXPECT_EQ(_friends[80003].ItemLv, 2);
    EXPECT_FALSE(_friends[80009].IsUse) << "not owned";
    const std::size_t from = ReceivedCount();
    EXPECT_FALSE(Model().UseFriend(80009));

    SetFrameStep(0.001);  // the engine clock hardly moves while the answer is held back
    DevServer::Fault slow;
    slow.DelayMs = 500;
    _server->InjectNext(slow);
    ASSERT_TRUE(Model().UseFriend(80003));
    EXPECT_FALSE(_friends[80003].IsUse) << "published at once as waiting";
    EXPECT_FALSE(Model().IsUseFriend(80003));
    EXPECT_FALSE(Model().UseFriend(80003)) << "a second use while the first is held back";
    Step(6);
    EXPECT_FALSE(Model().UseFriend(80003));
    RunUntil([&] { return _friends[80003].State == FriendState::Run; });
    EXPECT_EQ(_friends[80003].State, FriendState::Run);
    EXPECT_EQ(Paths(from), std::vector<std::string>{"/home/use_classmate_item"});
    EXPECT_FALSE(Model().IsUseFriend(80003)) << "running";
    EXPECT_TRUE(Model().IsFriendPowerUp(PowerUpConst::PowerUpAutoBuff));
    // Its classmate item's 40 s and 1 s for each of its two levels, counted from the server's moment of use; the
    // seconds published are those left on the clock of their publication.
    std::shared_ptr<M::UserClassmate> record;
    for (const auto& mate : Store().UserClassmates.Data())
        if (mate->ClassmateItemId == 80003) record = mate;
    ASSERT_TRUE(record && record->BufEndAt);
    const double left = (*record->BufEndAt - _friendsAt[80003]).TotalSeconds();
    EXPECT_TRUE(_friends[80003].Sec == std::floor(left) || _friends[80003].Sec == std::ceil(left))
        << _friends[80003].Sec << " with " << left << " s left";
    EXPECT_LE(left, 42.5);
    EXPECT_GT(left, 30.0) << "a run of 40 s and 2 x 1 s";
    EXPECT_FALSE(Model().Bonuses()[0].IsShow) << "no bonus heart launched";
}

TEST_F(ClickerModelSkillsTest, TheBonusClassmateAsksForALevelFiveHeartAtOnce) {
    Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(80006, 1)}; });
    Start();
    ASSERT_FALSE(Model().Bonuses()[0].IsShow);
    ASSERT_TRUE(Model().UseFriend(80006));
    const Bonus& heart = Model().Bonuses()[0];
    EXPECT_TRUE(heart.IsShow);
    EXPECT_EQ(heart.Lv, 5);
    EXPECT_EQ(std::abs(heart.Pos.x), ClickerModel::ScreenSidX);
    EXPECT_FALSE(Model().Bonuses()[1].IsShow);
}

}  // namespace

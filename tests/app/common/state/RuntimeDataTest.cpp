/*
 * Exercises RuntimeData, the store that holds the models a server answer delivers, through its
 * public members alone. Each test builds model records, hands them over with SetData or SetUser,
 * then reads back derived values such as held counts, selected placements, buff rate and passport
 * grade. Update streams are checked together with the data, because SetData raises signals while
 * the store-wide Clear raises none on the update streams, and only some of them replay to late
 * subscribers. Time comes from StateClock, which all tests share, so the fixture resets it after
 * each one.
 */
#include "app/common/state/RuntimeData.h"

#include <gtest/gtest.h>

#include "app/common/state/StateClock.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"

namespace M = Server::Models;

namespace {

// Moves the given pointers into one shared vector, the list form that SetData takes beside its
// single-record form. Entries are not copied, so a test that keeps a pointer still shares the
// record.
template <class T>
ModelList<T> ListOf(std::vector<std::shared_ptr<T>> v) {
    return std::make_shared<std::vector<std::shared_ptr<T>>>(std::move(v));
}

// Category is derived from the id by integer division, so 30001 gives 3 and 80001 gives 8. An id
// that does not follow this pattern would get a category that disagrees with its range.
std::shared_ptr<M::UserLevelItem> LevelItem(int itemId, int level = 1) {
    auto x = std::make_shared<M::UserLevelItem>();
    x->ItemId = itemId;
    x->Category = itemId / 10000;
    x->Level = level;
    return x;
}

std::shared_ptr<M::UserItem> Item(int itemId, int count) {
    auto x = std::make_shared<M::UserItem>();
    x->ItemId = itemId;
    x->ItemCount = count;
    return x;
}

// The arguments are the spot that is decorated, the kind of placement and the item put there, all
// plain ints, so a swapped pair compiles without complaint.
std::shared_ptr<M::UserPlacement> Placement(int spot, int type, int item) {
    auto x = std::make_shared<M::UserPlacement>();
    x->SpotItemId = spot;
    x->PlacementType = type;
    x->PlaceItemId = item;
    return x;
}

// googletest builds a new fixture for every test, so data starts empty each time. StateClock lives
// outside the fixture: without the reset, a server time from SetUser or a fixed now would reach
// the next test.
class RuntimeDataTest : public ::testing::Test {
protected:
    void TearDown() override { StateClock::Reset(); }
    RuntimeData data;
};

}  // namespace

TEST_F(RuntimeDataTest, HeldCountByItemRange) {
    // 80001 has a level entry here and a count of 5 below. The level entry must serve GetItemLv
    // only, while the count has to come from UserItems.
    data.UserLevelItems.SetData(ListOf<M::UserLevelItem>({LevelItem(30001, 7), LevelItem(80001, 3)}));
    auto song = std::make_shared<M::UserMusic>();
    song->MusicId = 60001;
    data.UserMusics.SetData(song);
    // The 9s for 30001 and 60001 are decoys: those ids are answered from UserLevelItems and
    // UserMusics, so a lookup that fell through to UserItems would return 9 instead of 1.
    data.UserItems.SetData(ListOf<M::UserItem>({Item(11003, 40), Item(80001, 5), Item(30001, 9), Item(60001, 9)}));

    EXPECT_EQ(data.GetItemNum(30001), 1) << "owned once whatever its level or a stray counted entry";
    EXPECT_EQ(data.GetItemNum(60001), 1);
    EXPECT_EQ(data.GetItemNum(80001), 5) << "classmate items are counted in UserItems";
    EXPECT_EQ(data.GetItemNum(11003), data.Point());
    EXPECT_EQ(data.Point(), 40);
    EXPECT_EQ(data.GetItemNum(40001), 0);
    // The named checks must agree with each other for ids of any range, held or not; 50001 and
    // 12345 are the ones not held.
    for (int id : {30001, 50001, 60001, 80001, 11003, 12345}) {
        EXPECT_EQ(data.HasSpot(id), data.HasItem(id)) << id;
        EXPECT_EQ(data.HasSong(id), data.HasCostume(id)) << id;
    }
    // Only 30001 counts as a costume. If the 80001 entry were included, the number would be 2 and
    // the level sum 10 instead of 7.
    EXPECT_EQ(data.GetCostumeNum(), 1);
    EXPECT_EQ(data.CostumeLvSum(), 7);
    EXPECT_EQ(data.GetItemLv(80001), 3);
    EXPECT_EQ(data.GetSongNum(), 1);
    EXPECT_EQ(data.GetFriendNum(80001), 5);
}

TEST_F(RuntimeDataTest, SelectedCostumeAndHandAccessory) {
    auto home = std::make_shared<M::UserHome>();
    home->PlaceItemId = 50002;
    data.UserHome.SetData(home);
    // The rows tell spot and type apart. 50001 is another spot, so 30009 must be ignored; for
    // 50002 type 0 yields the costume and type 1000 the hand accessory. The accessory row comes
    // first, so taking the first row of the spot would give the wrong costume.
    data.UserPlacements.SetData(ListOf<M::UserPlacement>(
        {Placement(50001, 0, 30009), Placement(50002, 1000, 41001), Placement(50002, 0, 30002)}));
    EXPECT_EQ(data.SelectSpot(), 50002);
    EXPECT_EQ(data.SelectCostume(), 30002);
    EXPECT_EQ(data.HandAccessory(), 41001);
    // No placement row belongs to 50003, so both lookups fall back to 0 rather than keeping the
    // result of the former spot.
    home->PlaceItemId = 50003;
    data.UserHome.SetData(home);
    EXPECT_EQ(data.SelectCostume(), 0);
    EXPECT_EQ(data.HandAccessory(), 0);
}

TEST_F(RuntimeDataTest, TutorialUntilHomeLevelTwo) {
    auto home = std::make_shared<M::UserHome>();
    for (int level : {0, 1, 2, 3}) {
        home->Level = level;
        data.UserHome.SetData(home);
        EXPECT_EQ(data.IsTutorial(), level < 2) << level;
    }
}

TEST_F(RuntimeDataTest, BuffRateAddsOwnedBuffs) {
    auto buff = [](int item, int value) {
        auto b = std::make_shared<M::EventBuff>();
        b->ItemId = item;
        b->BuffValue = value;
        return b;
    };
    // CalcBuffRate reads the process store's ownership.
    RuntimeData& store = RuntimeData::Instance();
    // Ownership is looked up in the shared instance, so the items go there and not into the
    // fixture's data.
    store.UserLevelItems.SetData(ListOf<M::UserLevelItem>({LevelItem(30001), LevelItem(40001)}));
    // The rate starts at 1 and adds the value of each owned buff: 1 + 2 + 3 = 6. The 4 of 50001 is
    // left out because that item is not held, and the null entry is skipped.
    store.UserEvent.CalcBuffRate({buff(30001, 2), buff(40001, 3), buff(50001, 4), nullptr});
    EXPECT_EQ(store.UserEvent.BuffRate(), 6);
    // Each calculation starts over from 1 instead of adding to the previous 6.
    store.UserEvent.CalcBuffRate({});
    EXPECT_EQ(store.UserEvent.BuffRate(), 1);
    // The shared instance outlives this test, so the items are removed by hand; the empty
    // calculation above has already put the rate back to 1.
    store.UserLevelItems.Clear();
}

TEST_F(RuntimeDataTest, SetUserThenClear) {
    std::vector<std::shared_ptr<M::User>> told;
    data.UserData.OnUpdateUser().Subscribe([&](const std::shared_ptr<M::User>& u) { told.push_back(u); });
    EXPECT_EQ(data.Gem(), 0) << "before the login the user record is empty, never none";

    auto user = std::make_shared<M::User>();
    user->FreeCrystal = 30;
    user->Crystal = 12;
    Sys::DateTime seenTime;
    data.UserData.OnUpdateUser().Subscribe([&](const std::shared_ptr<M::User>&) { seenTime = StateClock::Now(); });
    const Sys::DateTime serverTime(2030, 5, 6, 7, 8, 9, Sys::DateTimeKind::Utc);
    data.UserData.SetUser(user, serverTime);
    EXPECT_TRUE(data.UserData.IsLoggedIn());
    EXPECT_EQ(data.UserData.User(), user);
    EXPECT_EQ(data.GemF(), 30);
    EXPECT_EQ(data.GemP(), 12);
    // Gem is the sum of both balances, 30 free and 12 from Crystal.
    EXPECT_EQ(data.Gem(), 42);
    EXPECT_LT((seenTime - serverTime).TotalSeconds(), 5) << "subscribers already see the new server time";
    EXPECT_EQ(Orvane::Network::ServerDateTime::ServerTime(), serverTime) << "the call queue's day check follows it";

    // An answer without the user record keeps the previous record.
    Sys::ScopedLogCapture log;
    data.UserData.SetUser(nullptr, serverTime);
    EXPECT_EQ(data.UserData.User(), user);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(log->Contains(Sys::LogType::Warning, "no user record"));

    // Clear installs a fresh empty record and announces it on the user stream, so listeners get a
    // second notice and User() never turns null. Code that reads the balance after a logout relies
    // on this.
    data.Clear();
    EXPECT_FALSE(data.UserData.IsLoggedIn());
    ASSERT_NE(data.UserData.User(), nullptr);
    EXPECT_EQ(data.Gem(), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], user);
    EXPECT_EQ(told[1], data.UserData.User());

    int late = 0;
    data.UserData.OnUpdateUser().Subscribe([&](const std::shared_ptr<M::User>&) { ++late; });
    EXPECT_EQ(late, 0) << "the user stream does not replay";
}

TEST_F(RuntimeDataTest, ClearEmptiesTheUserDependentPartOnly) {
    // Fill every member.
    auto info = std::make_shared<M::GetServerInfoResponse>();
    info->MasterCryptoKey = "key";
    info->ForcedUpdate = 1;
    data.ServerInfo.SetData(info);
    data.GachaCampaigns.SetData(std::make_shared<M::GachaCampaigns>());
    auto event = std::make_shared<M::Event>();
    event->Id = 8;
    data.Event.SetData(event);
    data.EventRewards.SetData(std::make_shared<M::EventReward>());
    data.EventBuffs.SetData(std::make_shared<M::EventBuff>());
    data.News.SetData(std::make_shared<M::News>());
    data.UserData.SetUser(std::make_shared<M::User>(), Sys::DateTime(2030, 1, 1));
    data.UserDeliveryItems.SetData(std::make_shared<M::UserDeliveryItem>());
    // ChangeCount is written directly because it is not part of the list: Clear empties the
    // deliveries but leaves this number alone.
    data.UserDeliveryItems.ChangeCount = 3;
    data.UserDeliveryLogs.SetData(std::make_shared<M::UserDeliveryItem>());
    auto bonus = std::make_shared<M::LoginBonusObject>();
    // This builds a vector of one element, so the later emptiness check has something to lose.
    bonus->LoginBonus = std::make_shared<std::vector<std::shared_ptr<M::LoginBonusObjectBase>>>(
        1, std::make_shared<M::LoginBonusObjectBase>());
    bonus->IsAddPassportBonus = true;
    data.LoginBonus.SetData(bonus);
    EXPECT_EQ(data.LoginBonus.LoginBonus, bonus->LoginBonus) << "the same list, no copy";
    data.NewsObjects.SetData(std::make_shared<M::NewsObject>());
    auto home = std::make_shared<M::UserHome>();
    home->PlaceItemId = 50001;
    home->Level = 5;
    home->HeartUpdatedAt = Sys::DateTime(2030, 1, 1);
    data.UserHome.SetData(home);
    data.UserPlacements.SetData(std::make_shared<M::UserPlacement>());
    // The single-record form of SetData stores a list of one, which is why the counts checked
    // before and after Clear are 1 and 0.
    data.UserItems.SetData(Item(11003, 1));
    data.UserLevelItems.SetData(LevelItem(30001));
    data.UserMusics.SetData(std::make_shared<M::UserMusic>());
    data.UserSkills.SetData(std::make_shared<M::UserSkill>());
    data.UserConsumableItems.SetData(std::make_shared<M::UserConsumableItem>());
    data.UserClassmates.SetData(std::make_shared<M::UserClassmate>());
    data.UserMissions.SetData(std::make_shared<M::UserMission>());
    auto userEvent = std::make_shared<M::UserEvent>();
    userEvent->ClickCount = 9;
    data.UserEvent.SetData(userEvent);
    data.UserEventRewardLogs.SetData(std::make_shared<M::UserEventRewardLog>());
    data.UserGachas.SetData(std::make_shared<M::UserGacha>());
    data.GachaItems.SetData(std::make_shared<M::ItemObject>());
    data.ShopItems.SetData(std::make_shared<M::ShopListObject>());
    data.Storys.SetData(std::make_shared<M::Story>());
    data.UserAdvertisements.SetData(std::make_shared<M::UserAdvertisement>());
    auto pass = std::make_shared<M::Passport>();
    pass->Id = 2;
    pass->PassportName = "pass";
    data.Passport.SetData(pass);
    data.PassportRewards.SetData(std::make_shared<M::PassportReward>());
    auto userPass = std::make_shared<M::UserPassport>();
    userPass->Point = 100;
    userPass->TiketExpiry = Sys::DateTime(2031, 1, 1);
    data.UserPassport.SetData(userPass);
    data.UserPassportRewardLogs.SetData(std::make_shared<M::UserPassportRewardLog>());
    data.TakeOverId = "take";
    // The arguments are size and value: one element holding 2, not two elements.
    data.ConnectAuthTypeList = std::make_shared<std::vector<std::int32_t>>(1, 2);
    data.IsDownload = true;

    // Count the signals of every stream, replay included, then clear.
    int signals = 0;
    // SetData ran before these subscriptions, so what arrives here is replay. Sixteen streams
    // giving 16 signals fits one replay each, and the counter then serves as the baseline for
    // Clear. A stream added to this list changes both expected totals.
    for (const auto& stream :
         {data.OnUpdateUserHome(), data.OnUpdateUserItems(), data.OnUpdateUserLevelItems(), data.OnUpdateUserSkills(),
          data.OnUpdateUserConsumableItems(), data.OnUpdateUserClassmates(), data.OnUpdateUserMusics(),
          data.OnUpdateUserPlacements(), data.OnUpdateUserMissions(), data.OnUpdateUserAdvertisements(),
          data.OnUpdatePresentBox(), data.OnUpdateNewsObjects(), data.OnUpdatePassport(),
          data.OnUpdatePassportRewards(), data.OnUpdateUserPassport(), data.OnUpdateUserPassportRewardLogs()}) {
        stream.Subscribe([&] { ++signals; });
    }
    EXPECT_EQ(signals, 16);
    data.Clear();
    EXPECT_EQ(signals, 16) << "Clear raises no update signal";

    // Emptied.
    EXPECT_EQ(data.ServerInfo.MasterCryptoKey, "") << "an empty text, not none";
    // Clearing does not restore the initial state: a new store holds none here, as
    // ServerInfoStartsAsNone shows, so the two states stay distinguishable.
    EXPECT_FALSE(data.ServerInfo.MasterCryptoKey.IsNull());
    EXPECT_EQ(data.ServerInfo.ForcedUpdate, 0);
    // Every list named here must be emptied by Clear. Lists that survive it, such as News,
    // NewsObjects, UserClassmates, Storys and PassportRewards, are checked further down.
    for (int count : {data.GachaCampaigns.Count(), data.EventRewards.Count(), data.EventBuffs.Count(),
                      data.UserDeliveryItems.Count(), data.UserDeliveryLogs.Count(), data.UserPlacements.Count(),
                      data.UserItems.Count(), data.UserLevelItems.Count(), data.UserMusics.Count(),
                      data.UserSkills.Count(), data.UserConsumableItems.Count(), data.UserMissions.Count(),
                      data.UserEventRewardLogs.Count(), data.UserGachas.Count(), data.GachaItems.Count(),
                      data.ShopItems.Count(), data.UserAdvertisements.Count(),
                      data.UserPassportRewardLogs.Count()}) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(data.LoginBonus.LoginBonus, nullptr);
    // The test's own record shares the list with the store, so emptying it in place shows here as
    // well. Anyone who holds on to that list across Clear finds it empty.
    EXPECT_TRUE(bonus->LoginBonus->empty()) << "the held list is emptied in place first";
    EXPECT_FALSE(data.LoginBonus.IsAddPassportBonus);
    EXPECT_EQ(data.UserHome.Level, 0);
    EXPECT_FALSE(data.UserHome.HeartUpdatedAt.has_value());
    EXPECT_EQ(data.SelectSpot(), 0);
    EXPECT_EQ(data.UserEvent.ClickCount, 0);
    EXPECT_EQ(data.UserPassport.Point, 0);
    EXPECT_FALSE(data.UserPassport.TiketExpiry.has_value());
    EXPECT_FALSE(data.UserData.IsLoggedIn());

    // Kept.
    EXPECT_EQ(data.UserDeliveryItems.ChangeCount, 3);
    EXPECT_EQ(data.UserEvent.BuffRate(), 1);
    EXPECT_EQ(data.Event.Id, 8);
    // The event above has an Id and no dates, so a stored Id is enough for it to count as running,
    // and Clear does not end it.
    EXPECT_TRUE(data.Event.IsEventDuring());
    EXPECT_EQ(data.News.Count(), 1);
    EXPECT_EQ(data.NewsObjects.Count(), 1);
    EXPECT_EQ(data.UserClassmates.Count(), 1);
    EXPECT_EQ(data.Storys.Count(), 1);
    EXPECT_EQ(data.Passport.Id, 2);
    EXPECT_EQ(data.PassportRewards.Count(), 1);
    EXPECT_EQ(data.TakeOverId, "take");
    ASSERT_NE(data.ConnectAuthTypeList, nullptr);
    EXPECT_TRUE(data.IsDownload);

    int late = 0;
    // The replayed signal dates from before Clear, so a late subscriber is called although the
    // list is now empty. Handlers must cope with a count of 0.
    data.OnUpdateUserItems().Subscribe([&] { ++late; });
    EXPECT_EQ(late, 1) << "the streams keep their history through Clear";
}

TEST_F(RuntimeDataTest, ServerInfoStartsAsNone) {
    EXPECT_TRUE(data.ServerInfo.MasterCryptoKey.IsNull());
    EXPECT_TRUE(data.ServerInfo.AssetBundleHostname.IsNull());
    M::GetServerInfoResponse r;
    r.ClientVersion = "1";
    r.Hostname = "h";
    r.ClientUpdateLocation = "u";
    r.AssetBundleHostname = "a";
    r.ResourcesHostname = "r";
    r.CatalogKey = "c";
    r.SourceVersion = "s";
    r.CommitHash = "x";
    r.MasterCryptoKey = "k";
    r.ForcedUpdate = 1;
    data.ServerInfo.SetData(r);
    EXPECT_EQ(data.ServerInfo.CatalogKey, "c");
    EXPECT_EQ(data.ServerInfo.SourceVersion, "s");
    EXPECT_EQ(data.ServerInfo.CommitHash, "x");
    EXPECT_EQ(data.ServerInfo.ResourcesHostname, "r");
    EXPECT_EQ(data.ServerInfo.ForcedUpdate, 1);
    // A typed empty pointer selects the pointer form of SetData, next to the form taking the
    // object itself used above. It must leave all earlier values in place.
    data.ServerInfo.SetData(std::shared_ptr<M::GetServerInfoResponse>());
    EXPECT_EQ(data.ServerInfo.MasterCryptoKey, "k") << "none changes nothing";
}

TEST_F(RuntimeDataTest, SinglesCopyAndClear) {
    int homeSignals = 0;
    data.UserHome.OnUpdate().Subscribe([&] { ++homeSignals; });
    // A null record is ignored and raises no signal. Since nothing was stored before the
    // subscription, there is nothing to replay either.
    data.UserHome.SetData(nullptr);
    EXPECT_EQ(homeSignals, 0);

    EXPECT_FALSE(data.Event.IsEventDuring());
    auto event = std::make_shared<M::Event>();
    event->Id = 3;
    event->SkName = "name";
    event->StartAt = Sys::DateTime(2030, 1, 1);
    data.Event.SetData(event);
    EXPECT_TRUE(data.Event.IsEventDuring());
    EXPECT_EQ(data.Event.SkName, "name");
    // Event.Clear writes present but blank values: an empty text and the minimum date. Callers
    // therefore cannot use has_value() to tell a cleared event and should ask IsEventDuring.
    data.Event.Clear();
    EXPECT_FALSE(data.Event.IsEventDuring());
    EXPECT_EQ(data.Event.SkName, "");
    EXPECT_FALSE(data.Event.SkName.IsNull());
    ASSERT_TRUE(data.Event.StartAt.has_value()) << "the minimum date, present";
    EXPECT_EQ(*data.Event.StartAt, Sys::DateTime::MinValue());

    // Passport differs from Event here: its name is none after Clear, not an empty text.
    data.Passport.Clear();
    EXPECT_TRUE(data.Passport.PassportName.IsNull());

    auto bonus = std::make_shared<M::LoginBonusObject>();
    bonus->IsAddPassportBonus = true;
    data.LoginBonus.SetData(bonus);
    EXPECT_TRUE(data.LoginBonus.IsAddPassportBonus);
    // Null resets the login bonus, whereas UserHome and ServerInfo ignore it. An answer without a
    // bonus thus drops the former one.
    data.LoginBonus.SetData(nullptr);
    EXPECT_FALSE(data.LoginBonus.IsAddPassportBonus);

    // These are the two UseTiket values that PassportTicketKinds sets as bare numbers: 1 for a
    // trial, 2 for a passport.
    EXPECT_EQ(data.UserPassport.UseTiketUseTrial, 1);
    EXPECT_EQ(data.UserPassport.UseTiketUsePassport, 2);
}

TEST_F(RuntimeDataTest, PassportTicketKinds) {
    const Sys::DateTime now(2030, 6, 1, 12, 0, 0);
    // Freezing the clock makes the boundary case below exact; with a moving clock, an expiry equal
    // to now could not be tested. TearDown removes the override.
    StateClock::SetNowOverride([now] { return now; });
    auto pass = std::make_shared<M::UserPassport>();
    Sys::DateTime end;

    pass->UseTiket = 1;
    pass->TiketExpiry = now.AddHours(1);
    data.UserPassport.SetData(pass);
    EXPECT_TRUE(data.UserPassport.IsTrial());
    EXPECT_TRUE(data.UserPassport.IsPremium());
    EXPECT_TRUE(data.UserPassport.TryGetTicketEndTime(end));
    EXPECT_EQ(end, now.AddHours(1));

    // The comparison is strict: a trial that expires at 12:00:00 has ended at 12:00:00.
    pass->TiketExpiry = now;  // not later than now
    data.UserPassport.SetData(pass);
    EXPECT_FALSE(data.UserPassport.IsTrial());
    EXPECT_FALSE(data.UserPassport.TryGetTicketEndTime(end));
    // The variable still held 13:00 from the call before, so this shows that a failed call
    // overwrites its output with the minimum date.
    EXPECT_EQ(end, Sys::DateTime::MinValue());

    pass->TiketExpiry.reset();  // a trial without an expiry is not a running trial
    data.UserPassport.SetData(pass);
    EXPECT_FALSE(data.UserPassport.IsTrial());
    EXPECT_FALSE(data.UserPassport.IsPremium());

    // Kind 2 is premium even without an expiry, unlike the trial. Only the end time needs one.
    pass->UseTiket = 2;
    data.UserPassport.SetData(pass);
    EXPECT_TRUE(data.UserPassport.IsPremium());
    EXPECT_FALSE(data.UserPassport.TryGetTicketEndTime(end)) << "no expiry";
    // For kind 2 the end time is reported even when it lies a day in the past; it only has to be
    // present. For a trial it must also still be running.
    pass->TiketExpiry = now.AddDays(-1);
    data.UserPassport.SetData(pass);
    EXPECT_TRUE(data.UserPassport.TryGetTicketEndTime(end));
}

TEST_F(RuntimeDataTest, PassportGrades) {
    // The entries are running totals, not sizes: the grades span 100, 200 and 300 points.
    const std::vector<std::int32_t> g{100, 300, 600};
    // gathered is the progress inside the current grade and span the size of that grade, so the
    // two together make a progress bar.
    struct Case {
        int point, grade, gathered, span;
        bool max;
    };
    // Reaching a threshold completes the grade: at 100 points the grade is 1, progress 100 - 100 =
    // 0 and span 300 - 100 = 200. At 599 progress is 599 - 300 = 299 of 300. From 600 on no grade
    // is left, so the last span is shown as full, 300 of 300, and 700 adds nothing.
    for (const Case c : {Case{50, 0, 50, 100, false}, Case{100, 1, 0, 200, false}, Case{300, 2, 0, 300, false},
                         Case{599, 2, 299, 300, false}, Case{600, 3, 300, 300, true}, Case{700, 3, 300, 300, true}}) {
        auto pass = std::make_shared<M::UserPassport>();
        pass->Point = c.point;
        data.UserPassport.SetData(pass);
        EXPECT_EQ(data.UserPassport.GetCurrentGrade(g), c.grade) << c.point;
        EXPECT_EQ(data.UserPassport.GetCurrentGradePoint(g), c.gathered) << c.point;
        EXPECT_EQ(data.UserPassport.GetNextGradePoint(g), c.span) << c.point;
        EXPECT_EQ(data.UserPassport.IsMaxGrade(g), c.max) << c.point;
    }
    auto pass = std::make_shared<M::UserPassport>();
    pass->Point = 900;
    data.UserPassport.SetData(pass);
    // With a single threshold there is no previous entry to subtract, so the last span is 500 - 0,
    // and the 900 points are capped to it.
    EXPECT_EQ(data.UserPassport.GetCurrentGradePoint({500}), 500) << "one grade: its own size";
    Sys::ScopedLogCapture log;
    // An empty list must be caught before any entry is read; it gives 0 and logs an error, which
    // the capture created just before picks up.
    EXPECT_EQ(data.UserPassport.GetCurrentGradePoint({}), 0);
    EXPECT_EQ(data.UserPassport.GetNextGradePoint({}), 0);
    EXPECT_TRUE(log->Contains(Sys::LogType::Error, "gradeList No Data"));
}

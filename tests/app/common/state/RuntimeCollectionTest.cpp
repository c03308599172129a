/*
 * Checks the in-memory collections of server models: how SetData replaces the content, how Update
 * merges into it, when subscribers are signalled and what the lookups answer. An Update into an
 * empty collection adopts the list it is given; otherwise a source replaces the first element with
 * its key or is appended, and a collection without a key ignores it. Signals are remembered, so a
 * late subscriber first hears the earlier ones. Models are shared pointers, which lets the tests
 * compare identity as well as values.
 */
#include "app/common/state/RuntimeCollections.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/common/state/StateMaster.h"
#include "platform/core/Debug.h"

namespace M = Server::Models;
using namespace RuntimeCollection;

namespace {

// Each call makes a new object, so comparing pointers tells which of two items with the same key
// is held.
std::shared_ptr<M::UserItem> Item(int itemId, int count) {
    auto i = std::make_shared<M::UserItem>();
    i->ItemId = itemId;
    i->ItemCount = count;
    return i;
}

// Builds the shared list form that SetData and Update take. It is shared and not copied, which is
// what allows a collection to adopt the very list a test still holds.
template <class T>
ModelList<T> ListOf(std::vector<std::shared_ptr<T>> v) {
    return std::make_shared<std::vector<std::shared_ptr<T>>>(std::move(v));
}

// Counts the signals a subscriber hears (replayed ones included).
template <class C>
struct SignalCounter {
    // The callback captures this, so a counter must stay where it was built and outlive the
    // signals of its collection; tests declare it after the collection.
    explicit SignalCounter(const C& c) { c.OnUpdate().Subscribe([this] { ++count; }); }
    // Set before the constructor body runs, so signals replayed during Subscribe are already
    // counted.
    int count = 0;
};

}  // namespace

TEST(RuntimeCollection, MergeIntoEmptyAdoptsTheListThenUpsertsByKey) {
    UserItemsCollection items;
    SignalCounter counter(items);
    auto p = Item(1, 10), q = Item(2, 20);
    auto first = ListOf<M::UserItem>({p, q});
    items.Update(first);
    // Compares addresses: into an empty collection the list goes in without copying its elements
    // one by one.
    EXPECT_EQ(&items.Data(), first.get()) << "the handed list itself becomes the element list";
    EXPECT_EQ(counter.count, 1);

    auto r = Item(2, 25), s = Item(3, 30);
    // Key 2 is held, so r takes q's place at index 1; key 3 is new, so s goes to the end. The
    // order of existing elements stays.
    items.Update(ListOf<M::UserItem>({r, s}));
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Data()[0], p);
    EXPECT_EQ(items.Data()[1], r);
    EXPECT_EQ(items.Data()[2], s);
    // One signal for each Update, not one for each element it touched.
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(items.GetItemNum(2), 25);
    EXPECT_EQ(items.GetItemNum(99), 0);
}

TEST(RuntimeCollection, TwoSourcesWithOneNewKeyAppendThenReplace) {
    UserItemsCollection items;
    items.SetData(Item(1, 1));
    auto a = Item(5, 1), b = Item(5, 2);
    // The collection is not empty, so the sources are merged one after another: a is appended
    // under the new key 5, then b finds a and replaces it. The count is 2, not 3.
    items.Update(ListOf<M::UserItem>({a, b}));
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Data()[1], b);
}

TEST(RuntimeCollection, MergingTheHeldListAgainChangesNothing) {
    UserItemsCollection items;
    auto list = ListOf<M::UserItem>({Item(1, 1), Item(2, 2), Item(2, 3)});
    items.SetData(list);
    // Source and target are the same list. Source (2,2) replaces itself at index 1, then (2,3)
    // finds index 1 first and goes there too, giving (1,1), (2,3), (2,3). Every key is found, so
    // nothing is appended to the list being walked.
    items.Update(list);  // a writer that kept the list it handed over
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetItemNum(2), 3) << "each source replaced the first element with its key";
}

TEST(RuntimeCollection, EmptyCollectionAdoptsDuplicateKeysAsGiven) {
    UserItemsCollection items;
    // Adopting skips the merge, so duplicates within the first list are not folded together, in
    // contrast to the two sources with key 5 above.
    items.Update(ListOf<M::UserItem>({Item(5, 1), Item(5, 2)}));
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItemNum(5), 1) << "the first element in list order answers";
}

TEST(RuntimeCollection, EachKeyedCollectionUpsertsByItsOwnKey) {
    // A source equal to an element in every member but the key is appended; one equal only in the key replaces.
    auto check = [](auto& collection, auto make) {
        // The first number is the key, the second goes into Id. Keeping Id equal while the key
        // changes, and the reverse, catches a collection that matches by Id.
        collection.SetData(make(1, 100));
        collection.Update(make(2, 100));  // other key, same other members
        EXPECT_EQ(collection.Count(), 2);
        collection.Update(make(1, 200));  // same key
        EXPECT_EQ(collection.Count(), 2);
        // Index 0 shows that the replacement took the old element's place and was not added at the
        // end.
        EXPECT_EQ(collection.Data()[0]->Id, 200);
    };
    {
        UserLevelItemCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserLevelItem>(); e->ItemId = key; e->Id = id; return e; });
    }
    {
        UserMusicCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserMusic>(); e->MusicId = key; e->Id = id; return e; });
    }
    {
        UserSkillCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserSkill>(); e->SkillId = key; e->Id = id; return e; });
    }
    {
        UserClassmateCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserClassmate>(); e->ClassmateItemId = key; e->Id = id; return e; });
    }
    {
        UserConsumableItemCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserConsumableItem>(); e->ConsumableItemId = key; e->Id = id; return e; });
    }
    {
        UserMissionCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserMission>(); e->MissionId = key; e->Id = id; return e; });
    }
    {
        UserEventRewardLogCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserEventRewardLog>(); e->EventRewardId = key; e->Id = id; return e; });
    }
    {
        UserPassportRewardLogCollection c;
        check(c, [](int key, int id) { auto e = std::make_shared<M::UserPassportRewardLog>(); e->RewardId = key; e->Id = id; return e; });
    }
    {
        GachaCampaignsCollection c;
        // Here Id is the key itself, so the shared check, which uses Id as the changing value,
        // does not fit; SkNameKey takes that part.
        auto make = [](int key, const char* name) { auto e = std::make_shared<M::GachaCampaigns>(); e->Id = key; e->SkNameKey = name; return e; };
        c.SetData(make(1, "a"));
        c.Update(make(2, "a"));
        c.Update(make(1, "b"));
        ASSERT_EQ(c.Count(), 2);
        EXPECT_EQ(c.Data()[0]->SkNameKey, "b");
    }
}

TEST(RuntimeCollection, DeliveryItemsAndGachaItemsKeys) {
    UserDeliveryItemCollection deliveries;
    // Deliveries are matched by Id, so 1 is replaced with count 5 and 2 is appended. The gacha
    // items below are matched by ItemId instead.
    auto d = [](int id, int count) { auto e = std::make_shared<M::UserDeliveryItem>(); e->Id = id; e->ItemCount = count; return e; };
    deliveries.SetData(d(1, 1));
    deliveries.Update(ListOf<M::UserDeliveryItem>({d(1, 5), d(2, 1)}));
    ASSERT_EQ(deliveries.Count(), 2);
    EXPECT_EQ(deliveries.Data()[0]->ItemCount, 5);

    GachaItemsCollection gachaItems;
    auto g = [](int itemId, int count) { auto e = std::make_shared<M::ItemObject>(); e->ItemId = itemId; e->ItemCount = count; return e; };
    gachaItems.SetData(g(7, 1));
    gachaItems.Update(ListOf<M::ItemObject>({g(7, 3), g(8, 1)}));
    ASSERT_EQ(gachaItems.Count(), 2);
    EXPECT_EQ(gachaItems.Data()[0]->ItemCount, 3);
}

TEST(RuntimeCollection, KeylessCollectionsTakeAMergeOnlyWhenEmpty) {
    UserPlacementCollection placements;
    SignalCounter counter(placements);
    auto p = [](int spot, int item) { auto e = std::make_shared<M::UserPlacement>(); e->SpotItemId = spot; e->PlaceItemId = item; return e; };
    placements.Update(ListOf<M::UserPlacement>({p(50001, 30001)}));
    EXPECT_EQ(placements.Count(), 1);
    EXPECT_EQ(counter.count, 1);
    // One source names a held spot and the other a new one, and neither gets in: without a key
    // there is no way to tell a replacement from an addition. New content for such a collection
    // has to go through SetData.
    placements.Update(ListOf<M::UserPlacement>({p(50001, 30002), p(50002, 30003)}));
    EXPECT_EQ(placements.Count(), 1);
    EXPECT_EQ(placements.Data()[0]->PlaceItemId, 30001);
    EXPECT_EQ(counter.count, 1) << "nothing changed, nothing signalled";

    UserAdvertisementCollection ads;
    auto a = std::make_shared<M::UserAdvertisement>();
    ads.SetData(a);
    // The single-element form of Update follows the same rule.
    ads.Update(std::make_shared<M::UserAdvertisement>());
    EXPECT_EQ(ads.Count(), 1);
}

TEST(RuntimeCollection, SignalsAndReplay) {
    UserItemsCollection items;
    // The typed empty pointer selects the list overload. SetData signals even when it leaves the
    // collection empty, while Update with nothing to merge stays silent.
    items.SetData(ModelList<M::UserItem>{});           // none: emptied, one signal
    items.SetData(ListOf<M::UserItem>({}));           // empty: one signal
    items.Update(ModelList<M::UserItem>{});            // nothing
    items.Update(ListOf<M::UserItem>({}));            // nothing
    items.SetData(Item(1, 1));                         // one
    items.UpdateNotify();                              // one
    // Clear empties without a signal, so subscribers learn of it only through a later signal or
    // UpdateNotify.
    items.Clear();                                     // none
    EXPECT_EQ(items.Count(), 0);

    SignalCounter late(items);
    // The two empty SetData calls, the SetData with an item and the UpdateNotify make 4. The
    // replay repeats how often something was signalled, not what the data were.
    EXPECT_EQ(late.count, 4) << "a late subscriber hears one signal per earlier signal while it subscribes";
    items.Update(Item(3, 3));
    EXPECT_EQ(late.count, 5);
    // 4 earlier signals plus the Update make 5, whether or not anyone was listening at the time.
    SignalCounter later(items);
    EXPECT_EQ(later.count, 5);
}

TEST(RuntimeCollection, ReplayIncludesSignalsRaisedDuringTheReplay) {
    UserItemsCollection items;
    items.UpdateNotify();
    int heard = 0;
    items.OnUpdate().Subscribe([&] {
        // The condition stops the callback from calling itself for ever. The signal raised during
        // the replay must be heard once: 1 would mean it was lost, 3 that it came both live and as
        // replay.
        if (++heard == 1) items.UpdateNotify();
    });
    EXPECT_EQ(heard, 2);
}

TEST(RuntimeCollection, NullElementsOfAHandedListAreDropped) {
    UserItemsCollection items;
    // Lookups read members of each element, so null entries are taken out on the way in, both on
    // replacing and on merging below.
    items.SetData(ListOf<M::UserItem>({nullptr, Item(1, 1), nullptr}));
    EXPECT_EQ(items.Count(), 1);
    items.Update(ListOf<M::UserItem>({nullptr, Item(2, 2)}));
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItemNum(2), 2);
}

TEST(RuntimeCollection, LevelItemLookups) {
    UserLevelItemCollection c;
    // The arguments are item id, category, level and limit-over.
    auto e = [](int itemId, int category, int level, int limitOver) {
        auto x = std::make_shared<M::UserLevelItem>();
        x->ItemId = itemId; x->Category = category; x->Level = level; x->LimitOver = limitOver;
        return x;
    };
    c.SetData(ListOf<M::UserLevelItem>({e(20001, 2, 9, 0), e(30001, 3, 4, 2), e(30002, 3, 6, 0), e(80001, 8, 7, 0)}));
    // These items carry a level instead of a count, so owning one gives 1 and not owning it gives
    // 0.
    EXPECT_EQ(c.GetItemNum(30001), 1);
    EXPECT_EQ(c.GetItemNum(30009), 0);
    EXPECT_EQ(c.GetCategoryItemHasCount(3), 2);
    // 4 + 6 from the two items of category 3.
    EXPECT_EQ(c.GetCategoryItemLvSum(3), 10);
    EXPECT_EQ(c.GetCategoryNum(30002), 3);
    EXPECT_EQ(c.GetCategoryNum(40001), 0);
    // The item is held with level 9, yet the answer is 0, because the item id decides whether a
    // level applies.
    EXPECT_EQ(c.GetItemLv(20001), 0) << "outside the levelled ranges";
    EXPECT_EQ(c.GetItemLv(30001), 4);
    EXPECT_EQ(c.GetItemLv(80001), 7);
    EXPECT_EQ(c.GetLimitOver(30001), 2);
    // Captures the log from here on, so only the warning of the next call can match.
    Sys::ScopedLogCapture log;
    EXPECT_EQ(c.GetLimitOver(80001), 0);
    EXPECT_TRUE(log->Contains(Sys::LogType::Warning, "GetLimitOver レベルを持たないアイテム:80001 category:8"));
}

TEST(RuntimeCollection, DeliveryListOrderAndLimit) {
    UserDeliveryItemCollection c;
    auto list = std::make_shared<std::vector<std::shared_ptr<M::UserDeliveryItem>>>();
    // Of the 150 entries every third has no date, which leaves 100 dated and 50 undated ones. The
    // minutes grow with i, so the latest entry sits last in the list and has to be moved to the
    // front.
    for (int i = 0; i < 150; ++i) {
        auto d = std::make_shared<M::UserDeliveryItem>();
        d->Id = i;
        d->State = 0;
        if (i % 3 != 0) d->StateChangedAt = Sys::DateTime(2026, 1, 1).AddMinutes(i);
        list->push_back(d);
    }
    auto other = std::make_shared<M::UserDeliveryItem>();
    // Newer than all the others but in state 1: the list for state 0 must leave it out, while
    // GetLastUserDeliveryItem, which does not ask for a state, returns it.
    other->Id = 1000;
    other->State = 1;
    other->StateChangedAt = Sys::DateTime(2030, 1, 1);
    list->push_back(other);
    c.SetData(list);
    auto got = c.GetUserDeliveryItemList(0);
    ASSERT_EQ(got.size(), 100u);
    EXPECT_EQ(got[0]->Id, 149);  // latest first
    for (std::size_t i = 1; i < got.size(); ++i) {
        // An entry can only follow a dated one, because undated entries sort to the end.
        ASSERT_TRUE(got[i - 1]->StateChangedAt);
        if (got[i]->StateChangedAt) {
            EXPECT_GE(*got[i - 1]->StateChangedAt, *got[i]->StateChangedAt);
        }
    }
    // 100 dated entries of state 0 exist (i % 3 != 0): they fill the page; the undated ones fall off.
    for (const auto& d : got) EXPECT_TRUE(d->StateChangedAt.has_value());
    EXPECT_EQ(c.GetLastUserDeliveryItem()->Id, 1000);

    UserDeliveryItemCollection small;
    auto undated = std::make_shared<M::UserDeliveryItem>();
    undated->Id = 1;
    auto dated = std::make_shared<M::UserDeliveryItem>();
    dated->Id = 2;
    dated->StateChangedAt = Sys::DateTime(2026, 1, 1);
    auto undated2 = std::make_shared<M::UserDeliveryItem>();
    undated2->Id = 3;
    // Too few to hit the limit, so the undated ones show up: the dated one goes first, and 1 and 3
    // keep the order they were given in.
    small.SetData(ListOf<M::UserDeliveryItem>({undated, dated, undated2}));
    auto order = small.GetUserDeliveryItemList(0);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->Id, 2);
    EXPECT_EQ(order[1]->Id, 1);
    EXPECT_EQ(order[2]->Id, 3);
    EXPECT_EQ(UserDeliveryItemCollection().GetLastUserDeliveryItem(), nullptr);
}

TEST(RuntimeCollection, GachaGroupLookup) {
    GachaCampaignsCollection c;
    // Starts out non-null to show that a failed lookup clears the out parameter instead of leaving
    // the old group in it.
    std::shared_ptr<M::GachaGroup> group = std::make_shared<M::GachaGroup>();
    EXPECT_FALSE(c.GetGachaGroupFreeByGachaCampaignsId(1, group));
    EXPECT_EQ(group, nullptr);

    auto campaign = std::make_shared<M::GachaCampaigns>();
    campaign->Id = 1;
    campaign->StartAt = Sys::DateTime(2026, 2, 1);
    campaign->GachaGroup = std::make_shared<std::vector<std::shared_ptr<M::GachaGroup>>>();
    auto g = [](int campaignId, int item, int quantity, int id) {
        auto x = std::make_shared<M::GachaGroup>();
        x->GachaCampaignsId = campaignId; x->ConsumeItemId = item; x->DischargeQuantity = quantity; x->Id = id;
        return x;
    };
    // A null among the groups must be skipped by the lookups, not read.
    campaign->GachaGroup->push_back(nullptr);
    campaign->GachaGroup->push_back(g(1, 16001, 1, 10));
    campaign->GachaGroup->push_back(g(1, 11001, 1, 11));
    campaign->GachaGroup->push_back(g(1, 11001, 10, 12));
    // This group names campaign 2 but hangs in the list of campaign 1, so the lookups below can
    // tell which of the two is followed.
    campaign->GachaGroup->push_back(g(2, 11001, 10, 13));
    auto early = std::make_shared<M::GachaCampaigns>();
    early->Id = 2;
    early->StartAt = Sys::DateTime(2026, 1, 1);
    c.SetData(ListOf<M::GachaCampaigns>({campaign, early}));

    EXPECT_TRUE(c.GetGachaGroupFreeByGachaCampaignsId(1, group));
    EXPECT_EQ(group->Id, 10);
    // Item 11001 has a group of quantity 1 and one of quantity 10; the once and ten lookups differ
    // only in that quantity.
    EXPECT_TRUE(c.GetGachaGroupOnceByGachaCampaignsId(1, 11001, group));
    EXPECT_EQ(group->Id, 11);
    EXPECT_TRUE(c.GetGachaGroupTenByGachaCampaignsId(1, 11001, group));
    EXPECT_EQ(group->Id, 12);
    // Campaign 2 is held but has no group list. Group 13 is not found for it, since the search
    // goes through the campaign's own list.
    EXPECT_FALSE(c.GetGachaGroupTenByGachaCampaignsId(2, 11001, group)) << "campaign 2 has no groups";
    EXPECT_EQ(group, nullptr);
    EXPECT_FALSE(c.GetGachaGroup(99, 11001, 1, group));

    auto sorted = c.GetDataListSortByStartTime();
    ASSERT_EQ(sorted->size(), 2u);
    EXPECT_EQ((*sorted)[0]->Id, 2);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Data()[0]->Id, 1) << "sorting makes a new list";
    // An empty collection gives a null list, not an empty one, so callers have to check before
    // using the result.
    EXPECT_EQ(GachaCampaignsCollection().GetDataListSortByStartTime(), nullptr);
}

TEST(RuntimeCollection, PlacementEventNewsAndStoryLookups) {
    UserPlacementCollection placements;
    auto p = [](int spot, int slot, int item) {
        auto x = std::make_shared<M::UserPlacement>();
        x->SpotItemId = spot; x->Slot = slot; x->PlaceItemId = item;
        return x;
    };
    placements.SetData(ListOf<M::UserPlacement>({p(50001, 1, 41001), p(50002, 2, 41002)}));
    EXPECT_EQ(placements.GetAccessoryInAccSlot(50002, 2), 41002);
    // Spot and slot must both match; 50002 is there, but with slot 2. Item id 0 stands for
    // "nothing here".
    EXPECT_EQ(placements.GetAccessoryInAccSlot(50002, 1), 0);
    EXPECT_TRUE(placements.IsPutAccessory(41001));
    EXPECT_FALSE(placements.IsPutAccessory(41003));
    EXPECT_EQ(placements.GetAccSlotAtAccessory(41002), std::make_pair(50002, 2));
    // An accessory that is not placed gives the pair (0, 0) as its spot and slot.
    EXPECT_EQ(placements.GetAccSlotAtAccessory(1), std::make_pair(0, 0));

    EventBuffCollection buffs;
    auto b = [](int id, int eventId) { auto x = std::make_shared<M::EventBuff>(); x->Id = id; x->EventId = eventId; return x; };
    // Handed over with Id 3 before Id 1, so the 1 at the front shows that the result is sorted.
    buffs.SetData(ListOf<M::EventBuff>({b(3, 1), b(1, 1), b(2, 2)}));
    auto list = buffs.GetItemListByEventId(1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Id, 1);

    EventRewardCollection rewards;
    auto r = [](int id, int eventId, int num) {
        auto x = std::make_shared<M::EventReward>(); x->Id = id; x->EventId = eventId; x->ConditionalNum = num; return x;
    };
    // Sorted by ConditionalNum: 100 comes before 300, so reward 2 leads although its Id is higher.
    rewards.SetData(ListOf<M::EventReward>({r(1, 1, 300), r(2, 1, 100), r(3, 2, 50)}));
    auto sorted = rewards.GetSortItemListById(1);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0]->Id, 2);
    EXPECT_EQ(rewards.GetItemById(3)->EventId, 2);
    EXPECT_EQ(rewards.GetItemById(4), nullptr);

    NewsObjectCollection news;
    auto n = std::make_shared<M::NewsObject>();
    n->Id = 5;
    news.SetData(n);
    SignalCounter counter(news);
    // The SetData came before the subscription, so this 1 is the replayed signal.
    EXPECT_EQ(counter.count, 1);
    news.ReadNews(5);
    // Seen through the test's own pointer: reading changes the shared element in place.
    EXPECT_EQ(n->ReadStatus, 1);
    EXPECT_EQ(counter.count, 2);
    Sys::ScopedLogCapture log;
    news.ReadNews(6);
    // An unknown id only logs; with nothing changed, no signal goes out.
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(log->Contains("■指定のおしらせが見つかりませんでした:6"));

    NewsCollection articles;
    auto article = std::make_shared<M::News>();
    article->Id = 7;
    articles.SetData(article);
    EXPECT_EQ(articles.GetData(7), article);
    EXPECT_EQ(articles.GetData(8), nullptr);

    StoryCollection stories;
    auto s = std::make_shared<M::Story>();
    s->Id = 70001;
    stories.SetData(s);
    EXPECT_EQ(stories.GetStoryById(70001), s);
    EXPECT_EQ(stories.GetStoryById(70002), nullptr);

    UserPassportRewardLogCollection logs;
    auto l = std::make_shared<M::UserPassportRewardLog>();
    l->RewardId = 4;
    logs.SetData(l);
    // The existence of a log entry is the answer: a reward counts as received when its id is in
    // the collection.
    EXPECT_TRUE(logs.IsGetReward(4));
    EXPECT_FALSE(logs.IsGetReward(5));

    UserEventRewardLogCollection eventLogs;
    auto el = std::make_shared<M::UserEventRewardLog>();
    el->EventRewardId = 9;
    eventLogs.SetData(el);
    EXPECT_EQ(eventLogs.GetDataByEventRewardId(9), el);
    EXPECT_EQ(eventLogs.GetDataByEventRewardId(8), nullptr);

    UserMusicCollection songs;
    auto m = std::make_shared<M::UserMusic>();
    m->MusicId = 60002;
    songs.SetData(m);
    EXPECT_EQ(songs.GetItemNum(60002), 1);
    EXPECT_EQ(songs.GetItemNum(60001), 0);
    EXPECT_EQ(songs.GetHasCount(), 1);
}

namespace {
// A small master for the mission test: missions 1 and 3 belong to category 10, mission 2 to
// category 20, and any other id logs an error and has no category. The remaining overrides only
// satisfy the interface.
class MissionMaster : public IStateMaster {
public:
    std::optional<std::int32_t> MissionCategory(std::int32_t missionId) const override {
        if (missionId == 1 || missionId == 3) return 10;
        if (missionId == 2) return 20;
        Sys::Debug::LogError("マスターデータ.Mission Id:" + std::to_string(missionId) + " が存在しませんでした。\n");
        return std::nullopt;
    }
    std::optional<std::int32_t> AdvertisementViewCount(std::int32_t) const override { return std::nullopt; }
    std::int32_t GameConstantInt(std::string_view) const override { return -999; }
    std::vector<StateMasterRows::LvCap> LvCapList() const override { return {}; }
    std::vector<StateMasterRows::LvUp> LvUpList() const override { return {}; }
    std::vector<StateMasterRows::ShopItemSet> ShopItemSetList() const override { return {}; }
    std::vector<StateMasterRows::StoryCondition> StoryConditionList() const override { return {}; }
    std::vector<StateMasterRows::HomeTalk> HomeTalkList() const override { return {}; }
};
}  // namespace

TEST(RuntimeCollection, CompletedMissionsOfACategorySkipMissionsTheMasterLacks) {
    UserMissionCollection missions;
    auto m = [](int id, int state) { auto x = std::make_shared<M::UserMission>(); x->MissionId = id; x->State = state; return x; };
    // Mission 4 is in state 1 and so not complete, 2 is complete but in the other category, and 99
    // is complete but unknown to the master.
    missions.SetData(ListOf<M::UserMission>({m(3, 2), m(1, 2), m(2, 2), m(4, 1), m(99, 2)}));
    Sys::ScopedLogCapture log;
    // Asked before a master is installed, so this relies on no other test having left one behind.
    EXPECT_TRUE(missions.GetCompleteCountInCategory(10).empty()) << "no master data: the empty answer";
    EXPECT_TRUE(log->Contains(Sys::LogType::Error, "master data are not available"));

    StateMaster::Install(std::make_shared<MissionMaster>());
    // The answer holds mission ids in the order of the collection, 3 before 1. Mission 99 is
    // passed over with a log entry, and the rest is still answered.
    EXPECT_EQ(missions.GetCompleteCountInCategory(10), (std::vector<std::int32_t>{3, 1}));
    EXPECT_TRUE(log->Contains("Mission Id:99"));
    // The installed master is shared by the whole process; taking it out again keeps it from
    // reaching other tests.
    StateMaster::Install(nullptr);
}

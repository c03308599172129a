/*
 * Checks a scrolling list that shows any number of records with a fixed set of recycled item
 * objects. Refresh hands over the records, makes the items from the prototype the first time and
 * sizes the content; scrolling then moves items from one end to the other and refreshes them with
 * the record of their new index. With unrestricted movement the indices wrap round the records,
 * otherwise an index outside them hides its item. The tests scroll by setting the content's
 * position and read back the shown ids, the item order and the update events.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/InfiniteScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Ref;
namespace UI = Engine::UI;

namespace {

struct Rec {
    int id = 0;
};

// Remembers the id it was last given. The start value -1 and the -100 for a null record differ, so
// an item that was not refreshed can be told from one refreshed with nothing.
class ItemView final : public Orvane::ViewBase<Rec> {
public:
    using Orvane::ViewBase<Rec>::Refresh;
    void Refresh(std::shared_ptr<Rec> rec) override {
        ViewBase<Rec>::Refresh(rec);
        shown = rec ? rec->id : -100;
    }
    int shown = -1;
};

// The untyped counterpart: keeps the std::any as it came, so that a test can check the type inside
// it.
class AnyItemView final : public Orvane::ViewBase<> {
public:
    void Refresh(const std::any& obj) override {
        ViewBase<>::Refresh(obj);
        last = obj;
    }
    std::any last;
};

constexpr float ItemHeight = 100;
constexpr float Space = 10;
// 110. The item at index i sits at y = -i * 110, and the content's y grows as the list scrolls
// forward.
constexpr float Slot = ItemHeight + Space;  // one scroll step

template <class TView>
void BuildItem(GameObject& root) {
    auto rt = root.AddComponent<Engine::RectTransform>();
    UI::Place::Top(ItemHeight).ApplyTo(*rt);
    root.AddComponent<TView>();
}

// Ids equal positions, so a shown id is also the record index that was picked.
std::vector<std::shared_ptr<Rec>> Records(int n) {
    std::vector<std::shared_ptr<Rec>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<Rec>(Rec{i}));
    return out;
}

}  // namespace

class InfiniteScrollViewTest : public TestSupport::EngineTest {
protected:
    using List = Orvane::InfiniteScrollViewOf<Rec>;

    void SetUp() override {
        EngineTest::SetUp();
        auto canvas = UI::MakeCanvas("Canvas");
        _scroll = UI::MakeScrollView(canvas, "List", UI::Place::Center(400, 600), {400, 600});
        _content = _scroll->Content();
        _list = _scroll->GetGameObject().AddComponent<List>();
        _list->_scrollRect = _scroll;
        _list->_space = Space;
        auto prefab = Engine::Resources::RegisterTemplate("Test/Item", [](GameObject& r) { BuildItem<ItemView>(r); });
        _list->_itemPrototype = Engine::Instantiate(prefab, &_content->GetGameObject())->GetComponent<Engine::RectTransform>();
        // Logs the index given to an item each time it is updated by a shift, so the log shows the
        // order of the shifts and not only their result.
        _list->OnUpdateItem().AddListener([this](int index, GameObject&) { _events.push_back(index); });
        Step();
    }
    void Refresh(int n) { _list->Refresh(std::make_shared<List::Records>(Records(n))); }
    void ScrollTo(float y) {
        _content->SetAnchoredPosition({0, y});
        Step();
    }
    // Lists the items in their current order from the top, with -1 for a hidden one. The -1
    // replaces the stale id that a hidden item may still hold.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (auto& item : _list->Items())
            out.push_back(item->GetGameObject().ActiveSelf() ? item->GetComponent<ItemView>()->shown : -1);
        return out;
    }
    float ContentHeight() const { return _content->SizeDelta().y; }

    Ref<UI::ScrollRect> _scroll;
    Ref<Engine::RectTransform> _content;
    Ref<List> _list;
    std::vector<int> _events;
};

TEST_F(InfiniteScrollViewTest, AShortListShowsItsRecordsAndHidesTheRestAndSizesTheContent) {
    int made = 0;
    // Set before the first Refresh, because that is when the items are made; nine is the list's
    // default count.
    _list->OnInstantiateItem = [&](GameObject&) { ++made; };
    Refresh(3);
    EXPECT_EQ(made, 9);
    EXPECT_FALSE(_list->_itemPrototype->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(), (std::vector{0, 1, 2, -1, -1, -1, -1, -1, -1}));
    // Gaps lie only between items: 3 * 100 + 2 * 10 = 320.
    EXPECT_FLOAT_EQ(ContentHeight(), 3 * ItemHeight + 2 * Space);
    const auto items = _list->Items();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(items[i]->GetGameObject().Name(), std::to_string(i));
        EXPECT_EQ(items[i]->GetGameObject().Parent(), &_content->GetGameObject());
        EXPECT_FLOAT_EQ(items[i]->AnchoredPosition().y, -i * Slot);
    }
    EXPECT_TRUE(_list->IsRefreshed());
    Refresh(1);
    EXPECT_FLOAT_EQ(ContentHeight(), ItemHeight);
    Refresh(0);
    // The formula n * 100 + (n - 1) * 10 would give -10 here, so an empty list needs its own case.
    EXPECT_FLOAT_EQ(ContentHeight(), 0);
    EXPECT_EQ(Shown(), std::vector<int>(9, -1));
    _list->Refresh(std::shared_ptr<List::Records>());
    EXPECT_FLOAT_EQ(ContentHeight(), 0) << "no records: the content keeps its size";
}

TEST_F(InfiniteScrollViewTest, ScrollingForwardMovesTheFirstItemToTheEndPastOneFullStep) {
    Refresh(20);
    // The limit is exclusive: at 110 the first item stays, at 111 it moves.
    ScrollTo(Slot);
    EXPECT_TRUE(_events.empty()) << "exactly one step back does not shift";
    ScrollTo(Slot + 1);
    // Indices 0 to 8 were shown, so the item taken from the front gets index 9.
    EXPECT_EQ(_events, std::vector{9});
    EXPECT_EQ(_list->CurrentItemNo(), 1);
    EXPECT_EQ(Shown(), (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // It is the same object under its old name, now last and placed at -9 * 110 = -990.
    EXPECT_EQ(_list->Items().back()->GetGameObject().Name(), "0");
    EXPECT_FLOAT_EQ(_list->Items().back()->AnchoredPosition().y, -9 * Slot);

    ScrollTo(4 * Slot + 1);  // several shifts in one frame
    EXPECT_EQ(_events, (std::vector{9, 10, 11, 12}));
    EXPECT_EQ(Shown(), (std::vector{4, 5, 6, 7, 8, 9, 10, 11, 12}));

    ScrollTo(Slot + 1);  // back again
    EXPECT_EQ(_list->CurrentItemNo(), 1);
    EXPECT_EQ(Shown(), (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Skips the four forward shifts. Going back, each shift fills the front, so the indices come
    // in falling order.
    EXPECT_EQ((std::vector<int>(_events.begin() + 4, _events.end())), (std::vector{3, 2, 1}));

    // Near the end of the records the slots past them are hidden.
    ScrollTo(12 * Slot + 1);
    // The nine slots stand for indices 12 to 20, and the records end at 19.
    EXPECT_EQ(Shown(), (std::vector{12, 13, 14, 15, 16, 17, 18, 19, -1}));
}

TEST_F(InfiniteScrollViewTest, PullingPastTheStartShiftsToIndexMinusOneWhichIsHidden) {
    Refresh(20);
    ScrollTo(-10);
    EXPECT_EQ(_events, std::vector{-1});
    EXPECT_EQ(_list->CurrentItemNo(), -1);
    EXPECT_EQ(Shown(), (std::vector{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
    // Index -1 gives y = +110, one slot above the start; the item takes part in the shifting
    // although it is hidden.
    EXPECT_FLOAT_EQ(_list->Items().front()->AnchoredPosition().y, Slot);
}

TEST_F(InfiniteScrollViewTest, ALoopingListWrapsItsRecordsAtBothEnds) {
    // The movement type is what makes the list loop, and it is set before Refresh so that the
    // first fill already wraps.
    _scroll->SetMovementType(UI::ScrollRect::MovementType::Unrestricted);
    Refresh(3);
    EXPECT_EQ(Shown(), (std::vector{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    ScrollTo(-10);
    EXPECT_EQ(Shown(), (std::vector{2, 0, 1, 2, 0, 1, 2, 0, 1})) << "record 2 comes before record 0";
    ScrollTo(2 * Slot + 1);
    // From index 2 the nine items run to 10, and each shows its index modulo 3: 2, 0, 1 and so on.
    EXPECT_EQ(Shown(), (std::vector{2, 0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(_list->CurrentItemNo(), 2);

    Refresh(12);  // longer than the item count
    ScrollTo(-Slot - 10);
    EXPECT_EQ(_list->CurrentItemNo(), -2);
    // Negative indices wrap from the end: -2 + 12 = 10 and -1 + 12 = 11. A plain % would leave
    // them negative.
    EXPECT_EQ(Shown(), (std::vector{10, 11, 0, 1, 2, 3, 4, 5, 6}));
    ScrollTo(11 * Slot + 1);
    EXPECT_EQ(Shown(), (std::vector{11, 0, 1, 2, 3, 4, 5, 6, 7}));
    Refresh(0);
    EXPECT_EQ(Shown(), std::vector<int>(9, -1)) << "no records: every item hidden";
}

TEST_F(InfiniteScrollViewTest, ALongerRefreshKeepsTheFirstShownIndexAndGrowsTheContent) {
    Refresh(10);
    ScrollTo(3 * Slot + 1);
    // Indices 10 and 11 have no record yet; the longer refresh below fills those two slots without
    // moving the list.
    EXPECT_EQ(Shown(), (std::vector{3, 4, 5, 6, 7, 8, 9, -1, -1}));
    Refresh(30);
    EXPECT_EQ(_list->CurrentItemNo(), 3);
    EXPECT_EQ(Shown(), (std::vector{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FLOAT_EQ(ContentHeight(), 30 * ItemHeight + 29 * Space);
}

TEST_F(InfiniteScrollViewTest, WithoutAPrototypeARefreshOnlyKeepsTheRecords) {
    auto bare = GameObject::Create("Bare")->AddComponent<List>();
    bare->Refresh(std::make_shared<List::Records>(Records(3)));
    EXPECT_TRUE(bare->IsRefreshed());
    EXPECT_TRUE(bare->Items().empty());
}

TEST_F(InfiniteScrollViewTest, TheUntypedListHandsItsPlainRecordsToUntypedViews) {
    auto canvas = UI::MakeCanvas("Other");
    auto scroll = UI::MakeScrollView(canvas, "Plain", UI::Place::Center(400, 600), {400, 600});
    auto list = scroll->GetGameObject().AddComponent<Orvane::InfiniteScrollView>();
    list->_scrollRect = scroll;
    // One item more than there are records, so that the last one has to be hidden.
    list->_instantateItemCount = 3;
    auto prefab = Engine::Resources::RegisterTemplate("Test/AnyItem", [](GameObject& r) { BuildItem<AnyItemView>(r); });
    list->_itemPrototype = Engine::Instantiate(prefab, &scroll->Content()->GetGameObject())->GetComponent<Engine::RectTransform>();
    auto records = std::make_shared<Orvane::InfiniteScrollView::Records>();
    // Wrapped in std::string explicitly: a bare literal would be stored as a const char pointer,
    // and the any_cast below would throw.
    records->push_back(std::make_shared<std::any>(std::string("first")));
    records->push_back(std::make_shared<std::any>(42));
    list->Refresh(records);
    const auto items = list->Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(items[0]->GetComponent<AnyItemView>()->last), "first");
    EXPECT_EQ(std::any_cast<int>(items[1]->GetComponent<AnyItemView>()->last), 42);
    EXPECT_FALSE(items[2]->GetGameObject().ActiveSelf());
}

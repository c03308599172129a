// The wrapper base: the id index, its log lines, and what stays in force when a table is missing, empty or
// holds an id twice.
#include <gtest/gtest.h>

#include "tests/app/master/MasterTestSupport.h"

using namespace MasterTest;

namespace {

// Feeds small or altered item tables through a real load and compares what the wrapper then
// answers with what it logged. Two pieces of state matter behind a wrapper: the list of rows from
// the newest table and the index by id, which can stay behind the list when ids repeat. RawItems
// builds its table directly so that repeated ids reach the load at all, and With puts it into the
// sample set in place of the usual items. Log lines pile up across loads, so an expectation of
// silence needs a Clear before it.
class MasterBaseTest : public MasterFixture {
protected:
    // An items table whose rows keep the given order (ids may repeat), which the tool refuses to write.
    static MasterTool::TableFile RawItems(const std::vector<std::pair<int, const char*>>& rows) {
        flatbuffers::FlatBufferBuilder b;
        std::vector<flatbuffers::Offset<MasterData::Fb::Item>> offsets;
        for (const auto& [id, icon] : rows) {
            // CreateString runs while the arguments are evaluated, so the string is finished
            // before CreateItem starts its table; a FlatBufferBuilder can't build one object while
            // another is still open.
            offsets.push_back(MasterData::Item::CreateItem(b, id, 1, b.CreateString(icon)));
        }
        auto list = MasterData::Items::CreateListVector(b, offsets);
        b.Finish(MasterData::Items::CreateItems(b, list));
        // The bytes are copied out because the builder owns its buffer and frees it on return.
        return {"items", Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize())};
    }
    Tables With(MasterTool::TableFile table) { return Replace(SampleTables(), std::move(table)); }
};

}  // namespace

TEST_F(MasterBaseTest, LookupsByIdAndTheMissLog) {
    ASSERT_TRUE(LoadRemote(SampleTables()));
    MasterItem& item = _masters.Item();
    EXPECT_TRUE(item.Contains(10001));
    EXPECT_EQ(item.GetById(10001).IconFile(), "Item/icon_heart");
    Log().Clear();
    // Both TryGetById forms miss in silence, so the single error counted further down comes from
    // GetById alone.
    EXPECT_FALSE(item.TryGetById(5).has_value());
    MasterData::Item out;
    EXPECT_FALSE(item.TryGetById(5, out));
    EXPECT_TRUE(Log().Entries().empty());
    EXPECT_EQ(out.Id(), 0);  // the empty row reads defaults
    EXPECT_TRUE(item.TryGetById(10001, out));
    EXPECT_EQ(out.Id(), 10001);

    MasterData::Item miss = item.GetById(5);
    ASSERT_EQ(Log().Count(Sys::LogType::Error), 1);
    EXPECT_TRUE(Log().Entries()[0].message.starts_with("マスターデータ.Item Id:5 が存在しませんでした。\n"));
    // Every column of the empty row answers its type's default.
    EXPECT_EQ(miss.Id(), 0);
    EXPECT_EQ(miss.Rarity(), 0);
    EXPECT_TRUE(miss.IconFile().IsNull());
    EXPECT_FALSE(miss.GetIconFileBytes().has_value());
    MasterData::Costume costume = _masters.Costume().GetById(1);
    EXPECT_EQ(costume.Variation(), 0);
    EXPECT_TRUE(costume.SkinName().IsNull());
    EXPECT_FALSE(_masters.Song().GetById(1).Bpm() != 0.0f);
}

TEST_F(MasterBaseTest, BeforeAnyIndexLookupsAnswerNothing) {
    MasterItem& item = _masters.Item();
    EXPECT_EQ(item.Count(), 0);
    EXPECT_FALSE(item.Contains(10001));
    EXPECT_FALSE(item.TryGetById(10001));
    EXPECT_EQ(item.GetById(10001).Id(), 0);
    EXPECT_EQ(Log().Count("マスターデータ.Item Id:10001 が存在しませんでした。"), 1);
    EXPECT_EQ(item.GetDictionary(), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "Item:マスターデータが初期化されていないためデータがありません"));
    // No value means that no table was read yet; an empty table gives a present list without rows
    // instead.
    EXPECT_FALSE(item.ItemList().has_value());
    EXPECT_TRUE(_masters.HomeTalk().HomeTalkList().empty());  // starts as an empty list
}

TEST_F(MasterBaseTest, AnIdTwiceOnAFirstLoadLeavesNoIndexButTheNewList) {
    // A repeated id does not fail the load. The index is dropped whole, so even the unique id 6
    // can't be looked up, while the list takes all three rows.
    ASSERT_TRUE(LoadRemote(With(RawItems({{5, "a"}, {5, "b"}, {6, "c"}}))));
    EXPECT_EQ(Log().Count("マスターデータ Item でIDが重複しています。\n"), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning,
                               "マスターデータ Item のデータが１つも存在しません。マスターデータを確認してください。"));
    MasterItem& item = _masters.Item();
    EXPECT_EQ(item.Count(), 0);
    EXPECT_EQ(item.GetById(5).Id(), 0);
    EXPECT_EQ(item.ItemList()->size(), 3u);
}

TEST_F(MasterBaseTest, AnIdTwiceOnAReloadKeepsThePreviousIndex) {
    ASSERT_TRUE(LoadRemote(With(RawItems({{5, "old"}}))));
    ASSERT_TRUE(LoadRemote(With(RawItems({{5, "a"}, {5, "b"}, {7, "c"}}))));
    MasterItem& item = _masters.Item();
    // The index is replaced as a whole or not at all: id 5 still answers "old" and the new id 7 is
    // unknown, although the list already shows the three new rows.
    EXPECT_EQ(item.Count(), 1);
    EXPECT_EQ(item.GetById(5).IconFile(), "old");
    EXPECT_FALSE(item.Contains(7));
    EXPECT_EQ(item.ItemList()->size(), 3u);
}

TEST_F(MasterBaseTest, AMissingTableKeepsThePreviousDataReadable) {
    ASSERT_TRUE(LoadRemote(SampleTables()));
    Log().Clear();
    ASSERT_TRUE(LoadRemote(Without(SampleTables(), "items")));
    // One local copy serves both searches, because the iterators compared below must belong to the
    // same container.
    auto entries = Log().Entries();
    auto manager = std::find_if(entries.begin(), entries.end(), [](auto& e) {
        return e.message.starts_with("MasterData.Items は読み込まれていません。");
    });
    auto wrapper = std::find_if(entries.begin(), entries.end(), [](auto& e) {
        return e.message == "マスターデータ Item は読み込まれていません。";
    });
    ASSERT_NE(manager, entries.end());
    ASSERT_NE(wrapper, entries.end());
    EXPECT_LT(manager, wrapper);
    EXPECT_EQ(_masters.Item().GetById(10001).IconFile(), "Item/icon_heart");
    EXPECT_GT(_masters.Item().ItemList()->size(), 0u);
}

TEST_F(MasterBaseTest, AnEmptyTableWarnsAndHandsOnAnEmptyList) {
    ASSERT_TRUE(LoadRemote(With(Table("items", R"({"list":[]})"))));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "マスターデータ Item のデータが１つも存在しません。"));
    EXPECT_EQ(_masters.Item().Count(), 0);
    // Zero rows leave no dictionary, so asking for it gives null and the same warning as before
    // the first load.
    EXPECT_EQ(_masters.Item().GetDictionary(), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "Item:マスターデータが初期化されていないためデータがありません"));
    ASSERT_TRUE(_masters.Item().ItemList().has_value());
    EXPECT_TRUE(_masters.Item().ItemList()->empty());
}

TEST_F(MasterBaseTest, AReadOnlyViewTakenBeforeAReloadShowsTheOldRows) {
    ASSERT_TRUE(LoadRemote(With(RawItems({{1, "one"}, {2, "two"}}))));
    auto view = _masters.Item().GetDictionary();
    ASSERT_NE(view, nullptr);
    // The reload has to put a new dictionary in place instead of refilling the old one; otherwise
    // the view would lose ids 1 and 2 while its holder still reads it.
    ASSERT_TRUE(LoadRemote(With(RawItems({{3, "three"}}))));
    EXPECT_EQ(view->size(), 2u);
    EXPECT_EQ(view->at(1).IconFile(), "one");  // rows keep the released buffer alive
    EXPECT_EQ(_masters.Item().GetDictionary()->size(), 1u);
}

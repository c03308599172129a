/*
 * Checks the typed views that read master data tables out of FlatBuffers bytes. The tests build a
 * buffer or load one, bind a root view to it with GetRootAs, Init or Assign, and read rows through
 * List, ListByKey or ToList. Views share ownership of their buffer, absent columns stay distinct
 * from empty ones, and damaged bytes must raise InvalidDataException or be read within bounds.
 * While building, strings must be finished before the row that refers to them, rows before their
 * vector, and the vector before the root.
 */
#include "MasterData/Tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tests/MasterData/TestBuffers.h"

using namespace MasterData;
using MasterDataTest::ReadBuffer;
using MasterDataTest::ToBuffer;

namespace {

// A texts table with the given rows, written by the generated builders.
struct TextRow {
    int32_t id;
    // A null leaves this column out as well.
    const char* key;
    const char* en;  // null: column left out
};

// Writes the rows in the order given and sorts the list by id unless `sorted` is false. ListByKey
// is meaningful only on a sorted list, so unsorted buffers are for reading in file order.
Buffer BuildTexts(std::initializer_list<TextRow> rows, bool sorted = true) {
    flatbuffers::FlatBufferBuilder builder;
    std::vector<flatbuffers::Offset<Fb::Text>> offsets;
    for (const auto& row : rows) {
        // Offset 0 tells the builder to leave the field out, whereas an empty literal still
        // creates a real string of length zero. This is what lets the tests tell absent from
        // empty.
        auto key = row.key ? builder.CreateString(row.key) : 0;
        auto en = row.en ? builder.CreateString(row.en) : 0;
        // The two zeros leave Ja and ZhTW out of every row.
        offsets.push_back(CreateText(builder, row.id, key, 0, en, 0));
    }
    auto list = sorted ? CreateSortedVectorOfText(builder, offsets) : builder.CreateVector(offsets);
    builder.Finish(CreateTexts(builder, list));
    return ToBuffer(builder);
}

std::vector<int32_t> Ids(const std::vector<Text>& rows) {
    std::vector<int32_t> ids;
    for (const auto& row : rows) ids.push_back(row.Id());
    return ids;
}

}  // namespace

TEST(TablesTest, ZeroRowsWithEmptyListOrWithoutList) {
    flatbuffers::FlatBufferBuilder withEmpty;
    std::vector<flatbuffers::Offset<Fb::Item>> none;
    // The list exists here but has length 0; the second buffer has no list field at all.
    withEmpty.Finish(CreateItems(withEmpty, CreateSortedVectorOfItem(withEmpty, none)));
    flatbuffers::FlatBufferBuilder withoutList;
    withoutList.Finish(CreateItems(withoutList));

    auto empty = Items::GetRootAsItems(ToBuffer(withEmpty));
    EXPECT_EQ(empty.ListLength(), 0);
    EXPECT_TRUE(FlatBuffersExtension::ToList(empty).empty());
    EXPECT_FALSE(empty.ListByKey(0).has_value());
    // An existing list checks the index and throws, while a missing list gives an empty optional
    // for the same call below. Callers have to expect both.
    EXPECT_THROW(empty.List(0), Sys::ArgumentOutOfRangeException);

    auto absent = Items::GetRootAsItems(ToBuffer(withoutList));
    EXPECT_EQ(absent.ListLength(), 0);
    EXPECT_TRUE(FlatBuffersExtension::ToList(absent).empty());
    EXPECT_FALSE(absent.List(0).has_value());
    EXPECT_FALSE(absent.ListByKey(0).has_value());
}

TEST(TablesTest, AbsentStringIsNullAndEmptyStringIsEmpty) {
    // Both rows come from one table, so the difference between them lies only in whether the
    // column was written.
    auto texts = Texts::GetRootAsTexts(BuildTexts({{1, "STORED_EMPTY", ""}, {2, "ABSENT", nullptr}}));
    auto stored = texts.ListByKey(1).value();
    auto absent = texts.ListByKey(2).value();

    EXPECT_FALSE(stored.En().IsNull());
    EXPECT_EQ(stored.En(), "");
    // The byte accessor keeps the same distinction: an engaged but empty value here, no value at
    // all for the absent column.
    ASSERT_TRUE(stored.GetEnBytes().has_value());
    EXPECT_TRUE(stored.GetEnBytes()->empty());

    EXPECT_TRUE(absent.En().IsNull());
    EXPECT_FALSE(absent.GetEnBytes().has_value());
    // A column that no row carries at all.
    EXPECT_TRUE(absent.ZhTW().IsNull());

    // The comparison also shows that the bytes end before the string's terminator.
    auto bytes = stored.GetTextKeyBytes().value();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "STORED_EMPTY");
}

TEST(TablesTest, ScalarEdgeValues) {
    // A bool byte of 2 (a producer other than ours), an int64 above 2^31 - 1, and the extremes of int32 and float.
    flatbuffers::FlatBufferBuilder builder;
    // The row is written slot by slot because CreateMission takes a real bool and could not store
    // the byte 2. The last argument is the default, and a value equal to it would be left out.
    auto start = builder.StartTable();
    builder.AddElement<int32_t>(Fb::Mission::VT_ID, 1, 0);
    builder.AddElement<uint8_t>(Fb::Mission::VT_NOLIMIT, 2, 0);
    builder.AddElement<int64_t>(Fb::Mission::VT_ENDAT, int64_t{1} << 40, 0);
    builder.AddElement<int32_t>(Fb::Mission::VT_CATEGORY, std::numeric_limits<int32_t>::min(), 0);
    flatbuffers::Offset<Fb::Mission> row(builder.EndTable(start));
    // The second row gets only an id, so its other columns must read as defaults.
    std::vector<flatbuffers::Offset<Fb::Mission>> rows{row, CreateMission(builder, 2)};
    builder.Finish(CreateMissions(builder, CreateSortedVectorOfMission(builder, rows)));

    auto list = FlatBuffersExtension::ToList(Missions::GetRootAsMissions(ToBuffer(builder)));
    ASSERT_EQ(list.size(), 2u);
    // Any nonzero byte counts as true, not just 1.
    EXPECT_TRUE(list[0].NoLimit());
    // 2^40 has no bits in its low 32, so an accessor that narrowed the value would return 0.
    EXPECT_EQ(list[0].EndAt(), int64_t{1} << 40);
    EXPECT_EQ(list[0].Category(), std::numeric_limits<int32_t>::min());
    // Left out: the defaults.
    EXPECT_FALSE(list[1].NoLimit());
    EXPECT_EQ(list[1].EndAt(), 0);
    EXPECT_EQ(list[1].StartAt(), 0);
    EXPECT_TRUE(list[1].SkTitle().IsNull());

    flatbuffers::FlatBufferBuilder spots;
    std::vector<flatbuffers::Offset<Fb::Spot>> spotRows;
    // The builder object adds only the chosen columns; the order of the calls does not affect
    // which slot each one fills.
    SpotBuilder spot(spots);
    spot.add_Id(50001);
    // The lowest finite float, as numeric_limits::min() would be the smallest positive one.
    spot.add_Slot2BtmRY(-std::numeric_limits<float>::max());
    spot.add_Slot1TopLX(0.1f);
    spotRows.push_back(spot.Finish());
    spots.Finish(CreateSpots(spots, CreateSortedVectorOfSpot(spots, spotRows)));
    auto s = Spots::GetRootAsSpots(ToBuffer(spots)).List(0).value();
    EXPECT_EQ(s.Slot2BtmRY(), -std::numeric_limits<float>::max());
    // Exact comparison is right here: the same float bits are stored and read back, with no
    // arithmetic between.
    EXPECT_EQ(s.Slot1TopLX(), 0.1f);
    EXPECT_EQ(s.Slot1TopLY(), 0.0f);
}

TEST(TablesTest, OlderAndNewerRowsReadByThisSchema) {
    flatbuffers::FlatBufferBuilder builder;
    // Older file: only `id` was written, so the vtable is too short to have the other slots.
    auto older = builder.StartTable();
    // The id is the only field, so reads of Rarity and IconFile must notice that their slots lie
    // past the end of the vtable.
    builder.AddElement<int32_t>(Fb::Item::VT_ID, 10001, 0);
    flatbuffers::Offset<Fb::Item> olderRow(builder.EndTable(older));
    // Newer file: two columns beyond this schema's three (slots 3 and 4).
    auto extra = builder.CreateString("from a later schema");
    // Strings are created before StartTable because the builder does not allow nested objects.
    auto icon = builder.CreateString("Item/icon_10002");
    auto newer = builder.StartTable();
    // A slot's vtable entry is at 4 + 2 * slot, after two 16-bit sizes: slot 4 is at 12 and slot 3
    // at 10. The known columns must read correctly with these unknown ones beside them.
    builder.AddOffset(static_cast<flatbuffers::voffset_t>(4 + 2 * 4), extra);
    builder.AddElement<int64_t>(static_cast<flatbuffers::voffset_t>(4 + 2 * 3), 77, 0);
    builder.AddOffset(Fb::Item::VT_ICONFILE, icon);
    builder.AddElement<int32_t>(Fb::Item::VT_RARITY, 4, 0);
    builder.AddElement<int32_t>(Fb::Item::VT_ID, 10002, 0);
    flatbuffers::Offset<Fb::Item> newerRow(builder.EndTable(newer));
    std::vector<flatbuffers::Offset<Fb::Item>> rows{olderRow, newerRow};
    builder.Finish(CreateItems(builder, CreateSortedVectorOfItem(builder, rows)));

    auto items = Items::GetRootAsItems(ToBuffer(builder));
    auto o = items.ListByKey(10001).value();
    // A missing scalar reads as its default and a missing string as null, so older files need no
    // conversion.
    EXPECT_EQ(o.Rarity(), 0);
    EXPECT_TRUE(o.IconFile().IsNull());
    auto n = items.ListByKey(10002).value();
    EXPECT_EQ(n.Rarity(), 4);
    EXPECT_EQ(n.IconFile(), "Item/icon_10002");
}

TEST(TablesTest, ToListKeepsFileOrderAndListByKeySearchesSortedRows) {
    // Passing false keeps 30, 10, 20 as written. Only ToList is used on this view, since a binary
    // search needs sorted rows.
    auto unsorted = Texts::GetRootAsTexts(BuildTexts({{30, "C", nullptr}, {10, "A", nullptr}, {20, "B", nullptr}}, false));
    EXPECT_EQ(Ids(FlatBuffersExtension::ToList(unsorted)), (std::vector<int32_t>{30, 10, 20}));

    // The negative id has to sort before 0, which fails if keys are compared as unsigned numbers.
    auto sorted = Texts::GetRootAsTexts(BuildTexts({{30, "C", nullptr}, {-5, "N", nullptr}, {10, "A", nullptr},
                                                    {20, "B", nullptr}, {0, "Z", nullptr}}));
    EXPECT_EQ(Ids(FlatBuffersExtension::ToList(sorted)), (std::vector<int32_t>{-5, 0, 10, 20, 30}));
    // Covers the first, middle and last rows, where a binary search is most likely to be off by
    // one.
    for (int32_t id : {-5, 0, 10, 20, 30}) {
        auto row = sorted.ListByKey(id);
        ASSERT_TRUE(row.has_value()) << id;
        EXPECT_EQ(row->Id(), id);
    }
    // The misses lie below all rows (-6), in gaps between them (1 and 15) and above them (31 and
    // the int32 maximum).
    for (int32_t id : {-6, 1, 15, 31, std::numeric_limits<int32_t>::max()}) {
        EXPECT_FALSE(sorted.ListByKey(id).has_value()) << id;
    }
    // The row found by key is the row at its index.
    EXPECT_EQ(sorted.ListByKey(20)->TextKey(), sorted.List(3)->TextKey());
}

TEST(TablesTest, ViewsKeepTheirBufferAlive) {
    auto buffer = BuildTexts({{1, "KEEP", "alive"}});
    // A weak pointer watches the buffer without keeping it alive.
    std::weak_ptr<const Bytes> watch = buffer;
    std::vector<Text> rows;
    {
        // The buffer has to be moved in. If the local variable kept its share, the buffer would
        // outlive every view and the last check would fail.
        auto texts = Texts::GetRootAsTexts(std::move(buffer));
        rows = FlatBuffersExtension::ToList(texts);
    }
    // The root view is gone by now, so only the row views can be holding the buffer.
    ASSERT_FALSE(watch.expired());
    // The copy takes its own share, so it still reads after the original rows are cleared.
    // Overwriting it with a default view gives up the last share.
    Text copy = rows[0];
    rows.clear();
    EXPECT_EQ(copy.En(), "alive");
    copy = Text();
    EXPECT_TRUE(watch.expired());
}

TEST(TablesTest, DefaultViewCarriesNoData) {
    // Views that were never bound must throw on access instead of reading through a null buffer.
    Text text;
    Texts texts;
    EXPECT_FALSE(text.HasData());
    EXPECT_THROW(text.Id(), Sys::NullReferenceException);
    EXPECT_THROW(text.En(), Sys::NullReferenceException);
    EXPECT_THROW(texts.ListLength(), Sys::NullReferenceException);
    // A null buffer is refused at binding, with a different exception from that of reading an
    // unbound view.
    EXPECT_THROW(Texts::GetRootAsTexts(nullptr), Sys::ArgumentNullException);
}

TEST(TablesTest, BytesAfterTheRootOffsetAreNoFileIdentifier) {
    flatbuffers::FlatBufferBuilder builder;
    std::vector<flatbuffers::Offset<Fb::Item>> rows{CreateItem(builder, 10001, 1)};
    // The identifier goes in the four bytes after the root offset. Binding must succeed whatever
    // they hold, since these files are not told apart by an identifier.
    builder.Finish(CreateItems(builder, CreateSortedVectorOfItem(builder, rows)), "ZZZZ");
    auto items = Items::GetRootAsItems(ToBuffer(builder));
    EXPECT_EQ(items.List(0)->Rarity(), 1);

    // The root offset alone decides where the root is: here it points past four bytes of padding.
    flatbuffers::FlatBufferBuilder plain;
    std::vector<flatbuffers::Offset<Fb::Item>> plainRows{CreateItem(plain, 10002, 3)};
    plain.Finish(CreateItems(plain, CreateSortedVectorOfItem(plain, plainRows)));
    EXPECT_EQ(Items::GetRootAsItems(ToBuffer(plain)).List(0)->Id(), 10002);
}

TEST(TablesTest, InitBindsAComputedPosition) {
    auto buffer = BuildTexts({{5, "FIVE", "five"}});
    uint32_t rootOffset;
    // The first four bytes hold the root's distance from the start of the buffer, so the value can
    // serve directly as a position. memcpy avoids a misaligned or aliased read.
    std::memcpy(&rootOffset, buffer->data(), sizeof rootOffset);
    Texts texts;
    // Init takes the table's position itself and does not look at the root offset.
    texts.Init(static_cast<int32_t>(rootOffset), buffer);
    EXPECT_EQ(texts.ListByKey(5)->En(), "five");
    EXPECT_EQ(texts.ByteBuffer(), buffer);
    // A position equal to the size is the first one past the end, so this checks the exact
    // boundary; the negative one checks the other side.
    EXPECT_THROW(texts.Init(static_cast<int32_t>(buffer->size()), buffer), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(texts.Init(-4, buffer), Sys::ArgumentOutOfRangeException);
}

TEST(TablesTest, VerificationRejectsTruncatedBuffers) {
    auto good = BuildTexts({{1, "KEY_1", "one"}, {2, "KEY_2", nullptr}, {3, "KEY_3", ""}});
    auto expected = FlatBuffersExtension::ToList(Texts::GetRootAsTexts(good));
    // Tries every proper prefix, the empty one included.
    for (size_t length = 0; length < good->size(); ++length) {
        auto cut = std::make_shared<const Bytes>(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(length));
        // Two outcomes pass: rejection with InvalidDataException, or acceptance with nothing but
        // padding lost. Any other exception escapes and fails the test.
        try {
            auto rows = FlatBuffersExtension::ToList(Texts::GetRootAsTexts(cut));
            // Only alignment padding at the end (the builder writes back to front) may go without harm.
            EXPECT_GE(length + 4, good->size()) << "length " << length;
            // An accepted prefix must give the same rows as the whole buffer. This is an ASSERT
            // because the loop below indexes both lists by the same i.
            ASSERT_EQ(rows.size(), expected.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].TextKey(), expected[i].TextKey());
                EXPECT_EQ(rows[i].En(), expected[i].En());
            }
        } catch (const Sys::InvalidDataException&) {
        }
    }
}

TEST(TablesTest, BitFlipsAreRejectedOrReadSafely) {
    // The Verifier checks structure only: a flip in a scalar or in string bytes passes and reads a wrong value.
    // Every flip must either be rejected or leave every read inside the buffer (the sanitizer build checks this).
    auto good = BuildTexts({{1, "KEY_1", "one"}, {2, "KEY_2", nullptr}, {3, "KEY_3", ""}});
    // Counted so that the test can show at the end that verification really takes place.
    int rejected = 0;
    for (size_t bit = 0; bit < good->size() * 8; ++bit) {
        // Each round starts from a fresh copy, so exactly one bit differs from the good buffer.
        auto bytes = *good;
        // Bit 13, for example, is in byte 1 with the mask 1 << 5 = 32.
        bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        try {
            auto texts = Texts::GetRootAsTexts(std::make_shared<const Bytes>(std::move(bytes)));
            // The columns are read only to touch their memory; the results are discarded because a
            // flipped value may legitimately be wrong. The key lookup also runs on rows whose
            // order a flip may have broken, where it may miss but must stay in bounds.
            for (const auto& row : FlatBuffersExtension::ToList(texts)) {
                (void)row.Id();
                (void)row.TextKey();
                (void)row.Ja();
                (void)row.En();
                (void)row.ZhTW();
                (void)texts.ListByKey(row.Id());
            }
        } catch (const Sys::InvalidDataException&) {
            ++rejected;
        }
    }
    // Without this the test would also pass if binding never verified anything.
    EXPECT_GT(rejected, 0);
}

TEST(TablesTest, AccessorNamesFollowTheColumnNames) {
    // The odd column names of the schemas and the accessors they give.
    flatbuffers::FlatBufferBuilder builder;
    // The argument after `finger` is left to its default, so AttachFingerB is absent while
    // AttachFingerA is set. A swap of the two accessors would show.
    auto finger = builder.CreateString("00_finger");
    std::vector<flatbuffers::Offset<Fb::Accessory>> accessories{
        CreateAccessory(builder, 40001, 0, 0, 1000, 0, 1.0f, 0, finger)};
    auto a = CreateAccessories(builder, CreateSortedVectorOfAccessory(builder, accessories));
    builder.Finish(a);
    auto accessory = Accessories::GetRootAsAccessories(ToBuffer(builder)).List(0).value();
    EXPECT_EQ(accessory.AttachFingerA(), "00_finger");
    EXPECT_TRUE(accessory.AttachFingerB().IsNull());

    flatbuffers::FlatBufferBuilder other;
    auto zh = other.CreateString("繁體");
    std::vector<flatbuffers::Offset<Fb::LocalText>> texts{CreateLocalText(other, 1, 0, 0, 0, zh)};
    other.Finish(CreateLocalTexts(other, CreateSortedVectorOfLocalText(other, texts)));
    auto text = LocalTexts::GetRootAsLocalTexts(ToBuffer(other)).List(0).value();
    EXPECT_EQ(text.ZhTW(), "繁體");
    // The byte accessor counts UTF-8 bytes, not characters: two characters of three bytes each
    // make 6.
    EXPECT_EQ(text.GetZhTWBytes()->size(), std::string("繁體").size());

    // Compile-time: every accessor below must exist with these names and types.
    static_assert(std::is_same_v<decltype(std::declval<Spot>().Slot1TopLX()), float>);
    // declval inside decltype is never evaluated, so these checks read no view and need no buffer.
    // A wrong name or type stops the build.
    static_assert(std::is_same_v<decltype(std::declval<Spot>().Slot2BtmRY()), float>);
    static_assert(std::is_same_v<decltype(std::declval<Spot>().ColorLoolup()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<CutIn>().BgId()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<CutIn>().IsTalkL1()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<CutIn>().AnmR2()), Sys::NullableString>);
    static_assert(std::is_same_v<decltype(std::declval<Costume>().Variation()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<Costume>().HandL2Parts()), Sys::NullableString>);
    static_assert(std::is_same_v<decltype(std::declval<Item>().IconFile()), Sys::NullableString>);
    static_assert(std::is_same_v<decltype(std::declval<ApiResultCode>().Button1()), Sys::NullableString>);
    static_assert(std::is_same_v<decltype(std::declval<Cost>().NextcostLmr()), int64_t>);
    static_assert(std::is_same_v<decltype(std::declval<Skill>().GrowthTypeId()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<Mission>().NoLimit()), bool>);
    static_assert(std::is_same_v<decltype(std::declval<Song>().Offset()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<LoginBonusCondition>().Conditions4Val()), Sys::NullableString>);
    // The same accessor name has different types in different tables: a nullable string here, an
    // int32 in EventReward.
    static_assert(std::is_same_v<decltype(std::declval<passportReward>().IsPremium()), Sys::NullableString>);
    static_assert(std::is_same_v<decltype(std::declval<EventReward>().IsPremium()), int32_t>);
    static_assert(std::is_same_v<decltype(std::declval<Event>().SkPickUp()), Sys::NullableString>);
    // A single row comes back as an optional, because the list may be absent; ToList gives a plain
    // vector of rows.
    static_assert(std::is_same_v<decltype(std::declval<LmrEvents>().List(0)), std::optional<LmrEvent>>);
    static_assert(std::is_same_v<decltype(FlatBuffersExtension::ToList(std::declval<Friends>())), std::vector<Friend>>);
    static_assert(
        std::is_same_v<decltype(FlatBuffersExtension::ToList(std::declval<passport_reward>())), std::vector<passportReward>>);
    // The counts catch a column added to or dropped from a schema, which the accessor checks above
    // would not notice.
    static_assert(Spot::ColumnCount == 30 && CutIn::ColumnCount == 22 && ShopItemSet::ColumnCount == 15);
    static_assert(Mission::ColumnCount == 14 && LoginBonusCondition::ColumnCount == 11 && Costume::ColumnCount == 13);
}

TEST(TablesTest, CreateSortsColumnsBySizeButSlotsStayFixed) {
    // Where CreateMission places its fields inside the row does not matter; the vtable entry of slot k is at 4 + 2k.
    static_assert(Fb::Mission::VT_ID == 4 && Fb::Mission::VT_NOLIMIT == 4 + 2 * 9 && Fb::Mission::VT_ENDAT == 4 + 2 * 13);
    // Slot 29 is the last of the 30 Spot columns, so this covers every column before it as well.
    static_assert(Fb::Spot::VT_SLOT2BTMRY == 4 + 2 * 29 && Fb::CutIn::VT_EMOR2 == 4 + 2 * 21);
    static_assert(Fb::ShopItemSet::VT_ICONNAME == 4 + 2 * 14 && Fb::Advertisement::VT_CHOOSEPROBABILITIES == 4 + 2 * 11);
    flatbuffers::FlatBufferBuilder builder;
    auto title = builder.CreateString("MISSION_TITLE");
    // Arguments follow slot order, so `true` is slot 9 and the last value slot 13. Neighbouring
    // columns get different values, so that reading from the slot next door shows up.
    std::vector<flatbuffers::Offset<Fb::Mission>> rows{
        CreateMission(builder, 9, title, 3, 0, 104, 0, 100, 10001, 5, true, 1, 2, 1700000000, 1800000000)};
    builder.Finish(CreateMissions(builder, CreateSortedVectorOfMission(builder, rows)));
    auto m = Missions::GetRootAsMissions(ToBuffer(builder)).List(0).value();
    EXPECT_EQ(m.Id(), 9);
    EXPECT_EQ(m.SkTitle(), "MISSION_TITLE");
    EXPECT_EQ(m.ConditionalType(), 104);
    EXPECT_EQ(m.ConditionalNum(), 100);
    EXPECT_EQ(m.RewardItemId(), 10001);
    EXPECT_TRUE(m.NoLimit());
    EXPECT_EQ(m.Times(), 1);
    EXPECT_EQ(m.RepeatSpan(), 2);
    EXPECT_EQ(m.StartAt(), 1700000000);
    EXPECT_EQ(m.EndAt(), 1800000000);
}

// ---- Buffers written by flatc from JSON (a producer the project did not write).

class FlatcBuffersTest : public ::testing::Test {
protected:
    // MASTERDATA_FLATC_DIR has to be defined by the build as the folder of the .bin files; `table`
    // is the file name without its extension.
    static Buffer Load(const std::string& table) { return ReadBuffer(std::string(MASTERDATA_FLATC_DIR) + "/" + table + ".bin"); }
};

TEST_F(FlatcBuffersTest, SpotsWithEveryColumnKind) {
    auto spots = Spots::GetRootAsSpots(Load("spots"));
    auto rows = FlatBuffersExtension::ToList(spots);
    ASSERT_EQ(rows.size(), 2u);
    // flatc sorts a keyed vector when it parses JSON.
    EXPECT_EQ(rows[0].Id(), 50001);
    EXPECT_EQ(rows[0].BgFile(), "Spot/bg_50001");
    // Absent in this row but stored as an empty string in the next, so the null and empty cases
    // are also checked on flatc's output.
    EXPECT_TRUE(rows[0].IconFile().IsNull());
    EXPECT_EQ(rows[0].ShoesType(), 2);
    const auto& s = rows[1];
    EXPECT_EQ(s.Id(), 50002);
    EXPECT_EQ(s.GrowthTypeId(), 7);
    EXPECT_EQ(s.IconFile(), "");
    EXPECT_EQ(s.ColorLoolup(), 3);
    EXPECT_EQ(s.Slot1Type(), 2000);
    // The fractions used here are sums of powers of two, so they are exact as floats and can be
    // compared with ==.
    EXPECT_EQ(s.Slot1X(), 1.5f);
    EXPECT_EQ(s.Slot1Y(), -0.25f);
    EXPECT_EQ(s.Slot1Scale(), 0.75f);
    EXPECT_EQ(s.Slot1TopLX(), -1.0f);
    EXPECT_EQ(s.Slot1TopRY(), 1.0f);
    EXPECT_EQ(s.Slot1BtmLY(), -1.0f);
    EXPECT_EQ(s.Slot1BtmRX(), 1.0f);
    EXPECT_EQ(s.Slot2Type(), 3000);
    // Zero is also the default, so this holds whether or not the file stores the column.
    EXPECT_EQ(s.Slot2X(), 0.0f);
    EXPECT_EQ(s.Slot2BtmRY(), -2.5f);
    // Reads the last slot again through the key lookup, which must reach the same row as the list.
    EXPECT_EQ(spots.ListByKey(50002)->Slot2BtmRY(), -2.5f);
}

TEST_F(FlatcBuffersTest, OddNamesAndEdgeValues) {
    auto cut = CutIns::GetRootAsCutIns(Load("cut_ins")).List(0).value();
    EXPECT_EQ(cut.Type(), 3);
    EXPECT_EQ(cut.BgId(), 0);
    EXPECT_EQ(cut.ConditionItem(), 10001);
    EXPECT_EQ(cut.Open1(), 1);
    EXPECT_EQ(cut.AnmL1(), "joy_1");
    EXPECT_EQ(cut.IsTalkL1(), 1);
    EXPECT_EQ(cut.IconL1(), 12);
    EXPECT_EQ(cut.EmoL1(), 4);
    // The R1 and R2 columns differ on purpose: null here and an empty string below, so mixing up
    // the two sides would be noticed.
    EXPECT_TRUE(cut.AnmR1().IsNull());
    EXPECT_EQ(cut.AnmR2(), "");
    // The value 2 shows that this column is read as a number and not reduced to a bool.
    EXPECT_EQ(cut.IsTalkR2(), 2);
    EXPECT_EQ(cut.EmoR2(), 1);

    auto texts = FlatBuffersExtension::ToList(Texts::GetRootAsTexts(Load("texts")));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Id(), 2);
    // The line break must arrive as one newline character, and the multibyte text around it
    // unchanged.
    EXPECT_EQ(texts[0].Ja(), "改行\n入り");
    EXPECT_TRUE(texts[0].En().IsNull());
    EXPECT_EQ(texts[1].En(), "");
    EXPECT_FALSE(texts[1].En().IsNull());
    EXPECT_EQ(texts[2].ZhTW(), "錯誤");

    auto missions = Missions::GetRootAsMissions(Load("missions"));
    EXPECT_TRUE(missions.ListByKey(7)->NoLimit());
    // Above the int32 maximum of 2147483647, so a 32-bit read would not return it.
    EXPECT_EQ(missions.ListByKey(7)->EndAt(), 4102444800);
    EXPECT_FALSE(missions.ListByKey(8)->NoLimit());
    EXPECT_EQ(missions.ListByKey(8)->EndAt(), 0);

    auto cost = Costs::GetRootAsCosts(Load("costs")).List(0).value();
    EXPECT_EQ(cost.NextcostLmr(), 10);
    // This is 2^31, one more than an int32 can hold; the value below comes close to the int64
    // maximum.
    EXPECT_EQ(cost.NextcostItem(), 2147483648);
    EXPECT_EQ(cost.NextcostSkill(), 9000000000000000000);

    auto costume = Costumes::GetRootAsCostumes(Load("costumes")).List(0).value();
    EXPECT_EQ(costume.Variation(), 2);
    EXPECT_EQ(costume.SkinName(), "uniform");
    EXPECT_EQ(costume.ShoesName2(), "");
    EXPECT_TRUE(costume.ShoesBack2().IsNull());

    auto items = Items::GetRootAsItems(Load("items"));
    EXPECT_EQ(items.ListByKey(10001)->IconFile(), "Item/icon_10001");
    // Found by key and present but empty, which must not be confused with a missing icon.
    EXPECT_EQ(items.ListByKey(20001)->IconFile(), "");

    auto accessory = Accessories::GetRootAsAccessories(Load("accessories")).List(0).value();
    EXPECT_EQ(accessory.AttachFingerA(), "00_finger_a");
    EXPECT_EQ(accessory.AttachFingerB(), "00_finger_b");
    EXPECT_EQ(accessory.Scale(), 0.5f);
    EXPECT_TRUE(accessory.DragFile().IsNull());

    auto code = ApiResultCodes::GetRootAsApiResultCodes(Load("api_result_codes")).ListByKey(99999).value();
    EXPECT_EQ(code.DialogType(), 1);
    EXPECT_EQ(code.ActionType(), 7);
    EXPECT_EQ(code.Button1(), "DIALOG_YES");
    EXPECT_EQ(code.Button2(), "");
    EXPECT_TRUE(code.ChangeScene().IsNull());
}

TEST_F(FlatcBuffersTest, ABufferOfAnotherTableIsNotAccepted) {
    // A texts file checked as a spots file: structure differs (string slots where floats are expected) and the
    // Verifier refuses it, or it reads as wrong but bounded values.
    auto buffer = Load("texts");
    // Both outcomes are acceptable, so nothing is asserted about the values. What must not happen
    // is another exception or a read outside the buffer.
    try {
        auto spots = Spots::GetRootAsSpots(buffer);
        for (const auto& row : FlatBuffersExtension::ToList(spots)) (void)row.BgFile();
    } catch (const Sys::InvalidDataException&) {
    }
    // Here rejection is certain: the root offset 1 leaves four zero bytes for the root, too few
    // for a table with a vtable.
    EXPECT_THROW(Spots::GetRootAsSpots(std::make_shared<const Bytes>(Bytes{1, 0, 0, 0, 0})), Sys::InvalidDataException);
}

TEST(TablesTest, BuildOperationsUnderTheirOwnNames) {
    // Rows built step by step and with Create, in an order other than their ids.
    flatbuffers::FlatBufferBuilder builder;
    std::vector<flatbuffers::Offset<Fb::Help>> rows;
    // Both strings are finished before StartHelp, because nothing else may be created until
    // EndHelp closes the row.
    auto desc = builder.CreateString("HELP_DESC_12");
    auto emptySprite = builder.CreateString("");
    auto start = Help::StartHelp(builder);
    Help::AddId(builder, 12);
    Help::AddGroup(builder, 1);
    Help::AddSkDesc(builder, desc);
    Help::AddSpriteName(builder, emptySprite);
    // Columns never added, such as Type, read back as 0 further down.
    rows.push_back(Help::EndHelp(builder, start));
    auto button = builder.CreateString("HELP_BTN_10");
    rows.push_back(Help::CreateHelp(builder, 10, 2, 1, button));
    // The trailing arguments are left out, so this row's strings are absent rather than empty.
    rows.push_back(Help::CreateHelp(builder, 11, 1, 1));

    // CreateListVector keeps the given order; CreateSortedVectorOf sorts by id.
    auto fileOrder = Helps::CreateListVector(builder, rows);
    auto sorted = Help::CreateSortedVectorOfHelp(builder, rows);
    // Two roots are written into one buffer, over the same rows but with different list vectors.
    // Finish can name only one of them, the sorted one.
    auto unsortedRoot = Helps::CreateHelps(builder, fileOrder);
    auto rootStart = Helps::StartHelps(builder);
    Helps::AddList(builder, sorted);
    auto sortedRoot = Helps::EndHelps(builder, rootStart);
    builder.Finish(sortedRoot);
    auto buffer = ToBuffer(builder);

    auto helps = Helps::GetRootAsHelps(buffer);
    auto list = FlatBuffersExtension::ToList(helps);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Id(), 10);  // the heading precedes its entries
    EXPECT_EQ(list[0].Type(), 2);
    EXPECT_EQ(list[0].SkButton(), "HELP_BTN_10");
    EXPECT_EQ(list[1].Id(), 11);
    EXPECT_TRUE(list[1].SpriteName().IsNull());
    EXPECT_EQ(list[2].Id(), 12);
    EXPECT_EQ(list[2].SkDesc(), "HELP_DESC_12");
    EXPECT_EQ(list[2].SpriteName(), "");
    EXPECT_EQ(list[2].Type(), 0);

    // The unsorted root lives in the same buffer; bind it by position.
    Helps unsorted;
    // Builder offsets count from the end of the buffer, so the position from the start is the size
    // minus the offset: with size 200 and offset 60 it is 140. GetSize must be read after Finish,
    // which still adds bytes at the front.
    unsorted.Assign(static_cast<int32_t>(builder.GetSize() - unsortedRoot.o), buffer);
    std::vector<int32_t> ids;
    for (const auto& row : FlatBuffersExtension::ToList(unsorted)) ids.push_back(row.Id());
    // The order in which the rows were pushed, untouched by the sorted vector beside it.
    EXPECT_EQ(ids, (std::vector<int32_t>{12, 10, 11}));

    // A list vector written element by element (the builder writes back to front).
    flatbuffers::FlatBufferBuilder manual;
    std::vector<flatbuffers::Offset<Fb::ShopItem>> items{ShopItem::CreateShopItem(manual, 1, 1, 14001, 500),
                                                         ShopItem::CreateShopItem(manual, 2, 1, 14001, 800)};
    // The count is given up front so that the builder can align the vector before any element is
    // pushed.
    ShopItems::StartListVector(manual, items.size());
    // Pushing in reverse leaves items[0] first in memory; going forward would store the list
    // reversed.
    for (auto it = items.rbegin(); it != items.rend(); ++it) manual.PushElement(*it);
    // EndVector writes the element count in front and must get the same number as StartListVector.
    ShopItems::ListVector vector(manual.EndVector(items.size()));
    manual.Finish(ShopItems::CreateShopItems(manual, vector));
    auto shop = FlatBuffersExtension::ToList(ShopItems::GetRootAsShopItems(ToBuffer(manual)));
    ASSERT_EQ(shop.size(), 2u);
    // The two prices differ, so a reversed list would fail here.
    EXPECT_EQ(shop[0].Val(), 500);
    EXPECT_EQ(shop[1].Val(), 800);
}

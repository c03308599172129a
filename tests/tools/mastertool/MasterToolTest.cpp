/*
 * Runs the master-data tool over small JSON sources and checks what comes back out. The tests
 * follow one path: a folder of sources becomes table files, these are packed into a zip, and the
 * zip may be encrypted into an archive; reading goes the other way, ending in the generated table
 * views. Tests that build from files put them in the fixture's own folder first, since the build
 * works on a whole folder. Refusals are checked by exception type, so changing what the tool
 * throws breaks these tests.
 */
#include "tools/mastertool/MasterTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "MasterData/Tables.h"
#include "framework/CryptoFileStream.h"
#include "framework/SaveUtility.h"

namespace fs = std::filesystem;
using namespace MasterData;

namespace {

class MasterToolTest : public ::testing::Test {
protected:
    // CLIENT_TEST_TMP takes the place of the system temp folder when set. The random suffix keeps
    // test processes running side by side from building each other's sources.
    void SetUp() override {
        const char* tmp = std::getenv("CLIENT_TEST_TMP");
        fs::path base = tmp ? fs::path(tmp) : fs::temp_directory_path();
        std::random_device random;
        _dir = base / ("mastertool-" + std::to_string(random()));
        fs::create_directories(_dir);
    }
    // Runs after a failed ASSERT as well, so a broken test leaves no folder behind.
    void TearDown() override { fs::remove_all(_dir); }

    // Binary mode keeps line ends and UTF-8 text byte for byte, which the key-file test relies on.
    // The temporary stream closes at the end of its statement, so the file is complete when the
    // path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        auto path = _dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Copies the bytes into a buffer of its own, so a view over it does not depend on the entry
    // list staying alive.
    static Buffer Share(const MasterTool::TableFile& file) { return std::make_shared<const Bytes>(file.Bytes); }

    // The result refers into the given list, which must outlive it. A missing name throws, which
    // fails the test with that name in the message.
    static const MasterTool::TableFile& Entry(const std::vector<MasterTool::TableFile>& entries, const std::string& name) {
        for (const auto& entry : entries) {
            if (entry.FileName == name) return entry;
        }
        throw std::runtime_error("no entry " + name);
    }

    fs::path _dir;
};

// The ids are out of order on purpose, and "en" appears once with text, once empty and once not at
// all, so one source covers both sorting and the difference between empty and null.
const char* TextsSource = R"({ "list": [
  { "id": 30, "text_key": "TAP_TO_START", "ja": "タップしてスタート", "en": "Tap to start", "zh_TW": "點擊開始" },
  { "id": 10, "text_key": "EMPTY_EN", "ja": "空", "en": "" },
  { "id": 20, "text_key": "NO_EN", "ja": "なし" }
] })";

}  // namespace

TEST_F(MasterToolTest, SourcesToZipToRowsReadByTheViews) {
    Write("texts.json", TextsSource);
    // 4294967296 is 2^32, one more than an unsigned 32-bit value can hold, so it survives only if
    // the column is 64 bits wide all the way through.
    Write("costs.json", R"({ "list": [ { "id": 2, "nextcost_lmr": 4294967296 }, { "id": 1, "nextcost_item": 5 } ] })");
    Write("missions.json", R"({ "list": [ { "id": 1, "no_limit": true, "end_at": 4102444800 } ] })");
    // Must be passed over without an error: the folder holds four files but gives three tables.
    Write("notes.txt", "not a source");

    auto tables = MasterTool::BuildFolder(_dir);
    ASSERT_EQ(tables.size(), 3u);
    // In the order of the file-name table, not of the folder.
    EXPECT_EQ(tables[0].FileName, "costs");
    EXPECT_EQ(tables[1].FileName, "missions");
    EXPECT_EQ(tables[2].FileName, "texts");

    auto zip = MasterTool::WriteZip(tables);
    auto entries = MasterTool::ReadZip(zip);
    ASSERT_EQ(entries.size(), 3u);

    auto texts = Texts::GetRootAsTexts(Share(Entry(entries, "texts")));
    auto rows = FlatBuffersExtension::ToList(texts);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Id(), 10);  // written in ascending id
    EXPECT_EQ(rows[0].En(), "");
    // A column written as "" stays an empty string, while one left out of the source reads as
    // null. Row 10 shows the first case and row 20, at index 1, the second.
    EXPECT_FALSE(rows[0].En().IsNull());
    EXPECT_TRUE(rows[1].En().IsNull());
    EXPECT_TRUE(rows[1].ZhTW().IsNull());
    EXPECT_EQ(rows[2].Ja(), "タップしてスタート");
    EXPECT_EQ(rows[2].En(), "Tap to start");
    EXPECT_EQ(rows[2].ZhTW(), "點擊開始");
    // The lookup goes by id, not by position: 30 is the first row of the source but the last in
    // the table.
    EXPECT_EQ(texts.ListByKey(30)->TextKey(), "TAP_TO_START");

    auto costs = Costs::GetRootAsCosts(Share(Entry(entries, "costs")));
    EXPECT_EQ(costs.ListByKey(2)->NextcostLmr(), 4294967296);
    EXPECT_EQ(costs.ListByKey(1)->NextcostItem(), 5);
    auto mission = Missions::GetRootAsMissions(Share(Entry(entries, "missions"))).List(0).value();
    EXPECT_TRUE(mission.NoLimit());
    EXPECT_EQ(mission.EndAt(), 4102444800);
}

// Compares two separate builds byte for byte, zip headers included, so the output may depend on
// nothing but the sources. The archive round trip below relies on this too.
TEST_F(MasterToolTest, TheSameSourcesGiveTheSameZip) {
    Write("texts.json", TextsSource);
    auto first = MasterTool::WriteZip(MasterTool::BuildFolder(_dir));
    auto second = MasterTool::WriteZip(MasterTool::BuildFolder(_dir));
    EXPECT_EQ(first, second);
}

TEST_F(MasterToolTest, BadSourcesAreRefused) {
    const auto& items = *FindTableByFileName("items");
    struct Case {
        const char* json;
        const char* why;
    };
    // Each case breaks a single rule, and c.why names it on failure. The third id, 4294967296, is
    // a proper JSON number but lies above the int32 maximum of 2147483647.
    for (const Case& c : {Case{R"({ "list": [ { "id": 1, "icon_file": "x" } ] })", "unknown column"},
                          Case{R"({ "list": [ { "id": "one" } ] })", "text in an int column"},
                          Case{R"({ "list": [ { "id": 4294967296 } ] })", "int32 out of range"},
                          Case{R"({ "list": [ { "id": 1 }, )", "cut short"},
                          Case{R"({ "rows": [] })", "no such field"}}) {
        EXPECT_THROW(MasterTool::BuildTable(items, c.json, "items.json"), Sys::FormatException) << c.why;
    }
    // A repeated id is well-formed JSON with bad content, hence the other exception type. The two
    // rows with id 1 are not neighbours, so comparing adjacent source rows would not find them.
    EXPECT_THROW(MasterTool::BuildTable(items, R"({ "list": [ { "id": 1 }, { "id": 2 }, { "id": 1 } ] })", "items.json"),
                 Sys::InvalidDataException);
    // Zero rows and no list at all are both tables.
    EXPECT_EQ(Items::GetRootAsItems(std::make_shared<const Bytes>(MasterTool::BuildTable(items, R"({ "list": [] })", "x")))
                  .ListLength(), 0);
    EXPECT_EQ(Items::GetRootAsItems(std::make_shared<const Bytes>(MasterTool::BuildTable(items, "{}", "x"))).ListLength(), 0);

    // The content "{}" was accepted just above, so this refusal can only come from the capital
    // letter in the file name.
    Write("Items.json", "{}");
    EXPECT_THROW(MasterTool::BuildFolder(_dir), Sys::ArgumentException);
    EXPECT_THROW(MasterTool::BuildFolder(_dir / "missing"), Sys::DirectoryNotFoundException);
}

TEST_F(MasterToolTest, ReadZipRefusesDamagedArchives) {
    Write("texts.json", TextsSource);
    Write("items.json", R"({ "list": [ { "id": 10001, "IconFile": "Item/icon_10001" } ] })");
    auto zip = MasterTool::WriteZip(MasterTool::BuildFolder(_dir));

    EXPECT_THROW(MasterTool::ReadZip(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}), Sys::InvalidDataException);
    EXPECT_THROW(MasterTool::ReadZip(Bytes()), Sys::InvalidDataException);
    // A zip keeps its directory at the end, so the first half has lost it.
    Bytes half(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(zip.size() / 2));
    EXPECT_THROW(MasterTool::ReadZip(half), Sys::InvalidDataException);
    // A flipped bit inside the first entry's compressed data (after its 30-byte header and name "items").
    Bytes flipped = zip;
    // Offset 37 is the third byte of the compressed data. The sizes and the directory stay intact,
    // so the damage shows only when the entry is unpacked or its checksum compared.
    flipped[30 + 5 + 2] ^= 0x10;
    EXPECT_THROW(MasterTool::ReadZip(flipped), Sys::InvalidDataException);
}

TEST_F(MasterToolTest, ListShowsRowsAndFlagsWhatItCannotRead) {
    Write("texts.json", TextsSource);
    auto tables = MasterTool::BuildFolder(_dir);
    // Two kinds of unreadable entry: a name that belongs to no table, and a path ending in a known
    // table name whose three bytes are no table. Neither may stop the listing of the others.
    tables.push_back({"readme", Bytes{'h', 'i'}});
    tables.push_back({"sub/items", Bytes{1, 2, 3}});
    auto text = MasterTool::ListTables(MasterTool::ReadZip(MasterTool::WriteZip(tables)));
    EXPECT_NE(text.find("# texts (Texts): 3 rows"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("text_key": "TAP_TO_START")"), std::string::npos) << text;
    EXPECT_NE(text.find("タップしてスタート"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("en": "")"), std::string::npos) << text;
    EXPECT_NE(text.find("# readme: no table, skipped"), std::string::npos) << text;
    EXPECT_NE(text.find("# sub/items: damaged table file"), std::string::npos) << text;
    // Rows come in file order: ids 10, 20, 30.
    EXPECT_LT(text.find("EMPTY_EN"), text.find("NO_EN"));
    // A key that is absent gives npos, the largest value, so a missing NO_EN fails here even
    // though it would pass the line above.
    EXPECT_LT(text.find("NO_EN"), text.find("TAP_TO_START"));
}

TEST_F(MasterToolTest, ArchiveRoundTripThroughTheContainer) {
    Write("texts.json", TextsSource);
    Write("items.json", R"({ "list": [ { "id": 10001, "IconFile": "Item/icon_10001" } ] })");
    auto archive = MasterTool::BuildArchive(_dir, Sys::NullableString("server key"));
    // Salt, IV, then whole blocks.
    ASSERT_GE(archive.size(), 32u + 16u);
    EXPECT_EQ((archive.size() - 32) % 16, 0u);

    auto zip = MasterTool::Decrypt(archive, Sys::NullableString("server key"));
    // The archive's zip is compared with one built afresh, which works because equal sources give
    // equal zips.
    EXPECT_EQ(zip, MasterTool::WriteZip(MasterTool::BuildFolder(_dir)));
    auto entries = MasterTool::ReadZip(zip);
    auto items = Items::GetRootAsItems(Share(Entry(entries, "items")));
    EXPECT_EQ(items.ListByKey(10001)->IconFile(), "Item/icon_10001");

    // Another key does not give the zip back: the padding check fails, or what comes out is no zip.
    bool refused = false;
    // With a wrong key the last block can end in valid padding by chance. Decrypt then returns
    // garbage and ReadZip has to refuse it, so either exception counts.
    try {
        MasterTool::ReadZip(MasterTool::Decrypt(archive, Sys::NullableString("other key")));
    } catch (const Sys::CryptographicException&) {
        refused = true;
    } catch (const Sys::InvalidDataException&) {
        refused = true;
    }
    EXPECT_TRUE(refused);

    // An empty key is the container's default pass phrase, as for the game's loader.
    auto byDefault = MasterTool::BuildArchive(_dir, Sys::NullableString(""));
    // The comparison is with the zip from the first archive: the key affects the encryption only,
    // not the zip inside.
    EXPECT_EQ(MasterTool::Decrypt(byDefault, Sys::NullableString()), zip);
    EXPECT_EQ(MasterTool::Decrypt(byDefault, Sys::NullableString(std::string(Orvane::CryptoFileStream::DummyString))), zip);
}

TEST_F(MasterToolTest, LocalMasterReadByTheSaveStore) {
    auto source = Write("local_texts.json", R"({ "list": [
      { "id": 1, "text_key": "TAP_TO_START", "ja": "タップ", "en": "Tap", "zh_TW": "點擊" } ] })");
    auto path = _dir / "local_texts";
    // The local table takes another way than the archive: it is written as a single file that
    // SaveUtility can load, with no zip around it.
    MasterTool::WriteFileBytes(path, MasterTool::BuildLocalMaster(source));

    auto bytes = Orvane::SaveUtility::LoadBinaryWithPath(path.string());
    auto texts = LocalTexts::GetRootAsLocalTexts(std::make_shared<const Bytes>(std::move(bytes)));
    EXPECT_EQ(texts.List(0)->ZhTW(), "點擊");

    auto listing = MasterTool::ListFile(path, Sys::NullableString());
    EXPECT_NE(listing.find("# local_texts (LocalTexts): 1 row"), std::string::npos) << listing;
}

TEST_F(MasterToolTest, KeyFileGivesItsFirstLine) {
    // The carriage return is dropped along with the line feed; left in, it would become part of
    // the pass phrase. The next check shows that a last line without a line end counts as well.
    EXPECT_EQ(MasterTool::ReadKeyFile(Write("key", "s3cret phrase\r\nsecond line\n")), "s3cret phrase");
    EXPECT_EQ(MasterTool::ReadKeyFile(Write("key2", "no line end")), "no line end");
    EXPECT_THROW(MasterTool::ReadKeyFile(_dir / "missing"), Sys::FileNotFoundException);
}

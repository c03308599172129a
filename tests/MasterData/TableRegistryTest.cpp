/*
 * Checks the registry that ties each table's file name to its root type, row type, schema and
 * verifier. One test walks Tables() and requires both lookups and the file name dictionary to
 * agree with it; the other feeds verifiers sound, damaged and empty buffers.
 */
#include "MasterData/TableRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MasterData/Tables.h"
#include "tests/MasterData/TestBuffers.h"

using namespace MasterData;

TEST(TableRegistryTest, ThirtyThreeTablesInFileNameTableOrder) {
    const auto& tables = Tables();
    ASSERT_EQ(tables.size(), 33u);
    EXPECT_EQ(tables.front().FileName, "accessories");
    // File and type names need not resemble each other, so a lookup cannot derive one from the
    // other.
    EXPECT_EQ(tables[3].FileName, "consumable_items");
    EXPECT_EQ(tables[3].RootTypeName, "Friends");
    EXPECT_EQ(tables[3].RowTypeName, "Friend");
    EXPECT_EQ(tables[22].FileName, "passport_rewards");
    EXPECT_EQ(tables[22].RootTypeName, "passport_reward");
    EXPECT_EQ(tables[31].FileName, "texts");
    EXPECT_EQ(tables.back().FileName, "classmate_items");

    std::set<std::string_view> names;
    for (const auto& table : tables) {
        // insert reports false in `second` for a name already seen, so duplicates fail here. The
        // lookups below must return the address of the registry's own element, not of a copy.
        EXPECT_TRUE(names.insert(table.FileName).second) << table.FileName;
        EXPECT_EQ(FindTableByFileName(table.FileName), &table);
        EXPECT_EQ(FindTableByRootType(table.RootType), &table);
        EXPECT_FALSE(table.Schema.empty());
    }
    // File names match exactly: case counts and no extension is allowed. A miss gives null, not an
    // exception.
    EXPECT_EQ(FindTableByFileName("Items"), nullptr);
    EXPECT_EQ(FindTableByFileName("items.bin"), nullptr);
    EXPECT_EQ(FindTableByRootType(typeid(EventBuffs)), nullptr);

    const auto& dictionary = FileNameDictionary();
    ASSERT_EQ(dictionary.size(), 33u);
    EXPECT_EQ(dictionary[15].first, std::type_index(typeid(Items)));
    EXPECT_EQ(dictionary[15].second, MasterDataConstants::ItemsFileName);
    EXPECT_EQ(MasterDataConstants::FriendsFileName, "consumable_items");
    EXPECT_EQ(MasterDataConstants::passport_rewardFileName, "passport_rewards");
    EXPECT_EQ(MasterDataConstants::LoginBonussFileName, "login_bonuss");
    EXPECT_EQ(Items::FullName, "MasterData.Items");
}

TEST(TableRegistryTest, VerifiersAcceptTheirOwnTablesAndRefuseDamage) {
    flatbuffers::FlatBufferBuilder builder;
    auto key = builder.CreateString("KEY");
    std::vector<flatbuffers::Offset<Fb::Text>> rows{CreateText(builder, 1, key)};
    builder.Finish(CreateTexts(builder, CreateSortedVectorOfText(builder, rows)));
    auto texts = MasterDataTest::ToBuffer(builder);

    EXPECT_NO_THROW(VerifyTableFile("texts", *texts));
    EXPECT_NO_THROW(VerifyTableFile("local_texts", *texts));  // the same layout
    // An unknown table name is a bad argument; bad bytes are invalid data.
    EXPECT_THROW(VerifyTableFile("nothing", *texts), Sys::ArgumentException);
    EXPECT_THROW(VerifyTableFile("texts", std::span<const uint8_t>()), Sys::InvalidDataException);
    // The key string was written first and therefore sits at the end, so the cut removes its three
    // letters and terminator.
    Bytes cut(texts->begin(), texts->end() - 4);
    EXPECT_THROW(VerifyTableFile("texts", cut), Sys::InvalidDataException);
    Bytes offsetOut = *texts;
    offsetOut[0] = 0xF0;  // root offset beyond the end
    EXPECT_THROW(VerifyTableFile("texts", offsetOut), Sys::InvalidDataException);

    // Every table accepts a root without rows.
    for (const auto& table : Tables()) {
        // An untyped table without fields serves for every root type, as the list column may be
        // absent.
        flatbuffers::FlatBufferBuilder empty;
        auto start = empty.StartTable();
        empty.Finish(flatbuffers::Offset<void>(empty.EndTable(start)));
        Bytes bytes(empty.GetBufferPointer(), empty.GetBufferPointer() + empty.GetSize());
        EXPECT_NO_THROW(table.Verify(bytes)) << table.FileName;
    }
}

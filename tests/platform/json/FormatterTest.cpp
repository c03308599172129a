#include "platform/json/Formatter.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "tests/platform/json/TestModels.h"

namespace {

using namespace JsonTest;

// A hand-written formatter, to see which resolver of a chain served a type.
class ItemAsNumberFormatter final : public Json::IJsonFormatter<Item> {
public:
    void Serialize(Json::JsonWriter& writer, const Item& value, const Json::IJsonFormatterResolver&) const override {
        writer.WriteInt32(value.ItemId);
    }
    Item Deserialize(Json::JsonReader& reader, const Json::IJsonFormatterResolver&) const override {
        Item item;
        item.ItemId = reader.ReadInt32();
        return item;
    }
};

struct NumberTable final : Json::TableResolver {
    NumberTable() { Add<ItemAsNumberFormatter>(); }
};
struct ObjectTable final : Json::TableResolver {
    ObjectTable() { Add<ItemFormatter>(); }
};

TEST(FormatterTest, FirstResolverOfTheChainServesAType) {
    const NumberTable numbers;
    const ObjectTable objects;
    const Json::CompositeResolver numbersFirst({&numbers, &objects, &Json::BuiltinResolver::Instance()});
    const Json::CompositeResolver objectsFirst({&objects, &numbers, &Json::BuiltinResolver::Instance()});
    std::vector<std::shared_ptr<Item>> list{std::make_shared<Item>(Item{1, 2, 3}), nullptr};
    // Nested values find their formatters through the chain in use.
    EXPECT_EQ(Json::Serialize(list, numbersFirst), "[2,null]");
    EXPECT_EQ(Json::Serialize(list, objectsFirst), R"([{"id":1,"item_id":2,"item_count":3},null])");
    EXPECT_EQ(Json::Deserialize<std::vector<std::shared_ptr<Item>>>("[7]", numbersFirst)[0]->ItemId, 7);
}

TEST(FormatterTest, FormattersAreMadeOncePerResolverAndType) {
    const ObjectTable table;
    const auto* first = table.GetFormatter<Item>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(table.GetFormatter<Item>(), first);
    EXPECT_EQ(table.GetFormatter<Account>(), nullptr);  // not in the table, and stays so
    EXPECT_EQ(table.GetFormatter<Account>(), nullptr);
    const auto& builtin = Json::BuiltinResolver::Instance();
    EXPECT_EQ(builtin.GetFormatter<std::vector<std::int32_t>>(), builtin.GetFormatter<std::vector<std::int32_t>>());
    EXPECT_EQ(builtin.GetFormatter<Item>(), nullptr);
}

TEST(FormatterTest, DefaultResolverAndRegistry) {
    EXPECT_EQ(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    EXPECT_EQ(Json::ResolverRegistry::Find("TestGeneratedResolver"), nullptr);
    Json::ResolverRegistry::Register("TestGeneratedResolver", &TestResolver);
    const Json::IJsonFormatterResolver* found = Json::ResolverRegistry::Find("TestGeneratedResolver");
    ASSERT_EQ(found, &TestResolver());

    auto chain = std::make_shared<Json::CompositeResolver>(
        std::vector<const Json::IJsonFormatterResolver*>{found, &Json::BuiltinResolver::Instance()});
    Json::SetDefaultResolver(chain);
    EXPECT_EQ(Json::Serialize(Item{1, 2, 3}), R"({"id":1,"item_id":2,"item_count":3})");
    EXPECT_EQ(Json::Deserialize<Item>(R"({"item_count":5})").ItemCount, 5);

    Json::SetDefaultResolver(nullptr);
    Json::ResolverRegistry::Unregister("TestGeneratedResolver");
    EXPECT_EQ(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    EXPECT_EQ(Json::ResolverRegistry::Find("TestGeneratedResolver"), nullptr);
    EXPECT_THROW(Json::Serialize(Item{}), Json::FormatterNotRegisteredException);
}

}  // namespace

/*
 * Tests how resolvers supply JSON formatters: precedence in a chain, lookup for nested types,
 * reuse of instances, and the default resolver with its registry. Small tables offer competing
 * formatters for the same type, so the JSON text shows which one was used. Most calls pass their
 * chain explicitly; those without one use the default resolver, which is global state, so the test
 * that replaces it has to put it back.
 */
#include "platform/json/Formatter.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "tests/platform/json/TestModels.h"

namespace {

using namespace JsonTest;

// A hand-written formatter, to see which resolver of a chain served a type.
class ItemAsNumberFormatter final : public Json::IJsonFormatter<Item> {
public:
    // Writes ItemId alone, which cannot be confused with the object form of ItemFormatter.
    void Serialize(Json::JsonWriter& writer, const Item& value, const Json::IJsonFormatterResolver&) const override {
        writer.WriteInt32(value.ItemId);
    }
    Item Deserialize(Json::JsonReader& reader, const Json::IJsonFormatterResolver&) const override {
        Item item;
        item.ItemId = reader.ReadInt32();
        return item;
    }
};

// This table and ObjectTable both serve Item, so in a chain with both the order decides.
struct NumberTable final : Json::TableResolver {
    NumberTable() { Add<ItemAsNumberFormatter>(); }
};
struct ObjectTable final : Json::TableResolver {
    ObjectTable() { Add<ItemFormatter>(); }
};

TEST(FormatterTest, FirstResolverOfTheChainServesAType) {
    const NumberTable numbers;
    const ObjectTable objects;
    // The built-in resolver comes last and supplies the vector and pointer formatters, which then
    // ask the chain for Item.
    const Json::CompositeResolver numbersFirst({&numbers, &objects, &Json::BuiltinResolver::Instance()});
    const Json::CompositeResolver objectsFirst({&objects, &numbers, &Json::BuiltinResolver::Instance()});
    // The fields are Id, ItemId and ItemCount, so the number form of the first element is 2. The
    // null never reaches an Item formatter.
    std::vector<std::shared_ptr<Item>> list{std::make_shared<Item>(Item{1, 2, 3}), nullptr};
    // Nested values find their formatters through the chain in use.
    EXPECT_EQ(Json::Serialize(list, numbersFirst), "[2,null]");
    EXPECT_EQ(Json::Serialize(list, objectsFirst), R"([{"id":1,"item_id":2,"item_count":3},null])");
    EXPECT_EQ(Json::Deserialize<std::vector<std::shared_ptr<Item>>>("[7]", numbersFirst)[0]->ItemId, 7);
}

// A chain may serve the pointer type of a list's elements itself; lists then use that formatter for each
// element, nulls included.
class PointerAsIdFormatter final : public Json::IJsonFormatter<std::shared_ptr<Item>> {
public:
    void Serialize(Json::JsonWriter& writer, const std::shared_ptr<Item>& value,
                   const Json::IJsonFormatterResolver&) const override {
        // Null elements arrive here as well, so the pointer is tested before use; -1 stands for
        // null.
        writer.WriteInt32(value ? value->Id : -1);
    }
    std::shared_ptr<Item> Deserialize(Json::JsonReader& reader, const Json::IJsonFormatterResolver&) const override {
        const std::int32_t id = reader.ReadInt32();
        // The counterpart of writing -1: a negative id becomes null. Only Id is in the JSON, so
        // the other fields are set to 0.
        return id < 0 ? nullptr : std::make_shared<Item>(Item{id, 0, 0});
    }
};
struct PointerTable final : Json::TableResolver {
    PointerTable() { Add<PointerAsIdFormatter>(); }
};

TEST(FormatterTest, AListUsesTheChainsFormatterOfItsElementPointerWhenThereIsOne) {
    const PointerTable pointers;
    const ObjectTable objects;
    // The pointer table serves the whole element type, so the Item formatter from objects is not
    // used for these lists.
    const Json::CompositeResolver chain({&pointers, &objects, &Json::BuiltinResolver::Instance()});
    std::vector<std::shared_ptr<Item>> list{std::make_shared<Item>(Item{4, 2, 3}), nullptr, std::make_shared<Item>(Item{9, 0, 0})};
    EXPECT_EQ(Json::Serialize(list, chain), "[4,-1,9]");
    const auto read = Json::Deserialize<std::vector<std::shared_ptr<Item>>>("[5,-1]", chain);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Id, 5);
    EXPECT_EQ(read[1], nullptr);
    // Without it, the built-in pointer formatter: objects and nulls.
    const Json::CompositeResolver plain({&objects, &Json::BuiltinResolver::Instance()});
    EXPECT_EQ(Json::Serialize(list, plain), R"([{"id":4,"item_id":2,"item_count":3},null,{"id":9,"item_id":0,"item_count":0}])");
    const auto back = Json::Deserialize<std::vector<std::shared_ptr<Item>>>(Json::Serialize(list, plain), plain);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1], nullptr);
    // Compared as text, because the lists hold shared pointers, whose equality compares addresses
    // and not items.
    EXPECT_EQ(Json::Serialize(back, plain), Json::Serialize(list, plain));
}

TEST(FormatterTest, FormattersAreMadeOncePerResolverAndType) {
    const ObjectTable table;
    const auto* first = table.GetFormatter<Item>();
    ASSERT_NE(first, nullptr);
    // The same address shows that the second lookup reused the first formatter.
    EXPECT_EQ(table.GetFormatter<Item>(), first);
    EXPECT_EQ(table.GetFormatter<Account>(), nullptr);  // not in the table, and stays so
    EXPECT_EQ(table.GetFormatter<Account>(), nullptr);
    const auto& builtin = Json::BuiltinResolver::Instance();
    // Formatters for composed types such as vectors are kept in the same way.
    EXPECT_EQ(builtin.GetFormatter<std::vector<std::int32_t>>(), builtin.GetFormatter<std::vector<std::int32_t>>());
    EXPECT_EQ(builtin.GetFormatter<Item>(), nullptr);
}

TEST(FormatterTest, DefaultResolverAndRegistry) {
    // The test starts from the built-in default and an unregistered name; state left behind by
    // another test would fail here.
    EXPECT_EQ(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    EXPECT_EQ(Json::ResolverRegistry::Find("TestGeneratedResolver"), nullptr);
    // Registers the function, not a resolver object; Find then yields the address of the resolver
    // it returns.
    Json::ResolverRegistry::Register("TestGeneratedResolver", &TestResolver);
    const Json::IJsonFormatterResolver* found = Json::ResolverRegistry::Find("TestGeneratedResolver");
    ASSERT_EQ(found, &TestResolver());

    auto chain = std::make_shared<Json::CompositeResolver>(
        std::vector<const Json::IJsonFormatterResolver*>{found, &Json::BuiltinResolver::Instance()});
    // From here on, calls without a resolver argument go through this chain.
    Json::SetDefaultResolver(chain);
    EXPECT_EQ(Json::Serialize(Item{1, 2, 3}), R"({"id":1,"item_id":2,"item_count":3})");
    // Keys may be missing from the JSON; the one that is present is still read.
    EXPECT_EQ(Json::Deserialize<Item>(R"({"item_count":5})").ItemCount, 5);

    // Null brings back the built-in resolver.
    Json::SetDefaultResolver(nullptr);
    Json::ResolverRegistry::Unregister("TestGeneratedResolver");
    EXPECT_EQ(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    EXPECT_EQ(Json::ResolverRegistry::Find("TestGeneratedResolver"), nullptr);
    // The built-in resolver alone has no formatter for Item, so serializing throws and writes no
    // fallback.
    EXPECT_THROW(Json::Serialize(Item{}), Json::FormatterNotRegisteredException);
}

}  // namespace

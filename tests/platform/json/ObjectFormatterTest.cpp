/*
 * Pins how models pass between C++ objects and JSON by way of formatters that a resolver supplies.
 * Write and Read use the resolver of the test models, and the tests compare the text, the members
 * or the exception. Writing puts out every member in a fixed order, nulls included; reading
 * accepts keys in any order and leaves members without a key as the constructor set them. The last
 * tests pass their own resolvers and show that a type without a formatter gives
 * FormatterNotRegisteredException, not a parse error.
 */
#include "platform/json/ObjectFormatter.h"

#include <gtest/gtest.h>

#include "tests/platform/json/TestModels.h"

namespace {

using namespace JsonTest;

template <class T>
std::string Write(const T& value) {
    return Json::Serialize(value, TestResolver());
}
// T appears only in the return type, so each caller has to name it, as in Read<Account>(json).
template <class T>
T Read(std::string_view json) {
    return Json::Deserialize<T>(json, TestResolver());
}

TEST(ObjectFormatterTest, AllDefaultModelWritesEveryKeyInOrder) {
    EXPECT_EQ(Write(Account{}),
              R"({"user_id":0,"nickname":null,"tutorial_sequence":0,"heart_count":0,"tutorial":false,"state":null,)"
              R"("connect_auth_type_list":null,"favourite":null,"items":null})");
    // A model without members has no first key to bring the opening brace along, so this case has
    // to produce both braces by itself.
    EXPECT_EQ(Write(Empty{}), "{}");
}

TEST(ObjectFormatterTest, FullModelRoundTrips) {
    Account a;
    a.UserId = -12;
    a.Nickname = "名前\n\"q\"";
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. If the member
    // passed through a double on either way, it would come back as 9007199254740992.
    a.Sequence = 9007199254740993;
    a.HeartCount = 12.5;
    a.Tutorial = true;
    a.State = 3;
    a.AuthTypes = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 3});
    a.Favourite = std::make_shared<Item>(Item{1, 2, 3});
    a.Items = std::make_shared<std::vector<std::shared_ptr<Item>>>();
    a.Items->push_back(std::make_shared<Item>(Item{4, 5, 6}));
    // A null element inside a list has to survive as null and keep its place.
    a.Items->push_back(nullptr);
    const std::string json = Write(a);
    EXPECT_EQ(json,
              R"({"user_id":-12,"nickname":"名前\n\"q\"","tutorial_sequence":9007199254740993,"heart_count":12.5,)"
              R"("tutorial":true,"state":3,"connect_auth_type_list":[0,3],"favourite":{"id":1,"item_id":2,)"
              R"("item_count":3},"items":[{"id":4,"item_id":5,"item_count":6},null]})");
    const Account b = Read<Account>(json);
    // The copy is compared by writing it again; equal text stands for equal members.
    EXPECT_EQ(Write(b), json);
    // Stops the test on a wrong size, since the next line indexes the list.
    ASSERT_EQ(b.Items->size(), 2u);
    EXPECT_EQ((*b.Items)[1], nullptr);
}

TEST(ObjectFormatterTest, EmptyObjectKeepsConstructorValues) {
    const Account a = Read<Account>("{}");
    EXPECT_EQ(Write(a), Write(Account{}));
    // Defaults has constructor values that are not zero, so this tells members left alone apart
    // from members reset. The spaces check that white space inside and around an empty object is
    // taken.
    const Defaults d = Read<Defaults>(" { } ");
    EXPECT_EQ(d.Count, 7);
    EXPECT_EQ(d.Name, "preset");
}

TEST(ObjectFormatterTest, NullsReadAsNullWhereTheTypeHoldsNull) {
    const Account a = Read<Account>(
        R"({"nickname":null,"state":null,"connect_auth_type_list":null,"favourite":null,"items":[null,{"id":1}]})");
    EXPECT_TRUE(a.Nickname.IsNull());
    EXPECT_FALSE(a.State.has_value());
    EXPECT_EQ(a.AuthTypes, nullptr);
    EXPECT_EQ(a.Favourite, nullptr);
    // Stops here when the list is null, as the lines below dereference it.
    ASSERT_NE(a.Items, nullptr);
    ASSERT_EQ(a.Items->size(), 2u);
    EXPECT_EQ((*a.Items)[0], nullptr);
    EXPECT_EQ((*a.Items)[1]->Id, 1);
    // Empty is not null: an empty string and an empty list have to come back as present values.
    const Account e = Read<Account>(R"({"nickname":"","connect_auth_type_list":[]})");
    EXPECT_EQ(e.Nickname, "");
    ASSERT_NE(e.AuthTypes, nullptr);
    EXPECT_TRUE(e.AuthTypes->empty());
}

// JSON null for a member whose type cannot hold null leaves the constructor's value.
TEST(ObjectFormatterTest, NullIntoNonNullableMemberKeepsConstructorValue) {
    // Each member starts at something other than the zero value of its type, so overwriting or
    // clearing one on null would show in the checks.
    const Defaults d = Read<Defaults>(R"({"count":null,"rate":null,"flag":null,"name":null,"plain":null})");
    EXPECT_EQ(d.Count, 7);
    EXPECT_EQ(d.Rate, 1.5);
    EXPECT_TRUE(d.Flag);
    EXPECT_EQ(d.Name, "preset");
    EXPECT_EQ(d.Plain, (std::vector<std::int32_t>{1, 2}));
    // Outside a member there is nothing to keep: null is the wrong kind.
    EXPECT_THROW(Read<std::vector<std::int32_t>>("[1,null]"), Json::JsonParseException);
    EXPECT_THROW(Read<std::int32_t>("null"), Json::JsonParseException);
    EXPECT_THROW(Read<Item>("null"), Json::JsonParseException);
    // The same text that is refused for a plain Item is valid here, because the pointer can hold
    // null.
    EXPECT_EQ(Read<std::shared_ptr<Item>>("null"), nullptr);
}

// Names are compared exactly, by case and by full length. In the row with nested unknown keys,
// user_id also occurs inside x with 3 and inside y with 1; both belong to skipped values, so the
// outer 2 must remain.
TEST(ObjectFormatterTest, KeyMatchingTable) {
    struct Case {
        const char* json;
        std::int32_t userId;
        std::int32_t itemCount;  // of "favourite", -1 when null
        const char* why;
    };
    const Case cases[] = {
        {R"({"favourite":{"item_count":2},"user_id":5})", 5, 2, "any order"},
        {R"({"user_id":1,"user_id":9})", 9, -1, "repeated key keeps the last value"},
        {R"({"USER_ID":1,"User_Id":2})", 0, -1, "case-different keys are unknown"},
        {R"({"user\u005fid":4})", 0, -1, "an escaped name does not match"},
        {R"({"x":{"user_id":3,"a":[1,{"b":[]}]},"user_id":2,"y":[{"user_id":1}]})", 2, -1,
         "unknown keys with nested values are skipped"},
        {R"({"favourite":{"zz":{},"item_count":4,"item_count":6},"unknown":null})", 0, 6,
         "nested model: unknown and repeated keys"},
        {" {\n\t\"user_id\" : 3 ,\r\n \"favourite\" : null } ", 3, -1, "white space between tokens"},
        {R"({"user_idx":1,"user_i":2,"":3})", 0, -1, "prefixes and extensions do not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Account a = Read<Account>(c.json);
        EXPECT_EQ(a.UserId, c.userId);
        // The pointer is empty both when the key is absent and when its value is null, so -1
        // stands for either.
        EXPECT_EQ(a.Favourite ? a.Favourite->ItemCount : -1, c.itemCount);
    }
}

TEST(ObjectFormatterTest, WrongKindsAndRangesAreParseErrors) {
    // Three kinds of error: a wrong token for the member's type, a number its type cannot take,
    // and broken structure around good members. 1e2 equals 100 but is refused for its notation. In
    // the last row the model is already complete when the x is met, so the whole text has to be
    // checked to its end.
    const char* cases[] = {
        R"([])",                               // array for a model
        R"({"user_id":"1"})",                  // text for a number
        R"({"user_id":1.5})",                  // fraction for an int32
        R"({"user_id":1e2})",                  // exponent for an int32
        R"({"user_id":2147483648})",           // above int32
        R"({"user_id":-2147483649})",          // below int32
        R"({"tutorial_sequence":9223372036854775808})",  // above int64
        R"({"tutorial":1})",                   // number for a bool
        R"({"nickname":5})",                   // number for a string
        R"({"state":"x"})",                    // text for an optional int
        R"({"connect_auth_type_list":{}})",    // object for a list
        R"({"favourite":[]})",                 // array for a nested model
        R"({"items":[1]})",                    // number for a list element model
        R"({"heart_count":1e400})",            // above double
        R"({"user_id":1,})",                   // trailing comma
        R"({"user_id" 1})",                    // missing colon
        R"({"user_id":1)",                     // unterminated
        R"({"user_id":1}x)",                   // trailing data
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Read<Account>(json), Json::JsonParseException);
    }
}

TEST(ObjectFormatterTest, PreEncodedKeysAndKeyMap) {
    const AccountFormatter formatter;
    // Stops the test on a wrong count before the keys are indexed.
    ASSERT_EQ(formatter.StringByteKeys().size(), 9u);
    // Each stored key includes the punctuation around it: the first has the opening brace, later
    // ones a comma, and both the quotes and colon. The pieces therefore fit together only when
    // written in member order.
    EXPECT_EQ(formatter.StringByteKeys()[0], "{\"user_id\":");
    EXPECT_EQ(formatter.StringByteKeys()[1], ",\"nickname\":");
    // The index is the member's position in that same order, counted from zero, so the ninth key
    // gives 8.
    EXPECT_EQ(formatter.IndexOf("items"), 8u);
    EXPECT_EQ(formatter.IndexOf("Items"), Json::KeyMap::NotFound);
}

TEST(ObjectFormatterTest, MapsBytesAndDoubleLists) {
    Holder h;
    h.Names[-1] = "minus";
    h.Names[20] = nullptr;
    // Bytes 0, 1 and 2 form the whole group AAEC. The two left over, 250 and 251, give the six-bit
    // values 62, 47 and 44, that is +vs, and one = fills the group.
    h.Crypt = std::vector<std::uint8_t>{0, 1, 2, 250, 251};
    h.Values = {100, 0.5, 1e15, 1e-5};
    const std::string json = Write(h);
    EXPECT_EQ(json, R"({"names":{"-1":"minus","20":null},"crypt":"AAEC+vs=","values":[100,0.5,1E+15,1E-5]})");
    const Holder back = Read<Holder>(json);
    EXPECT_EQ(back.Names, h.Names);
    EXPECT_EQ(back.Crypt, h.Crypt);
    EXPECT_EQ(back.Values, h.Values);
    EXPECT_FALSE(Read<Holder>(R"({"crypt":null})").Crypt.has_value());
    // Every length of tail, after whole groups.
    for (std::size_t length = 0; length < 40; ++length) {
        Holder bytes;
        bytes.Crypt = std::vector<std::uint8_t>(length);
        // The bytes vary and wrap at 256: index 7 gives 270, stored as 14.
        for (std::size_t i = 0; i < length; ++i) (*bytes.Crypt)[i] = static_cast<std::uint8_t>(i * 37 + 11);
        EXPECT_EQ(Read<Holder>(Write(bytes)).Crypt, bytes.Crypt) << length;
    }
    // A repeated map key follows the rule for members: the last value wins.
    EXPECT_EQ(Read<Holder>(R"({"names":{"1":"a","1":"b"}})").Names.at(1), "b");
    // The map keys fail as no number, for a leading zero, and for being 2 to the power 32, which
    // would wrap to 0 in 32 bits. The base64 texts fail for an incomplete group, padding inside a
    // group, a space, data after padding, the - and _ of the URL alphabet, a foreign character,
    // and more than two padding signs.
    for (const char* bad : {R"({"names":{"x":"a"}})", R"({"names":{"01":"a"}})", R"({"names":{"4294967296":"a"}})",
                            R"({"crypt":"AAE"})", R"({"crypt":"A=AA"})", R"({"crypt":"AA AA"})",
                            R"({"crypt":"AA==AAAA"})", R"({"crypt":"AAAA-_AA"})", R"({"crypt":"AAAAAAA!"})",
                            R"({"crypt":"AAAA===="})", R"({"crypt":"AAAAA==="})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Read<Holder>(bad), Json::JsonParseException);
    }
}

TEST(ObjectFormatterTest, MissingFormatterIsReported) {
    struct Unknown {
        int X = 0;
    };
    EXPECT_THROW(Json::Serialize(Unknown{}, TestResolver()), Json::FormatterNotRegisteredException);
    // The text is a valid empty object, so the error comes from the lookup of the formatter and
    // not from parsing.
    EXPECT_THROW(Json::Deserialize<Unknown>("{}", TestResolver()), Json::FormatterNotRegisteredException);
    // The built-in resolver alone does not know models.
    EXPECT_THROW(Json::Serialize(Item{}, Json::BuiltinResolver::Instance()), Json::FormatterNotRegisteredException);
}

// A member of a type that no resolver serves fails when written, and when read with its key present.
struct WithUntyped {
    std::int32_t Id = 0;
    std::any Payload;
};
// Ties each JSON key to its member and yields the WithUntypedFormatter registered below. A member
// type without a formatter still compiles, because the lookup happens at run time.
JSON_FORMATTER(WithUntyped,
    ("id", Id),
    ("payload", Payload))

TEST(ObjectFormatterTest, UntypedMemberHasNoFormatter) {
    struct Table final : Json::TableResolver {
        Table() { Add<WithUntypedFormatter>(); }
    } table;
    // The chain is given addresses, so the table is declared first and outlives it. The table
    // serves the model and the built-in resolver its int32 member.
    const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    EXPECT_THROW(Json::Serialize(WithUntyped{}, chain), Json::FormatterNotRegisteredException);
    // Without the payload key its formatter is never needed, so the read succeeds.
    EXPECT_EQ(Json::Deserialize<WithUntyped>(R"({"id":4})", chain).Id, 4);
    EXPECT_FALSE(Json::Deserialize<WithUntyped>(R"({"id":4})", chain).Payload.has_value());
    EXPECT_THROW(Json::Deserialize<WithUntyped>(R"({"payload":{}})", chain), Json::FormatterNotRegisteredException);
    // Even null needs the formatter here, so the rule that null keeps the constructor's value does
    // not help.
    EXPECT_THROW(Json::Deserialize<WithUntyped>(R"({"payload":null})", chain), Json::FormatterNotRegisteredException);
}

}  // namespace

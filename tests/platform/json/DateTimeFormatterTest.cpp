/*
 * Checks how DateTime values are read from and written to JSON: which texts are accepted or
 * refused, and which kind a value has afterwards. The fixture pins the local offset to +02:00,
 * because a text with a numeric offset is converted to local time and a local value is written
 * with that offset; TearDown goes back to the system's zone so that later tests do not inherit it.
 * Stamp and its resolver chain cover dates as object members, both plain and optional.
 */
#include "platform/json/DateTimeFormatter.h"

#include <gtest/gtest.h>

#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/json/Json.h"

namespace {

using Sys::DateTime;
using Sys::DateTimeKind;
using Sys::TimeSpan;

struct Stamp {
    DateTime At;
    std::optional<DateTime> Until;
};
// Defines StampFormatter, which StampTable registers. The strings are the JSON keys, written in
// this order.
JSON_FORMATTER(Stamp,
    ("at", At),
    ("until", Until))

struct StampTable final : Json::TableResolver {
    StampTable() { Add<StampFormatter>(); }
};

// The chain keeps a pointer to table, so both are static, and table comes first so that it is
// built before the chain and destroyed after it. Stamp is served by table, its member types by the
// built-in resolver.
const Json::IJsonFormatterResolver& Chain() {
    static const StampTable table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

class DateTimeFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { Sys::TimeZone::SetLocalOffset(TimeSpan::FromHours(2)); }
    void TearDown() override { Sys::TimeZone::UseSystem(); }
};

TEST_F(DateTimeFormatterTest, ReadForms) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Missing parts become the first month, the first day or midnight. A tick is 100 ns, so seven
    // fraction digits count and further ones are cut, not rounded: .123456789 gives 1234567 ticks.
    // With -05:30, 10:00 is 15:30 UTC and so 17:30 local.
    const Case cases[] = {
        {"2024", DateTime(2024, 1, 1), DateTimeKind::Unspecified},
        {"2024-03", DateTime(2024, 3, 1), DateTimeKind::Unspecified},
        {"2024-03-01", DateTime(2024, 3, 1, 0, 0, 0), DateTimeKind::Unspecified},
        {"2024-02-29T23:59:59", DateTime(2024, 2, 29, 23, 59, 59), DateTimeKind::Unspecified},
        {"2024-03-01T10:00:00Z", DateTime(2024, 3, 1, 10, 0, 0), DateTimeKind::Utc},
        // The instant 01:00 UTC, in the device's local time (+02:00).
        {"2024-03-01T10:00:00+09:00", DateTime(2024, 3, 1, 3, 0, 0), DateTimeKind::Local},
        {"2024-03-01T10:00:00-05:30", DateTime(2024, 3, 1, 17, 30, 0), DateTimeKind::Local},
        {"2024-03-01T10:00:00.123456789", DateTime(2024, 3, 1, 10, 0, 0).AddTicks(1234567), DateTimeKind::Unspecified},
        {"2024-03-01T10:00:00.5Z", DateTime(2024, 3, 1, 10, 0, 0).AddTicks(5000000), DateTimeKind::Utc},
        {"9999-12-31T23:59:59.9999999", DateTime::MaxValue(), DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime value = Json::Deserialize<DateTime>(std::string("\"") + c.text + "\"");
        // Ticks and kind are compared separately, so the right time with the wrong kind fails too.
        EXPECT_EQ(value.Ticks(), c.expected.Ticks());
        EXPECT_EQ(value.Kind(), c.kind);
    }
}

TEST_F(DateTimeFormatterTest, RejectedTexts) {
    // Besides malformed texts, these include days that do not exist (29 February 2023), hour 24,
    // and offsets that push the instant out of range: midnight of 0001-01-01 at +01:00 lies an
    // hour before the earliest date. The last two entries are a number and a null, not strings.
    const char* cases[] = {
        "\"\"", "\"2024-3-01\"", "\"2024-02-30\"", "\"2023-02-29\"", "\"2024-13-01\"", "\"2024-00-10\"",
        "\"0000-01-01\"", "\"2024-03-01T24:00:00\"", "\"2024-03-01T10:60:00\"", "\"2024-03-01 10:00:00\"",
        "\"2024-03-01T10:00\"", "\"2024-03-01T10:00:00.\"", "\"2024-03-01T10:00:00+0900\"",
        "\"2024-03-01T10:00:00Zx\"", "\"2024-03-01T10:00:00+15:00\"", "\"0001-01-01T00:00:00+01:00\"",
        "\"9999-12-31T23:00:00-02:00\"", "\"abcd\"", "\"2024-03-01T\"", "2024", "null",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Json::Deserialize<DateTime>(text), Json::JsonParseException);
    }
}

TEST_F(DateTimeFormatterTest, WriteFormsByKindAndRoundTrip) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The kind sets the suffix: none, Z or the local offset. A fraction is left out when zero and
    // otherwise has all seven digits, so one tick is .0000001 and 500 ms is .5000000.
    const Case cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Utc), "2024-03-01T10:00:00Z"},
        {DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Utc).AddTicks(1234567), "2024-03-01T10:00:00.1234567Z"},
        {DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Utc).AddTicks(1), "2024-03-01T10:00:00.0000001Z"},
        {DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Local), "2024-03-01T10:00:00+02:00"},
        {DateTime(2024, 3, 1, 10, 0, 0, 500), "2024-03-01T10:00:00.5000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string json = Json::Serialize(c.value);
        EXPECT_EQ(json, std::string("\"") + c.text + "\"");
        const DateTime back = Json::Deserialize<DateTime>(json);
        EXPECT_EQ(back.Ticks(), c.value.Ticks());
        EXPECT_EQ(back.Kind(), c.value.Kind());
    }
    // The offset is looked up at each call, so changing it here takes effect at once: -330 minutes
    // is -05:30.
    Sys::TimeZone::SetLocalOffset(TimeSpan::FromMinutes(-330));
    EXPECT_EQ(Json::FormatDateTime(DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Local)), "2024-03-01T10:00:00-05:30");
    // A zero offset is still written as numbers, which keeps a local value distinct from the Z of
    // a UTC one.
    Sys::TimeZone::SetLocalOffset(TimeSpan::Zero());
    EXPECT_EQ(Json::FormatDateTime(DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Local)), "2024-03-01T10:00:00+00:00");
}

TEST_F(DateTimeFormatterTest, MembersAndNulls) {
    Stamp preset;
    preset.At = DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    // An empty optional is written as null; its key is not left out.
    EXPECT_EQ(Json::Serialize(preset, Chain()), R"({"at":"2020-01-02T03:04:05Z","until":null})");
    const Stamp read = Json::Deserialize<Stamp>(R"({"at":null,"until":"2024-03-01"})", Chain());
    EXPECT_EQ(read.At, DateTime());  // null keeps the constructor's value
    ASSERT_TRUE(read.Until.has_value());
    EXPECT_EQ(*read.Until, DateTime(2024, 3, 1));
    EXPECT_FALSE(Json::Deserialize<Stamp>(R"({"until":null})", Chain()).Until.has_value());
    EXPECT_THROW(Json::Deserialize<Stamp>(R"({"at":"yesterday"})", Chain()), Json::JsonParseException);
    // A number is refused for an optional date too; only null leaves it empty.
    EXPECT_THROW(Json::Deserialize<Stamp>(R"({"until":20240301})", Chain()), Json::JsonParseException);
}

}  // namespace

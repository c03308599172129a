#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/Json.h"
#include "tests/platform/json/TestModels.h"

namespace {

TEST(JsonWriterTest, DoublesInTheProtocolFormAndRoundTrip) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {100, "100"},
        {12.5, "12.5"},
        {0.5, "0.5"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {1e15, "1E+15"},
        {999999999999999.9, "999999999999999.9"},
        {123456789012345, "123456789012345"},
        {9007199254740992.0, "9.007199254740992E+15"},
        {1.2345678901234568e20, "1.2345678901234568E+20"},
        {1e21, "1E+21"},
        {1.0000000000000002, "1.0000000000000002"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {-2.5e-7, "-2.5E-7"},
        {0.0, "0"},
        {-0.0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Json::FormatDouble(c.value), c.text);
        const double back = Json::Deserialize<double>(c.text);
        EXPECT_EQ(back, c.value);
        if (c.value == 0) {
            EXPECT_FALSE(std::signbit(back)) << "negative zero reads back as 0";
        } else {
            EXPECT_EQ(std::signbit(back), std::signbit(c.value));
        }
    }
}

TEST(JsonWriterTest, DoubleListRoundTripsBitExactly) {
    std::vector<double> values;
    double v = 1.0;
    for (int i = 0; i < 1300; ++i) {  // a spread over the whole range, both notations
        v = v * 1.7 + 1e-3 * i;
        values.push_back(v);
        values.push_back(1.0 / v);
        values.push_back(-v * 3.1e-9);
    }
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::min());
    const std::string json = Json::Serialize(values);
    const auto back = Json::Deserialize<std::vector<double>>(json);
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(back[i], values[i]) << i;
}

TEST(JsonWriterTest, NonFiniteDoublesAreRefused) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        Json::JsonWriter writer;
        EXPECT_THROW(writer.WriteDouble(bad), Json::JsonSerializationException);
        JsonTest::Account account;
        account.HeartCount = bad;
        EXPECT_THROW(Json::Serialize(account, JsonTest::TestResolver()), Json::JsonSerializationException);
    }
}

TEST(JsonWriterTest, IntegersAndLiterals) {
    Json::JsonWriter w;
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    w.WriteValueSeparator();
    w.WriteInt64(std::numeric_limits<std::int64_t>::min());
    w.WriteValueSeparator();
    w.WriteInt64(std::numeric_limits<std::int64_t>::max());
    w.WriteValueSeparator();
    w.WriteBoolean(true);
    w.WriteNull();
    EXPECT_EQ(w.View(), "-2147483648,-9223372036854775808,9223372036854775807,truenull");
    EXPECT_EQ(Json::Deserialize<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Json::Deserialize<std::int32_t>("-2147483648"), std::numeric_limits<std::int32_t>::min());
}

TEST(JsonWriterTest, StringEscapes) {
    struct Case {
        std::string_view text;
        const char* json;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f\x7f"sv, "\"\\u0001\\u001f\x7f\""},
        {"nul\0x"sv, R"("nul\u0000x")"},
        {"日本語 😀", "\"日本語 😀\""},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json::JsonWriter w;
        w.WriteString(c.text);
        EXPECT_EQ(w.View(), c.json);
        EXPECT_EQ(Json::Deserialize<std::string>(c.json), c.text);
    }
    Json::JsonWriter w;
    w.WriteString(Sys::NullableString());
    EXPECT_EQ(w.View(), "null");
}

}  // namespace

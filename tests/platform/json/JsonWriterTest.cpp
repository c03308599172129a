/*
 * Checks the exact text the writer produces and, for most kinds of value, that reading it back
 * gives the same value. Expected text comes from fixed tables, from std::to_chars or from a simple
 * escaping loop in the test. Doubles are compared exactly after the round trip, without a
 * tolerance. Two tests start the writer at size 1, so that its buffer has to grow while output is
 * under way.
 */
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/json/Json.h"
#include "tests/platform/json/TestModels.h"

namespace {

// The table marks where the notation changes. 0.0001 is still plain and 0.00001 becomes 1E-5;
// 999999999999999.9 is still plain and 1e15 becomes 1E+15. The exponent has a capital E, a sign
// even when positive, and no padding zeros.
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
        // Both zeros compare equal and both are written as 0, so the equality above cannot see
        // that -0.0 loses its sign. The sign needs its own check.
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
        // 1.7 to the power 1300 is about 4e299, so v stays finite and 1 / v goes down to about
        // 3e-300. Some 40 more turns would reach infinity, which the writer refuses.
        v = v * 1.7 + 1e-3 * i;
        values.push_back(v);
        values.push_back(1.0 / v);
        values.push_back(-v * 3.1e-9);
    }
    // The smallest subnormal and the smallest normal double lie below what the loop reaches.
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::min());
    const std::string json = Json::Serialize(values);
    const auto back = Json::Deserialize<std::vector<double>>(json);
    // Stops the test on a wrong size, since the loop below indexes both lists.
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(back[i], values[i]) << i;
}

TEST(JsonWriterTest, NonFiniteDoublesAreRefused) {
    // JSON has no notation for these values, and the reader refuses NaN and Infinity as text, so
    // writing has to fail.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        Json::JsonWriter writer;
        EXPECT_THROW(writer.WriteDouble(bad), Json::JsonSerializationException);
        JsonTest::Account account;
        account.HeartCount = bad;
        // The same refusal has to come through when the value is a member deep in a model's
        // formatter.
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
    // No separator is written before this call, and the expected text ends in truenull: the writer
    // adds no commas itself, so placing them is up to the caller.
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
    // A default NullableString is written as the bare word null, while the empty string in the
    // table gives two quotes.
    w.WriteString(Sys::NullableString());
    EXPECT_EQ(w.View(), "null");
}

TEST(JsonWriterTest, IntegersWrittenInPlaceMatchTheStandardDigits) {
    // Every digit count and its edges, both signs, against std::to_chars; one writer from its smallest size, so
    // the numbers also land across its growth.
    std::vector<std::int64_t> values = {0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    // The exponent stops at 18 because 9 * 10^18 still fits an int64, whose maximum is about 9.22
    // * 10^18. With three zeros the values are 999, 1000, 1001, 2007 and 9000, each also negated.
    for (int zeros = 0; zeros <= 18; ++zeros) {
        std::int64_t p = 1;
        for (int i = 0; i < zeros; ++i) p *= 10;
        for (std::int64_t v : {p - 1, p, p + 1, 2 * p + 7, 9 * p}) values.insert(values.end(), {v, -v});
    }
    // The fixed seed makes every run use the same numbers. It must not be zero, because xorshift
    // never leaves zero.
    std::uint64_t x = 88172645463325252ull;  // xorshift: spread over all magnitudes
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // A shift of 0 to 63 leaves between 64 bits and 1 bit. Only the unshifted values can have
        // the top bit set and so turn negative in the cast.
        values.push_back(static_cast<std::int64_t>(x >> (i % 64)));
    }
    Json::JsonWriter w(1);
    std::string expected;
    for (std::int64_t v : values) {
        // The longest int64 text has 20 characters, sign included. std::to_chars writes no
        // terminating zero, hence the append by pointer range.
        char buf[24];
        expected.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        expected.push_back(',');
        w.WriteInt64(v);
        w.WriteValueSeparator();
        // Values that fit are written a second time as int32 and must give the same digits; the
        // check keeps the cast from changing the value.
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            expected.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
            expected.push_back(',');
            w.WriteInt32(static_cast<std::int32_t>(v));
            w.WriteValueSeparator();
        }
    }
    EXPECT_EQ(w.View(), expected);
    // Comes after the View comparison because Release empties the writer, as the size check below
    // shows.
    EXPECT_EQ(w.Release(), expected);
    EXPECT_EQ(w.Size(), 0u);
}

TEST(JsonWriterTest, LongStringsWithEscapesAnywhereGrowTheBuffer) {
    // Escapes at the start, the middle and the end of strings far longer than the writer's first buffer.
    const std::string body(5000, 'a');
    for (const std::string& text : {"\n" + body, body + "\"" + body, body + "\x01", std::string(3000, '\t')}) {
        Json::JsonWriter w(1);
        w.WriteString(std::string_view(text));
        std::string expected = "\"";
        // Escapes one character at a time as a reference, covering just the special characters in
        // these texts. The 3000 tabs come out as 6000 characters, so room for the input length
        // alone would not be enough.
        for (char c : text) {
            if (c == '\n') expected += "\\n";
            else if (c == '"') expected += "\\\"";
            else if (c == '\t') expected += "\\t";
            else if (c == '\x01') expected += "\\u0001";
            else expected += c;
        }
        expected += "\"";
        EXPECT_EQ(w.View(), expected);
        EXPECT_EQ(Json::Deserialize<std::string>(w.View()), text);
    }
}

}  // namespace

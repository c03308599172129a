/*
 * Runs the pull reader over whole documents and single values. Two tables of texts go through
 * Accepts, which parses each text twice, once with typed reads in the recursive ReadAny and once
 * with SkipValue, and ties the two outcomes together. The later tests pin what a yes or no cannot
 * show: decoded strings, integer and double limits, and the offset in the error text. Refusal
 * means Json::JsonParseException throughout; an exception of another type would pass through
 * Accepts and fail the test.
 */
#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/Json.h"

namespace {

using namespace std::string_view_literals;

// Reads any document with the typed reads (numbers as doubles, strings decoded), as a model decode would.
void ReadAny(Json::JsonReader& reader) {
    // The peeked token picks the branch, and the matching read consumes the value. Each element or
    // member value comes back through this function, so it recurses as deep as the document nests;
    // the reader's own depth limit is what keeps the stack bounded. For [[1],2] the outer loop
    // calls down twice, once for [1] and once for 2.
    switch (reader.PeekToken()) {
    case Json::JsonToken::BeginObject: {
        reader.ReadBeginObject();
        // The count belongs to this one object and starts at zero. A nested object gets its own
        // from its own call, so the levels cannot mix.
        int count = 0;
        while (reader.ReadIsInObject(count)) {
            // The name has to be taken before the value. This read also consumes the colon, so the
            // next call already stands on the value.
            reader.ReadPropertyNameRaw();
            ReadAny(reader);
        }
        return;
    }
    case Json::JsonToken::BeginArray: {
        reader.ReadBeginArray();
        int count = 0;
        while (reader.ReadIsInArray(count)) ReadAny(reader);
        return;
    }
    // The decoded text is dropped; the read is made for its checks on escapes, surrogate pairs and
    // UTF-8.
    case Json::JsonToken::String: reader.ReadString(); return;
    // Numbers are read only as doubles. That is why a 30-digit integer is accepted, although it
    // fits no integer type, and why 123123e100000 is refused.
    case Json::JsonToken::Number: reader.ReadDouble(); return;
    case Json::JsonToken::True:
    case Json::JsonToken::False: reader.ReadBoolean(); return;
    case Json::JsonToken::Null: reader.ReadNull(); return;
    // Whatever starts no value comes here, such as the lone text ].
    default: reader.SkipValue(); return;  // raises the error
    }
}

// Returns the verdict of the typed pass. Each pass builds its own reader, because a reader uses up
// its text and the first pass may stop half way. The comparison runs one way only: what typed
// reads take must also be skippable, while a number such as -1e+9999 may be skipped and still be
// refused as a double.
bool Accepts(std::string_view text) {
    bool typed = true, skipped = true;
    try {
        Json::JsonReader reader(text);
        ReadAny(reader);
        // A complete first value is not enough. In [1]x and [][] the array itself is well formed,
        // so only this call can refuse the rest, while it must let the trailing space of "[2] "
        // pass.
        reader.ReadEnd();
    } catch (const Json::JsonParseException&) {
        typed = false;
    }
    try {
        Json::JsonReader reader(text);
        reader.SkipValue();
        reader.ReadEnd();
    } catch (const Json::JsonParseException&) {
        skipped = false;
    }
    // Skipping checks the same grammar as reading, except the range of numbers.
    if (typed) {
        // A disagreement is a failure of its own and leaves the returned verdict as it is. The
        // text goes into the message because the case name is not known here.
        EXPECT_TRUE(skipped) << "skipping refused what reading took: " << text;
    }
    return typed;
}

// The text is a view with a length, so a case can contain a zero byte: "[\0]"sv keeps its three
// characters, where a plain pointer would end after the bracket. The views refer to string
// literals, which last for the whole run.
struct SuiteCase {
    const char* name;
    std::string_view text;
};

// Cases in the categories of the published JSON parsing test suite: "y" must be accepted, "n" rejected; of
// its implementation-defined "i" cases the reader takes the choice noted.
const SuiteCase kAccept[] = {
    {"y_array_empty", "[]"},
    {"y_array_arraysWithSpaces", "[[]   ]"},
    {"y_array_heterogeneous", R"([null, 1, "1", {}])"},
    {"y_array_with_trailing_space", "[2] "},
    {"y_array_with_leading_space", " [1]"},
    {"y_array_with_1_and_newline", "[1\n]"},
    {"y_array_with_several_null", "[1,null,null,null,2]"},
    {"y_number_0e+1", "[0e+1]"},
    {"y_number_0e1", "[0e1]"},
    {"y_number_negative_zero", "[-0]"},
    {"y_number_real_capital_e", "[1E22]"},
    {"y_number_real_capital_e_neg_exp", "[1E-2]"},
    {"y_number_real_capital_e_pos_exp", "[1E+2]"},
    {"y_number_real_exponent", "[123e45]"},
    {"y_number_real_fraction_exponent", "[123.456e78]"},
    {"y_number_simple_real", "[123.456789]"},
    {"y_number_minus_zero_fraction", "[-0.000000000000000000000000000000000000000000000000000000000000000000000001]"},
    {"y_number_after_space", "[ 4]"},
    {"y_number_double_close_to_zero", "[-0.000000000000000000000000000000000000000000000000000000000000000000000000000001]"},
    {"y_object_basic", R"({"asd":"sdf"})"},
    {"y_object_duplicated_key", R"({"a":"b","a":"c"})"},
    {"y_object_empty_key", R"({"":0})"},
    {"y_object_escaped_null_in_key", R"({"foo\u0000bar": 42})"},
    {"y_object_extreme_numbers", R"({ "min": -1.0e+28, "max": 1.0e+28 })"},
    {"y_object_with_newlines", "{\n\"a\": \"b\"\n}"},
    {"y_string_allowed_escapes", R"(["\"\\\/\b\f\n\r\t"])"},
    {"y_string_accepted_surrogate_pair", R"(["\uD801\udc37"])"},
    {"y_string_accepted_surrogate_pairs", R"(["\ud83d\ude39\ud83d\udc8d"])"},
    {"y_string_escaped_noncharacter", R"(["\uFFFF"])"},
    {"y_string_null_escape", R"(["\u0000"])"},
    {"y_string_comments", R"(["a/*b*/c/*d//e"])"},
    {"y_string_unicode_2", "[\"⍂㈴⍂\"]"},
    {"y_string_utf8", "[\"€𝄞\"]"},
    {"y_string_last_surrogates_1_and_2", R"(["\uDBFF\uDFFF"])"},
    {"y_string_u+2028_line_sep", "[\"\xe2\x80\xa8\"]"},
    {"y_string_with_del_character", "[\"a\x7f" "a\"]"},
    {"y_string_nonCharacterInUTF-8_U+FFFF", "[\"\xef\xbf\xbf\"]"},
    {"y_string_nonCharacterInUTF-8_U+10FFFF", "[\"\xf4\x8f\xbf\xbf\"]"},
    {"y_structure_lonely_false", "false"},
    {"y_structure_lonely_int", "42"},
    {"y_structure_lonely_negative_real", "-0.1"},
    {"y_structure_lonely_null", "null"},
    {"y_structure_lonely_string", R"("asd")"},
    {"y_structure_string_empty", R"("")"},
    {"y_structure_trailing_newline", "[\"a\"]\n"},
    {"y_structure_whitespace_array", " [] "},
    {"i_number_double_huge_neg_exp (reads as 0)", "[123.456e-789]"},
    {"i_number_real_underflow (reads as 0)", "[123e-10000000]"},
    {"i_number_too_big_neg_int (as a double)", "[-123123123123123123123123123123]"},
    {"nesting at the bound", ""},  // filled in by the test: 128 levels
};

// The "i" entries in this table are the choices where the reader is strict: numbers beyond the
// double range, unpaired surrogates, malformed UTF-8 and a leading byte order mark. A literal with
// a zero byte needs the sv suffix, or the view would stop at that byte.
const SuiteCase kReject[] = {
    {"n_array_1_true_without_comma", "[1 true]"},
    {"n_array_colon_instead_of_comma", R"(["": 1])"},
    {"n_array_comma_after_close", R"([""],)"},
    {"n_array_comma_and_number", "[,1]"},
    {"n_array_double_comma", "[1,,2]"},
    {"n_array_extra_close", R"(["x"]])"},
    {"n_array_extra_comma", R"(["",])"},
    {"n_array_incomplete", R"(["x")"},
    {"n_array_incomplete_invalid_value", "[x"},
    {"n_array_inner_array_no_comma", "[3[4]]"},
    {"n_array_just_comma", "[,]"},
    {"n_array_just_minus", "[-]"},
    {"n_array_number_and_comma", "[1,]"},
    {"n_array_unclosed", R"([""])" "["},
    {"n_array_unclosed_trailing_comma", "[1,"},
    {"n_array_unclosed_with_object_inside", "[{}"},
    {"n_number_++", "[++1234]"},
    {"n_number_+1", "[+1]"},
    {"n_number_-01", "[-01]"},
    {"n_number_-1.0.", "[-1.0.]"},
    {"n_number_-2.", "[-2.]"},
    {"n_number_-NaN", "[-NaN]"},
    {"n_number_.-1", "[.-1]"},
    {"n_number_.2e-3", "[.2e-3]"},
    {"n_number_0.1.2", "[0.1.2]"},
    {"n_number_0.3e+", "[0.3e+]"},
    {"n_number_0.e1", "[0.e1]"},
    {"n_number_0_capital_E", "[0E]"},
    {"n_number_1.0e-", "[1.0e-]"},
    {"n_number_1_000", "[1 000.0]"},
    {"n_number_1eE2", "[1eE2]"},
    {"n_number_2.e3", "[2.e3]"},
    {"n_number_Inf", "[Inf]"},
    {"n_number_NaN", "[NaN]"},
    {"n_number_hex_1_digit", "[0x1]"},
    {"n_number_infinity", "[Infinity]"},
    {"n_number_minus_infinity", "[-Infinity]"},
    {"n_number_minus_space_1", "[- 1]"},
    {"n_number_neg_int_starting_with_zero", "[-012]"},
    {"n_number_neg_real_without_int_part", "[-.123]"},
    {"n_number_with_leading_zero", "[012]"},
    {"n_number_real_without_fractional_part", "[1.]"},
    {"n_number_U+FF11_fullwidth_digit_one", "[\xef\xbc\x91]"},
    {"n_number_invalid-utf-8-in-exponent", "[1e1\xe5]"},
    {"n_number_real_garbage_after_e", "[1ea]"},
    {"i_number_huge_exp (out of range)", "[0.4e00669999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999969999999006]"},
    {"i_number_real_pos_overflow", "[123123e100000]"},
    {"i_number_neg_overflow", "[-1e+9999]"},
    {"n_object_bracket_key", R"({[: "x"})"},
    {"n_object_comma_instead_of_colon", R"({"x", null})"},
    {"n_object_double_colon", R"({"x"::"b"})"},
    {"n_object_missing_colon", R"({"a" b})"},
    {"n_object_missing_key", R"({:"b"})"},
    {"n_object_missing_semicolon", R"({"a" "b"})"},
    {"n_object_missing_value", R"({"a":)"},
    {"n_object_no-colon", R"({"a")"},
    {"n_object_non_string_key", "{1:1}"},
    {"n_object_repeated_null_null", "{null:null,null:null}"},
    {"n_object_several_trailing_commas", R"({"id":0,,,,,})"},
    {"n_object_single_quote", "{'a':0}"},
    {"n_object_trailing_comma", R"({"id":0,})"},
    {"n_object_trailing_comment", R"({"a":"b"}/**/)"},
    {"n_object_two_commas_in_a_row", R"({"a":"b",,"c":"d"})"},
    {"n_object_unquoted_key", R"({a: "b"})"},
    {"n_object_unterminated-value", R"({"a":"a)"},
    {"n_object_lone_continuation_byte_in_key_and_trailing_comma", "{\"\xb9\":\"0\",}"},
    {"n_string_1_surrogate_then_escape", R"(["\uD800\"])"},
    {"n_string_1_surrogate_then_escape_u", R"(["\uD800\u"])"},
    {"n_string_1_surrogate_then_escape_u1x", R"(["\uD800\u1x"])"},
    {"n_string_escape_x", R"(["\x00"])"},
    {"n_string_escaped_emoji", "[\"\\\xf0\x9f\x8c\x80\"]"},
    {"n_string_incomplete_escape", R"(["\"])"},
    {"n_string_incomplete_escaped_character", R"(["\u00A"])"},
    {"n_string_invalid_unicode_escape", R"(["\uqqqq"])"},
    {"n_string_single_quote", "['single quote']"},
    {"n_string_unescaped_ctrl_char", "[\"a\0a\"]"sv},
    {"n_string_unescaped_newline", "[\"new\nline\"]"},
    {"n_string_unescaped_tab", "[\"\t\"]"},
    {"n_string_no_quotes_with_bad_escape", R"([\n])"},
    {"n_string_start_escape_unclosed", R"(["\)"},
    {"i_string_1st_surrogate_but_2nd_missing", R"(["\uDADA"])"},
    {"i_string_lone_second_surrogate", R"(["\uDFAA"])"},
    {"i_string_incomplete_surrogate_pair", R"(["\uDd1ea"])"},
    {"i_string_inverted_surrogates_U+1D11E", R"(["\uDd1e\uD834"])"},
    {"i_string_UTF-8_invalid_sequence", "[\"\xe6\x97\xa5\xd1\x88\xfa\"]"},
    {"i_string_UTF-8_surrogate_U+D800", "[\"\xed\xa0\x80\"]"},
    {"i_string_overlong_sequence_2_bytes", "[\"\xc0\xaf\"]"},
    {"i_string_not_in_unicode_range", "[\"\xf4\xbf\xbf\xbf\"]"},
    {"i_string_truncated-utf-8", "[\"\xe0\xff\"]"},
    {"i_string_lone_utf8_continuation_byte", "[\"\x81\"]"},
    {"i_structure_UTF-8_BOM_empty_object", "\xef\xbb\xbf{}"},
    {"n_structure_angle_bracket_.", "<.>"},
    {"n_structure_array_trailing_garbage", "[1]x"},
    {"n_structure_array_with_extra_array_close", "[1]]"},
    {"n_structure_capitalized_True", "[True]"},
    {"n_structure_close_unopened_array", "1]"},
    {"n_structure_double_array", "[][]"},
    {"n_structure_end_array", "]"},
    {"n_structure_incomplete_UTF8_BOM", "\xef\xbb{}"},
    {"n_structure_lone-open-bracket", "["},
    {"n_structure_no_data", ""},
    {"n_structure_null-byte-outside-string", "[\0]"sv},
    {"n_structure_object_followed_by_closing_object", "{}}"},
    {"n_structure_open_object", "{"},
    {"n_structure_open_object_open_string", R"({"a)"},
    {"n_structure_single_star", "*"},
    {"n_structure_trailing_#", R"({"a":"b"}#{})"},
    {"n_structure_unclosed_array_unfinished_false", "[ true, fals"},
    {"n_structure_unclosed_array_unfinished_true", "[ false, tru"},
    {"n_structure_whitespace_formfeed", "[\f]"},
    {"n_structure_whitespace_U+2060_word_joiner", "[\xe2\x81\xa0]"},
    {"n_structure_uescaped_LF_before_string", R"([\u000A""])"},
    {"n_structure_ascii-unicode-identifier", "a\xc3\xa5"},
    {"n_single_space", " "},
    {"n_incomplete_null", "[nul]"},
    {"n_incomplete_true", "[tru]"},
    {"n_structure_100000_opening_arrays", ""},  // filled in by the test
    {"nesting one past the bound", ""},         // filled in by the test
};

TEST(JsonReaderTest, TestSuiteAcceptCases) {
    for (const SuiteCase& c : kAccept) {
        // The copy can be replaced for the generated case, and it outlives both readers made
        // inside Accepts.
        std::string text(c.text);
        // The view makes this a comparison of characters; == on two const char pointers would
        // compare addresses.
        if (std::string_view(c.name) == "nesting at the bound") {
            // Exactly MaxDepth arrays, one inside the other: 128 opening and 128 closing brackets.
            // With the reject case one level deeper, this pins the limit from both sides.
            text = std::string(Json::JsonReader::MaxDepth, '[') + std::string(Json::JsonReader::MaxDepth, ']');
        }
        EXPECT_TRUE(Accepts(text)) << c.name;
    }
}

TEST(JsonReaderTest, TestSuiteRejectCases) {
    for (const SuiteCase& c : kReject) {
        // Built from the view, the string keeps its full length, so zero bytes reach the reader.
        std::string text(c.text);
        // These arrays are never closed, so the text is invalid at any depth limit. What matters
        // is that both passes end in the parse error before the recursion uses up the stack.
        if (std::string_view(c.name) == "n_structure_100000_opening_arrays") text = std::string(100000, '[');
        if (std::string_view(c.name) == "nesting one past the bound") {
            // One level too many, but every bracket is closed, so the depth is the only reason for
            // refusal: 129 opening and 129 closing brackets.
            const int n = Json::JsonReader::MaxDepth + 1;
            text = std::string(n, '[') + std::string(n, ']');
        }
        EXPECT_FALSE(Accepts(text)) << c.name;
    }
}

TEST(JsonReaderTest, DeepNestingInsideModelsAndSkippedValues) {
    // Deep input under an unknown key, or in place of a value, ends in the parse error, never in a stack overflow.
    std::string deepObjects;
    // Each turn adds one object level of five characters, so the text has 250000 characters, with
    // no innermost value and no closing brace.
    for (int i = 0; i < 50000; ++i) deepObjects += "{\"a\":";
    // The target type takes two array levels, so the third bracket already stands where an int
    // belongs.
    EXPECT_THROW(Json::Deserialize<std::vector<std::vector<int>>>("[" + std::string(50000, '[')),
                 Json::JsonParseException);
    Json::JsonReader reader(deepObjects);
    // Here no type limits the nesting; the skip itself has to stop at the depth limit.
    EXPECT_THROW(reader.SkipValue(), Json::JsonParseException);
}

// Decodes each text in two ways, into an owned string and through ReadStringView, and expects the
// same bytes from both. Expected values are UTF-8: for the pair d83d and de00 the code point is
// 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600, written as f0 9f 98 80.
TEST(JsonReaderTest, StringDecoding) {
    struct Case {
        std::string_view json;
        // A view, so that the expected single zero character counts as one character and not as an
        // empty string.
        std::string_view text;
    };
    const Case cases[] = {
        {R"("\u0041\u00e9\u3042")", "Aé\xe3\x81\x82"},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xf4\x8f\xbf\xbf"},
        {R"("a\/b\\c\"d")", "a/b\\c\"d"},
        {R"("\u0000")", "\0"sv},
        {"\"日本\"", "日本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Json::Deserialize<std::string>(c.json), c.text);
        Json::JsonReader reader(c.json);
        // Declared before the read and alive until the comparison is done, as the returned view
        // may refer to it.
        std::string scratch;
        EXPECT_EQ(reader.ReadStringView(scratch), c.text);
    }
    // A property name is handed over raw, escapes and all.
    Json::JsonReader reader(R"({"a\u0062" : 1})");
    // The calls below keep the order the reader needs: open the object, ask for a member, take its
    // name, take its value, ask again, then end.
    reader.ReadBeginObject();
    int count = 0;
    // An assertion that stops the test, because the reads after it need a member to stand on.
    ASSERT_TRUE(reader.ReadIsInObject(count));
    // Seven characters come back, the escape still spelled out, and not the decoded "ab". Key
    // matching works on such raw names, so an escaped key does not match a model's member.
    EXPECT_EQ(reader.ReadPropertyNameRaw(), R"(a\u0062)");
    EXPECT_EQ(reader.ReadInt32(), 1);
    // The second question gets the same count. It meets the closing brace and takes it, otherwise
    // ReadEnd would find it left over.
    EXPECT_FALSE(reader.ReadIsInObject(count));
    reader.ReadEnd();
}

// Covers range and notation together. 2147483648 is one above the int32 maximum and still fits
// int64. 18446744073709551616 is 2 to the power 64, which wraps to 0 in 64 bits, so an unnoticed
// overflow would show up as an accepted value. 1.0 and 1e0 are whole in value but refused, since
// an integer read takes neither fraction nor exponent.
TEST(JsonReaderTest, IntegerRanges) {
    struct Case {
        const char* json;
        // In the table this is never true without int64Ok, as the int64 range includes the int32
        // range.
        bool int32Ok;
        bool int64Ok;
    };
    const Case cases[] = {
        {"0", true, true},
        {"-0", true, true},
        {"2147483647", true, true},
        {"2147483648", false, true},
        {"-2147483648", true, true},
        {"-2147483649", false, true},
        {"9223372036854775807", false, true},
        {"9223372036854775808", false, false},
        {"-9223372036854775808", false, true},
        {"-9223372036854775809", false, false},
        {"18446744073709551616", false, false},
        {"123456789012345678901234567890", false, false},
        {"1.0", false, false},
        {"1e0", false, false},
        {"01", false, false},
        {"\"1\"", false, false},
        {"true", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.int32Ok) {
            // Checks only that nothing is thrown; JsonWriterTest compares the values read at the
            // lower limits.
            EXPECT_NO_THROW(Json::Deserialize<std::int32_t>(c.json));
        } else {
            EXPECT_THROW(Json::Deserialize<std::int32_t>(c.json), Json::JsonParseException);
        }
        if (c.int64Ok) {
            EXPECT_NO_THROW(Json::Deserialize<std::int64_t>(c.json));
        } else {
            EXPECT_THROW(Json::Deserialize<std::int64_t>(c.json), Json::JsonParseException);
        }
    }
}

TEST(JsonReaderTest, DoublesOutOfRange) {
    // A 1 with 400 zeros, that is 1e400, so the digits alone already leave the double range
    // without an exponent.
    const std::string longMantissa = "1" + std::string(400, '0');
    // Too large: an error, whatever the notation.
    for (const std::string& text : {std::string("1e309"), std::string("-1e309"), longMantissa,
                                    longMantissa + "e-10", std::string("0.") + std::string(400, '0') + "1e800"}) {
        SCOPED_TRACE(text);
        // The verdict has to follow the whole value, not the digits or the exponent alone. 1e400
        // with e-10 is 1e390, still too large. The last text is 1e-401 times 1e800, that is 1e399,
        // although it begins with 0 and 400 zeros.
        EXPECT_THROW(Json::Deserialize<double>(text), Json::JsonParseException);
    }
    // Too small: reads as zero.
    for (const std::string& text : {std::string("1e-400"), std::string("-1e-400"),
                                    std::string("0.") + std::string(400, '0') + "1", longMantissa + "e-800"}) {
        SCOPED_TRACE(text);
        // The long texts come to 1e-401 and 1e-400, far below the smallest double above zero.
        // Comparing with 0.0 also accepts a negative zero, so the sign of the result for -1e-400
        // is left open.
        EXPECT_EQ(Json::Deserialize<double>(text), 0.0);
    }
    // The counterpart to the errors above: the digits stand for 1e400, but the exponent brings the
    // value to exactly 1e10, so it must be read and not refused.
    EXPECT_EQ(Json::Deserialize<double>(longMantissa + "e-390"), 1e10);
}

TEST(JsonReaderTest, ErrorsNameTheOffset) {
    try {
        // Offsets count from zero: the bracket is 0, the digits 1 and 2 are at 1 and 4, and the x
        // is at 7.
        Json::Deserialize<std::vector<int>>("[1, 2, x]");
        // Reached only if nothing was thrown; without it the test would pass when the text is
        // accepted.
        FAIL();
    } catch (const Json::JsonParseException& e) {
        EXPECT_STREQ(e.TypeName(), "JsonParseException");
        // Looks for the offset alone, so the rest of the message can change without breaking the
        // test.
        EXPECT_NE(std::string(e.what()).find("offset 7"), std::string::npos) << e.what();
    }
}

}  // namespace

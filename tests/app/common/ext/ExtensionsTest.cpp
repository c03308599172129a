/*
 * Checks the stateless helpers for numbers, text, collections, dates, colours and scope exit by
 * comparing fixed inputs with exact results. The cases share nothing: each builds its own buffers,
 * containers and counters. Edge values stand beside ordinary ones because the helpers answer bad
 * input in different ways: some throw, some clamp, and some hand the text back and log it. Where a
 * log message is part of the result, a capture is opened before the first call. The awaiting loop
 * is driven by completing task sources by hand, so no frame has to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "app/common/ext/CollectionExtension.h"
#include "app/common/ext/DateTimeExtension.h"
#include "app/common/ext/NumberExtensions.h"
#include "app/common/ext/ScopeExit.h"
#include "app/common/ext/StringExtension.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

// Up to 1000 the fraction is cut (999.9 gives 999) and negatives show as 0. Above that, four
// significant digits are kept, trailing zeros are dropped and each factor of 1000 moves one suffix
// on: 12345 is 12.345 thousands, shown as 12.35k. Rounding can carry into the next suffix, so
// 999999 becomes 1m and not 1000k.
TEST(DoubleExtensionsTest, ReadableStringsOfLargeCounts) {
    const std::vector<std::pair<double, std::string>> table = {
        {0, "0"},          {-5, "0"},           {0.5, "0"},           {999.9, "999"},      {1000, "1000"},
        {1000.4, "1k"},    {1001, "1.001k"},    {12345, "12.35k"},    {100000, "100k"},    {123456, "123.5k"},
        {999999, "1m"},    {1234567, "1.235m"}, {1e12, "1t"},         {1e15, "1A"},        {1.5e15, "1.5A"},
        {2.5e16, "25A"},   {1e18, "1B"},        {1e93, "1AA"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(DoubleExtensions::ToReadableString(value), text) << value;
}

// Levels 5 to 30 are the single letters A to Z, and pairs start at 31. For level 102, 102 - 31 =
// 71 = 2 * 26 + 19, which gives C then T. The last level is 307, at KQ.
TEST(DoubleExtensionsTest, SuffixesByLevelAndOutOfTableIsAnIndexError) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, ""}, {1, "k"}, {2, "m"}, {3, "b"}, {4, "t"}, {5, "A"}, {30, "Z"},
        {31, "AA"}, {32, "AB"}, {56, "AZ"}, {57, "BA"}, {102, "CT"}, {307, "KQ"},
    };
    for (const auto& [level, suffix] : table) EXPECT_EQ(DoubleExtensions::LevelToSuffix(level), suffix) << level;
    EXPECT_THROW(DoubleExtensions::LevelToSuffix(-1), Sys::IndexOutOfRangeException);
    EXPECT_THROW(DoubleExtensions::LevelToSuffix(308), Sys::IndexOutOfRangeException);
    // The largest double is about 179.8 * 1000^102, so no finite value climbs past level 102 and
    // the table's end is out of reach from here.
    EXPECT_EQ(DoubleExtensions::ToReadableString(1.7976931348623157e308), "179.8CT");
}

// The third argument is the index of the first digit and the result is the number of digits
// written. There is no terminator or padding, so the dots around the digits must survive.
TEST(NumberToCharArrayTest, WritesOnlyTheDigitsAndRefusesPositionsOutsideTheBuffer) {
    std::array<char, 8> buffer;
    buffer.fill('.');
    EXPECT_EQ(NumberToCharArrayExtentions::ToCharsNonAlloc(0, buffer, 3), 1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "...0....");
    EXPECT_EQ(NumberToCharArrayExtentions::ToCharsNonAlloc(1000, buffer, 0), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "1000....");
    // Eight digits from index 0 fill the buffer to its last slot, the longest number that still
    // fits.
    EXPECT_EQ(NumberToCharArrayExtentions::ToCharsNonAlloc(99999999, buffer, 0), 8);
    // Refilled with dots so that even one digit written by a refused call would show in the last
    // check.
    buffer.fill('.');
    // Five digits from index 4 would need slots 4 to 8, but the last one is 7. The length has to
    // be known before the first write, or 1234 would be left behind.
    EXPECT_THROW(NumberToCharArrayExtentions::ToCharsNonAlloc(12345, buffer, 4), Sys::IndexOutOfRangeException);
    EXPECT_THROW(NumberToCharArrayExtentions::ToCharsNonAlloc(1, buffer, 8), Sys::IndexOutOfRangeException);
    EXPECT_THROW(NumberToCharArrayExtentions::ToCharsNonAlloc(1, buffer, -1), Sys::IndexOutOfRangeException);
    // A negative number is refused with a different exception type from a bad position, so callers
    // can tell the two apart.
    EXPECT_THROW(NumberToCharArrayExtentions::ToCharsNonAlloc(-1, buffer, 0), Sys::ArgumentOutOfRangeException);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "........");  // a refused call writes nothing
}

TEST(NumberExtensionsTest, IntAndFloatRules) {
    std::vector<int> seen;
    IntExtensions::Times(3, [&](int i) { seen.push_back(i); });
    // A negative count runs the action zero times; it neither throws nor adds to the list.
    IntExtensions::Times(-2, [&](int i) { seen.push_back(i); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(IntExtensions::IsEven(-4));
    // In C++ -3 % 2 is -1, so an odd test written as a comparison with 1 would fail for negative
    // numbers.
    EXPECT_FALSE(IntExtensions::IsEven(-3));
    EXPECT_EQ(FloatExtension::Multiplication(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(FloatExtension::Multiplication(1.5f, 2), 3.0f);
    // 1/3 is 0.33333334 as a float, and the sixth decimal is raised instead of dropped. The
    // comparison allows only a few float steps, so 0.333333 would not pass.
    EXPECT_FLOAT_EQ(FloatExtension::Multiplication(1.0f, 1.0f / 3.0f), 0.333334f);  // cut away from zero
    // The negative case tells rounding away from zero from a plain ceiling, which would give
    // -0.333333.
    EXPECT_FLOAT_EQ(FloatExtension::Multiplication(-1.0f, 1.0f / 3.0f), -0.333334f);
}

TEST(StringExtensionTest, RichTextTags) {
    EXPECT_EQ(StringExtension::Green("ok"), "<color=green>ok</color>");
    EXPECT_EQ(StringExtension::Red("x"), "<color=red>x</color>");
    EXPECT_EQ(StringExtension::Yellow("x"), "<color=yellow>x</color>");
    EXPECT_EQ(StringExtension::PinkVintrelFontColor("x"), "<color=#ff69a9>x</color>");
    EXPECT_EQ(StringExtension::Small("x"), "<size=9>x</size>");
    // The inner call runs first, so its tags end up inside and the pairs close in the right order.
    EXPECT_EQ(StringExtension::Bold(StringExtension::Italic("x")), "<b><i>x</i></b>");
    // The shown text comes first and the target second, the reverse of their order in the tag.
    EXPECT_EQ(StringExtension::Hyperlink("site", "https://example.invalid"), "<link=https://example.invalid>site</link>");
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty("a"));
}

TEST(StringExtensionTest, TextNormalisations) {
    EXPECT_EQ(StringExtension::SubstringAtCount("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
    // Pieces are counted in characters, not bytes: each kana takes three bytes in UTF-8, and
    // cutting after two bytes would split one.
    EXPECT_EQ(StringExtension::SubstringAtCount("あいうえ", 2), (std::vector<std::string>{"あい", "うえ"}));
    EXPECT_TRUE(StringExtension::SubstringAtCount("", 3).empty());
    // A count of zero can never use up the text, so it gives an empty list.
    EXPECT_TRUE(StringExtension::SubstringAtCount("abc", 0).empty());
    // The doubled backslash makes a two-character sequence, backslash and n, which turns into a
    // real line break; the real break before d stays as it is.
    EXPECT_EQ(StringExtension::ToNormalizationNewLine("a\\nb\\nc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(StringExtension::ToIgnoreNewLine("a\\nb\nc"), "abc");
    EXPECT_EQ(StringExtension::ToNormalizationSpace("a b"), "a<alpha=#00>A<alpha=#FF>b");
    // The three escaped bytes are the full-width space U+3000. The literal is split because c is a
    // hex digit and would otherwise be read as part of the last escape.
    EXPECT_EQ(StringExtension::ToIgnoreSpace("a b\xE3\x80\x80" "c"), "abc");
    EXPECT_EQ(StringExtension::ToParseSlash("a\\b"), "a/b");
}

TEST(StringExtensionTest, ToAddValueAddsToIntegersAndLogsForOtherText) {
    Sys::ScopedLogCapture log;
    EXPECT_EQ(StringExtension::ToAddValue("41", 1), "42");
    EXPECT_EQ(StringExtension::ToAddValue("-3", 1), "-2");
    // The sum wraps as a 32-bit integer, and this does not count as an error.
    EXPECT_EQ(StringExtension::ToAddValue("2147483647", 1), "-2147483648");
    EXPECT_EQ(log->Count(Sys::LogType::Error), 0);
    EXPECT_EQ(StringExtension::ToAddValue("abc", 1), "abc");
    EXPECT_EQ(StringExtension::ToAddValue("99999999999", 1), "99999999999");
    EXPECT_EQ(StringExtension::ToAddValue("+-1", 1), "+-1");
    // One message for each refused text: no number, a number too large for 32 bits, and a doubled
    // sign. All three came back unchanged.
    EXPECT_EQ(log->Count("整数化に失敗"), 3);
}

TEST(CollectionExtensionTest, EmptinessForEachAndLookups) {
    std::vector<int> empty;
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(CollectionExtension::IsNullOrEmpty(empty));
    EXPECT_TRUE(CollectionExtension::IsNullOrEmpty(none));
    std::map<int, int> map{{1, 10}};
    EXPECT_FALSE(CollectionExtension::IsNullOrEmpty(map));
    std::vector<int> values{5, 6, 7};
    std::vector<std::pair<int, int>> seen;
    CollectionExtension::ForEach(values, [&](int v, int i) { seen.emplace_back(v, i); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 0}, {6, 1}, {7, 2}}));
    std::vector<int> odd;
    for (int v : CollectionExtension::FindAll(values, [](int v) { return v % 2 == 1; })) odd.push_back(v);
    EXPECT_EQ(odd, (std::vector<int>{5, 7}));
    auto shuffled = CollectionExtension::Shuffle(values);
    // The order after a shuffle is random, so only the elements can be compared. This works
    // because values is already ascending.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, values);
    EXPECT_EQ(DictionaryExtension::GetOrDefault(map, 1, 0), 10);
    EXPECT_EQ(DictionaryExtension::GetOrDefault(map, 2, -1), -1);
}

TEST(CollectionExtensionTest, TheAwaitingForEachRunsTheTasksInTurnAndStopsAtTheFirstFailure) {
    std::vector<int> values{1, 2, 3};
    // One gate per element lets the test decide when each step ends.
    std::vector<Tasks::TaskCompletionSource<void>> gates(3);
    std::vector<int> started;
    auto step = [&](const int& v, int i) {
        started.push_back(v);
        return gates[static_cast<size_t>(i)].GetTask();
    };
    Tasks::Task<void> all = CollectionExtension::ForEach(values, step);
    EXPECT_EQ(started, (std::vector<int>{1}));
    gates[0].TrySetResult();
    // The next step starts inside TrySetResult itself, with no frame in between.
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    gates[1].TrySetException(std::make_exception_ptr(Sys::IOException("second")));
    EXPECT_TRUE(all.IsFaulted());
    // The third gate is still open, yet the whole task has already faulted and element 3 was never
    // started.
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_THROW(all.GetResult(), Sys::IOException);
}

TEST(DateTimeExtensionTest, TruncateAndExpiry) {
    const Sys::DateTime t(2026, 3, 4, 13, 45, 30, 250, Sys::DateTimeKind::Local);
    // The time is cut down to a multiple of the span: 13:45:30.250 loses 30.25 seconds for a
    // minute and 0.25 for a second. A zero span leaves it whole.
    EXPECT_EQ(DateTimeExtension::Truncate(t, Sys::TimeSpan::FromMinutes(1)), Sys::DateTime(2026, 3, 4, 13, 45, 0));
    EXPECT_EQ(DateTimeExtension::Truncate(t, Sys::TimeSpan::FromSeconds(1)), Sys::DateTime(2026, 3, 4, 13, 45, 30));
    EXPECT_EQ(DateTimeExtension::Truncate(t, Sys::TimeSpan::FromMinutes(1)).Kind(), Sys::DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtension::Truncate(t, Sys::TimeSpan(0)), t);
    const Sys::DateTime a(2026, 1, 1), b(2026, 1, 2);
    EXPECT_TRUE(DateTimeExtension::IsEndExpire(b, a));
    // Reaching the end time already counts as expired, while a missing end never expires.
    EXPECT_TRUE(DateTimeExtension::IsEndExpire(a, a));
    EXPECT_FALSE(DateTimeExtension::IsEndExpire(a, std::nullopt));
    EXPECT_TRUE(DateTimeExtension::ValidateExpire(a, std::nullopt, std::nullopt));
    // The start belongs to the period and the end does not, so a period whose start equals its end
    // holds no moment. A missing bound leaves that side open.
    EXPECT_FALSE(DateTimeExtension::ValidateExpire(a, a, a));
    EXPECT_TRUE(DateTimeExtension::ValidateExpire(a, a, b));
    EXPECT_FALSE(DateTimeExtension::ValidateExpire(b.AddDays(1), a, b));
    EXPECT_TRUE(DateTimeExtension::ValidateExpire(b, a, std::nullopt));
    EXPECT_FALSE(DateTimeExtension::ValidateExpire(a, std::nullopt, a.AddDays(-1)));
    EXPECT_EQ(DateTimeExtension::AddSecondsClamped(a, 90), Sys::DateTime(2026, 1, 1, 0, 1, 30));
    // One second before the maximum plus three would pass it, so the result stops at the maximum;
    // the minimum works the same way downwards.
    EXPECT_EQ(DateTimeExtension::AddSecondsClamped(Sys::DateTime::MaxValue().AddSeconds(-1), 3),
              Sys::DateTime::MaxValue());
    EXPECT_EQ(DateTimeExtension::AddSecondsClamped(Sys::DateTime::MinValue(), -999), Sys::DateTime::MinValue());
}

TEST(StringExtensionTest, ToColorParsesHtmlColoursAndWarnsOnOthers) {
    Sys::ScopedLogCapture log;
    // Each pair of hex digits is one channel: 3B is 59, 2D is 45 and 26 is 38.
    EXPECT_EQ(StringExtension::ToColor("#3B2D26"), Engine::Color::FromBytes(59, 45, 38));
    EXPECT_EQ(StringExtension::ToColor("nonsense"), Engine::Color::Clear());
    EXPECT_TRUE(log->Contains(Sys::LogType::Warning, "Unknown Color Codenonsense"));
}

TEST(ScopeExitTest, TheActionRunsAtEveryEndOfTheScope) {
    int runs = 0;
    { const ScopeExit exit([&runs] { ++runs; }); }
    EXPECT_EQ(runs, 1);
    try {
        // The object needs a name: an unnamed temporary would run its action at the end of this
        // statement, before the throw.
        const ScopeExit exit([&runs] { ++runs; });
        throw Sys::InvalidOperationException("an error ends the scope");
    } catch (const Sys::InvalidOperationException&) {
    }
    EXPECT_EQ(runs, 2);
}

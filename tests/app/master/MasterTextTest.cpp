// Text and game-constant lookups on the sample data and on small tables that show the edge cases.
#include <gtest/gtest.h>

#include "tests/app/master/MasterTestSupport.h"

using namespace MasterTest;

namespace {

// Reads texts and game constants by key, by id and by computed id, and checks the conversions made
// on the way out. SetUp loads both the remote and the local tables and then clears the log. The
// language hook is asked at each text lookup, so setting _language between two calls changes the
// column without a reload. Tests of edge cases load again with a single table replaced. A missed
// text answers the empty text, while a missed constant answers -999 as an int and 0 as a float,
// each with an error line.
class MasterTextTest : public MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        ASSERT_TRUE(LoadRemote(SampleTables()));
        ASSERT_TRUE(LoadLocal());
        Log().Clear();
    }
};

}  // namespace

TEST_F(MasterTextTest, TheDisplayLanguagePicksTheColumn) {
    struct Case {
        int language;
        Sys::NullableString byKey, local;
    };
    // 1, 2 and 3 read the Japanese, English and Chinese columns. 0 and 4 have no column and give
    // null, which is not the empty text of a missing key; nothing is logged, since the row itself
    // was found.
    const Case cases[] = {{1, "ハート", "キャッシュクリア"},
                          {2, "Heart", "Clear cache"},
                          {3, "愛心", "清除快取"},
                          {0, nullptr, nullptr},
                          {4, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        _language = c.language;
        EXPECT_EQ(_masters.Text().GetTextByKey("ITEM_NAME_10001"), c.byKey);
        EXPECT_EQ(_masters.Text().GetTextById(10001), c.byKey);
        EXPECT_EQ(_masters.Text().GetItemName(10001), c.byKey);
        EXPECT_EQ(_masters.LocalText().GetTextByKey("CLEAR_CACHE"), c.local);
    }
    EXPECT_TRUE(Log().Entries().empty());
    // A missing key still logs and answers the empty text whatever the language.
    _language = 0;
    EXPECT_EQ(_masters.Text().GetTextByKey("NO_SUCH_KEY"), "");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "NO_SUCH_KEY：指定したkeyがTextマスターデータに存在しません。"));
}

TEST_F(MasterTextTest, TheIdFamiliesReadTheirOffsets) {
    // Set before the cases are built, because the getters already run while the array is being
    // filled.
    _language = 2;
    MasterText& text = _masters.Text();
    struct Case {
        const char* name;
        Sys::NullableString got;
        std::int32_t id;
    };
    // The expected ids show the offsets: song rights add 6000, a second costume 1000, reasons
    // 1900, growth 2000 and API results 1000000. Cut-ins use 3000000 plus a hundred times the id
    // plus a position, so the R2 talk of cut-in 1 is 3000105 and that of cut-in 7 is 3000705.
    const Case cases[] = {
        {"song name", text.GetSongName(60001), 60001},
        {"song rights", text.GetSongRights(60001), 66001},
        {"costume", text.GetCostumeName(30001, false), 30001},
        {"2nd costume", text.GetCostumeName(30001, true), 31001},
        {"reason", text.GetReasonMsg(1), 1901},
        {"growth", text.GetGrowthDesc(201), 2201},
        {"api result", text.GetApiResultMsg(99999), 1099999},
        {"cut-in label", text.GetCutInLabel(1), 3000101},
        {"cut-in L1", text.GetCutInTalkL1(1), 3000102},
        {"cut-in R2", text.GetCutInTalkR2(1), 3000105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops here if the sample lacks the row; otherwise the next line would compare with the
        // empty row of a miss.
        ASSERT_TRUE(text.Contains(c.id));
        // En() reads the column directly and so gives a value that doesn't depend on the language
        // hook.
        EXPECT_EQ(c.got, text.GetById(c.id).En());
    }
    EXPECT_TRUE(Log().Entries().empty());
    // A computed id without row behaves as GetTextById: its error line, the empty text.
    EXPECT_EQ(text.GetCutInTalkR2(7), "");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "3000705：指定したidがTextマスターデータに存在しません。"));
    EXPECT_EQ(text.GetSongRights(12), "");
    EXPECT_TRUE(Log().Contains("6012：指定したid"));
}

TEST_F(MasterTextTest, KeysPrefixesAndFormats) {
    _language = 2;
    MasterText& text = _masters.Text();
    EXPECT_EQ(text.GetIdByKey("DOWNLOAD_NOTICE"), 500151);
    EXPECT_EQ(text.GetIdByKey("NO_SUCH_KEY"), 0);
    EXPECT_EQ(Log().Count("NO_SUCH_KEY：指定したkeyがTextマスターデータに存在しません。"), 1);

    // Always Japanese, in file order.
    auto credits = text.GetTextsByKeyStartsWith("CREDIT_00");
    // Fatal on purpose, because the elements read below must exist.
    ASSERT_GE(credits.size(), 6u);
    EXPECT_EQ(credits[0], "★制作");
    EXPECT_EQ(credits[1], "ディレクター");
    EXPECT_TRUE(text.GetTextsByKeyStartsWith("NOPE_").empty());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "NOPE_：指定した文字列から始まるkeyのTextマスターデータに存在しません。"));

    EXPECT_EQ(text.GetReceivingContentText("{0} x{1}", 10001, 5), "Heart x5");
    // A missing name doesn't stop the formatting: {0} becomes the empty text, the number is still
    // filled in and the error names id 4.
    EXPECT_EQ(text.GetReceivingContentText("{0} x{1}", 4, 5), " x5");
    EXPECT_TRUE(Log().Contains("4：指定したidがTextマスターデータに存在しません。"));

    _language = 1;
    EXPECT_EQ(_masters.LocalText().Format("COPYRIGHT"), "©Brenvo");
    // Format throws for a missing key where GetTextByKey logs and answers the empty text. The
    // catch block is used to compare the message too, and ADD_FAILURE catches the case that
    // nothing is thrown.
    try {
        _masters.LocalText().Format("MISSING_KEY", 1, 2);
        ADD_FAILURE();
    } catch (const Sys::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "keyが存在しません。key = MISSING_KEY");
    }
}

TEST_F(MasterTextTest, TheFirstRowOfAKeyWinsAndEscapedLineBreaksBecomeRealOnes) {
    // Row 2 is listed first, but the table is written by ascending id, so row 1 is the first DUP
    // and wins. After JSON decoding, its texts hold a backslash and an n as two characters. Where
    // two backslashes stand before the n, the first stays and the second forms the line break.
    // DOWNLOAD_NOTICE is included because the load's completion line looks it up.
    ASSERT_TRUE(LoadRemote(Replace(SampleTables(), Table("texts", R"({"list":[
        {"id": 2, "text_key": "DUP", "ja": "later", "en": "later", "zh_TW": "later"},
        {"id": 1, "text_key": "DUP", "ja": "first\\nline", "en": "one\\ntwo\\\\nthree", "zh_TW": "x"},
        {"id": 3, "text_key": "DOWNLOAD_NOTICE", "ja": "", "en": "", "zh_TW": ""}]})"))));
    _language = 1;
    EXPECT_EQ(_masters.Text().GetTextByKey("DUP"), "first\nline");
    EXPECT_EQ(_masters.Text().GetIdByKey("DUP"), 1);
    _language = 2;
    EXPECT_EQ(_masters.Text().GetTextById(1), "one\ntwo\\\nthree");
    // Null stays null, and a backslash at the very end, with no n after it, is kept.
    EXPECT_EQ(MasterToNormalizationNewLine(Sys::NullableString()), Sys::NullableString());
    EXPECT_EQ(MasterToNormalizationNewLine("a\\"), "a\\");
}

TEST_F(MasterTextTest, GameConstantsConvertTheirValues) {
    ASSERT_TRUE(LoadRemote(Replace(SampleTables(), Table("game_constants", R"({"list":[
        {"id": 1, "text_key": "EMPTY", "value": ""},
        {"id": 2, "text_key": "HALF", "value": "1.5"},
        {"id": 3, "text_key": "PERMIL", "value": "250"},
        {"id": 4, "text_key": "WORD", "value": "abc"},
        {"id": 5, "text_key": "LINES", "value": "a\\nb"},
        {"id": 6, "text_key": "SPACED", "value": " -42 "},
        {"id": 7, "text_key": "GROUPED", "value": "1,000"},
        {"id": 8, "text_key": "HUGE", "value": "3000000000"},
        {"id": 9, "text_key": "ABSENT"}]})"))));
    Log().Clear();
    MasterGameConstant& c = _masters.GameConstant();
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        int intErrors, floatErrors;
    };
    // GetInt gives -999 without an error for an empty or absent value and with one for an unknown
    // key; a value that isn't a whole int gives 0 and an error. 3000000000 exceeds the largest
    // int, 2147483647, yet is fine as a float. The comma in 1,000 is accepted by GetFloat only,
    // and GetFloat treats an empty value as an error.
    const Case cases[] = {
        {"EMPTY", -999, 0.0f, 0, 1},     {"HALF", 0, 1.5f, 1, 0},    {"PERMIL", 250, 250.0f, 0, 0},
        {"WORD", 0, 0.0f, 1, 1},         {"SPACED", -42, -42.0f, 0, 0}, {"GROUPED", 0, 1000.0f, 1, 0},
        {"HUGE", 0, 3e9f, 1, 0},         {"ABSENT", -999, 0.0f, 0, 1}, {"MISSING", -999, 0.0f, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        Log().Clear();
        EXPECT_EQ(c.GetInt(k.key), k.asInt);
        EXPECT_EQ(Log().Count(Sys::LogType::Error), k.intErrors);
        // Cleared between the two getters, so that each count belongs to one conversion.
        Log().Clear();
        EXPECT_EQ(c.GetFloat(k.key), k.asFloat);
        EXPECT_EQ(Log().Count(Sys::LogType::Error), k.floatErrors);
    }
    Log().Clear();
    EXPECT_EQ(c.GetInt("MISSING"), -999);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "GameConstant:指定したkeyが存在しません => MISSING"));
    EXPECT_EQ(c.GetInt("WORD"), 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "GameConstant:指定したkeyのデータはint型ではありません => WORD"));
    EXPECT_EQ(c.GetFloat("WORD"), 0.0f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "GameConstant:指定したkeyのデータはfloat型ではありません => WORD"));
    // Permil divides by a thousand: 250 becomes 0.25.
    EXPECT_FLOAT_EQ(c.GetPermil("PERMIL"), 0.25f);
    EXPECT_EQ(c.GetString("LINES"), "a\nb");
    EXPECT_EQ(c.GetString("MISSING"), "");
    EXPECT_TRUE(c.Contains("HALF"));
    EXPECT_FALSE(c.Contains("MISSING"));
}

TEST_F(MasterTextTest, TheSampleConstantsAnswerTheirReaders) {
    MasterGameConstant& c = _masters.GameConstant();
    EXPECT_EQ(c.GetString("URL_GOOGLEPLAY"), "https://play.google.com/store/apps/details?id=com.brenvo.tap");
    EXPECT_FLOAT_EQ(c.GetFloat("DOUBLE_BACK_MARGIN"), 0.25f);
    // Keys must match the table letter by letter. A missed key gives -999 and an unreadable value
    // 0, so both fail the check for a positive number, and the failure prints the key.
    for (const char* key : {"MAX_FEVER_GAGE", "DORSEN_POWER", "EVENT_TAP_POITNS", "EVENT_HURRO_POITNS",
                            "PASSPORT_TAP_POITNS", "PASSPORT_HURRO_POITNS", "PASSPORT_SUCCESS_POITNS",
                            "PASSPORT_RATE_CAP", "PASSPORT_SUCCESS_RATE_CAP", "PASSPORT_CHARGE_PRICE",
                            "PASSPORT_CHARGE_POITNS", "PASSPORT_VALIDITY_PERIOD", "PASSPORT_BONUS_LOGIN_GEM",
                            "ADS_GET_HURRO_POWER", "HOME_POLLING_TIME_SEC"}) {
        EXPECT_GT(c.GetInt(key), 0) << key;
    }
    EXPECT_EQ(c.GetInt("MAX_FEVER_GAGE"), 100);
    EXPECT_EQ(c.GetInt("HOME_POLLING_TIME_SEC"), 60);
    EXPECT_TRUE(Log().Entries().empty());
}

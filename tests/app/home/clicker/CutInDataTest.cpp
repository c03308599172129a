// The fever cut-in data: the record read from a master row and its texts, the turn parameters, the success and
// opening draws and the background choice of the fever start, and the sample rows the app ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/home/clicker/CutInFixture.h"

namespace CutInTest {
namespace {

// Opening rows 1 and 2, the failure row 3, success rows 6 (random background, a precondition item) and 7
// (background 4, a value in every column), and rows of other types, one of them with a precondition item.
constexpr const char* DrawRows = R"({"list":[
    {"id": 1, "type": 1, "bgId": -2, "open1": 0, "anmL1": "mini_lumora2", "anmR1": "mini_dorsen1",
     "anmL2": "mini_lumora2", "anmR2": "mini_dorsen1"},
    {"id": 2, "type": 1, "bgId": -2, "open1": 1, "anmL1": "mini_lumora2", "anmR1": "mini_dorsen1",
     "anmL2": "mini_lumora2", "anmR2": "mini_dorsen1"},
    {"id": 3, "type": 2, "bgId": -1, "open1": 0},
    {"id": 6, "type": 3, "bgId": 0, "conditionItem": 40001, "open1": 0},
    {"id": 7, "type": 3, "bgId": 4, "conditionItem": 40002, "open1": 1,
     "anmL1": "mini_lumora3_1", "isTalkL1": 0, "iconL1": 1, "emoL1": 2,
     "anmR1": "mini_dorsen2_1", "isTalkR1": 1, "iconR1": 3, "emoR1": 4,
     "open2": 0, "anmL2": "mini_lumora3_2", "isTalkL2": 2, "iconL2": 5, "emoL2": 1,
     "anmR2": "mini_dorsen3", "isTalkR2": 0, "iconR2": 6, "emoR2": 3},
    {"id": 8, "type": 2, "bgId": 0, "conditionItem": 10001},
    {"id": 9, "type": 4, "bgId": 0, "conditionItem": 0},
    {"id": 10, "type": 0, "bgId": 2, "conditionItem": 10001}]})";

// A row's texts are found by number: row id x 100 + 3000001 is the label, and the next four
// numbers are L1, R1, L2 and R2. So 3000102 is row 1's L1 and 3000202 is row 2's L1. Both
// openings' lines therefore belong to the left figure, and "right" in the second only tells which
// side opens first. Rows 3, 6 and 8 to 10 have no texts here.
constexpr const char* DrawTexts = R"({"list":[
    {"id": 3000102, "text_key": "CUTIN_001_L1", "ja": "一", "en": "Opening left", "zh_TW": "一"},
    {"id": 3000202, "text_key": "CUTIN_002_L1", "ja": "二", "en": "Opening right", "zh_TW": "二"},
    {"id": 3000701, "text_key": "CUTIN_007_LABEL", "ja": "七", "en": "Seven", "zh_TW": "七"},
    {"id": 3000702, "text_key": "CUTIN_007_L1", "ja": "七L1", "en": "Seven L1", "zh_TW": "七L1"},
    {"id": 3000703, "text_key": "CUTIN_007_R1", "ja": "七R1", "en": "Seven R1", "zh_TW": "七R1"},
    {"id": 3000704, "text_key": "CUTIN_007_L2", "ja": "七L2", "en": "Seven L2", "zh_TW": "七L2"},
    {"id": 3000705, "text_key": "CUTIN_007_R2", "ja": "七R2", "en": "Seven R2", "zh_TW": "七R2"}]})";

// Replaces the fixture's cut-in and text tables with the small ones above, so that the tests can
// count on exact ids, columns and texts. A row added to DrawRows with type 3 would change the
// draws that the tests below count.
class CutInDrawTest : public CutInFixture {
protected:
    std::string CutInRows() const override { return DrawRows; }
    std::string TextRows() const override { return DrawTexts; }

    // One whole fever-start sequence; its result.
    bool RunBefore(std::optional<CutInData> forced = std::nullopt) {
        // The sequence starts inside this call and goes on while RunUntilDone moves the clock.
        auto task = _view->ShowCutInDialogBefore(std::move(forced));
        RunUntilDone(task);
        // Completion is tested first, so the result is read only from a task that has ended.
        return task.IsCompleted() && task.GetResult();
    }
};

// Row 7 holds a distinct text for each place, so a text read from a neighbouring number would show
// up as the wrong string. Its five numbers run from 3000701 to 3000705.
TEST_F(CutInDrawTest, ARowCarriesItsColumnsAndReadsItsFiveTextsByItsId) {
    const CutInData seven = Row(7);
    EXPECT_EQ(seven.Id, 7);
    EXPECT_EQ(seven.Type, 3);
    EXPECT_EQ(seven.BgId, 4);
    EXPECT_EQ(seven.ConditionItem, 40002);
    EXPECT_EQ(seven.Label, "Seven") << "text 7 x 100 + 3000001";
    EXPECT_EQ(seven.TalkL1, "Seven L1");
    EXPECT_EQ(seven.TalkR1, "Seven R1");
    EXPECT_EQ(seven.TalkL2, "Seven L2");
    EXPECT_EQ(seven.TalkR2, "Seven R2") << "text 7 x 100 + 3000005";

    // Row 6 has no texts: each reads "" after the text table's error.
    Log().Clear();
    // The log was cleared just before, so the error found below comes from this read. Row 6's
    // label is text 6 x 100 + 3000001 = 3000601, the number the error must name.
    const CutInData six = Row(6);
    EXPECT_EQ(six.Label, "");
    EXPECT_EQ(six.TalkR2, "");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "3000601"));
}

// The stored talk column is turned round on its way into the parameter: 0 becomes true (speech
// balloon) and other values become false (thought bubble). Row 7 covers 0 and 1 in turn 1, and 2
// and 0 in turn 2, so each side is seen both ways.
TEST_F(CutInDrawTest, EachTurnTakesItsOwnColumnsAndAStoredZeroMeansASpeechBalloon) {
    const CutInData seven = Row(7);
    // One turn's expected parameter. The values differ between the two sides and the two turns
    // almost everywhere, so a column taken from the wrong side or turn fails.
    struct Case {
        const char* turn;
        std::shared_ptr<CutInDialogParameter> p;
        int openType;
        std::string animeL, talkL;
        bool isTalkL;
        int iconL, emoL;
        std::string animeR, talkR;
        bool isTalkR;
        int iconR, emoR;
    };
    const std::vector<Case> cases{
        // isTalkL1 0 and isTalkR1 1
        {"turn 1", CutInConst::GetTurn1Pram(seven), 1, "mini_lumora3_1", "Seven L1", true, 1, 2, "mini_dorsen2_1",
         "Seven R1", false, 3, 4},
        // isTalkL2 2 (any value but 0 is a thought bubble) and isTalkR2 0
        {"turn 2", CutInConst::GetTurn2Pram(seven), 0, "mini_lumora3_2", "Seven L2", false, 5, 1, "mini_dorsen3",
         "Seven R2", true, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(c.p->OpenType, c.openType);
        // A row has a single background column, so both turns must carry the same 4.
        EXPECT_EQ(c.p->BgId, 4);
        EXPECT_EQ(c.p->AnimeNameL, c.animeL);
        EXPECT_EQ(c.p->StrTalkL, c.talkL);
        EXPECT_EQ(c.p->IsTalkL, c.isTalkL);
        EXPECT_EQ(c.p->IconIdL, c.iconL);
        EXPECT_EQ(c.p->EmoIdL, c.emoL);
        EXPECT_EQ(c.p->AnimeNameR, c.animeR);
        EXPECT_EQ(c.p->StrTalkR, c.talkR);
        EXPECT_EQ(c.p->IsTalkR, c.isTalkR);
        EXPECT_EQ(c.p->IconIdR, c.iconR);
        EXPECT_EQ(c.p->EmoIdR, c.emoR);
        EXPECT_EQ(c.p->Title, "") << "the dialog has no title";
    }
}

// The draw is random, so it is repeated 200 times. With two equally likely rows, missing one of
// them in all draws has a chance of about 2 x 0.5^200. Rows 8 and 10 carry precondition items
// without being type 3, which shows that the type alone decides.
TEST_F(CutInDrawTest, TheSuccessDrawTakesEveryRowOfType3AndNoOther) {
    BuildHome();
    std::map<int, int> drawn;
    for (int i = 0; i < 200; ++i) ++drawn[_view->GetSuccessCutIn().Id];
    // The size has to be checked before the two reads below, because operator[] on a map inserts a
    // missing key and would bring the size up to 2 by itself.
    EXPECT_EQ(drawn.size(), 2u) << "rows of other types are never drawn, whatever their precondition item";
    EXPECT_GT(drawn[6], 0);
    EXPECT_GT(drawn[7], 0);
}

// Forced cut-ins replace the random draw, so the stored values are known in advance. Open1 0 leads
// to opening row 1 and other values to row 2, as the case with 7 shows. The dialog's open type
// then comes from the opening row, which is why 7 ends up as R_L.
TEST_F(CutInDrawTest, TheFeverStartStoresTheSuccessCutInAndPlaysTheOpeningOfItsFirstSide) {
    BuildHome();
    struct Case {
        const char* name;
        int open1, bgId;
        std::string openingLine;  // row 1 opens on the left, row 2 on the right
        int openType;
    };
    const std::vector<Case> cases{
        {"open1 0, background 4 kept", 0, 4, "Opening left", CutInConst::L_R},
        {"open1 1, background 2", 1, 2, "Opening right", CutInConst::R_L},
        {"open1 7 is not L_R", 7, 5, "Opening right", CutInConst::R_L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutInData forced;
        // Gives 40, 41 and 47, a different id in each case, so a value left over from the case
        // before cannot satisfy the checks.
        forced.Id = 40 + c.open1;
        forced.Open1 = c.open1;
        forced.BgId = c.bgId;
        // No frame is stepped between this call and the checks below, so they see what the
        // sequence does at once, before its first wait.
        auto task = _view->ShowCutInDialogBefore(forced);
        // Written and saved before the dialog opened.
        EXPECT_EQ(Play().SuccessCutInId, forced.Id);
        EXPECT_EQ(Play().CutInBgType, c.bgId);
        EXPECT_EQ(SavedCutIn(), std::make_pair(forced.Id, c.bgId));
        EXPECT_TRUE(DialogOpen());
        EXPECT_EQ(_view->OpenType(), c.openType);
        // The left balloon is read in all cases, since both opening texts are L1 texts.
        EXPECT_EQ(_view->_txtBalloonL->GetText(), c.openingLine);
        EXPECT_EQ(SpriteName(_view->_imgBg), "pindle_bg_00" + std::to_string(c.bgId))
            << "every turn shows the stored background, not the opening row's";
        EXPECT_EQ(_view->SuccessCutIn().Id, forced.Id);
        RunUntilDone(task);
        EXPECT_TRUE(task.GetResult());
        EXPECT_FALSE(DialogOpen());
    }
}

// Row 7's background is fixed and row 6's is 0, the value that asks for a draw. Sets drop repeats,
// so the test checks which backgrounds can occur and not how often.
TEST_F(CutInDrawTest, TheBackgroundIsTheSuccessRowsOwnOrDrawnFrom1To5) {
    BuildHome();
    std::map<int, std::set<int>> backgrounds;  // success id -> backgrounds seen
    for (int i = 0; i < 60; ++i) {
        // A sequence must have ended before the next one starts, and a failed one stops the test
        // rather than adding a stale record to the sets.
        ASSERT_TRUE(RunBefore());
        backgrounds[Play().SuccessCutInId].insert(Play().CutInBgType);
    }
    EXPECT_EQ(backgrounds[7], (std::set<int>{4})) << "background 4 is kept without a draw";
    EXPECT_EQ(backgrounds[6], (std::set<int>{1, 2, 3, 4, 5})) << "background 0 draws 1 to 5, both included";
}

// A master table without any row of type 3.
class CutInNoSuccessRowTest : public CutInFixture {
protected:
    // Openings and failures are present, so only the success draw finds nothing.
    std::string CutInRows() const override {
        return R"({"list":[
            {"id": 1, "type": 1, "open1": 0, "anmL1": "mini_lumora2", "anmR1": "mini_dorsen1"},
            {"id": 2, "type": 1, "open1": 1, "anmL1": "mini_lumora2", "anmR1": "mini_dorsen1"},
            {"id": 3, "type": 2, "open1": 0, "anmL1": "mini_lumora3_1", "anmR1": "mini_dorsen3"},
            {"id": 4, "type": 2, "open1": 1}]})";
    }
};

// Follows the empty cut-in through a whole fever: id 0 is stored, its background 0 leads to a
// draw, and the fever end then has no row with that id to show. Neither sequence may get stuck on
// this, because the caller waits for the result.
TEST_F(CutInNoSuccessRowTest, TheDrawLogsAndUsesTheEmptyCutInAndTheFeverStillStarts) {
    BuildHome();
    const CutInData drawn = _view->GetSuccessCutIn();
    EXPECT_EQ(drawn.Id, 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "no success cut-in"));

    auto before = _view->ShowCutInDialogBefore();
    EXPECT_EQ(Play().SuccessCutInId, 0);
    EXPECT_GE(Play().CutInBgType, 1) << "the empty cut-in asks for a random background";
    EXPECT_LE(Play().CutInBgType, 5);
    EXPECT_EQ(_view->OpenType(), CutInConst::L_R) << "its Open1 0 picks opening row 1";
    RunUntilDone(before);
    EXPECT_TRUE(before.GetResult());

    int calls = 0;
    // The battle counts as won although no success row exists, so the callback must still run
    // exactly once.
    auto after = _view->ShowCutInDialogAfter(true, std::nullopt, false, [&] { ++calls; });
    RunUntilDone(after);
    EXPECT_TRUE(after.GetResult());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DialogOpen());
}

// The sample rows the app ships.
class CutInSampleRowsTest : public CutInFixture {};

// Checks the shipped data rather than the code: a misspelt animation name or an index past a
// picture table fails here, with the row's id in the trace.
TEST_F(CutInSampleRowsTest, NameOnlyTheTablesAnimationsAndIndexInsideThePictureTables) {
    const auto& list = MasterManager::Instance().CutIn().CutInList();
    // The list is an optional that is dereferenced below, so the test has to stop here if it is
    // absent.
    ASSERT_TRUE(list.has_value());
    // A name must have a value as well as match an entry, so an absent name fails whatever its
    // view compares equal to.
    auto inTable = [](const auto& table, const Sys::NullableString& name) {
        return std::find(table.begin(), table.end(), name.View()) != table.end() && name.HasValue();
    };
    // Accepts 0 up to the table's size less one. The size is cast to int so that a negative index
    // is not turned into a large unsigned number in the comparison.
    auto inside = [](const auto& table, int index) { return index >= 0 && index < static_cast<int>(table.size()); };
    std::set<int> ids;
    int successRows = 0;
    for (const auto& row : *list) {
        SCOPED_TRACE("cut-in " + std::to_string(row.Id()));
        ids.insert(row.Id());
        if (row.Type() == 3) ++successRows;
        EXPECT_TRUE(inTable(CutInConst::TblAnmLs, row.AnmL1())) << row.AnmL1();
        EXPECT_TRUE(inTable(CutInConst::TblAnmLs, row.AnmL2())) << row.AnmL2();
        EXPECT_TRUE(inTable(CutInConst::TblAnmRs, row.AnmR1())) << row.AnmR1();
        EXPECT_TRUE(inTable(CutInConst::TblAnmRs, row.AnmR2())) << row.AnmR2();
        for (int icon : {row.IconL1(), row.IconR1(), row.IconL2(), row.IconR2()})
            EXPECT_TRUE(inside(CutInConst::TblIcons, icon)) << icon;
        for (int emo : {row.EmoL1(), row.EmoR1(), row.EmoL2(), row.EmoR2()})
            EXPECT_TRUE(inside(CutInConst::TblEmos, emo)) << emo;
        // The lower limit is BgInit here, not the 0 that the helper above uses for icons and
        // emotions.
        EXPECT_TRUE(row.BgId() >= CutInConst::BgInit && row.BgId() < static_cast<int>(CutInConst::TblBgs.size()));
    }
    // These rows are fetched by their ids and not drawn by type, so each of the three numbers has
    // to exist.
    EXPECT_TRUE(ids.count(1) && ids.count(2) && ids.count(3)) << "the two openings and the failure";
    // With no row of type 3 the fever start would fall back to the empty cut-in and log an error.
    EXPECT_GT(successRows, 0);
}

}  // namespace
}  // namespace CutInTest

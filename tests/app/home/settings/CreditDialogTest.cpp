// The credits dialog in the Home scene: the credit texts as rows, always Japanese, button B as the only way out,
// the presenter without a pool (the first opening works, one while shown is ignored), and no credit texts.

#include <sstream>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "tests/app/home/settings/SettingsFixture.h"

namespace {

using namespace SettingsTest;
using Row = CreditItemViewParameter;

// The types are 0 for a company, 1 for a position and 2 for a name, the same order in which
// ShownRows lists the three text fields.
struct RowCase {
    std::vector<std::string> texts;
    std::vector<std::pair<int, std::string>> rows;  // (type, text); "-" for a row without text
};

// Turns the rows into plain pairs that gtest can compare and print. The "-" keeps a row without
// text apart from one whose text is empty.
std::vector<std::pair<int, std::string>> Rows(const std::vector<std::shared_ptr<Row>>& rows) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& r : rows) out.emplace_back(r->CreditType, r->CreditString.HasValue() ? r->CreditString.Value() : "-");
    return out;
}

// A marker counts anywhere in the text and is removed wherever it stands: "★a★b" becomes "ab". A
// text with "◆" gives two rows, a company row without text and then the heading, so "A◆B◆"
// followed by "x" makes three rows.
TEST(CreditRowsTest, MarkersMakeCompanyHeadingsAndPositionLines) {
    const std::vector<RowCase> cases = {
        {{"◆Studio Lumen"}, {{0, "-"}, {0, "Studio Lumen"}}},
        {{"◆★協力"}, {{0, "-"}, {0, "★協力"}}},  // "◆" is tested first: the "★" stays
        {{"★制作"}, {{1, "制作"}}},
        {{"★a★b"}, {{1, "ab"}}},
        {{"■Brenvo"}, {{2, "■Brenvo"}}},  // "■" is no marker
        {{"山田 花子", "佐藤 太郎"}, {{2, "山田 花子"}, {2, "佐藤 太郎"}}},
        {{"A◆B◆", "x"}, {{0, "-"}, {0, "AB"}, {2, "x"}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Sys::NullableString> texts(c.texts.begin(), c.texts.end());
        EXPECT_EQ(Rows(CreditDialogViewParameter::RowsOf(texts)), c.rows) << ::testing::PrintToString(c.texts);
    }
}

class CreditDialogTest : public SettingsFixture {
protected:
    static Engine::Ref<CreditDialogPresenter> Credits() { return Orvane::Events::GetReference<CreditDialogPresenter>(); }
    // The rows the list shows, in slot order: (type, text) of the one text shown; type -1 for a hidden item.
    static std::vector<std::pair<int, std::string>> ShownRows(const CreditDialogView& view) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& item : view._scrollView->Items()) {
            // Items whose own object is inactive are left out. The -1 is for an active item with
            // none of its three texts active.
            if (!item->GetGameObject().ActiveSelf()) continue;
            auto row = item->GetComponent<CreditItemView>();
            // The index in this array is the type that is reported, so the order must stay
            // company, position, name.
            const Engine::Ref<Engine::UI::Text> texts[] = {row->_txtCompany, row->_txtPosition, row->_txtName};
            int shown = -1;
            for (int i = 0; i < 3; ++i)
                if (texts[i]->GetGameObject().ActiveSelf()) shown = shown == -1 ? i : 99;
            // The values -1 and 99 are no index into the array and go out with an empty text. 99
            // marks an item with more than one text active: company and name together give 0
            // first, then 99.
            out.emplace_back(shown, shown >= 0 && shown < 3 ? texts[shown]->GetText() : "");
        }
        return out;
    }
    // One frame is run after the request, before the top dialog is taken.
    Engine::Ref<CreditDialogView> OpenCredits() {
        Credits()->OpenCreditDialog();
        Step();
        return Top<CreditDialogView>();
    }
};

TEST_F(CreditDialogTest, TheRowsAreJapaneseInEveryLanguageAndRebuiltAtEachOpening) {
    EnterHomeAt(10);
    // The row without text ahead of each company appears here as an empty string, since this list
    // is read from the text fields and not from the parameters.
    const std::vector<std::pair<int, std::string>> japanese = {
        {1, "制作"}, {2, "ディレクター"}, {2, "山田 花子"}, {2, "■Brenvo"}, {2, "プログラマー"}, {2, "佐藤 太郎"},
        {0, ""}, {0, "Studio Lumen"}, {0, ""}, {0, "★協力"}, {2, "鈴木 一郎"}};
    // The second pass opens the credits again after a close, so rows left over from the first pass
    // would make the list too long. Only the button's label follows the language.
    for (const auto& [language, close] : std::vector<std::pair<int, std::string>>{{LmrConst::LangEn, "Close"},
                                                                                  {LmrConst::LangZhTW, "關閉"}}) {
        SCOPED_TRACE(language);
        Store().LocalSaveData.OptionSettings().LanguageType.SetValue(language);
        auto view = OpenCredits();
        ASSERT_TRUE(view && view->IsOpen());
        EXPECT_EQ(view->_title->GetText(), "クレジット");
        EXPECT_EQ(view->_btnB->BaseTxt()->GetText(), close);
        EXPECT_FALSE(view->_btnA->GetGameObject().ActiveSelf());
        EXPECT_TRUE(view->_btnB->GetGameObject().ActiveSelf());
        EXPECT_EQ(ShownRows(*view), japanese);
        EXPECT_FLOAT_EQ(view->_scrollRect->Content()->AnchoredPosition().y, 0.0f) << "the list at its top";
        // The dialog has to be closed here, because an opening while it is shown is ignored and
        // the next pass would not get new rows.
        ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CreditDialogView>(Orvane::DialogButtonType::Cancel));
        Step();
        EXPECT_FALSE(view->IsOpen());
    }
}

TEST_F(CreditDialogTest, OnlyButtonBClosesTheCreditsAndOneIsOpenAtATime) {
    EnterHomeAt(10);
    auto view = OpenCredits();
    ASSERT_TRUE(view && view->IsOpen()) << "the first opening of the presenter without a pool";
    Press({30, 30});
    EXPECT_TRUE(view->IsOpen()) << "a tap outside does not close the credits";

    // Asked for while the first is still shown: the number of views stays at one, and the refusal
    // leaves exactly one log line.
    Credits()->OpenCreditDialog();
    Step();
    EXPECT_EQ(TestSupport::DialogTestHelper::OpenViews<CreditDialogView>().size(), 1u);
    EXPECT_EQ(Log().Count("ダイアログは表示中のため開きません：CreditDialogView"), 1);

    Tap(*view->_btnB);
    EXPECT_FALSE(view->IsOpen());
    // Opening once more shows that the close also lifted the block on a second dialog.
    view = OpenCredits();
    EXPECT_TRUE(view && view->IsOpen()) << "free again after the close";
}

// Runs the same dialog on master texts without credit rows, built by filtering the sample file as
// text.
class NoCreditTextsTest : public CreditDialogTest {
protected:
    MasterDataTest::Tables MasterTables() override {
        // The sample texts (one row a line) without the credit rows.
        std::string rows;
        std::istringstream lines(SampleSource("texts.json"));
        for (std::string line; std::getline(lines, line);) {
            // Cutting at the last brace drops the comma after a row: in "  {"id": 5}," open is 2
            // and close is 10, so 9 characters are kept. This relies on each row standing whole on
            // its own line.
            const std::size_t open = line.find("{\"id\""), close = line.rfind('}');
            // Lines without an id, such as the list's opening and closing, are skipped too. The
            // quote in front of CREDIT_ limits the match to strings that begin with it.
            if (open == std::string::npos || line.find("\"CREDIT_") != std::string::npos) continue;
            // The comma goes before each kept row but the first, so the joined list is valid JSON
            // whichever rows were dropped.
            rows += (rows.empty() ? "" : ",") + line.substr(open, close - open + 1);
        }
        return MasterTest::Replace(CreditDialogTest::MasterTables(), MasterTest::Table("texts", "{\"list\":[" + rows + "]}"));
    }
};

// Missing credit texts do not stop the dialog: it opens with no rows, and the error line in the
// log is the only sign checked.
TEST_F(NoCreditTextsTest, NoCreditKeyOpensAnEmptyListWithALogLine) {
    EnterHomeAt(10);
    auto view = OpenCredits();
    ASSERT_TRUE(view && view->IsOpen());
    EXPECT_TRUE(ShownRows(*view).empty());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "CREDIT_：指定した文字列から始まるkeyのTextマスターデータに存在しません。"));
}

}  // namespace

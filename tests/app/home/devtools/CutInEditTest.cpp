// The cut-in editor as the program builds it, entered with the master data loaded: its lists, the rows it loads
// from the master cut-ins, the two exports byte for byte (and the clipboard), playing a cut-in with the real
// dialog on the manual clock, and the way back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/home/clicker/CutInDialogView.h"
#include "app/home/devtools/CutInEditPresenter.h"
#include "app/master/MasterManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "tests/app/home/devtools/DevToolsFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace DevToolsTest {
namespace {

using Engine::Ref;
using Scene = SceneConst::Scene;

// Drives the cut-in editor through its own widgets and checks what comes out: list contents,
// records, export text, jingles and dialogs. SetUp enters the scene and takes the presenter and
// its view; the tests then set dropdowns and fields, and press buttons or call the view's export
// methods directly. FillForm gives the export and playback tests one known record, while the
// loading test takes its records from the master rows. Results are also read outside the view,
// from the clipboard, the log and the local save data, and jingles are counted from the moment the
// scene was entered.
std::vector<std::string> OptionTexts(const Engine::UI::Dropdown& dropdown) {
    std::vector<std::string> texts;
    for (const auto& option : dropdown.Options()) texts.push_back(option.text);
    return texts;
}

class CutInEditTest : public DevToolsFixture {
protected:
    void SetUp() override {
        DevToolsFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before the scene is entered.
        if (HasFatalFailure()) return;
        EnterScene(Scene::CutInEdit);
        _presenter = Orvane::Events::GetReference<CutInEditPresenter>();
        ASSERT_TRUE(_presenter);
        ASSERT_TRUE(_presenter->IsInitialized());
        _view = _presenter->_view;
        ASSERT_TRUE(_view);
    }
    CutInEditView& View() { return *_view; }

    // A form of the tests' own: id 7, type 3, background 2, condition 30002, both turns filled.
    void FillForm() {
        View()._ipfId->SetText("7");
        // The line break here, and the tab and line endings in the talks below, are there to be
        // stripped: the exports part columns by tabs and rows by line breaks, so one left in a
        // text would split its row.
        View()._ipfLabel->SetText("Great\nsuccess");
        View()._drpType->SetValue(3);
        View()._drpBg->SetValue(2);
        // The list is set by position, not by item id: 30002 sits at position 2, behind the entry
        // for no condition and 30001.
        View()._drpCondition->SetValue(View().ItemIdToIdx(30002));
        View()._drpLR1->SetValue(1);
        View()._drpAnmL1->SetValue(2);
        View()._drpIsTalkL1->SetValue(1);
        View()._drpIconL1->SetValue(12);
        View()._drpEmoL1->SetValue(4);
        View()._ipfTalkL1->SetText("We\tdid it!");
        View()._drpAnmR1->SetValue(3);
        View()._drpIsTalkR1->SetValue(0);
        View()._drpIconR1->SetValue(1);
        View()._drpEmoR1->SetValue(0);
        View()._ipfTalkR1->SetText("Amazing!\r\n");
        View()._drpLR2->SetValue(0);
        View()._drpAnmL2->SetValue(1);
        View()._drpIsTalkL2->SetValue(0);
        View()._drpIconL2->SetValue(5);
        View()._drpEmoL2->SetValue(3);
        View()._ipfTalkL2->SetText("One more");
        View()._drpAnmR2->SetValue(4);
        View()._drpIsTalkR2->SetValue(1);
        View()._drpIconR2->SetValue(0);
        View()._drpEmoR2->SetValue(2);
        View()._ipfTalkR2->SetText("The best!");
    }

    Ref<CutInEditPresenter> _presenter;
    Ref<CutInEditView> _view;
};

TEST_F(CutInEditTest, EnteredWithTheMasterDataLoadedItCallsNoServerAndFillsItsListsInOrder) {
    EXPECT_TRUE(PathsSinceEnter().empty()) << ::testing::PrintToString(PathsSinceEnter());
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::CutInEdit);

    // Positions are not ids: 005 is followed by 008 and 009, the rows the fixture adds, which have
    // no label behind the colon. IdxToCutInId leads back from the position, 5 giving id 8.
    EXPECT_EQ(OptionTexts(*View()._drpLabel),
              (std::vector<std::string>{"001:Opening", "002:Opening", "003:Failure", "004:Great success", "005:Idea", "008:",
                                        "009:"}));
    EXPECT_EQ(View().IdxToCutInId(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(OptionTexts(*View()._drpBg), (std::vector<std::string>{"ランダム背景", "pindle_bg_001", "pindle_bg_002", "pindle_bg_003",
                                                                    "pindle_bg_004", "pindle_bg_005"}));
    const auto conditions = OptionTexts(*View()._drpCondition);
    ASSERT_EQ(conditions.size(), 10u) << "no condition, then the items 30001 to 50003: the walk ends at 60001";
    EXPECT_EQ(conditions.front(), "0:前提アイテムなし");
    EXPECT_EQ(conditions[1], "30001:School uniform");
    EXPECT_EQ(conditions.back(), "50003:" + MasterManager::Instance().Text().GetItemName(50003).Value());
    EXPECT_EQ(View().IdxToItemId(), (std::vector<int>{0, 30001, 30002, 30003, 40001, 40002, 40003, 50001, 50002, 50003}));
    EXPECT_EQ(OptionTexts(*View()._drpAnmL1), (std::vector<std::string>{"mini_lumora1", "mini_lumora2", "mini_lumora3_1", "mini_lumora3_2"}));
    EXPECT_EQ(OptionTexts(*View()._drpAnmR2).size(), 5u);
    EXPECT_EQ(OptionTexts(*View()._drpIconR1).front(), "アイコンなし");
    EXPECT_EQ(OptionTexts(*View()._drpIconR1).size(), 13u);
    EXPECT_EQ(OptionTexts(*View()._drpEmoL2).front(), "漫符なし");
    EXPECT_EQ(View()._drpLabel->CaptionText()->GetText(), "001:Opening") << "each list shows its value";

    // The background preview: the picture "PindleImage/" + name of the chosen entry, none for entry 0.
    EXPECT_FALSE(View()._imgBg->GetSprite());
    View()._drpBg->SetValue(3);
    EXPECT_EQ(View()._imgBg->GetSprite(), Engine::Resources::Load<Engine::Sprite>("PindleImage/pindle_bg_003"));
    // The comparison above would also hold for two null sprites, had the picture failed to load;
    // this line rules that out.
    EXPECT_TRUE(View()._imgBg->GetSprite());
    View()._drpBg->SetValue(0);
    EXPECT_FALSE(View()._imgBg->GetSprite());
}

// Loads the master rows one after the other by list position and reads the form back as a record,
// so a field lost or swapped on the way in or out shows as a difference.
TEST_F(CutInEditTest, ARowLoadedFromTheMasterComesBackAsTheSameRecord) {
    const auto& rows = *MasterManager::Instance().CutIn().CutInList();
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CutInData expected(rows[i]);
        SCOPED_TRACE("cut-in " + std::to_string(expected.Id));
        View()._drpLabel->SetValue(static_cast<int>(i));
        View()._btnLoad->Press();
        const CutInData got = View().EditCutIn();
        EXPECT_EQ(View()._ipfId->GetText(), std::to_string(expected.Id));
        EXPECT_EQ(got.Id, expected.Id);
        EXPECT_EQ(got.Type, expected.Type);
        // A negative background has no list entry of its own and is expected back as entry 0: -2
        // would read back as 0, while 4 stays 4.
        EXPECT_EQ(got.BgId, std::max(expected.BgId, 0));
        EXPECT_EQ(got.Open1, expected.Open1);
        EXPECT_EQ(got.Open2, expected.Open2);
        EXPECT_EQ(got.IsTalkL1, expected.IsTalkL1);
        EXPECT_EQ(got.IconL1, expected.IconL1);
        EXPECT_EQ(got.EmoL1, expected.EmoL1);
        EXPECT_EQ(got.IsTalkR1, expected.IsTalkR1);
        EXPECT_EQ(got.IconR1, expected.IconR1);
        EXPECT_EQ(got.EmoR1, expected.EmoR1);
        EXPECT_EQ(got.IsTalkL2, expected.IsTalkL2);
        EXPECT_EQ(got.IconL2, expected.IconL2);
        EXPECT_EQ(got.EmoL2, expected.EmoL2);
        EXPECT_EQ(got.IsTalkR2, expected.IsTalkR2);
        EXPECT_EQ(got.IconR2, expected.IconR2);
        EXPECT_EQ(got.EmoR2, expected.EmoR2);
        EXPECT_EQ(got.Label.Value(), expected.Label.Value());
        EXPECT_EQ(got.TalkL1.Value(), expected.TalkL1.Value());
        EXPECT_EQ(got.TalkR1.Value(), expected.TalkR1.Value());
        EXPECT_EQ(got.TalkL2.Value(), expected.TalkL2.Value());
        EXPECT_EQ(got.TalkR2.Value(), expected.TalkR2.Value());
        // Row 9 names mini_unknown, mini_dorsen9 and item 12345, which the lists do not hold. The
        // form falls back to their first entries, so the record read back differs from the row in
        // these three fields.
        if (expected.Id == 9) {
            // Outside the lists: entry 0.
            EXPECT_EQ(View()._drpCondition->Value(), 0);
            EXPECT_EQ(got.ConditionItem, 0);
            EXPECT_EQ(View()._drpAnmL1->Value(), 0);
            EXPECT_EQ(got.AnmL1, "mini_lumora1");
            EXPECT_EQ(got.AnmR1, "mini_dorsen1");
            EXPECT_EQ(got.AnmL2, expected.AnmL2);
            EXPECT_EQ(got.AnmR2, expected.AnmR2);
        } else {
            EXPECT_EQ(got.ConditionItem, expected.ConditionItem);
            EXPECT_EQ(got.AnmL1, expected.AnmL1);
            EXPECT_EQ(got.AnmR1, expected.AnmR1);
            EXPECT_EQ(got.AnmL2, expected.AnmL2);
            EXPECT_EQ(got.AnmR2, expected.AnmR2);
        }
    }
    // Row 8's condition item is in the list; its background shows.
    View()._drpLabel->SetValue(5);
    View()._btnLoad->Press();
    EXPECT_EQ(View()._drpCondition->Value(), View().ItemIdToIdx(30002));
    // Entry 0 is also where an unknown item ends up, so the equality alone could hide a failed
    // lookup.
    EXPECT_NE(View()._drpCondition->Value(), 0);
    EXPECT_EQ(View()._imgBg->GetSprite(), View().BgSprites()[4]);
}

TEST_F(CutInEditTest, TheExportsAreTheMasterSourcesRowsByteForByteAndTheClipboardHoldsTheLast) {
    FillForm();
    // LinkCutIn returns the row, keeps it for OutputCutInMaster and puts it on the clipboard.
    // Animation and condition positions become the names and ids behind them, left position 2
    // giving mini_lumora3_1, while type, icon and emo positions go out as plain numbers.
    const std::string row = View().LinkCutIn();
    EXPECT_EQ(row,
              "#Greatsuccess\n"
              "1\t7\t3\t2\t30002\t1\tmini_lumora3_1\t1\t12\t4\tmini_dorsen3\t0\t1\t0\t0\tmini_lumora2\t0\t5\t3\tmini_dorsen4\t1\t0\t2");
    EXPECT_EQ(View().OutputCutInMaster(), row);
    EXPECT_EQ(Engine::Clipboard::Text(), row);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "カットインIDは007"));

    View()._btnCopyText->Press();
    // The D lines carry the right-hand talks. A text id is 30, the cut-in id padded to three
    // digits and a two-digit line number: 30, 007 and 02 make 3000702.
    const std::string texts =
        "#Greatsuccess\n"
        "1\t3000701\tCUTIN_007_LABEL\tGreatsuccess\n"
        "1\t3000702\tCUTIN_007_L1\tWedid it!\n"
        "1\t3000703\tCUTIN_007_D1\tAmazing!\n"
        "1\t3000704\tCUTIN_007_L2\tOne more\n"
        "1\t3000705\tCUTIN_007_D2\tThe best!";
    EXPECT_EQ(View().OutputTextMaster(), texts);
    EXPECT_EQ(Engine::Clipboard::Text(), texts) << "the last export";
    EXPECT_EQ(View().OutputCutInMaster(), row) << "each export is kept";

    // The copy-cut-in button exports the same row again.
    View()._btnCopyCutIn->Press();
    EXPECT_EQ(Engine::Clipboard::Text(), row);
}

// The form keeps background 2 and condition 30002 in all four cases, but type 3 alone lets them
// through. Types 0 and 1 export background -2, type 2 exports -1, and these three export condition
// 0.
TEST_F(CutInEditTest, TheTypeDecidesTheExportedBackgroundAndConditionWhateverTheListsShow) {
    FillForm();
    struct Case {
        int type;
        const char* fields;  // type, background, condition
    };
    for (const Case& c : {Case{0, "\t0\t-2\t0\t"}, Case{1, "\t1\t-2\t0\t"}, Case{2, "\t2\t-1\t0\t"}, Case{3, "\t3\t2\t30002\t"}}) {
        SCOPED_TRACE(c.type);
        View()._drpType->SetValue(c.type);
        const std::string row = View().LinkCutIn();
        // The text searched for is four characters long (line break, 1, tab, 7), so the slice
        // begins at the tab behind the id and lines up with the case's fields.
        EXPECT_EQ(row.substr(row.find("\n1\t7") + 4, std::string(c.fields).size()), c.fields);
    }
}

TEST_F(CutInEditTest, TextIdsFollowTheSchemeForEveryIdAndAMissingIdIsLoggedAndExportedAsZero) {
    FillForm();
    // Three digits are a minimum width: 1234 is not cut, and the text id grows to eight digits,
    // 30, 1234 and 01 making 30123401.
    View()._ipfId->SetText("1234");
    const std::string texts = View().LinkText();
    EXPECT_EQ(texts.substr(0, texts.find('\n', texts.find('\n') + 1)), "#Greatsuccess\n1\t30123401\tCUTIN_1234_LABEL\tGreatsuccess");
    EXPECT_NE(texts.find("1\t30123405\tCUTIN_1234_D2\tThe best!"), std::string::npos);
    EXPECT_EQ(View().LinkCutIn().substr(0, 24), "#Greatsuccess\n1\t1234\t3\t2") << "the row does not pad the id";

    // An empty field counts as id 0. The export is not stopped by it: the text ids and keys carry
    // 000, and the row a plain 0.
    View()._ipfId->SetText("");
    Log().Clear();
    const std::string zero = View().LinkText();
    EXPECT_TRUE(Log().Contains("カットインIDが必要です"));
    EXPECT_TRUE(Log().Contains("カットインIDは000"));
    EXPECT_NE(zero.find("1\t3000001\tCUTIN_000_LABEL\t"), std::string::npos);
    EXPECT_EQ(View().LinkCutIn().substr(0, 18), "#Greatsuccess\n1\t0\t");
    EXPECT_EQ(View().EditCutIn().Id, 0);
}

TEST_F(CutInEditTest, PlayFullPlaysTheStartJingleTheOpeningTwoSecondsThenTheWinJingleAndTheEditedEnd) {
    using Dialogs = TestSupport::DialogTestHelper;
    FillForm();
    auto dialog = Orvane::Events::GetReference<CutInDialogView>();
    ASSERT_TRUE(dialog);
    const double start = Engine::Time::TimeAsDouble();
    View()._btnPlayFull->Press();
    EXPECT_EQ(_audio->Count("Jin_cutin001", _audioAtEnter), 1);
    EXPECT_EQ(dialog->SuccessCutIn().Id, 7) << "the form's record is the forced cut-in";
    Step();
    EXPECT_TRUE(Dialogs::TopView<CutInDialogView>());
    // The opening's 5.7 s, then 2 s.
    while (Engine::Time::TimeAsDouble() - start < 7.6) Step();
    // The opening's 5.7 s and the 2 s behind it end at 7.7 s. The checks at 7.6 s and 7.75 s lie
    // on either side, so a jingle that is clearly early or late fails.
    EXPECT_FALSE(Dialogs::TopView<CutInDialogView>()) << "the opening closed";
    EXPECT_EQ(_audio->Count("Jin_cutin002", _audioAtEnter), 0);
    while (Engine::Time::TimeAsDouble() - start < 7.75) Step();
    EXPECT_EQ(_audio->Count("Jin_cutin002", _audioAtEnter), 1);
    EXPECT_NEAR(_audio->FirstAt("Jin_cutin002") - _audio->FirstAt("Jin_cutin001"), 7.7, 0.05);
    Step();
    EXPECT_TRUE(Dialogs::TopView<CutInDialogView>()) << "the fever end of the edited record";
    // The played record's id is written to the save data although no master row has the id 7.
    EXPECT_EQ(RuntimeData::Instance().LocalSaveData.LocalPlayData().SuccessCutInId, 7);
    StepSeconds(6);
    EXPECT_FALSE(Dialogs::TopView<CutInDialogView>());
    EXPECT_EQ(ErrorLines().find("カットイン"), std::string::npos) << ErrorLines();
}

TEST_F(CutInEditTest, PlayAfterPlaysTheWinJingleAndTheEditedEndAtOnce) {
    using Dialogs = TestSupport::DialogTestHelper;
    FillForm();
    View()._btnPlayAfter->Press();
    EXPECT_EQ(_audio->Count("Jin_cutin002", _audioAtEnter), 1);
    EXPECT_EQ(_audio->Count("Jin_cutin001", _audioAtEnter), 0);
    Step();
    EXPECT_TRUE(Dialogs::TopView<CutInDialogView>());
    EXPECT_EQ(RuntimeData::Instance().LocalSaveData.LocalPlayData().SuccessCutInId, 7);
    // The form's background is saved along with the id; type 3 is the one that uses the chosen
    // entry, here 2.
    EXPECT_EQ(RuntimeData::Instance().LocalSaveData.LocalPlayData().CutInBgType, 2);
}

TEST_F(CutInEditTest, BackChangesToTheHomeScene) {
    View()._btnBack->Press();
    // The scene change is given time to finish before the scene's name is read.
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
}

}  // namespace
}  // namespace DevToolsTest

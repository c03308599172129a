// The fever cut-in dialog placed by its scene builder and driven as the tapping presenter drives it, on the manual
// clock: the turns' timing, what each side shows, the figures' animations, the balloons' animators, the play
// record between the fever start and the fever end, and the data the dialog must survive.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialog.h"
#include "framework/SaveUtility.h"
#include "tests/app/home/clicker/CutInFixture.h"

namespace CutInTest {
namespace {

using Engine::Color;

// Builds one turn's parameter directly, without a master row. The left side is what the callers
// vary; the right side has icon 0 and emotion 0, so it adds no picture of its own.
std::shared_ptr<CutInDialogParameter> Param(bool isTalkL, Sys::NullableString talkL, int iconL, int emoL, int bg = 1,
                                            bool isTalkR = true, Sys::NullableString talkR = "right") {
    return std::make_shared<CutInDialogParameter>(CutInConst::L_R, bg, "mini_lumora2", isTalkL, std::move(talkL),
                                                  iconL, emoL, "mini_dorsen1", isTalkR, std::move(talkR), 0, 0);
}

// The two zeros are fixed text, so the name fits one-digit indices: 5 gives "pindle_bg_005".
std::string Background(int index) { return "pindle_bg_00" + std::to_string(index); }

// Uses the fixture's own tables. The sequences return tasks that advance only when a test steps
// the clock, so a test can stop at a chosen moment and look at the view.
class CutInDialogTest : public CutInFixture {
protected:
    Tasks::Task<bool> Before(std::optional<CutInData> forced = std::nullopt) {
        return _view->ShowCutInDialogBefore(std::move(forced));
    }
    // Passes false as the third argument. The one test that passes true calls the view directly
    // and then finds its forced cut-in in the play record.
    Tasks::Task<bool> After(bool isSuccess, std::optional<CutInData> forced = std::nullopt,
                            std::function<void()> callBack = {}) {
        return _view->ShowCutInDialogAfter(isSuccess, std::move(forced), false, std::move(callBack));
    }
};

// Looks just before and at each moment: nothing at 0.3 s, the first side at 0.4 s, still only that
// side at 0.7 s and both at 0.8 s. Only the speech balloons are watched, so both opening rows have
// to speak on both sides.
TEST_F(CutInDialogTest, ATurnOpensItsFirstSideAfter04SecondsAndTheOtherAfter08) {
    BuildHome();
    struct Case {
        const char* name;
        int open1;  // the success cut-in's: opening row 1 (OpenType 0) or row 2 (OpenType 1)
        bool leftFirst;
    };
    for (const Case& c : std::vector<Case>{{"OpenType 0", 0, true}, {"OpenType 1", 1, false}}) {
        SCOPED_TRACE(c.name);
        CutInData success = Row(4);
        // The fever start plays an opening row, not this one. Changing Open1 here only selects
        // which opening that is.
        success.Open1 = c.open1;
        const CutInData opening = Row(c.open1 == 0 ? 1 : 2);
        auto task = Before(success);
        EXPECT_EQ(_view->OpenType(), opening.Open1);
        // Until a side opens, its figure holds the default pose and not the animation its row
        // names.
        EXPECT_EQ(Playing(_view->_anmL), "mini_lumora1") << "the default poses";
        EXPECT_EQ(Playing(_view->_anmR), "mini_dorsen4");

        // From here on the checks speak of first and second, so the same steps serve both opening
        // orders.
        const auto& first = c.leftFirst ? _view->_objBalloonL : _view->_objBalloonR;
        const auto& second = c.leftFirst ? _view->_objBalloonR : _view->_objBalloonL;
        const auto& firstFigure = c.leftFirst ? _view->_anmL : _view->_anmR;
        const std::string firstAnime = (c.leftFirst ? opening.AnmL1 : opening.AnmR1).Value();
        RunFor(0.3);
        EXPECT_FALSE(Active(first));
        EXPECT_FALSE(Active(second));
        RunFor(0.1);
        EXPECT_TRUE(Active(first)) << "0.4 s";
        EXPECT_FALSE(Active(second));
        EXPECT_EQ(Playing(firstFigure), firstAnime);
        RunFor(0.3);
        EXPECT_FALSE(Active(second));
        RunFor(0.1);
        EXPECT_TRUE(Active(second)) << "0.8 s";
        // Lets the sequence close the dialog, so the next case starts from a closed one.
        RunUntilDone(task);
    }
}

// At half speed, 5.7 s of game time take 11.4 s of real time. A sequence that waited on real time
// would end after 5.7 s and fail the checks made at 11.3 s.
TEST_F(CutInDialogTest, EachSequenceClosesAfter57SecondsOfGameTimeWhichTheTimeScaleStretches) {
    BuildHome();
    Engine::Time::SetTimeScale(0.5f);
    struct Case {
        const char* name;
        std::function<Tasks::Task<bool>()> start;
    };
    // The order matters: the fever start stores a success cut-in and a background, and the two
    // fever ends after it read them from the play record.
    const std::vector<Case> cases{
        {"fever start", [&] { return Before(); }},
        {"fever end after a win", [&] { return After(true); }},
        {"fever end after a loss", [&] { return After(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both clocks are read before the sequence starts, because they run on from case to case
        // and only the differences count.
        const double realStart = Engine::Time::RealtimeAsDouble();
        const double gameStart = Engine::Time::TimeAsDouble();
        auto task = c.start();
        while (Engine::Time::RealtimeAsDouble() - realStart < 11.3 - 1e-6) Step();
        // 11.3 s x 0.5 = 5.65 s, one step short of the end. The 1e-6 taken off in the loop keeps
        // rounding in the summed steps from causing one step too many.
        EXPECT_NEAR(Engine::Time::TimeAsDouble() - gameStart, 5.65, 1e-6);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_TRUE(DialogOpen());
        Step();
        EXPECT_TRUE(task.IsCompleted()) << "11.4 s of real time";
        EXPECT_FALSE(DialogOpen());
        EXPECT_TRUE(task.GetResult());
    }
    EXPECT_TRUE(_sounds.empty()) << "the turn set-up clears the close sound";
}

// Carets act as line breaks and blank space at both ends is dropped, breaks included.
// "^^Good^night^" thus becomes "Good\nnight", and " ^ " leaves nothing. What remains also decides
// the width of the thought bubble: narrow for no text, wide for any.
TEST_F(CutInDialogTest, ALineLosesItsCaretsToLineBreaksAndATextlessThoughtBubbleIsNarrow) {
    BuildHome();
    struct Case {
        const char* name;
        Sys::NullableString talk;
        std::string line;  // as shown
        float thinkWidth;
    };
    const std::vector<Case> cases{
        {"absent", Sys::NullableString(), "", CutInDialogView::RectNrwW},
        {"empty", "", "", CutInDialogView::RectNrwW},
        {"blank", " \t \n ", "", CutInDialogView::RectNrwW},
        {"a caret between blanks", " ^ ", "", CutInDialogView::RectNrwW},
        {"one word", "Hi", "Hi", CutInDialogView::RectWidW},
        {"two lines", "Good^night", "Good\nnight", CutInDialogView::RectWidW},
        {"carets at the ends", "^^Good^night^", "Good\nnight", CutInDialogView::RectWidW},
    };
    // Taken before the first change, so a case that altered the height along with the width would
    // be noticed.
    const float height = _view->_rctThinkL->SizeDelta().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The left side thinks and the right side speaks, both with the same text, so one call
        // covers both kinds of bubble.
        _view->SetParameters(Param(false, c.talk, 0, 0, 1, true, c.talk));
        EXPECT_EQ(Active(_view->_txtThinkL), !c.line.empty());
        EXPECT_EQ(_view->_txtThinkL->GetText(), c.line);
        EXPECT_EQ(_view->_rctThinkL->SizeDelta().x, c.thinkWidth);
        EXPECT_EQ(_view->_rctThinkL->SizeDelta().y, height) << "the height is kept";
        EXPECT_EQ(_view->_txtBalloonR->GetText(), c.line);
        EXPECT_EQ(_view->_txtBalloonL->GetText(), c.line) << "both balloons of a side get the line";
    }
}

// The last valid entries are icon 12, emotion 4 and background 5. The same view serves all cases
// in turn, so the rows past the tables also show that the pictures set by the case before are
// taken away.
TEST_F(CutInDialogTest, AnIndexOutsideItsTableShowsNoPictureAsEntry0Does) {
    BuildHome();
    struct Case {
        const char* name;
        int icon, emo, bg;
        std::string item, emotion, background;  // "" for none
    };
    const std::vector<Case> cases{
        {"none", 0, 0, 0, "", "", ""},
        {"the last entries", 12, 4, 5, "balloon_item_012", "pindle_manpu_anger", Background(5)},
        {"the first entries", 1, 1, 1, "balloon_item_001", "pindle_manpu_sweat", Background(1)},
        {"one past the tables", 13, 5, 6, "", "", ""},
        {"negative", -1, -7, -2, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error from an earlier case could be taken for this one's.
        Log().Clear();
        _view->SetParameters(Param(false, "line", c.icon, c.emo, c.bg));
        EXPECT_EQ(SpriteName(_view->_imgBg), c.background);
        EXPECT_EQ(Active(_view->_imgThinkL), !c.item.empty());
        EXPECT_EQ(SpriteName(_view->_imgThinkL), c.item);
        EXPECT_EQ(Active(_view->_imgBalloonL), !c.item.empty());
        EXPECT_EQ(SpriteName(_view->_imgBalloonL), c.item);
        EXPECT_FALSE(Active(_view->_imgEmoL)) << "hidden until the side opens";
        // Opens the side directly instead of waiting 0.4 s on the clock, since the emotion mark
        // appears only with the opening.
        _view->OpenBalloonL();
        EXPECT_EQ(Active(_view->_imgEmoL), !c.emotion.empty());
        EXPECT_EQ(SpriteName(_view->_imgEmoL), c.emotion);
        // The icon stands for all three indices, because in these cases they leave their tables
        // together. Index 0 is inside its table, so it shows nothing and logs nothing.
        const bool outside = c.icon > 12 || c.icon < 0;
        EXPECT_EQ(Log().Contains(Sys::LogType::Error, "outside its table"), outside);
    }

    // A background index read from the play record's file.
    Play().CutInBgType = 9;
    auto task = _view->ShowCutInDialogAfter(false, std::nullopt, false, {});
    EXPECT_EQ(SpriteName(_view->_imgBg), "");
    RunUntilDone(task);
    EXPECT_TRUE(task.GetResult());
}

// The times follow from the two turns: sides open at 0.4 and 0.8 s, turn 2 is set up at 3.2 s, and
// its sides open at 3.6 and 4.0 s. The left figure has the same animation in both turns, while the
// right one changes from a single play to a loop.
TEST_F(CutInDialogTest, AnUnchangedTurn2AnimationRunsOnAndAnUnderscore1NamePlaysOnce) {
    BuildHome();
    CutInData cutIn = Row(4);
    cutIn.Open1 = CutInConst::L_R;
    cutIn.Open2 = CutInConst::L_R;
    cutIn.AnmL1 = "mini_lumora2";
    cutIn.AnmL2 = "mini_lumora2";
    cutIn.AnmR1 = "mini_dorsen2_1";
    cutIn.AnmR2 = "mini_dorsen3";
    auto task = After(true, cutIn);

    RunFor(0.4);
    // The track entry itself is kept, not just its name. A restart under the same name would put
    // another entry on track 0, so comparing entries tells running on from starting again.
    const auto left = _view->_anmL->AnimationState().GetCurrent(0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->AnimationName(), "mini_lumora2");
    EXPECT_TRUE(left->Loop());
    RunFor(0.4);
    const auto right = _view->_anmR->AnimationState().GetCurrent(0);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->AnimationName(), "mini_dorsen2_1");
    // The ending decides, not the side: "mini_lumora2" above loops, and so does "mini_dorsen3" in
    // turn 2.
    EXPECT_FALSE(right->Loop()) << "a name ending in _1 plays once";

    RunFor(2.4);  // 3.2 s: turn 2 is set up; the figures keep their turn-1 animations
    EXPECT_EQ(_view->_anmR->AnimationState().GetCurrent(0), right);
    EXPECT_TRUE(right->IsComplete()) << "played to its end once and held";
    RunFor(0.4);  // 3.6 s: the left side opens with the animation it already plays
    EXPECT_EQ(_view->_anmL->AnimationState().GetCurrent(0), left) << "not restarted";
    // Started at 0.4 s and read at 3.6 s, it has played for about 3.2 s; after a restart the time
    // would be near 0.
    EXPECT_GT(left->TrackTime(), 3.0f);
    RunFor(0.4);  // 4.0 s
    const auto right2 = _view->_anmR->AnimationState().GetCurrent(0);
    EXPECT_EQ(right2->AnimationName(), "mini_dorsen3");
    EXPECT_TRUE(right2->Loop());
    RunUntilDone(task);
}

// The dialog has to load its pictures and play in full on its very first opening, even if the view
// has not started yet or cannot be reached through the event bus.
TEST_F(CutInDialogTest, ThePrototypesFirstOpenPlaysAlsoWhenItWasHiddenBeforeItStartedOrIsNotOnTheBus) {
    struct Case {
        const char* name;
        std::function<void()> place;
    };
    const std::vector<Case> cases{
        {"hidden before its first frame",
         [&] {
             // The object is switched off before the step below, so the view gets no frame while
             // active and is still not started when the sequence opens it.
             BuildHome(false);
             _view->GetGameObject().SetActive(false);
             Step();
         }},
        {"no cut-in view on the bus",
         [&] {
             BuildHome();
             // The view goes on existing in the scene; only its registration as a handler is
             // removed.
             Orvane::Events::RemoveHandler(_view.Get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        auto task = Before(Row(4));
        EXPECT_TRUE(DialogOpen());
        // Background 2 is row 4's own. The text checked next belongs to the opening row, so the
        // two checks cover both sources of the first picture.
        EXPECT_EQ(SpriteName(_view->_imgBg), Background(2)) << "the pictures were loaded";
        EXPECT_EQ(_view->_txtBalloonL->GetText(), "I'll do my best!");
        RunFor(0.8);
        EXPECT_TRUE(Active(_view->_objBalloonL));
        EXPECT_TRUE(Active(_view->_objBalloonR));
        RunUntilDone(task);
        EXPECT_TRUE(task.GetResult());
        EXPECT_FALSE(DialogOpen());
        // Each case builds its own scene, so the old one has to go first.
        DestroyHome();
    }
}

// The failure scene has its own texts, but its background is the one that the fever start stored,
// so it stays the same through both turns. The fever end must leave the saved record as it was.
TEST_F(CutInDialogTest, ALostBattleShowsTheFailureOverTheSavedBackgroundAndSkipsTheCallback) {
    BuildHome();
    auto before = Before();
    RunUntilDone(before);
    const int background = Play().CutInBgType;
    const auto saved = SavedCutIn();
    // A colour unlike the others in this test, so any change to the thought text shows. The speech
    // texts start white for the opposite reason: the set-up must be seen to give them the main
    // font colour.
    const Color thinkColor{0.1f, 0.2f, 0.3f, 1};
    for (const auto& text : {_view->_txtBalloonL, _view->_txtBalloonR}) text->SetColor(Color::White());
    _view->_txtThinkL->SetColor(thinkColor);

    int calls = 0;
    auto after = After(false, std::nullopt, [&] { ++calls; });
    const CutInData failure = Row(CutInConst::CommonFailure);
    EXPECT_EQ(_view->_txtThinkL->GetText(), failure.TalkL1.Value()) << "row 3: the heroine thinks";
    EXPECT_EQ(_view->_txtBalloonR->GetText(), failure.TalkR1.Value());
    EXPECT_EQ(SpriteName(_view->_imgBg), Background(background));
    EXPECT_EQ(_view->_txtBalloonL->GetColor(), LmrConst::ColorMainFont);
    EXPECT_EQ(_view->_txtBalloonR->GetColor(), LmrConst::ColorMainFont);
    EXPECT_EQ(_view->_txtThinkL->GetColor(), thinkColor) << "the thought bubbles keep their colour";
    RunFor(0.4);
    EXPECT_TRUE(Active(_view->_objThinkL));
    EXPECT_FALSE(Active(_view->_objBalloonL));
    EXPECT_EQ(SpriteName(_view->_imgEmoL), "pindle_manpu_sweat");
    // 0.4 + 2.8 = 3.2 s, the moment at which turn 2 replaces the contents of turn 1.
    RunFor(2.8);  // turn 2
    EXPECT_EQ(SpriteName(_view->_imgBg), Background(background));
    RunUntilDone(after);
    EXPECT_TRUE(after.GetResult());
    // The callback is tied to a won battle; after a loss the task still completes with true, but
    // nothing is called.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(SavedCutIn(), saved) << "the fever end writes nothing";
}

// The success cut-in is chosen at the fever start and shown only at the fever end, possibly after
// the app was closed in between. The file therefore has to hold both the id and the background.
TEST_F(CutInDialogTest, AWonBattleShowsTheSuccessSceneSavedAtTheFeverStartAfterARestart) {
    BuildHome();
    auto before = Before();
    RunUntilDone(before);
    const int id = Play().SuccessCutInId;
    const int background = Play().CutInBgType;
    // The draw is free here, so the test must work for either success row.
    ASSERT_TRUE(id == 4 || id == 5) << id;

    // The app ends and starts again: the scene is built anew and the play record read from its file.
    DestroyHome();
    // The values in memory are wiped before loading; otherwise they would survive in this process
    // and the test would pass without the file being read.
    Play().SuccessCutInId = 0;
    Play().CutInBgType = 0;
    Save().Load();
    BuildHome();

    int calls = 0;
    // Starts as true, so the last check also fails if the callback never runs.
    bool openAtCallback = true;
    auto after = After(true, std::nullopt, [&] {
        ++calls;
        openAtCallback = _view->IsOpen();
    });
    const CutInData success = Row(id);
    EXPECT_EQ(_view->SuccessCutIn().Id, id);
    // Row 4 speaks and row 5 thinks in turn 1, so the text to look at depends on which row was
    // drawn.
    const auto& line = success.IsTalkL1 == 0 ? _view->_txtBalloonL : _view->_txtThinkL;
    EXPECT_EQ(line->GetText(), success.TalkL1.Value());
    EXPECT_EQ(SpriteName(_view->_imgBg), Background(background));
    RunUntilDone(after);
    EXPECT_TRUE(after.GetResult());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(openAtCallback) << "the callback runs after the dialog closed";
}

// Turn 1 closes its balloons with an animation and turn 2 then hides them. Turn 2 leaves its own
// open, and they go away with the dialog.
TEST_F(CutInDialogTest, Turn2HidesTheBalloonsOfTurn1AndClosesNoneOfItsOwnBeforeTheDialogCloses) {
    BuildHome();
    auto task = After(true, Row(4));
    RunFor(0.8);
    // The two sides open 0.4 s apart, so at 0.8 s the left one has finished its opening animation
    // while the right one has just begun.
    EXPECT_EQ(AnimatorState(_view->_objBalloonL), CutInDialogBuilder::IdleState) << "opened 0.4 s ago";
    EXPECT_EQ(AnimatorState(_view->_objBalloonR), CutInDialogBuilder::OpenState) << "opening now";
    RunFor(1.7);  // 2.5 s
    // 0.8 + 1.7 = 2.5 s: both sides close together, although they opened one after the other.
    EXPECT_EQ(AnimatorState(_view->_objBalloonL), CutInDialogBuilder::CloseState);
    EXPECT_EQ(AnimatorState(_view->_objBalloonR), CutInDialogBuilder::CloseState);
    EXPECT_TRUE(Active(_view->_objBalloonL)) << "the closing plays";
    RunFor(0.7);  // 3.2 s: turn 2 is set up
    // The thought bubbles are checked too, since turn 2 may use the other kind of bubble on either
    // side.
    for (const auto& balloon : {_view->_objBalloonL, _view->_objBalloonR, _view->_objThinkL, _view->_objThinkR})
        EXPECT_FALSE(Active(balloon)) << balloon->Name();

    // Gathered over every step up to the end, because a closing state that lasted only a few
    // frames would be missed by a single look.
    bool closing = false;
    while (!task.IsCompleted()) {
        Step();
        for (const auto& balloon : {_view->_objBalloonL, _view->_objBalloonR})
            if (Active(balloon) && AnimatorState(balloon) == CutInDialogBuilder::CloseState) closing = true;
    }
    EXPECT_FALSE(closing);
    EXPECT_TRUE(Active(_view->_objBalloonL));
    EXPECT_TRUE(Active(_view->_objBalloonR));
    EXPECT_FALSE(DialogOpen());
}

// The two ends of the fever treat a forced cut-in differently. The start saves it to the file; the
// end with the third argument true changes only the record in memory, so the two disagree
// afterwards: (5, 0) in memory and (4, 2) in the file.
TEST_F(CutInDialogTest, TheFeverStartSavesItsChoiceAndAForcedFeverEndOnlyWritesIts) {
    BuildHome();
    auto before = Before(Row(4));
    EXPECT_EQ(SavedCutIn(), std::make_pair(4, 2)) << "saved before the dialog opened";
    RunUntilDone(before);

    CutInData forced = Row(5);
    // At the fever start a 0 would be replaced by a draw from 1 to 5. Here it must stay 0.
    forced.BgId = 0;
    auto after = _view->ShowCutInDialogAfter(true, forced, true, {});
    EXPECT_EQ(Play().SuccessCutInId, 5);
    EXPECT_EQ(Play().CutInBgType, 0) << "stored as it is, without a draw";
    EXPECT_EQ(SavedCutIn(), std::make_pair(4, 2)) << "not saved";
    EXPECT_EQ(SpriteName(_view->_imgBg), "") << "background 0 has no picture";
    EXPECT_EQ(_view->_txtThinkL->GetText(), forced.TalkL1.Value());
    RunUntilDone(after);
    EXPECT_TRUE(after.GetResult());
}

TEST_F(CutInDialogTest, AFeverStartWhoseSaveFailsStillPlaysAndCompletesWithTrue) {
    // A damaged play record that cannot be moved aside: every save of the play record raises.
    namespace fs = std::filesystem;
    // Opening a stream for writing does not create missing folders, so the save folder has to
    // exist first.
    fs::create_directories(Orvane::SaveUtility::SavePath());
    std::ofstream(Orvane::SaveUtility::GetEncryptSavePath(LocalSaveData::SaveKeyPlay), std::ios::binary) << "damaged";
    { std::ofstream(fs::path(LocalSaveData::UnreadableSaveFolder()).parent_path()) << "in the way"; }
    // Loading meets the damaged record. An ordinary file now stands where the parent of the folder
    // for unreadable saves would be, so that folder cannot be made and the record cannot be moved
    // into it.
    Save().Load();
    // Confirms that the set-up works. If saving succeeded here, the rest of the test would pass
    // without meeting a failed save.
    ASSERT_THROW(Save().SaveLocalPlayData(), Sys::IOException);

    BuildHome();
    auto task = Before(Row(4));
    EXPECT_TRUE(DialogOpen());
    // The exception ends inside the sequence as a log entry; the caller sees neither it nor a
    // false result.
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "could not be saved"));
    RunUntilDone(task);
    EXPECT_TRUE(task.GetResult());
    // The record in memory is written even though the file is not, so a fever end in the same run
    // can still show the chosen scene.
    EXPECT_EQ(Play().SuccessCutInId, 4) << "the choice stays for the fever end";
    EXPECT_EQ(Play().CutInBgType, 2);
}

TEST_F(CutInDialogTest, AParameterOfAnotherKindIsLoggedAndIgnored) {
    BuildHome();
    // Puts a known line in place, so the check below can tell an ignored parameter from one that
    // cleared the view.
    _view->SetParameters(Param(true, "kept", 0, 0));
    // The type of the parameter is checked when the view receives it, not when this compiles, so a
    // dialog parameter of another kind gets as far as the view.
    CommonDialog::Open<CutInDialogView>(std::make_shared<CommonDialogParameter>("Title", "Body"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "not a CutInDialogParameter"));
    EXPECT_EQ(_view->_txtBalloonL->GetText(), "kept");
    CommonDialog::Close<CutInDialogView>();
    EXPECT_FALSE(DialogOpen());
}

// The sequence lives on in its task after the view is gone. It must notice this after its wait and
// end as cancelled, since its next action would use destroyed objects.
TEST_F(CutInDialogTest, AViewDestroyedDuringASequenceEndsItCancelledWithoutTouchingIt) {
    BuildHome();
    auto task = Before();
    // Both sides are open by 0.8 s and turn 2 comes at 3.2 s, so the view is destroyed in the
    // middle of turn 1.
    RunFor(1.0);
    DestroyHome();
    // Longer than the 4.7 s that a full sequence of 5.7 s would still need, so a sequence that
    // ignored the loss would have reached its later steps.
    StepSeconds(6);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), Tasks::TaskStatus::Canceled);
}

}  // namespace
}  // namespace CutInTest

// The level-cap widgets as the collection rows lay them out, with the sample level-cap table (grades 0 to 4):
// painting a grade record, the step bubble on the manual clock, a grade the layout lacks, and the gacha tiles'
// bare gauge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/state/LmrUtils.h"
#include "app/common/ui/GradeImageSetter.h"
#include "app/common/ui/GradeView.h"
#include "app/home/tabs/CollectionRows.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/app/home/clicker/ClickerFixture.h"

namespace {

namespace UI = Engine::UI;

// Grade(0, 2, 5) is grade 0 with 2 of its 5 steps done. Other fields of the record keep their
// defaults.
LimitOverInfo Grade(std::int32_t rank, std::int32_t step, std::int32_t next) {
    LimitOverInfo info;
    info.Rank = rank;
    info.Step = step;
    info.Next = next;
    return info;
}

class GradeImageSetterTest : public ClickerTest::ClickerFixture {
protected:
    void SetUp() override {
        ClickerFixture::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        _canvas = UI::MakeCanvas("Rows");
        // Grades count from 0, so a top grade of 4 needs five pictures and five gauges.
        _widget = CollectionRows::BuildGradeImageSetter(_canvas, UI::Place::Center(320, 160), LmrUtils::RankMax() + 1);
        Step();  // the widget starts: its bindings are made
    }
    // The canvases are brought up to date before the rectangle is read, so the point is the
    // button's centre in the current layout.
    Engine::Vector2 PressPoint() const {
        Engine::Canvas::ForceUpdateCanvases();
        const Engine::Rect r = _widget->_btnShowStep->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Runs one frame after the press and one after the release. A time stepped after this call is
    // therefore slightly shorter than the time since the press itself.
    void Press() {
        Engine::Input::InjectPress(0, PressPoint());
        Step();
        Engine::Input::InjectRelease(0, PressPoint());
        Step();
    }
    bool BubbleShown() const { return _widget->_objStep->ActiveSelf(); }
    // One flag per picture in grade order; comparing the whole list also catches a second picture
    // left on.
    std::vector<bool> PicturesShown() const {
        std::vector<bool> shown;
        for (const auto& picture : _widget->_objGrade) shown.push_back(picture->ActiveSelf());
        return shown;
    }

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<GradeImageSetter> _widget;
};

// Only the bubble's text is given as an expectation; the picture, gauge and button state are
// worked out from the record and ownership.
struct PaintCase {
    const char* name;
    LimitOverInfo info;
    bool owned;
    std::string text;
};

TEST_F(GradeImageSetterTest, PaintsTheGradesPictureItsGaugeAndTheBubblesText) {
    ASSERT_EQ(LmrUtils::RankMax(), 4) << "the sample level-cap table";
    // The checks below index by grade, so a wrong count has to stop the test here.
    ASSERT_EQ(_widget->_objGrade.size(), 5u);
    const std::vector<PaintCase> cases = {
        {"grade 0, 2 of 5", Grade(0, 2, 5), true, "上限解放まで3"},
        {"the highest grade whatever its steps", Grade(4, 7, 0), true, "MAX"},
        {"the highest grade, steps past the need", Grade(4, 9, 2), true, "MAX"},
        {"not owned: grade and gauge, button off", Grade(1, 1, 2), false, "上限解放まで1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases paint the same widget, so each change of grade also has to switch the previous
        // picture off.
        _widget->SetInfo(c.info, c.owned);
        std::vector<bool> expected(5, false);
        expected[static_cast<std::size_t>(c.info.Rank)] = true;
        EXPECT_EQ(PicturesShown(), expected);
        const auto& gauge = _widget->_sldGrade[static_cast<std::size_t>(c.info.Rank)];
        EXPECT_EQ(gauge->MaxValue(), static_cast<float>(c.info.Next));
        // The fill stops at the need: 9 steps of 2 give 2, and 7 of 0 give 0, while 2 of 5 stays
        // 2.
        EXPECT_EQ(gauge->Value(), std::min(static_cast<float>(c.info.Step), static_cast<float>(c.info.Next)));
        // Below the top grade the text counts what remains, 5 - 2 = 3; at the top it is MAX
        // whatever the steps.
        EXPECT_EQ(_widget->_txtStep->GetText(), c.text);
        EXPECT_EQ(_widget->_btnShowStep->Enabled(), c.owned);
    }
    // The other grades' gauges stay as they were painted.
    EXPECT_EQ(_widget->_sldGrade[0]->Value(), 2);
    EXPECT_EQ(_widget->_sldGrade[0]->MaxValue(), 5);
}

TEST_F(GradeImageSetterTest, APressShowsTheBubbleForOneAndAHalfSecondsFromTheLastPress) {
    _widget->SetInfo(Grade(0, 2, 5), true);
    EXPECT_TRUE(_widget->_btnShowStep->ClickSe.empty()) << "the press area is silent";
    EXPECT_FALSE(BubbleShown());
    Press();
    EXPECT_TRUE(BubbleShown());
    StepSeconds(1.35);
    EXPECT_TRUE(BubbleShown()) << "about 1.4 s after the press";
    Press();  // restarts the 1.5 s
    // By now the first press is more than 2.7 s old, so only a restarted time can keep the bubble
    // open.
    StepSeconds(1.4);
    EXPECT_TRUE(BubbleShown()) << "about 1.43 s after the second press";
    StepSeconds(0.1);
    EXPECT_FALSE(BubbleShown()) << "1.5 s after the last press";
}

TEST_F(GradeImageSetterTest, TheBubbleOfAnItemNotOwnedNeverOpens) {
    _widget->SetInfo(Grade(1, 0, 2), false);
    Press();
    EXPECT_FALSE(BubbleShown()) << "a disabled button takes no pointer";
    // A press handed to the disabled button itself is refused by the widget as well.
    Engine::PointerEventData data;
    // Calls the handler directly, going round the input's own check of the disabled button.
    _widget->_btnShowStep->OnPointerDown(data);
    Step();
    EXPECT_FALSE(BubbleShown());
    // Owned again: the next press opens it.
    _widget->SetInfo(Grade(1, 0, 2), true);
    // Also shows that the press point does hit the button, so the closed bubble above was not a
    // missed press.
    Press();
    EXPECT_TRUE(BubbleShown());
}

TEST_F(GradeImageSetterTest, AGradeTheLayoutLacksShowsNoPictureTouchesNothingElseAndIsLoggedOnce) {
    _widget->SetInfo(Grade(0, 1, 5), true);
    // The first grade past the end, one far beyond it, and a negative one.
    for (const std::int32_t rank : {5, 1000, -1}) {
        SCOPED_TRACE(rank);
        _widget->SetInfo(Grade(rank, 3, 4), true);
        EXPECT_EQ(PicturesShown(), std::vector<bool>(5, false));
        // Still the 1 painted for grade 0 before the loop; a stray write would leave 3.
        EXPECT_EQ(_widget->_sldGrade[0]->Value(), 1);
        // The bubble's text does follow the new record even without a picture: 4 - 3 = 1, where
        // grade 0 had left 4.
        EXPECT_EQ(_widget->_txtStep->GetText(), "上限解放まで1");
    }
    // Three lacking grades leave a single line, so the log is per widget problem and not per call.
    EXPECT_EQ(Log().Count("GradeImageSetter: no grade picture or gauge"), 1);
    // A grade with its picture but without its gauge.
    _widget->_sldGrade.pop_back();
    // Five pictures but four gauges now: grade 4 must still get its picture and text with no gauge
    // to fill.
    _widget->SetInfo(Grade(4, 0, 0), true);
    EXPECT_TRUE(_widget->_objGrade[4]->ActiveSelf());
    EXPECT_EQ(_widget->_txtStep->GetText(), "MAX");
}

TEST_F(GradeImageSetterTest, TheBareGaugeShowsHidesAndTakesItsValue) {
    auto slider = UI::MakeSlider(_canvas, "Gauge", UI::Place::Center(200, 20), 0, 10);
    // The view sits on the slider's own object, so hiding the gauge deactivates the object that
    // holds the view too; the later call must still bring it back.
    auto view = slider->GetGameObject().AddComponent<GradeView>();
    view->_slider = slider;
    view->SetActive(false);
    EXPECT_FALSE(slider->GetGameObject().ActiveSelf());
    view->SetActive(true);
    view->SetSliderValue(4);
    EXPECT_TRUE(slider->GetGameObject().ActiveSelf());
    EXPECT_EQ(slider->Value(), 4);
    // Without its slider it does nothing.
    auto bare = Engine::GameObject::Create("Bare")->AddComponent<GradeView>();
    // No expectation follows: the test passes if both calls return with no slider set.
    bare->SetActive(true);
    bare->SetSliderValue(1);
}

}  // namespace

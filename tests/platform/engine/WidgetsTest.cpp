/*
 * Exercises UI widgets on an 800 x 600 screen with injected pointer input and stepped frames, from
 * listener lists and rich text up to dropdowns. The fixture makes a new canvas for every test, and
 * widgets placed around its centre lie around (400, 300), which is where the tap positions come
 * from. Input is injected first and shows its effect after a Step, so the checks follow the
 * stepping. Events are collected in local vectors or counters and compared with the values the
 * widgets hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/RichText.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class WidgetsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
        canvas = UI::MakeCanvas("Canvas");
    }
    void Tap(Vector2 p) {
        Input::InjectPress(0, p);
        // The frames run after both injections, so the press and the release have been handled
        // when Tap returns.
        Input::InjectRelease(0, p);
        Step(2);
    }
    Ref<Canvas> canvas;
};

TEST_F(WidgetsTest, ListenersCanBeAddedRemovedAndCleared) {
    UI::Listeners<int> listeners;
    std::vector<int> seen;
    // The returned handle is what RemoveListener takes. The second listener's handle is dropped,
    // so only RemoveAllListeners can take that one off.
    auto a = listeners.AddListener([&](int v) { seen.push_back(v); });
    listeners.AddListener([&](int v) { seen.push_back(v * 10); });
    listeners.Invoke(1);
    EXPECT_TRUE(listeners.RemoveListener(a));
    listeners.Invoke(2);
    listeners.RemoveAllListeners();
    listeners.Invoke(3);
    // 1 reaches both listeners (1 and 10), 2 only the second (20), and 3 none.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST_F(WidgetsTest, TogglesNotifyOnlyWhenAskedAndGroupsKeepOneOn) {
    auto group = canvas->GetGameObject().AddComponent<UI::ToggleGroup>();
    auto a = UI::MakeToggle(canvas, "a", UI::Place::Center(50, 50, -100, 0), true, group);
    auto b = UI::MakeToggle(canvas, "b", UI::Place::Center(50, 50, 100, 0), false, group);
    std::vector<std::string> changes;
    a->OnValueChanged().AddListener([&](bool on) { changes.push_back(std::string("a=") + (on ? "on" : "off")); });
    b->OnValueChanged().AddListener([&](bool on) { changes.push_back(std::string("b=") + (on ? "on" : "off")); });

    // The group rule holds for silent changes too: a goes off, and neither toggle raises an event.
    b->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(changes.empty());

    // The toggle a is 50 wide and 100 left of the centre, so it covers 275..325 and this tap hits
    // its middle. The one switched off reports before the one switched on.
    Tap({300, 300});  // a
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"b=off", "a=on"}));
    Tap({300, 300});  // the one that is on stays on: the group does not allow switching off
    EXPECT_TRUE(a->IsOn());
    EXPECT_EQ(changes.size(), 2u);
    // The check mark shows the value.
    EXPECT_EQ(a->GetGraphic()->DrawColor().a, 1.0f);
    EXPECT_EQ(b->GetGraphic()->DrawColor().a, 0.0f);

    // The same tap that did nothing before now switches a off and leaves the group with none on.
    group->SetAllowSwitchOff(true);
    Tap({300, 300});
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SlidersClampNotifyAndFollowThePointer) {
    auto slider = UI::MakeSlider(canvas, "volume", UI::Place::Center(200, 20), 0, 10, 5);
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->Value(), 7);
    EXPECT_TRUE(values.empty());
    // Clamped to the maximum of 10 before the event is raised, so listeners get 10 and never see
    // 42.
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    slider->SetValue(10);  // unchanged: no event
    EXPECT_EQ(values, (std::vector<float>{10}));
    slider->SetWholeNumbers(true);
    // Whole numbers round to the nearest: 2.6 becomes 3, which is 0.3 of the range 0..10.
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.3f);
    // The fill reaches the value.
    EXPECT_NEAR(slider->FillRect()->ScreenRect().width, 60, 1e-3f);

    Input::InjectPress(0, {350, 300});  // a quarter along the 300..500 track
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 3);  // 2.5, rounded half away from zero
    // 480 is 180 pixels along the 200 pixel track, so the value becomes 9 while the pointer is
    // still held.
    Input::InjectMove(0, {480, 300});
    Step();
    Input::InjectRelease(0, {480, 300});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 9);
}

TEST_F(WidgetsTest, ASliderReportsTheEndOfADragOnceWithItsValue) {
    auto slider = UI::MakeSlider(canvas, "lock", UI::Place::Center(200, 20), 0, 1, 0);
    std::vector<float> ended;
    slider->OnDragEnded().AddListener([&](float v) { ended.push_back(v); });
    // A press and release in place sets the value but ends no drag.
    Input::InjectPress(0, {450, 300});
    Step();
    Input::InjectRelease(0, {450, 300});
    Step();
    // 150 of the 200 pixels along the track give 0.75.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_TRUE(ended.empty());
    // A drag ends where the pointer lets go.
    Input::InjectPress(0, {310, 300});
    Step();
    // Two moves in separate frames, so an event raised for each move would show up in ended before
    // the release.
    Input::InjectMove(0, {360, 300});
    Step();
    Input::InjectMove(0, {420, 300});
    Step();
    EXPECT_TRUE(ended.empty()) << "not while the pointer is down";
    Input::InjectRelease(0, {420, 300});
    Step();
    ASSERT_EQ(ended.size(), 1u);
    // The final position counts: (420 - 300) / 200 = 0.6.
    EXPECT_FLOAT_EQ(ended[0], 0.6f);
    // A slider that takes no input reports nothing.
    slider->SetInteractable(false);
    Input::InjectPress(0, {310, 300});
    Step();
    Input::InjectMove(0, {420, 300});
    Step();
    Input::InjectRelease(0, {420, 300});
    Step();
    // Still the one entry from the earlier drag.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(WidgetsTest, RichTextIsParsedIntoRuns) {
    // A run ends where the style changes, so nested tags split the red text in two. The unknown
    // tag and the bare < change no style and therefore stay together in the last run.
    auto runs = UI::ParseRichText("a<color=#FF000080>red <b>bold</b></color><size=20>big</size><link=\"shop\">go</link>"
                                  "<alpha=#00>x</alpha><nope>1 < 2",
                                  Color::White(), 10);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "red ");
    EXPECT_NEAR(runs[1].color.r, 1, 1e-6f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[1].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(runs[2].text, "bold");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].text, "big");
    EXPECT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[4].text, "go");
    EXPECT_EQ(runs[4].link, "shop");
    EXPECT_EQ(runs[5].color.a, 0.0f);
    EXPECT_EQ(runs[6].text, "<nope>1 < 2");  // unknown tags stay text
    EXPECT_EQ(runs[6].size, 10);

    // With the last argument false no tags are parsed, and the markup comes back as one literal
    // run.
    auto plain = UI::ParseRichText("<b>x</b>", Color::White(), 10, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
    // Malformed values stay text too.
    EXPECT_EQ(UI::ParseRichText("<size=abc>x", Color::White(), 10)[0].text, "<size=abc>x");
    EXPECT_EQ(UI::ParseRichText("<color=#12>x", Color::White(), 10)[0].text, "<color=#12>x");
    EXPECT_EQ(UI::ParseRichText("a < b <b", Color::White(), 10)[0].text, "a < b <b");
    // 307 characters in all: 6 for the opening, 300 for the value and 1 for the closing bracket.
    const std::string longLink = "<link=" + std::string(300, 'x') + ">";
    EXPECT_EQ(UI::ParseRichText(longLink, Color::White(), 10)[0].text, longLink);  // too long for a tag
    // Closing an outer tag keeps the inner ones.
    auto crossed = UI::ParseRichText("<b><i>x</b>y</i>z", Color::White(), 10);
    // x is bold and italic, y only italic once bold is closed, and z plain.
    ASSERT_EQ(crossed.size(), 3u);
    EXPECT_TRUE(crossed[0].bold && crossed[0].italic);
    EXPECT_TRUE(!crossed[1].bold && crossed[1].italic);
    EXPECT_TRUE(!crossed[2].bold && !crossed[2].italic);
}

TEST_F(WidgetsTest, TextWrapsAtTheRectangleWidthForItsPreferredHeight) {
    auto label = UI::MakeText(canvas, "label", UI::Place::Center(100, 40), "", 20, Color::Black(), UI::TextAnchor::UpperLeft);
    // 10 pixels per ASCII unit at size 20, lines 24 high.
    label->SetText("hello world");
    // Eleven characters need 110, more than the 100 available, so the height counts two lines. The
    // preferred width is that of the unwrapped text.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 110);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 48);  // "hello " / "world"
    // 25 letters make lines of 10, 10 and 5: 3 x 24 = 72.
    label->SetText("abcdefghijklmnopqrstuvwxy");       // no space: breaks at the edge, 10 a line
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 72);
    label->SetText("日本語の文章です");                // 20 per unit: 5 a line
    // Eight characters of 20 make 160 unwrapped; as lines of 5 and 3 they are 48 high.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 160);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 48);
    // The empty line in the middle takes its full height: 3 x 24 = 72.
    label->SetText("a\n\nb");
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 72);
    // Line height grows with the size: 24 at size 20, so 48 at size 40.
    label->SetText("x<size=40>Y</size>");  // the line takes its largest size
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 48);
    label->SetText("");
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 0);
    // With horizontal overflow the 230 pixels stay on one line, although the rectangle is only 100
    // wide.
    label->SetHorizontalOverflow(UI::Text::Overflow::Overflow);
    label->SetText("hello world hello world");
    EXPECT_EQ(label->Layout().lines.size(), 1u);
}

TEST_F(WidgetsTest, ATextTakesACharacterRangeIntoItsOwnStorage) {
    auto label = UI::MakeText(canvas, "label", UI::Place::Center(400, 40), "", 20, Color::Black(), UI::TextAnchor::UpperLeft);
    char buffer[40] = "value:123456789012345678 and the rest";
    // The length alone ends the range: 6 characters of "value:" and 18 digits make 24, and the
    // rest of the buffer is left out.
    label->SetText(buffer, 24);
    EXPECT_EQ(label->GetText(), "value:123456789012345678");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 240) << "the new text is laid out";
    // The range is copied: the buffer may change under it; a range of the same length reuses the storage.
    const char* storage = label->GetText().data();
    buffer[6] = '9';
    EXPECT_EQ(label->GetText(), "value:123456789012345678");
    label->SetText(buffer, 24);
    EXPECT_EQ(label->GetText(), "value:923456789012345678");
    // Comparing the data pointers shows that the storage was kept; comparing the texts could not.
    EXPECT_EQ(label->GetText().data(), storage);
    label->SetText(buffer, 6);
    EXPECT_EQ(label->GetText(), "value:");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 60);
    // A zero length clears the text.
    label->SetText(buffer, 0);
    EXPECT_EQ(label->GetText(), "");
}

TEST_F(WidgetsTest, LinksAreFoundAtScreenPoints) {
    // Rectangle 200 x 48 at 300..500, 276..324; size 20: 10 pixels per ASCII unit, lines 24 high.
    auto label = UI::MakeText(canvas, "label", UI::Place::Center(200, 48),
                              "See <link=terms>terms</link> and\n<link=\"privacy\">privacy</link>", 20, Color::Black(),
                              UI::TextAnchor::UpperLeft);
    // y grows upwards: the first line covers 300..324 and the second 276..300, so y = 320 and y =
    // 290 pick between them.
    EXPECT_EQ(label->LinkAt({345, 320}), "terms");   // "See " is 40 wide, terms from 340 to 390
    EXPECT_EQ(label->LinkAt({335, 320}), "");        // the space before it
    EXPECT_EQ(label->LinkAt({395, 320}), "");        // after it
    EXPECT_EQ(label->LinkAt({305, 290}), "privacy");  // second line
    EXPECT_EQ(label->LinkAt({305, 200}), "");        // below the text
    // Hit testing follows the alignment: a point that hit the link on the left now misses, and one
    // near the right edge hits.
    label->SetAlignment(UI::TextAnchor::UpperRight);  // second line "privacy" is 70 wide: 430..500
    EXPECT_EQ(label->LinkAt({305, 290}), "");
    EXPECT_EQ(label->LinkAt({435, 290}), "privacy");
}

// Records the states in the order they are entered, then passes them to the base class, without
// which the tints and sprites checked in the test would not change.
class CountingButton : public UI::Button {
public:
    std::vector<UI::SelectionState> states;

protected:
    void DoStateTransition(UI::SelectionState state, bool instant) override {
        states.push_back(state);
        UI::Button::DoStateTransition(state, instant);
    }
};

TEST_F(WidgetsTest, ButtonsRunTheirStateTransitions) {
    auto image = UI::MakeImage(canvas, "b", UI::Place::Center(100, 100));
    // The button sits on the image's own game object and changes that image, so the tests read its
    // results from the image.
    auto button = image->GetGameObject().AddComponent<CountingButton>();
    UI::ColorBlock colors;
    colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    // Without a fade the tint is complete in the frame of the press, so one Step is enough to
    // check it.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Input::InjectPress(0, {400, 300});
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Pressed);
    EXPECT_EQ(image->DrawColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    Input::InjectRelease(0, {400, 300});
    Step();
    EXPECT_EQ(clicks, 1);
    // A clicked button stays selected after the release; it does not go back to its normal state.
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Selected);
    button->SetInteractable(false);
    EXPECT_EQ(button->states.back(), UI::SelectionState::Disabled);
    // Calling Press directly does not get round the disabled state: the click count stays at 1.
    button->Press();
    EXPECT_EQ(clicks, 1);

    // With a fade duration the tint cross-fades in real time: from selected (0.96) to pressed (0.5) over 0.1 s.
    button->SetInteractable(true);
    EXPECT_NEAR(image->DrawColor().r, 0.96f, 1e-4f);
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    // Frames of 0.025 s split the 0.1 s fade into four: after two the red value is halfway, at
    // 0.73, and after four it is 0.5.
    SetFrameStep(0.025);
    Input::InjectPress(0, {400, 300});
    Step(2);  // the press lands in the first frame, which fades its first quarter
    EXPECT_NEAR(image->DrawColor().r, 0.96f + (0.5f - 0.96f) * 0.5f, 1e-4f);
    Step(2);
    EXPECT_NEAR(image->DrawColor().r, 0.5f, 1e-4f);
    Input::InjectRelease(0, {400, 300});
    // 0.2 s, twice the fade time, so the tint has settled before the sprites are tested.
    Step(8);

    // Sprite swap shows the pressed sprite while pressed and the original after.
    auto normal = std::make_shared<Sprite>("normal", 4, 4);
    auto pressed = std::make_shared<Sprite>("pressed", 4, 4);
    image->SetSprite(normal);
    button->SetInteractable(true);
    button->SetTransition(UI::Transition::SpriteSwap);
    // Only the second entry, the pressed sprite, is set; the other states have no sprite of their
    // own.
    button->SetSpriteState({nullptr, pressed, nullptr, nullptr});
    Input::InjectPress(0, {400, 300});
    Step();
    EXPECT_EQ(image->GetSprite(), pressed);
    Input::InjectRelease(0, {400, 300});
    Step();
    EXPECT_EQ(image->GetSprite(), normal);
}

TEST_F(WidgetsTest, CanvasGroupsMultiplyAlpha) {
    auto outer = UI::MakeRect(canvas, "outer", UI::Place::Fill());
    outer->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto inner = UI::MakeRect(outer, "inner", UI::Place::Fill());
    auto innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    auto image = UI::MakeImage(inner, "image", UI::Place::Fill(), Color{1, 1, 1, 0.8f});
    // Both groups and the image's own alpha multiply: 0.5 x 0.5 x 0.8 = 0.2.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    // Cuts off the outer group only; the inner one still applies: 0.5 x 0.8 = 0.4.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);
}

TEST_F(WidgetsTest, InputFieldsFilterMaskAndEndEditing) {
    auto field = UI::MakeInputField(canvas, "password", UI::Place::Center(300, 60), "Password");
    field->SetContentType(UI::InputField::ContentType::Password);
    field->SetCharacterLimit(6);
    std::vector<std::string> changes, ends;
    field->OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    field->OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
    EXPECT_TRUE(field->Placeholder()->Enabled());
    field->InsertText("x");  // not focused: ignored
    EXPECT_EQ(field->GetText(), "");
    Tap({400, 300});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(UI::InputField::Focused(), field.Get());
    // The control character is filtered out, so this adds just "ab".
    field->InsertText("ab\x01");
    // The limit of 6 leaves room for four more: "cdef" goes in and "gh" is cut off.
    field->InsertText("cdefgh");
    EXPECT_EQ(field->GetText(), "abcdef");
    // Only the displayed text is masked, one asterisk per character; GetText still returns what
    // was typed.
    EXPECT_EQ(field->TextComponent()->GetText(), "******");
    EXPECT_FALSE(field->Placeholder()->Enabled());
    field->Backspace();
    // One event per accepted edit, each with the whole text. The "x" inserted without focus raised
    // none.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abcdef", "abcde"}));
    Tap({10, 10});  // elsewhere: deselects and ends editing
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"abcde"}));
    field->SetContentType(UI::InputField::ContentType::IntegerNumber);
    // The integer filter also applies to text set from code: the letter is dropped and the leading
    // minus stays. No event is raised, so changes keeps its three entries.
    field->SetTextWithoutNotify("-12a3");
    EXPECT_EQ(field->GetText(), "-123");
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(WidgetsTest, DropdownsShowOptionsAndReportTheChoice) {
    // 50 high and 100 above the centre, so it covers 375..425, with the list directly below.
    auto dropdown = UI::MakeDropdown(canvas, "lang", UI::Place::Center(200, 50, 0, 100), {"English", "日本語"});
    std::vector<int> values;
    dropdown->OnValueChanged().AddListener([&](int v) { values.push_back(v); });
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "English");
    // The caption follows a silent change too; only the event is left out.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "日本語");
    dropdown->SetValue(0);
    EXPECT_EQ(values, (std::vector<int>{0}));

    Tap({400, 400});  // opens below: items at 325..375 and 275..325
    ASSERT_TRUE(dropdown->IsExpanded());
    // Falls into the second item, 275..325, and so chooses index 1.
    Tap({400, 300});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(values, (std::vector<int>{0, 1}));
    Step();
    Tap({400, 400});
    Tap({10, 10});  // the blocker closes it
    EXPECT_FALSE(dropdown->IsExpanded());
    // Closing the list without a choice raises no event.
    EXPECT_EQ(values.size(), 2u);

    // With no options left there is nothing to show, so the caption becomes empty.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "");
    dropdown->AddOptions({"a", "b", "c"});
    // Past the end: with three options the value is clamped to the last index, 2.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "c");
}

}  // namespace

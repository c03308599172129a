/*
 * Drives dialogs from the static Dialog calls down to the views and back from their buttons.
 * Dialog::Open and Dialog::Close broadcast a view type to the handlers, and the DialogPresenter
 * whose view has exactly that type answers. It shows its prototype first and pooled copies for
 * further openings, each sorted above the one before. A button press goes to its own view, which
 * runs the caller's callback or, without one, closes through the presenter. The tests call Step()
 * between AddDialog() and the first opening, since the presenter is set up by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/DialogPresenter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;
namespace UI = Engine::UI;

namespace {

// A plain dialog subclass with a distinct type (its presenter must not answer for DialogView).
class SubDialogView final : public DialogView {};

// A view whose open animation runs until Finish() is called.
class AnimatedDialogView final : public DialogView {
public:
    // Ends the animation by hand. Until this runs, presses on the view are dropped; afterwards
    // they reach the callback and Close() hides the view.
    void Finish() { IsAnimating = false; }

protected:
    void PlayOpen() override { _canvas->GetGameObject().SetActive(true); }  // IsAnimating stays set
};

// Builds a dialog: a canvas with the view, a title, a body and two buttons (Decision, Other "help"); each button
// reports its DialogButton to the view. The builder runs again for every copy.
template <class TView>
void BuildDialog(GameObject& root) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    // The dialog's canvas lies inside the canvas of _layer, so it carries a sorting order of its
    // own. The 10 is the base for stacking: the copies opened above it are expected at 11 and 12.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(10);
    auto view = root.AddComponent<TView>();
    view->_canvas = canvas;
    view->_title = UI::MakeText(root, "Title", UI::Place::Top(60), "prototype title");
    view->_body = UI::MakeText(root, "Body", UI::Place::Center(400, 200), "prototype body");
    auto addButton = [&](const char* name, DialogButtonType type, const char* tag, float y) {
        auto button = UI::MakeButton(root, name, UI::Place::Center(200, 60, 0, y), name);
        auto dialogButton = button->GetGameObject().template AddComponent<DialogButton>();
        dialogButton->_type = type;
        dialogButton->_otherButtonTag = tag;
        Ref<TView> v = view;
        // The listener holds the view and button built in this same run. As the builder runs for
        // each copy, a copy's buttons report to the copy; wired to the prototype instead, they
        // would run the wrong dialog's callback.
        button->OnClick().AddListener([v, dialogButton] { v->OnClickDialogButton(dialogButton); });
    };
    // The names double as lookup keys: Tap() finds a button by "Ok" or "Help", while "help" is the
    // tag the callback receives.
    addButton("Ok", DialogButtonType::Decision, "", -100);
    addButton("Help", DialogButtonType::Other, "help", -200);
}

// Records what the broadcast hands to every handler.
class RecordingHandler final : public PresenterBase, public IDialogHandler {
public:
    using IDialogHandler::Close;
    using IDialogHandler::Open;
    // The view type is ignored, so openings meant for other presenters are recorded too. Keeping
    // the shared pointer lets a test compare records by identity, not just by content.
    void Open(const std::type_info&, DialogParameterPtr param, DialogClick) override { params.push_back(param); }
    void Close(const std::type_info&) override { ++closes; }
    std::vector<DialogParameterPtr> params;
    int closes = 0;

protected:
    // There is nothing to prepare, so the handler declares itself ready straight away.
    void Initialize() override { SetIsInitialized(true); }
};

}  // namespace

// Gives the tests one parent canvas for their dialogs, a way to build a dialog with its presenter,
// and shortcuts to reach open views and press their buttons.
class DialogTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _layer = UI::MakeCanvas("Dialogs");
    }

    // Registers the builder as a template under the path, puts one instance below _layer as the
    // prototype and hands its view to a presenter. The presenter sits on a separate object outside
    // the layer, so it can be destroyed without taking the prototype along. Its view is assigned
    // only after AddComponent(), so callers step a frame before they open anything.
    template <class TView>
    Ref<DialogPresenter> AddDialog(const std::string& path) {
        auto prefab = Engine::Resources::RegisterTemplate(path, [](GameObject& root) { BuildDialog<TView>(root); });
        auto object = Engine::Instantiate(prefab, &_layer->GetGameObject());
        auto presenter = GameObject::Create("Presenter " + path)->AddComponent<DialogPresenter>();
        presenter->_view = object->template GetComponent<TView>();
        return presenter;
    }

    // Index 0 is the oldest open view and the last index the top-most. at() throws when fewer
    // views are open, so a failed opening does not turn into a read past the end.
    template <class TView>
    static Ref<TView> ViewAt(const Ref<DialogPresenter>& presenter, size_t i) {
        return presenter->OpenViews().at(i).As<TView>();
    }

    // Goes through the real button and its listener, which tests the wiring made in BuildDialog().
    // The name must be one of the buttons built there.
    static void Tap(const Ref<DialogViewBase>& view, const std::string& button) {
        view->GetGameObject().FindChild(button)->GetComponent<UI::Button>()->Press();
    }

    Ref<Engine::Canvas> _layer;
};

TEST_F(DialogTest, StackedOpeningsUsePooledCopiesAboveTheOpenOnesAndCloseTopMostFirst) {
    auto presenter = AddDialog<DialogView>("Test/Dialog");
    Step();
    ASSERT_TRUE(presenter->IsInitialized());
    auto prototype = presenter->_view;
    EXPECT_FALSE(prototype->GetGameObject().ActiveSelf()) << "the prototype is hidden at start";

    Dialog::Open<DialogView>("t1", "b1");
    Dialog::Open<DialogView>("t2", "b2");
    Dialog::Open<DialogView>("t3", "b3");
    ASSERT_EQ(presenter->OpenViews().size(), 3u);
    auto first = ViewAt<DialogView>(presenter, 0), second = ViewAt<DialogView>(presenter, 1),
         third = ViewAt<DialogView>(presenter, 2);
    EXPECT_EQ(first, prototype);
    // The order is the prototype's 10 plus the position in the stack: 10 + 1 = 11 and 10 + 2 = 12.
    for (const auto& [copy, order] : {std::pair{second, 11}, std::pair{third, 12}}) {
        EXPECT_NE(copy, prototype);
        // Searching backwards from position 0 can only match at the very start, so this checks for
        // a prefix.
        EXPECT_EQ(copy->GetGameObject().Name().rfind("(Pool)", 0), 0u) << copy->GetGameObject().Name();
        EXPECT_EQ(copy->GetGameObject().Parent(), &_layer->GetGameObject()) << "copies sit beside the prototype";
        EXPECT_EQ(copy->_canvas->SortingOrder(), order);
        EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(first->_title->GetText(), "t1");
    EXPECT_EQ(second->_title->GetText(), "t2");
    EXPECT_EQ(third->_body->GetText(), "b3");
    EXPECT_EQ(prototype->DialogCanvas()->SortingOrder(), 10);

    Dialog::Close<DialogView>();
    EXPECT_FALSE(third->GetGameObject().ActiveSelf()) << "the last opened closes first";
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());
    Dialog::Close<DialogView>();
    Dialog::Close<DialogView>();
    EXPECT_FALSE(prototype->GetGameObject().ActiveSelf());
    EXPECT_TRUE(presenter->OpenViews().empty());
    // Three views were closed but only two are counted: the prototype is not kept in the pool.
    EXPECT_EQ(presenter->Pool()->Count(), 2);

    // Reuse: the prototype first, then the kept copies, with no new object.
    Dialog::Open<DialogView>("again", "");
    Dialog::Open<DialogView>("again", "");
    EXPECT_EQ(ViewAt<DialogView>(presenter, 0), prototype);
    const auto reused = ViewAt<DialogView>(presenter, 1);
    // Either kept copy will do; the test does not tie the pool to an order of reuse.
    EXPECT_TRUE(reused == second || reused == third);
    EXPECT_EQ(reused->_canvas->SortingOrder(), 11);
    // One of the two kept copies is in use again, which leaves 2 - 1 = 1.
    EXPECT_EQ(presenter->Pool()->Count(), 1);
}

TEST_F(DialogTest, ClosingWithNothingOpenOnlyWarns) {
    auto presenter = AddDialog<DialogView>("Test/Dialog");
    Step();
    Dialog::Close<DialogView>();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "DialogView"));
    EXPECT_TRUE(presenter->OpenViews().empty());
    Dialog::Open<DialogView>("t", "b");  // still works afterwards
    EXPECT_TRUE(presenter->_view->GetGameObject().ActiveSelf());
    EXPECT_EQ(presenter->OpenViews().size(), 1u);
}

// SubDialogView derives from DialogView, so a match by dynamic_cast would let both presenters
// answer one call. The counts show that the types are compared exactly.
TEST_F(DialogTest, OnlyThePresenterOfTheExactTypeAnswers) {
    auto plain = AddDialog<DialogView>("Test/Dialog");
    auto sub = AddDialog<SubDialogView>("Test/SubDialog");
    Step();
    Dialog::Open<DialogView>("plain", "");
    EXPECT_EQ(plain->OpenViews().size(), 1u);
    EXPECT_TRUE(sub->OpenViews().empty()) << "a subclass's presenter does not answer for its base";
    Dialog::Open<SubDialogView>("sub", "");
    EXPECT_EQ(plain->OpenViews().size(), 1u);
    EXPECT_EQ(sub->OpenViews().size(), 1u);
    Dialog::Close<SubDialogView>();
    EXPECT_TRUE(plain->_view->GetGameObject().ActiveSelf());
    EXPECT_FALSE(sub->_view->GetGameObject().ActiveSelf());
    Dialog::Open<AnimatedDialogView>("nobody", "");  // no presenter: nothing, no log
    Dialog::Close<AnimatedDialogView>();
    // Closing a type that has no presenter stays silent, unlike closing one whose presenter has
    // nothing open, which warns.
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 0);
}

TEST_F(DialogTest, TheTitleAndBodyFormBuildsARecordPerHandler) {
    auto a = GameObject::Create("a")->AddComponent<RecordingHandler>();
    auto b = GameObject::Create("b")->AddComponent<RecordingHandler>();
    Dialog::Open<DialogView>("T", "B");
    ASSERT_EQ(a->params.size(), 1u);
    ASSERT_EQ(b->params.size(), 1u);
    // Each handler gets a record of its own, so one that changes its record does not affect the
    // next.
    EXPECT_NE(a->params[0], b->params[0]);
    auto p = std::dynamic_pointer_cast<DialogParameter>(a->params[0]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Title, "T");
    EXPECT_EQ(p->Body, "B");
    auto shared = std::make_shared<DialogParameter>("S", "");
    // A record made by the caller is passed on as it is, so both handlers hold the same object.
    Dialog::Open<DialogView>(shared);
    EXPECT_EQ(a->params[1], shared);
    EXPECT_EQ(b->params[1], shared);
}

TEST_F(DialogTest, ARecordOfAnotherTypeReachesTheViewAsNone) {
    // Shares the base with DialogParameter but is not one, so the view finds no title or body in
    // it. It still opens and keeps the texts it was built with.
    struct Other : DialogParameterBase {};
    auto presenter = AddDialog<DialogView>("Test/Dialog");
    Step();
    Dialog::Open<DialogView>(std::make_shared<Other>());
    auto view = ViewAt<DialogView>(presenter, 0);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->_title->GetText(), "prototype title");
    EXPECT_EQ(view->_body->GetText(), "prototype body");
}

TEST_F(DialogTest, ButtonsReportTheirKindOrCloseThroughThePresenter) {
    auto presenter = AddDialog<DialogView>("Test/Dialog");
    Step();
    std::vector<std::pair<DialogButtonType, std::string>> pressed;
    // Stores plain values in the order of the presses, so the checks below do not depend on the
    // button still existing.
    auto onClick = [&](const Ref<DialogButton>& b) { pressed.emplace_back(b->ButtonType(), b->OtherButtonTag()); };
    Dialog::Open<DialogView>("with callback", "", onClick);
    Dialog::Open<DialogView>("copy with callback", "", onClick);
    auto copy = ViewAt<DialogView>(presenter, 1);
    Tap(copy, "Help");
    Tap(copy, "Ok");
    ASSERT_EQ(pressed.size(), 2u) << "a pooled copy's buttons are wired to the copy";
    EXPECT_EQ(pressed[0], std::pair(DialogButtonType::Other, std::string("help")));
    EXPECT_EQ(pressed[1].first, DialogButtonType::Decision);
    EXPECT_EQ(presenter->OpenViews().size(), 2u) << "a callback decides itself whether to close";

    Dialog::Close<DialogView>();
    Dialog::Close<DialogView>();
    Dialog::Open<DialogView>("no callback", "");
    Dialog::Open<DialogView>("no callback either", "");
    // The press is on the prototype at index 0, yet the copy at index 1 is what closes: the
    // request names only the view type, and the presenter takes the last opened.
    Tap(ViewAt<DialogView>(presenter, 0), "Ok");  // closes the top-most through the presenter
    ASSERT_EQ(presenter->OpenViews().size(), 1u);
    EXPECT_EQ(presenter->OpenViews()[0], presenter->_view);
    EXPECT_TRUE(presenter->_view->GetGameObject().ActiveSelf());
}

TEST_F(DialogTest, AnimatingViewsIgnoreOpensClosesAndPresses) {
    auto presenter = AddDialog<AnimatedDialogView>("Test/Animated");
    Step();
    int clicks = 0;
    Dialog::Open<AnimatedDialogView>("first", "", [&](const Ref<DialogButton>&) { ++clicks; });
    auto view = ViewAt<AnimatedDialogView>(presenter, 0);
    EXPECT_TRUE(view->Animating());
    // The callback is already set here, so the count staying at 0 comes from the animation flag
    // and not from a missing listener.
    Tap(view, "Ok");
    EXPECT_EQ(clicks, 0) << "pressing during the open animation does nothing";
    view->Finish();
    Tap(view, "Ok");
    EXPECT_EQ(clicks, 1);
    view->Close();
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
}

TEST_F(DialogTest, ADestroyedPresenterDestroysItsPooledCopies) {
    auto presenter = AddDialog<DialogView>("Test/Dialog");
    Step();
    Dialog::Open<DialogView>("a", "");
    Dialog::Open<DialogView>("b", "");
    // Taken while the copy is open, since it leaves OpenViews() once closed and could not be
    // reached there.
    Ref<DialogViewBase> copy = presenter->OpenViews()[1];
    Dialog::Close<DialogView>();
    // The copies hang below _layer and not below the presenter, so they do not go down with its
    // object as children would; the presenter has to destroy them itself. Step() lets that finish
    // before the check.
    Engine::Object::Destroy(&presenter->GetGameObject());
    Step();
    EXPECT_FALSE(copy.IsAlive());
}

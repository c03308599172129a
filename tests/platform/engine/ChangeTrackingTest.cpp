// What the engine keeps between frames instead of working it out again: component look-ups by type, the
// per-frame passes, sleeping widgets and the layout of what changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiControls.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Look-ups by type

struct Weapon : Component {};
struct Sword : Weapon {};
struct Longsword : Sword {};
struct Shield : Component {};
// A component whose Component part is not at the start of the object.
struct Payload {
    virtual ~Payload() = default;
    int values[6] = {1, 2, 3, 4, 5, 6};
};
struct Carried : Payload, Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

using ChangeTrackingTest = TestSupport::EngineTest;

TEST_F(ChangeTrackingTest, ComponentsAreFoundByTheirClassAndEveryBaseAsTheyComeAndGo) {
    auto go = GameObject::Create("knight");
    EXPECT_FALSE(go->GetComponent<Weapon>());

    auto sword = go->AddComponent<Sword>();
    EXPECT_EQ(go->GetComponent<Weapon>(), sword);
    EXPECT_EQ(go->GetComponent<Sword>(), sword);
    EXPECT_FALSE(go->GetComponent<Longsword>());
    EXPECT_FALSE(go->GetComponent<Shield>());

    auto longsword = go->AddComponent<Longsword>();
    auto shield = go->AddComponent<Shield>();
    EXPECT_EQ(go->GetComponent<Weapon>(), sword);  // the first one that is a weapon
    EXPECT_EQ(go->GetComponent<Longsword>(), longsword);
    EXPECT_EQ(go->GetComponents<Weapon>().size(), 2u);
    EXPECT_EQ(go->GetComponent<Shield>(), shield);

    // A component asked to go is no longer found, before and after it has gone.
    Object::Destroy(sword.Get());
    EXPECT_EQ(go->GetComponent<Weapon>(), longsword);
    EXPECT_EQ(go->GetComponent<Sword>(), longsword);
    Step();
    EXPECT_EQ(go->GetComponents<Weapon>().size(), 1u);
    Object::Destroy(longsword.Get());
    Step();
    EXPECT_FALSE(go->GetComponent<Weapon>());
    EXPECT_EQ(go->GetComponent<Shield>(), shield);

    // The answers learned for a class hold for other objects of it, and for a class seen for the first time.
    auto other = GameObject::Create("squire");
    auto second = other->AddComponent<Longsword>();
    EXPECT_EQ(other->GetComponent<Weapon>(), second);
    EXPECT_FALSE(other->GetComponent<Shield>());
    EXPECT_EQ(go->GetComponentInChildren<Shield>(), shield);
}

TEST_F(ChangeTrackingTest, AComponentFoundByTypeIsTheWholeObjectWhereverItsComponentPartSits) {
    auto go = GameObject::Create("porter");
    Carried* made = go->AddComponent<Carried>().Get();
    for (int round = 0; round < 2; ++round) {  // the first look-up learns, the second reads what was learned
        Ref<Carried> found = go->GetComponent<Carried>();
        ASSERT_EQ(found.Get(), made);
        EXPECT_EQ(found->values[5], 6);
        auto handlers = ExecuteEvents::HandlersOn<IPointerClickHandler>(go.Get());
        ASSERT_EQ(handlers.size(), 1u);
        EXPECT_EQ(handlers[0], static_cast<IPointerClickHandler*>(made));
    }
    PointerEventData data;
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(go.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); }));
    EXPECT_EQ(made->clicks, 1);
    EXPECT_FALSE(ExecuteEvents::Handles<IPointerDownHandler>(go.Get()));
}

// ---------------------------------------------------------------------------------------------------------------
// Per-frame passes

std::vector<std::string> updates;

class Ticker : public Component {
public:
    std::string name;
    std::function<void()> onUpdate;
    void Sleep() { SetReceivesUpdate(false); }
    void Wake() { SetReceivesUpdate(true); }

protected:
    void Update() override {
        updates.push_back(name);
        if (onUpdate) onUpdate();
    }
};

TEST_F(ChangeTrackingTest, AComponentThatLeavesAndRejoinsTheUpdatePassKeepsItsPlaceInTheOrder) {
    updates.clear();
    Ref<Ticker> tickers[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        tickers[i] = GameObject::Create(names[i])->AddComponent<Ticker>();
        tickers[i]->name = names[i];
    }
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "b", "c"}));

    updates.clear();
    tickers[1]->Sleep();
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "c"}));

    // Woken by an earlier component during the pass: it runs in its own place in the same frame. A component
    // that a later one wakes waits for the next frame, as it would have run before the waking.
    updates.clear();
    Ref<Ticker> b = tickers[1], a = tickers[0];
    tickers[0]->onUpdate = [b] { b->Wake(); };
    tickers[2]->onUpdate = [a] { a->Sleep(); };
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "b", "c"}));
    tickers[0]->onUpdate = nullptr;
    tickers[2]->onUpdate = [a] { a->Wake(); };
    updates.clear();
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"b", "c"}));
    updates.clear();
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "b", "c"}));

    // A component destroyed by an earlier one's Update gets no more Update, in that frame or later.
    updates.clear();
    Ref<Ticker> c = tickers[2];
    tickers[2]->onUpdate = nullptr;
    tickers[1]->onUpdate = [c] { Object::Destroy(c.Get()); };
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "b"}));
    updates.clear();
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "b"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Sleeping widgets and the layout of what changed

class UiChangeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
        canvas = UI::MakeCanvas("Canvas");
    }
    Ref<Canvas> canvas;
};

// Runs a function in its Update once, then keeps quiet.
class Once : public Component {
public:
    std::function<void()> run;

protected:
    void Update() override {
        if (auto f = std::move(run)) {
            run = nullptr;
            f();
        }
    }
};

TEST_F(UiChangeTest, AnIdleButtonStillGreysOutInTheFrameItsCanvasGroupIsSwitchedOff) {
    auto panel = UI::MakeRect(canvas, "Panel", UI::Place::Fill());
    auto group = panel->GetGameObject().AddComponent<CanvasGroup>();
    // The switch is made by a component that updates before the button.
    auto switcher = GameObject::Create("Switcher")->AddComponent<Once>();
    auto button = UI::MakeButton(panel, "Ok", UI::Place::Center(100, 40), "OK");
    auto moved = UI::MakeButton(canvas, "Moved", UI::Place::Center(100, 40, 0, 100), "Move");
    Step(10);  // long idle: the buttons left the Update pass
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Normal);

    switcher->run = [group] { group->SetInteractable(false); };
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Disabled);
    EXPECT_EQ(moved->CurrentSelectionState(), UI::SelectionState::Normal);

    // Moved under the switched-off group: disabled too; the group on again: both normal.
    Step(5);
    moved->GetGameObject().SetParent(&panel->GetGameObject());
    Step();
    EXPECT_EQ(moved->CurrentSelectionState(), UI::SelectionState::Disabled);
    Step(5);
    group->SetInteractable(true);
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Normal);
    EXPECT_EQ(moved->CurrentSelectionState(), UI::SelectionState::Normal);
}

TEST_F(UiChangeTest, AnIdleImageFadesWhenItsButtonIsPressed) {
    auto button = UI::MakeButton(canvas, "Ok", UI::Place::Center(100, 40), "OK");
    UI::ColorBlock colors;
    colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    Ref<UI::Graphic> image = button->TargetGraphic();
    Step(10);
    EXPECT_EQ(image->Tint(), Color::White());
    Input::InjectPress(0, {400, 300});
    Step();
    EXPECT_LT(image->Tint().r, 1.0f);  // the fade has begun in the frame of the press
    StepSeconds(0.2);
    EXPECT_NEAR(image->Tint().r, 0.5f, 1e-4f);
}

TEST_F(UiChangeTest, HitsAtOnePointFollowEveryChangeOfWhatIsUnderIt) {
    auto button = UI::MakeButton(canvas, "Ok", UI::Place::Center(100, 40), "OK");
    Ref<UI::Graphic> image = button->TargetGraphic();
    GameObject* object = &button->GetGameObject();
    const Vector2 point{430, 310};  // inside, off the centre
    auto hitsButton = [&] {
        auto hits = EventSystem::RaycastAll(point);
        return !hits.empty() && hits.front().gameObject.Get() == object;
    };
    Step();
    ASSERT_TRUE(hitsButton());
    EXPECT_TRUE(hitsButton());  // asked again with nothing changed

    struct Case {
        const char* name;
        std::function<void()> change, undo;
    };
    Ref<CanvasGroup> group;
    const Case cases[] = {
        {"moved away", [&] { image->GetRectTransform().SetAnchoredPosition({200, 0}); },
         [&] { image->GetRectTransform().SetAnchoredPosition({}); }},
        {"shrunk", [&] { image->GetRectTransform().SetSizeDelta({20, 20}); },
         [&] { image->GetRectTransform().SetSizeDelta({100, 40}); }},
        {"scaled down", [&] { object->GetTransform().SetLocalScale({0.2f, 0.2f, 1}); },
         [&] { object->GetTransform().SetLocalScale({1, 1, 1}); }},
        {"no raycast target", [&] { image->SetRaycastTarget(false); }, [&] { image->SetRaycastTarget(true); }},
        {"deactivated", [&] { object->SetActive(false); }, [&] { object->SetActive(true); }},
        {"image disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
        {"under a group that blocks no raycasts",
         [&] {
             group = canvas->GetGameObject().AddComponent<CanvasGroup>();
             group->SetBlocksRaycasts(false);
         },
         [&] { group->SetBlocksRaycasts(true); }},
        {"the screen shrunk", [] { Screen::SetSize(400, 300); }, [] { Screen::SetSize(800, 600); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(hitsButton()) << c.name;
        Step();
        EXPECT_FALSE(hitsButton()) << c.name << ", a frame later";
        c.undo();
        EXPECT_TRUE(hitsButton()) << c.name << ", undone";
    }
}

TEST_F(UiChangeTest, PlainPositionsFollowEveryKindOfLayoutChangeAtTheNextCanvasUpdate) {
    auto box = UI::MakeRect(canvas, "Box", UI::Place::Anchored({1, 1}, 100, 100, 0, 0));
    auto inner = UI::MakeRect(box, "Inner", UI::Place::Anchored({0, 0}, 10, 10, 0, 0));  // at the box's lower left
    Step(3);
    auto world = [&] { return inner->GetTransform().Position(); };
    EXPECT_NEAR(world().x, 700, 1e-3f);
    EXPECT_NEAR(world().y, 500, 1e-3f);

    struct Case {
        const char* name;
        std::function<void()> change;
        Vector2 expected;
    };
    auto other = UI::MakeRect(canvas, "Other", UI::Place::Center(200, 200));
    Step();
    // Each change in turn; the plain positions (what world positions and tweens read) are in line after the
    // canvas update that the event system and the window run every frame.
    const Case cases[] = {
        {"the screen resized", [] { Screen::SetSize(400, 300); }, {300, 200}},
        {"the parent resized", [&] { box->SetSizeDelta({50, 50}); }, {350, 250}},
        {"moved to another parent", [&] { inner->GetGameObject().SetParent(&other->GetGameObject()); }, {100, 50}},
        {"the canvas scaled", [&] { canvas->SetScaleFactor(2); }, {0, -50}},
    };
    for (const Case& c : cases) {
        c.change();
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(world().x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(world().y, c.expected.y, 1e-3f) << c.name;
    }
}

}  // namespace

/*
 * Each test drives one small UI component through the engine fixture: it attaches the component to
 * a game object, sets its public fields, and then calls Step so the component can run its frames.
 * Fields such as _panel, _index and key are filled before the first Step, because that is when the
 * components first read them. The results are read from engine state, such as anchors, scales,
 * active flags, screen orientation, the log and the count of opened addresses. Screen size, safe
 * area and the TextSetterSource hooks are global, so the fixture sets the first two before a test
 * and puts all of them back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/ui/HyperlinkUI.h"
#include "app/common/ui/MeshSprite.h"
#include "app/common/ui/SafeAreaBounds.h"
#include "app/common/ui/ScriptableUIColorSetting.h"
#include "app/common/ui/SetCanvasBounds.h"
#include "app/common/scenes/SetDeviceRotate.h"
#include "app/common/ui/SkeletalAnimationController.h"
#include "app/common/ui/SwitchActiveObject.h"
#include "app/common/ui/TextSetter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
namespace UI = Engine::UI;

class LayoutWidgetsTest : public TestSupport::EngineTest {
protected:
    // The safe area starts as the whole 1125 x 2436 screen, so a test that needs a notch or a home
    // bar has to narrow it before its Step. The canvas is created after the size is set, and the
    // panel fills it.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(1125, 2436);
        Engine::Screen::SetSafeArea({0, 0, 1125, 2436});
        _canvas = UI::MakeCanvas("Canvas");
        _panel = UI::MakeRect(_canvas, "Panel", UI::Place::Fill());
    }
    // The hooks are static and may hold lambdas that capture locals of the test body by reference.
    // Those locals are gone once the body returns, so the hooks are emptied before the base
    // TearDown runs.
    void TearDown() override {
        Common::View::TextSetterSource::IsInitialized = {};
        Common::View::TextSetterSource::GetTextByKey = {};
        Engine::Screen::ResetForTests();
        EngineTest::TearDown();
    }
    Ref<Engine::Canvas> _canvas;
    Ref<Engine::RectTransform> _panel;
};

// The safe area leaves 102 pixels at the bottom and 132 at the top. The anchors are its edges as
// fractions of the screen: 102 / 2436 = 0.041872 and (102 + 2202) / 2436 = 0.945813.
TEST_F(LayoutWidgetsTest, SafeAreaBoundsFitsTheSafeAreaAndShowsThePanelAtNinetyPercent) {
    Engine::Screen::SetSafeArea({0, 102, 1125, 2202});
    auto bounds = GameObject::Create("Bounds")->AddComponent<SafeAreaBounds>();
    bounds->_panel = _panel;
    Step();
    EXPECT_NEAR(_panel->AnchorMin().x, 0, 1e-6);
    EXPECT_NEAR(_panel->AnchorMin().y, 0.041872, 1e-6);
    EXPECT_NEAR(_panel->AnchorMax().x, 1, 1e-6);
    EXPECT_NEAR(_panel->AnchorMax().y, 0.945813, 1e-6);
    EXPECT_EQ(_panel->LocalScale(), Engine::Vector3(0.9f, 0.9f, 1));
    const float h = 2202;  // the anchored height in canvas units (scale factor 1)
    // The offsets make up for the 0.9 scale. Adding h / 18 at both ends gives a height of h * 10 /
    // 9, here about 2446.67, and 0.9 of that is 2202 again. Changing the scale means changing the
    // divisor with it. The x offsets stay 0, so the width is not made up in the same way.
    EXPECT_NEAR(_panel->OffsetMin().y, -h / 18, 1e-3);
    EXPECT_NEAR(_panel->OffsetMax().y, h / 18, 1e-3);
    EXPECT_EQ(_panel->OffsetMin().x, 0);
    EXPECT_EQ(_panel->OffsetMax().x, 0);
    EXPECT_NEAR(_panel->Height() * 0.9f, h, 1e-2) << "the scaled height is the safe area's height";
}

// Both areas start at y = 0; the second only loses 136 pixels at the top. With no inset at the
// bottom the component must not touch the panel, so the centred anchors, the scale of 1 and the
// 300 x 300 size all survive. A new panel and component are made for each area, so the first pass
// cannot influence the second.
TEST_F(LayoutWidgetsTest, SafeAreaBoundsLeavesAFullScreenOrTopOnlySafeAreaAlone) {
    for (Engine::Rect area : {Engine::Rect{0, 0, 1125, 2436}, Engine::Rect{0, 0, 1125, 2300}}) {
        Engine::Screen::SetSafeArea(area);
        auto panel = UI::MakeRect(_canvas, "P", UI::Place::Center(300, 300));
        auto bounds = GameObject::Create("Bounds")->AddComponent<SafeAreaBounds>();
        bounds->_panel = panel;
        Step();
        EXPECT_EQ(panel->AnchorMin(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(panel->LocalScale(), Engine::Vector3::One());
        EXPECT_EQ(panel->SizeDelta(), Vector2(300, 300));
    }
}

// The component is not told about the turn: the second Step alone has to pick up the new size and
// area. The right edge is 132 + 2172 = 2304 of 2436, and the top edge is 63 + 1062 = 1125, the
// full height, which gives 1.
TEST_F(LayoutWidgetsTest, SetCanvasBoundsFollowsTheSafeAreaEveryFrame) {
    auto bounds = GameObject::Create("Bounds")->AddComponent<Orvane::SetCanvasBounds>();
    auto panel = UI::MakeRect(_canvas, "P", UI::Place::Center(300, 300));
    bounds->_panel = panel;
    Step();
    EXPECT_EQ(panel->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(panel->AnchorMax(), Vector2(1, 1));
    Engine::Screen::SetSize(2436, 1125);  // turned
    Engine::Screen::SetSafeArea({132, 63, 2172, 1062});
    Step();
    EXPECT_NEAR(panel->AnchorMin().x, 132.0f / 2436, 1e-6);
    EXPECT_NEAR(panel->AnchorMin().y, 63.0f / 1125, 1e-6);
    EXPECT_NEAR(panel->AnchorMax().x, 2304.0f / 2436, 1e-6);
    EXPECT_NEAR(panel->AnchorMax().y, 1.0f, 1e-6);
    EXPECT_EQ(panel->LocalScale(), Engine::Vector3::One()) << "no scaling";
}

// Object a starts at its last position, 2, so Next has to wrap to 0. Object b starts below 0,
// which selects the last position of its four entries, 3, even though that entry is null.
TEST_F(LayoutWidgetsTest, SwitchActiveObjectShowsOneObjectAndWraps) {
    auto make = [] {
        auto s = GameObject::Create("Switch")->AddComponent<Orvane::SwitchActiveObject>();
        for (int i = 0; i < 3; ++i) s->_objects.push_back(GameObject::Create("o" + std::to_string(i)));
        return s;
    };
    auto shown = [](const Ref<Orvane::SwitchActiveObject>& s) {
        std::vector<bool> out;
        for (auto& o : s->_objects) out.push_back(o->ActiveSelf());
        return out;
    };
    auto a = make();
    a->_index = 2;
    auto b = make();
    b->_index = -1;
    // The null entry sits exactly where the index lands, so this Step also covers selecting a null
    // object without failing.
    b->_objects.push_back(nullptr);  // null entries are skipped
    Step();
    EXPECT_EQ(shown(a), (std::vector{false, false, true}));
    a->Next();
    EXPECT_EQ(shown(a), (std::vector{true, false, false}));
    EXPECT_EQ(b->Index(), 3) << "below 0: the last position";
    // With the null entry gone there are three objects, so -1 now resolves to position 2.
    // SetActiveObject applies an index written from outside at once, without a Step.
    b->_objects.pop_back();
    b->_index = -1;
    b->SetActiveObject();
    EXPECT_EQ(shown(b), (std::vector{false, false, true}));
}

TEST_F(LayoutWidgetsTest, MeshSpriteWritesItsCornersAndShowsOnlyWithASprite) {
    auto go = GameObject::Create("Slot");
    auto quad = go->AddComponent<Engine::MeshQuad>();
    auto mesh = go->AddComponent<MeshSprite>();
    Step();
    EXPECT_TRUE(mesh->IsInitialized());
    // The slot scale is kept and multiplied by the scale given to SetSprite: 2 * 1 = 2 for the
    // first call below and 2 * 1.5 = 3 for the second.
    mesh->SetSlotScale(2);
    EXPECT_EQ(go->GetTransform().LocalScale(), Engine::Vector3(2, 2, 2));
    // The corners are passed top left, top right, bottom left, bottom right, while the quad
    // numbers its vertices from the bottom row up. The third argument therefore ends up in vertex
    // 0 and the first one in vertex 2.
    mesh->SetVertices({-1, 2}, {1, 2}, {-1, -2}, {1, -2});
    EXPECT_EQ(quad->Vertex(0), Engine::Vector3(-0.5f, -0.5f, 0)) << "corners reach the quad at the next SetSprite";
    // A null sprite turns the renderer off, but the stored corners and the scale are still
    // applied.
    mesh->SetSprite(nullptr, 1);
    EXPECT_FALSE(quad->RendererEnabled());
    EXPECT_EQ(go->GetTransform().LocalScale(), Engine::Vector3(2, 2, 2));
    EXPECT_EQ(quad->Vertex(0), Engine::Vector3(-1, -2, 0));
    EXPECT_EQ(quad->Vertex(1), Engine::Vector3(1, -2, 0));
    EXPECT_EQ(quad->Vertex(2), Engine::Vector3(-1, 2, 0));
    EXPECT_EQ(quad->Vertex(3), Engine::Vector3(1, 2, 0));
    auto sprite = std::make_shared<Engine::Sprite>("ribbon", 64, 32);
    mesh->SetSprite(sprite, 1.5f);
    EXPECT_TRUE(quad->RendererEnabled());
    EXPECT_EQ(quad->Texture(), sprite);
    EXPECT_EQ(go->GetTransform().LocalScale(), Engine::Vector3(3, 3, 3));
    // The mesh is centred on the origin at 100 pixels per unit, so the top right corner of a 64 x
    // 32 sprite is (32 / 100, 16 / 100). The six indices make two triangles over four shared
    // vertices.
    const auto m = MeshSprite::SpriteToMesh(sprite);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[3], Engine::Vector3(0.32f, 0.16f, 0));
    EXPECT_EQ(m.triangles.size(), 6u);
}

TEST_F(LayoutWidgetsTest, TheColourTableAnswersByTypeAndAsHex) {
    ScriptableUIColorSetting colors;
    colors.ColorRed = {1, 0, 0, 1};
    // The alpha of 0x80 is there to show that the hex form leaves alpha out: GetColorCood gives
    // the six digits of red, green and blue only.
    colors.ColorBrown = Engine::Color::FromBytes(0x8b, 0x45, 0x13, 0x80);
    EXPECT_EQ(colors.GetColor(UIColorType::Red), colors.ColorRed);
    EXPECT_EQ(colors.GetColorCood(UIColorType::Red), "FF0000");
    EXPECT_EQ(colors.GetColorCood(UIColorType::Brown), "8B4513");
    // A value with no entry in the table does not throw. It yields black and leaves an error in
    // the log.
    EXPECT_EQ(colors.GetColor(static_cast<UIColorType>(6)), Engine::Color::Black());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "UIColorType not found"));
}

TEST_F(LayoutWidgetsTest, TheColourTableIsReadFromItsSettingsFileAndABadFileGivesNone) {
    // Six digits give an opaque colour, and eight digits carry alpha in the last two, so 8B451380
    // has an alpha of 0x80. Hex digits may be in either case.
    const auto colors = ScriptableUIColorSetting::Parse(
        R"({"ColorPink": "#F5739D", "ColorRed": "#ff0000", "ColorGray": "#9A9590", "ColorOrange": "#FF9F20",
            "ColorBrown": "#8B451380", "ColorLocked": "#D9D9D9"})");
    EXPECT_EQ(colors->GetColorCood(UIColorType::Pink), "F5739D");
    EXPECT_EQ(colors->GetColor(UIColorType::Red), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(colors->ColorBrown, Engine::Color::FromBytes(0x8b, 0x45, 0x13, 0x80));
    // The three bad inputs are an object that lacks most of the colours, one whose pink is not a
    // hex colour, and a JSON array in place of an object. Parse throws for each of them rather
    // than filling in defaults.
    for (const char* bad : {R"({"ColorPink": "#F5739D"})", R"({"ColorPink": "pinkish", "ColorRed": "#F00", "ColorGray": "#000",
                                "ColorOrange": "#000", "ColorBrown": "#000", "ColorLocked": "#000"})", "[1, 2]"})
        EXPECT_ANY_THROW(ScriptableUIColorSetting::Parse(bad)) << bad;

    // The shipped table, as the resource the program registers.
    ScriptableUIColorSetting::RegisterLoader(std::string(CLIENT_SOURCE_DIR) + "/content/settings/UIColorSetting.json");
    const auto shipped = Engine::Resources::Load<ScriptableUIColorSetting>(ScriptableUIColorSetting::ResourcePath);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->GetColorCood(UIColorType::Pink), "F5739D");
    // Registering again replaces the loader, and the next Load uses it in spite of the earlier
    // success. Unlike Parse, a failed Load does not throw: it returns null and logs the error.
    ScriptableUIColorSetting::RegisterLoader(Temp().Str() + "/missing.json");
    EXPECT_FALSE(Engine::Resources::Load<ScriptableUIColorSetting>(ScriptableUIColorSetting::ResourcePath));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "UIColorSetting: cannot read"));
    // The registration outlives this block, so it is removed to keep later loads from using a path
    // in the temporary folder.
    Engine::Resources::Unregister(ScriptableUIColorSetting::ResourcePath);
}

// The default animation starts looping in the first Step. A one-shot replaces it on track 0
// without looping, and 0.6 seconds are enough for the 0.5 second wave to end and the default to
// come back.
TEST_F(LayoutWidgetsTest, SkeletalAnimationControllerReturnsToTheDefaultAfterAOneShot) {
    Skeleton::SkeletonData data;
    data.name = "figure";
    data.animations = {{"idle", 1.0f, {}}, {"wave", 0.5f, {}}};
    Skeleton::SkeletonData::Register(data);
    auto go = GameObject::Create("Figure");
    auto animation = go->AddComponent<Skeleton::SkeletonAnimation>();
    animation->SetSkeletonData("figure");
    auto controller = go->AddComponent<Orvane::SkeletalAnimationController>();
    controller->_defaultAnimationName = "idle";
    Step();
    auto current = [&] { return animation->AnimationState().GetCurrent(0); };
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->AnimationName(), "idle");
    EXPECT_TRUE(current()->Loop());
    controller->PlayOneShot("wave");
    controller->PlayOneShot("wave");  // played again: still one return
    EXPECT_EQ(current()->AnimationName(), "wave");
    EXPECT_FALSE(current()->Loop());
    StepSeconds(0.6);
    EXPECT_EQ(current()->AnimationName(), "idle");
    EXPECT_TRUE(current()->Loop());

    // Without a skeleton animation on the same object the controller logs an error at its start,
    // and a later PlayOneShot has to return without touching anything.
    auto bare = GameObject::Create("Bare")->AddComponent<Orvane::SkeletalAnimationController>();
    Step();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "skeleton animation component is missing"));
    bare->PlayOneShot("wave");  // nothing
}

// Toggling back to portrait is not the same as restoring: it also allows upside-down portrait,
// which was off at the start. The settings found before the first toggle come back only when the
// component is destroyed, here while the screen is in landscape.
TEST_F(LayoutWidgetsTest, SetDeviceRotateTogglesAndRestoresTheOrientation) {
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetAutorotate(true, false, false, false);
    auto rotate = GameObject::Create("Rotate")->AddComponent<Orvane::SetDeviceRotate>();
    Step();
    rotate->ToggleRotate();
    EXPECT_EQ(Engine::Screen::Orientation(), Engine::ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(Engine::Screen::AutorotateToPortrait());
    EXPECT_TRUE(Engine::Screen::AutorotateToLandscapeRight());
    rotate->ToggleRotate();
    EXPECT_EQ(Engine::Screen::Orientation(), Engine::ScreenOrientation::Portrait);
    EXPECT_TRUE(Engine::Screen::AutorotateToPortraitUpsideDown());
    rotate->ToggleRotate();
    // The component is destroyed through its game object, and the Step that follows lets its
    // cleanup run before the checks.
    Engine::Object::Destroy(&rotate->GetGameObject());
    Step();
    EXPECT_EQ(Engine::Screen::Orientation(), Engine::ScreenOrientation::Portrait);
    EXPECT_TRUE(Engine::Screen::AutorotateToPortrait());
    EXPECT_FALSE(Engine::Screen::AutorotateToPortraitUpsideDown());
    EXPECT_FALSE(Engine::Screen::AutorotateToLandscapeLeft());
}

// The setter asks on its frames whether its table is ready and leaves the label alone until it is.
// After that it looks the key up once, so the three later frames still add up to a single lookup.
TEST_F(LayoutWidgetsTest, TextSetterFillsItsLabelOnceTheTableIsLoaded) {
    bool loaded = false;
    int lookups = 0;
    Common::View::TextSetterSource::IsInitialized = [&](Common::View::MasterType type) {
        return loaded && type == Common::View::MasterType::local;
    };
    Common::View::TextSetterSource::GetTextByKey = [&](Common::View::MasterType, const std::string& key) {
        ++lookups;
        return "text of " + key;
    };
    auto label = UI::MakeText(_canvas, "Label", UI::Place::Center(200, 50), "");
    auto setter = label->GetGameObject().AddComponent<Common::View::TextSetter>();
    setter->masterType = Common::View::MasterType::local;
    setter->key = "GO2TITLE";
    Step(3);
    EXPECT_EQ(label->GetText(), "");
    loaded = true;
    Step(3);
    EXPECT_EQ(label->GetText(), "text of GO2TITLE");
    EXPECT_EQ(lookups, 1) << "set once, never refreshed";
}

TEST_F(LayoutWidgetsTest, AClickOnALinkOpensItsAddressWhenItIsAWebAddress) {
    Engine::Screen::SetSize(800, 600);
    Engine::Screen::SetSafeArea({0, 0, 800, 600});
    // Clicks the first point of the label's link; false when none was found.
    const auto clickLink = [this](const std::string& text) {
        auto label = UI::MakeText(_canvas, "Links", UI::Place::Center(800, 100), text, 40);
        label->SetRaycastTarget(true);
        label->GetGameObject().AddComponent<HyperlinkUI>();
        // The position of the link depends on the text layout, so the middle line of the label is
        // probed from left to right in steps of 2 pixels until LinkAt reports a link.
        const Engine::Rect r = label->GetComponent<Engine::RectTransform>()->ScreenRect();
        for (float x = r.x; x < r.x + r.width; x += 2) {
            const Vector2 p{x, r.Center().y};
            if (label->LinkAt(p).empty()) continue;
            Engine::Input::InjectPress(0, p);
            Engine::Input::InjectRelease(0, p);
            Step(2);
            // The label is removed so that it does not lie over the one made by the next call,
            // which is placed at the same spot.
            Engine::Object::Destroy(&label->GetGameObject());
            Step(1);
            return true;
        }
        return false;
    };
    // This empties the queue of requests, so that the check at the end sees only those of this
    // test. The count keeps running, so it is compared with its value from before.
    Engine::Application::TakeOpenURLRequests();
    const std::uint64_t before = Engine::Application::OpenURLCount();
    ASSERT_TRUE(clickLink("<link=https://example.org/help>help</link>"));
    EXPECT_EQ(Engine::Application::LastOpenedURL(), "https://example.org/help");
    EXPECT_EQ(Engine::Application::OpenURLCount(), before + 1);
    // Links of other kinds are logged and left: the application opens web addresses only.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "help"}) {
        SCOPED_TRACE(link);
        // The log is cleared for each link, or the warning from the previous one would satisfy the
        // check below.
        Log().Clear();
        ASSERT_TRUE(clickLink(std::string("<link=") + link + ">other</link>"));
        EXPECT_EQ(Engine::Application::OpenURLCount(), before + 1);
        EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "The address is not opened"));
    }
    EXPECT_EQ(Engine::Application::TakeOpenURLRequests(), std::vector<std::string>{"https://example.org/help"});
}

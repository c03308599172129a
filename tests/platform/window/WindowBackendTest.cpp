/*
 * Runs the window backend headless in a 240 by 160 frame and checks the pixels it draws, the input
 * it passes on and the textures it keeps. A test builds objects through the engine's API, moves
 * time on with Step, then reads the result with Capture, which draws the current state itself, so
 * a change can be looked at without time passing. Frame turns captured rows into coordinates with
 * the origin at the lower left, the ones used for pointers and the camera. SDL events are pushed
 * into SDL's queue before the Step that is to handle them. Tests whose checks depend on glyphs
 * stop early when no font is installed.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiBuild.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GoldenImage.h"

using namespace Engine;

namespace {

// The first colour falls on squares where x + y is even, so the top left pixel of the data has
// colour a. One square is one pixel, which makes a shifted, flipped or blurred texture easy to see
// in a picture.
std::shared_ptr<Sprite> Checkerboard(const std::string& name, int size, Color a, Color b) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color c = ((x + y) % 2 == 0) ? a : b;
            // The channels are appended in RGBA order, four bytes a pixel. The cast drops the
            // fraction: 0.5 becomes 127, not 128.
            for (float v : {c.r, c.g, c.b, c.a}) px.push_back(static_cast<std::uint8_t>(v * 255));
        }
    return Sprite::FromPixels(name, size, size, std::move(px));
}

// Gives a test its own backend, connected to the player loop. The base fixture is set up first and
// torn down last, so the engine's state exists for as long as the backend is in use.
class WindowBackendTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WindowOptions options;
        options.headless = true;
        // Expected pixel positions throughout the tests are worked out from this size, so changing
        // it moves all of them and the golden image too.
        options.width = 240;
        options.height = 160;
        backend = std::make_shared<WindowBackend>(options);
        PlayerLoop::SetBackend(backend);
    }
    void TearDown() override {
        // The loop lets go of the backend before the fixture drops its own reference, so no
        // backend is connected when the base fixture cleans up.
        PlayerLoop::SetBackend(nullptr);
        backend.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<WindowBackend> backend;
};

// The reference picture: every kind of drawing the backend does, in one small frame.
void BuildScene() {
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(0.8f);  // 100 pixels per unit at 160 pixels high
    cam->SetBackgroundColor(Color{0.2f, 0.2f, 0.2f, 1});
    auto tile = GameObject::Create("tile");
    // At 100 pixels per unit, with the world origin at (120, 80), this is the pixel (30, 15), near
    // the lower left corner: 120 - 90 and 80 - 65.
    tile->GetTransform().SetLocalPosition({-0.9f, -0.65f, 0});
    tile->GetTransform().SetLocalScale({3, 3, 1});
    tile->AddComponent<SpriteRenderer>()->SetSprite(Checkerboard("tile", 8, {1, 0.5f, 0, 1}, {0, 0, 0, 1}));

    auto strip = GameObject::Create("strip");
    strip->GetTransform().SetLocalPosition({0.6f, -0.65f, 0});
    strip->GetTransform().SetLocalScale({0.8f, 0.25f, 1});
    auto quad = strip->AddComponent<MeshQuad>();
    quad->SetTexture(Checkerboard("strip", 4, {0.3f, 0.5f, 1, 1}, Color::White()));
    quad->SetTextureScale({2, 1});  // repeats twice across
    // A quarter of a texture four pixels wide is one whole square, so the offset swaps the two
    // colours along a row. An offset that was ignored would therefore show in the picture.
    quad->SetTextureOffset({0.25f, 0});

    auto canvas = UI::MakeCanvas("Canvas");
    UI::MakeImage(canvas, "Background", UI::Place::Stretch(0, 30, 0, 0), Color{0.1f, 0.1f, 0.3f, 1});
    UI::MakeImage(canvas, "Heroine", UI::Place::Anchored({0, 1}, 90, 60, 5, -5), Color{0.8f, 0.1f, 0.1f, 1},
                  std::make_shared<Sprite>("heroine", 90, 60));
    UI::MakeImage(canvas, "Board", UI::Place::Anchored({1, 1}, 40, 40, -5, -5), Color::White(),
                  Checkerboard("board", 4, Color::White(), Color::Black()));
    auto gauge = UI::MakeImage(canvas, "Gauge", UI::Place::Anchored({0, 0}, 40, 40, 5, 35), Color{0.2f, 0.9f, 0.3f, 1});
    gauge->SetType(UI::Image::Type::Filled);
    gauge->SetFillOrigin(2);
    // A fraction between 0 and 1 leaves part of the gauge empty, so the picture tells a partial
    // fill from a plain image.
    gauge->SetFillAmount(0.6f);
    // One line with a colour change, a bold run and Japanese characters makes the backend lay
    // pieces of different looks next to each other.
    UI::MakeText(canvas, "Label", UI::Place::Anchored({0.5f, 0}, 150, 24, 10, 40),
                 "Hi <color=#FFFF00>there</color> <b>日本</b>", 16, Color::White());
    auto clip = UI::MakeRect(canvas, "Clip", UI::Place::Anchored({1, 0.5f}, 40, 40, -5, 0));
    clip->GetGameObject().AddComponent<UI::RectMask2D>();
    // The bar is 100 wide inside a mask of 40, so 30 pixels must be cut off on either side.
    UI::MakeImage(clip, "Clipped", UI::Place::Center(100, 16), Color{1, 0, 1, 1});
    auto ok = UI::MakeButton(canvas, "Ok", UI::Place::Center(60, 26, 10, -5), "OK");
    ok->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.6f);
}

// One Step brings the new scene through a frame before it is captured. The size is asserted first,
// because a comparison with the golden image means little if the frame has other dimensions.
TEST_F(WindowBackendTest, DrawsTheWidgetTreeLikeTheGoldenImage) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    BuildScene();
    Step();
    int w = 0, h = 0;
    backend->Capture(w, h);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 160);
    // The helper gets the backend itself, not the pixels captured above. The second path lies in
    // the test's temporary directory, apart from the golden image in the source tree.
    TestSupport::ExpectMatchesGolden(*backend, TestSupport::SourceDir() / "tests/platform/window/golden/widgets.png",
                                     Temp().Path() / "widgets.png");
}

// Pixels of a captured frame (RGBA rows from the top) in the screen's coordinates (origin lower left).
struct Frame {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Capture returns the pixels and writes the frame's size through its two reference arguments,
    // so the three members belong to the same capture.
    static Frame Of(WindowBackend& backend) {
        Frame f;
        f.px = backend.Capture(f.w, f.h);
        return f;
    }
    // The caller must keep x within 0 to w - 1 and y within 0 to h - 1, as the index is used
    // unchecked.
    Color At(int x, int y) const {
        // Rows are stored from the top, so y is turned over first. In a 240 by 160 frame (120, 80)
        // is in row 160 - 1 - 80 = 79, and its first byte is at (79 * 240 + 120) * 4 = 76320.
        const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
    }
    // Pixels in the box around (x, y) that differ from the background colour.
    int Marked(int x, int y, int radius, Color background) const {
        int n = 0;
        for (int yy = y - radius; yy <= y + radius; ++yy)
            for (int xx = x - radius; xx <= x + radius; ++xx) {
                const Color c = At(xx, yy);
                // The differences of red, green and blue are added up and alpha is left out. The
                // limit of 0.1 is about 25 steps of 255 over the three channels together, so
                // slight rounding does not count as a mark.
                if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) > 0.1f) ++n;
            }
        return n;
    }
};

// The same colour within what the renderer's rounding leaves.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

TEST_F(WindowBackendTest, LiveParticlesAreDrawnThroughTheCamerasThatSeeTheirLayerAndFadeAway) {
    // With a fixed step of 0.1 seconds the particle's age follows from the number of steps: one
    // here, five at the fading check and eleven at the last one.
    SetFrameStep(0.1);
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(0.8f);  // 100 pixels per unit; the world origin at the frame's centre (120, 80)
    const Color background{0, 0, 0, 1};
    cam->SetBackgroundColor(background);
    auto go = GameObject::Create("Sparks");
    go->SetLayer(8);
    auto ps = go->AddComponent<ParticleSystem>();
    ps->SetStartLifetime(1.0f);
    // Without speed the particle stays at the world origin, so the same pixel can be probed
    // throughout its life. Its size of 0.2 covers about 20 pixels, from 110 to 130.
    ps->SetStartSpeed(0);
    ps->SetStartSize(0.2f);
    ps->SetStartColor({1, 0, 0, 1});
    ps->Emit(1);
    Step();
    Frame f = Frame::Of(*backend);
    EXPECT_GT(f.At(120, 80).r, 0.8f);
    EXPECT_LT(f.At(120, 80).g, 0.1f);
    // The box around (60, 80) is well away from the particle, which shows that the red is a small
    // square and not the whole frame.
    EXPECT_EQ(f.Marked(60, 80, 5, background), 0);

    // Clearing bit 8 leaves the other layers visible. The captures from here to the next Step do
    // not age the particle, so a missing square is due to the mask or the hidden object and not to
    // fading.
    cam->SetCullingMask(~(1 << 8));  // a camera that does not see layer 8 draws none of it
    EXPECT_EQ(Frame::Of(*backend).Marked(120, 80, 12, background), 0);
    // A mask of -1 has all bits set, so the camera sees layer 8 again and the next check depends
    // on the hidden object alone.
    cam->SetCullingMask(-1);
    go->SetActive(false);  // neither does a hidden system
    EXPECT_EQ(Frame::Of(*backend).Marked(120, 80, 12, background), 0);
    go->SetActive(true);
    Step(4);  // half-way through its life the particle is fading
    const float faded = Frame::Of(*backend).At(120, 80).r;
    EXPECT_GT(faded, 0.2f);
    EXPECT_LT(faded, 0.75f);
    // Eleven steps make 1.1 seconds, past the lifetime of one second, so nothing may be left of
    // the particle.
    Step(6);
    EXPECT_EQ(Frame::Of(*backend).Marked(120, 80, 12, background), 0);

    // A number particle shows the current text of its source at each live particle, without a square.
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto canvas = UI::MakeCanvas("Hidden");
    auto label = UI::MakeText(canvas, "PowerText", UI::Place::Center(10, 10), "+128", 24, Color::White());
    // The label is placed at the centre, where the particle is. Hiding it keeps its canvas from
    // drawing it, so the marks counted below must come from the particle.
    label->GetGameObject().SetActive(false);
    ps->SetTextSource(label);
    // Blue tells a square from the text: a blue square would make blue minus red 1 at the centre,
    // while white text or the black background makes it 0. The check thus holds whether or not a
    // glyph covers that pixel.
    ps->SetStartColor({0, 0, 1, 1});
    ps->Emit(1);
    Step();
    f = Frame::Of(*backend);
    EXPECT_GT(f.Marked(120, 80, 20, background), 20);
    EXPECT_LT(f.At(120, 80).b - f.At(120, 80).r, 0.5f);  // the text's white, no blue square
}

TEST_F(WindowBackendTest, SkeletonFiguresAreLabelledBoxesInTheirPlaceOfTheDrawOrder) {
    Skeleton::SkeletonData data;
    data.name = "mini_lumora";
    // The two names differ in their last character, enough to change the label when the animation
    // is switched later on.
    data.animations = {{"mini_lumora1", 1.0f, {}}, {"mini_lumora2", 1.0f, {}}};
    Skeleton::SkeletonData::Register(data);
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(0.8f);  // 100 pixels per unit; the world origin at the frame's centre (120, 80)
    const Color background{0, 0, 0, 1};
    cam->SetBackgroundColor(background);
    // On a canvas: the figure's rectangle, under a later sibling and over an earlier one.
    auto canvas = UI::MakeCanvas("Figures");
    // The canvas centre is (120, 80), so this image is centred on (60, 80) and covers x 10 to 110
    // and y 50 to 110. The figure after it covers x 20 to 100 and y 30 to 130.
    UI::MakeImage(canvas, "Before", UI::Place::Center(100, 60, -60, 0), Color(0, 1, 0, 1));
    auto onCanvas = UI::MakeRect(canvas, "LeftFigure", UI::Place::Center(80, 100, -60, 0))
                        ->GetGameObject().AddComponent<Skeleton::SkeletonAnimation>();
    onCanvas->SetSkeletonData("mini_lumora");
    // Covers x 50 to 70 and y 30 to 50, inside the figure's lower edge, so the probe at (60, 40)
    // shows which of the two is drawn last.
    UI::MakeImage(canvas, "After", UI::Place::Center(20, 20, -60, -40), Color(1, 0, 0, 1));
    // In the world: a box of one unit at scale 1.
    auto world = GameObject::Create("RightFigure");
    // 0.6 units is 60 pixels, which puts the centre at (180, 80) and the box at x 130 to 230 and y
    // 30 to 130, clear of the figures on the canvas.
    world->GetTransform().SetPosition({0.6f, 0, 0});
    auto inWorld = world->AddComponent<Skeleton::SkeletonAnimation>();
    inWorld->SetSkeletonData("mini_lumora");
    inWorld->AnimationState().SetAnimation(0, "mini_lumora1", true);
    Step();
    const Color box{0.55f, 0.62f, 0.85f, 1};  // the figure colour
    Frame f = Frame::Of(*backend);
    // The probes keep away from the middle of the boxes, where the label's glyphs would change the
    // colour. This one lies above the green image, so the figure alone can colour it.
    EXPECT_TRUE(Near(f.At(60, 120), box));
    EXPECT_TRUE(Near(f.At(60, 40), {1, 0, 0, 1}));         // the later sibling is on top
    EXPECT_TRUE(Near(f.At(25, 105), box));                 // over the earlier one
    EXPECT_TRUE(Near(f.At(15, 105), {0, 1, 0, 1}));        // which shows beside the figure
    EXPECT_TRUE(Near(f.At(180, 120), box));
    EXPECT_TRUE(Near(f.At(180, 20), background));          // the world box ends half a unit below its centre
    EXPECT_TRUE(Near(f.At(180, 35), box));

    world->SetActive(false);
    EXPECT_TRUE(Near(Frame::Of(*backend).At(180, 120), background));
    world->SetActive(true);

    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    // The labels: the skeleton's name, and the animation of track 0 when one plays.
    EXPECT_GT(f.Marked(180, 80, 12, box), 10);
    // Taken after the figure was made active again, so the two frames compared differ by the
    // animation alone.
    const Frame before = Frame::Of(*backend);
    inWorld->AnimationState().SetAnimation(0, "mini_lumora2", true);
    Step();
    const Frame after = Frame::Of(*backend);
    int changed = 0;
    // The area is the middle of the world figure's box, where its label stands. A pixel counts as
    // changed when its colours in the two frames are not near each other.
    for (int y = 60; y <= 100; ++y)
        for (int x = 140; x <= 220; ++x) changed += !Near(before.At(x, y), after.At(x, y));
    EXPECT_GT(changed, 0);
}

// SDL measures mouse positions in pixels from the top and touches as fractions of the window. Both
// have to end up in pixels from the bottom.
TEST_F(WindowBackendTest, MouseAndTouchBecomePointersWithTheOriginAtTheLowerLeft) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    SDL_PushEvent(&down);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 40 pixels from the top of a frame 160 high is 160 - 40 = 120 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 120));
    // The copy keeps the button and the position, so the release belongs to the press before it.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    Step();
    // A released pointer is still listed for the frame in which it ends, so the ended mouse press
    // and the new finger are counted together.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The finger gets the small number 1 and not SDL's own identifier 77.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The fractions become 0.5 * 240 = 120 across and 160 - 0.25 * 160 = 120 up.
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(120, 120));
    EXPECT_EQ(Screen::Width(), 240);
    EXPECT_EQ(Screen::Height(), 160);
}

// The field must be activated before the events are handled, as they carry no target of their own.
TEST_F(WindowBackendTest, TextGoesToTheFocusedFieldAndTheClipboardIsShared) {
    auto canvas = UI::MakeCanvas("Canvas");
    auto field = UI::MakeInputField(canvas, "Name", UI::Place::Center(200, 40), "Name", 16);
    field->ActivateInputField();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "あb", sizeof(text.text.text));
    SDL_PushEvent(&text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    // Both events wait in the queue for the same Step and must be handled in order: the text
    // first, then the backspace that removes the b. The character left takes several bytes in
    // UTF-8 and must stay whole.
    SDL_PushEvent(&key);
    Step();
    EXPECT_EQ(field->GetText(), "あ");

    Clipboard::SetText("copied");
    // The text set in the engine is looked for on the desktop's clipboard after a frame has run.
    Step();
    char* desktop = SDL_GetClipboardText();
    ASSERT_NE(desktop, nullptr);
    EXPECT_STREQ(desktop, "copied");
    // SDL allocates the string it returns, and the caller has to release it with SDL_free.
    SDL_free(desktop);
}

TEST_F(WindowBackendTest, TheBatteryLevelIsReadFromTheDevicesPowerInformationOnceASecond) {
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    // SDL leaves -1 when the charge is unknown, as on a machine without a battery, and the
    // engine's level is then -1 as well. Otherwise 55 percent becomes 0.55.
    const float device = percent < 0 ? -1.0f : static_cast<float>(std::min(percent, 100)) / 100.0f;
    EXPECT_FLOAT_EQ(SystemInfo::BatteryLevel(), device) << "read when the window opens";
    // Readings are whole percentages, so 0.123 cannot come from the device. While it stands the
    // level has not been read again, and once it is gone a new reading has replaced it.
    SystemInfo::SetBatteryLevel(0.123f);
    Step();
    EXPECT_FLOAT_EQ(SystemInfo::BatteryLevel(), 0.123f) << "not read again within the second";
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(SystemInfo::BatteryLevel(), device);
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already waiting when the run starts, so the result is 1 although 100 was
    // passed.
    EXPECT_EQ(PlayerLoop::Run(100), 1);
    EXPECT_TRUE(backend->CloseRequested());
}

}  // namespace

TEST_F(WindowBackendTest, PlacedAttachmentsAreDrawnInSlotOrderWithTheirPictureOrAsLabelledBoxes) {
    Skeleton::SkeletonData data;
    data.name = "dressed";
    // The third slot names an attachment that is given no placement below, the case in which
    // nothing may be drawn.
    data.slots = {{"back", "coat", {"coat"}}, {"front", "badge", {"badge"}}, {"loose", "unplaced", {"unplaced"}}};
    Skeleton::AttachmentPlacement coat;
    coat.x = -0.5f;
    coat.width = coat.height = 1;
    // The coat has no picture, so its box is filled with this colour. The badge has a picture of
    // one blue pixel, stretched over its whole box.
    coat.color = Color(1, 0, 0, 1);
    Skeleton::AttachmentPlacement badge;
    badge.y = 0.25f;
    badge.width = badge.height = 0.5f;
    badge.picture = Sprite::FromPixels("badge", 1, 1, {0, 0, 255, 255});
    data.placements = {{"coat", coat}, {"badge", badge}};
    Skeleton::SkeletonData::Register(data);
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(0.8f);  // 100 pixels per unit; the world origin at the frame's centre (120, 80)
    const Color background{0, 0, 0, 1};
    cam->SetBackgroundColor(background);
    auto figure = GameObject::Create("Figure")->AddComponent<Skeleton::SkeletonAnimation>();
    figure->SetSkeletonData("dressed");
    figure->Skeleton().SetSlotsToSetupPose();
    Step();
    // (y up) The coat from x 20 to 120 and y 30 to 130; the badge over it from x 95 to 145 and y 80 to 130.
    Frame f = Frame::Of(*backend);
    // The probes lie on the coat alone, on both, on the badge alone and outside both. The last,
    // (150, 110), would be inside a box of one unit around the figure, x 70 to 170, so it would
    // show such a box if one were still drawn.
    EXPECT_TRUE(Near(f.At(40, 110), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(f.At(110, 105), {0, 0, 1, 1})) << "the later slot on top, with its picture";
    EXPECT_TRUE(Near(f.At(140, 105), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(f.At(150, 110), background)) << "no box of the figure itself; the unplaced slot draws nothing";
    // Emptying the slot uncovers the coat at (110, 105), where the badge was on top before.
    figure->Skeleton().SetAttachment("front", "");
    Step();
    EXPECT_TRUE(Near(Frame::Of(*backend).At(110, 105), {1, 0, 0, 1})) << "an empty slot draws nothing";
}

namespace {

// Rendered texts are kept as textures for as long as every frame draws them.
TEST_F(WindowBackendTest, ATextIsRenderedOnceWhileItIsDrawnAndAgainWhenWhatItLooksLikeChanges) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto canvas = UI::MakeCanvas("Canvas");
    const Color ink{1, 1, 0, 1};
    auto a = UI::MakeText(canvas, "A", UI::Place::Center(200, 30, 0, 30), "Same", 16, ink);
    auto b = UI::MakeText(canvas, "B", UI::Place::Center(200, 30, 0, -30), "Same", 16, ink);
    Step();
    EXPECT_EQ(backend->TextsRendered(), 1u) << "two labels of one look share a texture";
    EXPECT_EQ(backend->CachedTextCount(), 1u);
    int w = 0, h = 0;
    const auto first = backend->Capture(w, h);
    Step(3);
    EXPECT_EQ(backend->TextsRendered(), 1u) << "later frames draw the kept texture";
    EXPECT_EQ(backend->Capture(w, h), first);

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool newTexture;
    };
    // The flag tells whether the change needs a new texture. Text, colour, size and weight do;
    // alpha does not, so a label can fade without being rendered again in each frame.
    const Case cases[] = {
        {"string", [&] { b->SetText("Other"); }, true},
        {"colour", [&] { b->SetColor({0, 1, 1, 1}); }, true},
        {"size", [&] { b->SetFontSize(20); }, true},
        {"bold", [&] { b->SetText("<b>Same</b>"); }, true},
        {"alpha only", [&] { b->SetColor({1, 1, 0, 0.5f}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Puts B back to the look it shares with A. The Step after it drops the texture of the
        // previous case, so each case starts with one kept texture.
        b->SetText("Same");
        b->SetColor(ink);
        b->SetFontSize(16);
        Step();
        ASSERT_EQ(backend->CachedTextCount(), 1u);
        const std::uint64_t before = backend->TextsRendered();
        c.apply();
        Step();
        EXPECT_EQ(backend->TextsRendered(), before + (c.newTexture ? 1 : 0));
        // The old look of B went with the frame that did not draw it; A's stays.
        EXPECT_EQ(backend->CachedTextCount(), c.newTexture ? 2u : 1u);
        // A second frame with the same look must not render again, which shows that the new
        // texture was kept and not made for one draw.
        Step();
        EXPECT_EQ(backend->TextsRendered(), before + (c.newTexture ? 1 : 0));
    }
    (void)a;
}

// The line needs two fonts, one for the Latin letters and one for the Japanese ones, so the counts
// move by two: two textures kept, none after the hidden frame, and two more rendered when the
// label is back.
TEST_F(WindowBackendTest, ATextLeftUndrawnForAFrameIsDroppedAndRenderedAgainWhenShown) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto canvas = UI::MakeCanvas("Canvas");
    auto label = UI::MakeText(canvas, "Label", UI::Place::Center(200, 40), "Gone 日本", 20, Color::White());
    Step();
    int w = 0, h = 0;
    const auto shown = backend->Capture(w, h);
    const std::uint64_t rendered = backend->TextsRendered();
    EXPECT_EQ(backend->CachedTextCount(), 2u) << "one texture for each font of the line";
    label->GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(backend->CachedTextCount(), 0u);
    label->GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(backend->TextsRendered(), rendered + 2);
    EXPECT_EQ(backend->Capture(w, h), shown);
}

// More texts in one frame than the cache keeps (by count, then by pixels): the first ones are kept, the others
// are rendered for their one draw, and all of them are drawn.
TEST_F(WindowBackendTest, AFrameWithMoreTextsThanTheCacheKeepsIsDrawnWhole) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    struct Case {
        const char* name;
        std::size_t lines;
        int size;
        std::string line;  // each line ends with its number
        int probeX, probeY, probeRadius;  // a box inside the last line
    };
    // The first case goes past the limit on the number of texts with small ones, the second stays
    // at 24 texts but makes them very large.
    const Case cases[] = {
        {"count", WindowBackend::MaxCachedTexts + 60, 10, "n", 12, 8, 6},
        {"pixels", 24, 200, "WWWWWWWW", 100, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = UI::MakeCanvas("Canvas");
        std::string text;
        // The number makes the lines differ. Equal lines would share one texture and the cache
        // would never fill up.
        for (std::size_t i = 0; i < c.lines; ++i) text += (i ? "\n" : "") + c.line + std::to_string(i);
        // The last lines at the bottom of the frame; the others stand above it.
        auto label = UI::MakeText(canvas, "Many", UI::Place::Stretch(0, 0, 0, 0), text, c.size, Color::White(),
                                  UI::TextAnchor::LowerLeft);
        // Eight letters at size 200 are far wider than the frame. Wrapping would split them into
        // more lines, and the count of rendered texts would no longer equal the count of lines.
        label->SetHorizontalOverflow(UI::Text::Overflow::Overflow);
        const std::uint64_t start = backend->TextsRendered();
        Frame first;
        // No Step comes first, so this capture is the first draw of the label and the count covers
        // exactly one frame. Lines above the top of the frame are counted too.
        first.px = backend->Capture(first.w, first.h);
        EXPECT_EQ(backend->TextsRendered() - start, c.lines);
        const std::size_t kept = backend->CachedTextCount();
        EXPECT_LT(kept, c.lines);
        EXPECT_LE(kept, WindowBackend::MaxCachedTexts);
        EXPECT_GT(first.Marked(c.probeX, c.probeY, c.probeRadius, Color::Black()), 0)
            << "the last line, not kept, is drawn";
        Frame second;
        second.px = backend->Capture(second.w, second.h);
        // The second frame reuses the kept textures and renders the rest again. If the count case
        // keeps MaxCachedTexts of them, 60 are rendered a second time.
        EXPECT_EQ(backend->TextsRendered() - start, c.lines + (c.lines - kept));
        EXPECT_EQ(backend->CachedTextCount(), kept);
        EXPECT_EQ(second.px, first.px);
        // Drawing a frame without the label empties the cache, so the next case does not start
        // with textures of this one.
        canvas->GetGameObject().SetActive(false);
        backend->Capture(second.w, second.h);
        EXPECT_EQ(backend->CachedTextCount(), 0u);
    }
}

TEST_F(WindowBackendTest, TexturesAreMadeAgainAfterTheRenderersDeviceIsReset) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    BuildScene();
    Step();
    int w = 0, h = 0;
    const auto before = backend->Capture(w, h);
    const std::uint64_t rendered = backend->TextsRendered();
    const std::size_t kept = backend->CachedTextCount();
    // With no kept text the count after the reset would match even if nothing had been made again.
    ASSERT_GT(kept, 0u);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    Step();
    // The sum is exact: a kept text is rendered once more after the reset, and the capture that
    // follows is compared with the frame from before it.
    EXPECT_EQ(backend->TextsRendered(), rendered + kept) << "every kept text rendered again";
    EXPECT_EQ(backend->Capture(w, h), before) << "pictures and texts drawn as before";
}

}  // namespace

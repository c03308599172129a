// The canvas update runs only for what changed: a change made during a frame's Update must still be in the
// picture of that frame, whatever kind of change it is.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

constexpr int kWidth = 240, kHeight = 160;
const Color kBox{1, 0, 0, 1};

// Runs a change once, in the Update of the next frame.
class ChangeInUpdate : public Component {
public:
    std::function<void()> change;

protected:
    void Update() override {
        if (!change) return;
        auto run = std::move(change);
        change = nullptr;
        run();
    }
};

class FrameLayoutTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WindowOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        backend = std::make_shared<WindowBackend>(options);
        PlayerLoop::SetBackend(backend);
        canvas = UI::MakeCanvas("Canvas");
        UI::MakeImage(canvas, "Background", UI::Place::Fill(), Color::Black());
    }
    void TearDown() override {
        PlayerLoop::SetBackend(nullptr);
        backend.reset();
        EngineTest::TearDown();
    }

    // The drawn frame's pixel at a screen point (origin lower left).
    Color PixelAt(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = backend->Capture(w, h);
        const size_t at = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Color{px[at] / 255.0f, px[at + 1] / 255.0f, px[at + 2] / 255.0f, px[at + 3] / 255.0f};
    }
    static bool IsBox(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
    static bool IsBlack(Color c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }

    // Settles the screen (starts, first layout, idle frames in which nothing is marked), then makes the change
    // in the Update of one frame.
    void ChangeDuringAFrame(std::function<void()> change) {
        Ref<ChangeInUpdate> changer = GameObject::Create("Changer")->AddComponent<ChangeInUpdate>();
        Step(5);
        changer->change = std::move(change);
        Step();
    }

    std::shared_ptr<WindowBackend> backend;
    Ref<Canvas> canvas;
};

TEST_F(FrameLayoutTest, ARectangleResizedInUpdateIsDrawnResizedThatFrame) {
    auto box = UI::MakeImage(canvas, "Box", UI::Place::Center(20, 20), kBox);
    Step(2);
    EXPECT_TRUE(IsBlack(PixelAt(160, 80)));
    ChangeDuringAFrame([box] { box->GetRectTransform().SetSizeDelta({120, 20}); });
    EXPECT_TRUE(IsBox(PixelAt(160, 80)));
    EXPECT_TRUE(IsBox(PixelAt(120, 80)));
}

TEST_F(FrameLayoutTest, AnObjectActivatedInUpdateIsDrawnAndItsLayoutGroupMakesRoomForIt) {
    // A column from the top: a hidden first item, then a second one that moves down when the first shows.
    auto column = UI::MakeRect(canvas, "Column", UI::Place::Anchored({0, 1}, 40, 100, 0, 0));
    column->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    auto first = UI::MakeImage(column, "First", UI::Place::Center(40, 30), Color{0, 0, 1, 1});
    auto second = UI::MakeImage(column, "Second", UI::Place::Center(40, 30), kBox);
    first->GetGameObject().SetActive(false);
    Step(2);
    EXPECT_TRUE(IsBox(PixelAt(20, 145)));  // the second item is at the top
    ChangeDuringAFrame([first] { first->GetGameObject().SetActive(true); });
    const Color top = PixelAt(20, 145);
    EXPECT_TRUE(top.b > 0.9f && top.r < 0.1f);  // the first item shows
    EXPECT_TRUE(IsBox(PixelAt(20, 115)));      // the second moved down by its height
}

TEST_F(FrameLayoutTest, AChildAddedToALayoutGroupInUpdateIsPlacedThatFrame) {
    auto row = UI::MakeRect(canvas, "Row", UI::Place::Anchored({0, 1}, 200, 30, 0, 0));
    auto group = row->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    group->SetSpacing(10);
    UI::MakeImage(row, "A", UI::Place::Center(30, 30), Color{0, 1, 0, 1});
    Step(2);
    EXPECT_TRUE(IsBlack(PixelAt(55, 145)));
    ChangeDuringAFrame([row] { UI::MakeImage(row, "B", UI::Place::Center(30, 30), kBox); });
    EXPECT_TRUE(IsBox(PixelAt(55, 145)));  // the second slot: 40 to 70 from the left
}

TEST_F(FrameLayoutTest, AChildResizedInsideALayoutGroupMovesItsNeighbourThatFrame) {
    auto row = UI::MakeRect(canvas, "Row", UI::Place::Anchored({0, 1}, 200, 30, 0, 0));
    row->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    auto a = UI::MakeImage(row, "A", UI::Place::Center(30, 30), Color{0, 1, 0, 1});
    UI::MakeImage(row, "B", UI::Place::Center(30, 30), kBox);
    Step(2);
    EXPECT_TRUE(IsBox(PixelAt(45, 145)));
    ChangeDuringAFrame([a] { a->GetRectTransform().SetSizeDelta({60, 30}); });
    const Color moved = PixelAt(45, 145);
    EXPECT_TRUE(moved.g > 0.9f && moved.r < 0.1f);  // now inside the wider first item
    EXPECT_TRUE(IsBox(PixelAt(75, 145)));
}

TEST_F(FrameLayoutTest, ACanvasScalerReferenceChangedInUpdateRescalesAndReflowsThatFrame) {
    auto scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    // A grid across the top of the canvas: as many 20-unit columns as fit, eight cells, the last one red; a red
    // box in the upper right corner over it.
    auto strip = UI::MakeRect(canvas, "Strip", UI::Place::Top(20));
    strip->GetGameObject().AddComponent<UI::GridLayoutGroup>()->SetCellSize({20, 20});
    for (int i = 0; i < 8; ++i)
        UI::MakeImage(strip, "Cell " + std::to_string(i), UI::Place::Center(20, 20), i == 7 ? kBox : Color{0, 1, 0, 1});
    UI::MakeImage(canvas, "Corner", UI::Place::Anchored({1, 1}, 20, 20, 0, 0), kBox);
    Step(2);
    EXPECT_TRUE(IsBox(PixelAt(230, 150)));
    EXPECT_TRUE(IsBlack(PixelAt(210, 130)));
    EXPECT_TRUE(IsBox(PixelAt(150, 150)));  // twelve columns: the eighth cell is in the first row
    EXPECT_TRUE(IsBlack(PixelAt(60, 100)));
    // Half the reference: the canvas is drawn at twice the scale and is 120 units wide, so six columns.
    ChangeDuringAFrame([scaler] { scaler->SetReferenceResolution({kWidth / 2.0f, kHeight / 2.0f}); });
    EXPECT_TRUE(IsBox(PixelAt(210, 130)));  // the corner box is 40 pixels wide
    EXPECT_TRUE(IsBox(PixelAt(60, 100)));   // the eighth cell moved to the second row, second column
}

TEST_F(FrameLayoutTest, ALabelWhoseTextChangesInUpdateShowsTheNewTextThatFrame) {
    if (!backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto label = UI::MakeText(canvas, "Label", UI::Place::Center(200, 40), "", 32, Color::White());
    Step(2);
    auto anyBright = [&] {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = backend->Capture(w, h);
        for (int y = 60; y < 100; ++y)
            for (int x = 20; x < 220; ++x)
                if (px[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4] > 200) return true;
        return false;
    };
    EXPECT_FALSE(anyBright());
    ChangeDuringAFrame([label] { label->SetText("MMMM"); });
    EXPECT_TRUE(anyBright());
}

}  // namespace

/*
 * Tests how rectangles are worked out from anchors, pivots, offsets and canvas scale, how layout
 * groups arrange children, and which part of a filled image is visible. The tests hang rectangles
 * under one root canvas on an 800 by 600 screen and compare the results in screen pixels, with the
 * origin at the lower left and y pointing up. Results are read without running a frame; layout
 * groups are applied explicitly before their children are checked.
 */
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Compares field by field with a small tolerance, because the values come from chains of float
// arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class UiLayoutTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is set before the canvas is made; the expected numbers in this file rest on it
        // until a test changes it.
        Screen::SetSize(800, 600);
        canvas = UI::MakeCanvas("Canvas");
    }
    // The arguments follow the order used in the case table below: anchors, pivot, position of the
    // pivot relative to the anchors, then size relative to the anchor span.
    Ref<RectTransform> Child(GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                             Vector2 size) {
        auto rt = GameObject::Create("child", &parent)->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    Ref<Canvas> canvas;
};

TEST_F(UiLayoutTest, TheRootCanvasCoversTheScreen) {
    RectTransform& root = canvas->GetRectTransform();
    // The local rectangle is measured from the pivot in the middle, hence the negative corner; the
    // screen rectangle starts at 0,0.
    ExpectRect(root.GetRect(), {-400, -300, 800, 600});
    ExpectRect(root.ScreenRect(), {0, 0, 800, 600});
    Screen::SetSize(400, 1000);  // seen at once, no frame needed
    ExpectRect(root.ScreenRect(), {0, 0, 400, 1000});
}

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsGiveTheScreenRectangle) {
    // The size is added to the anchor span, and the pivot is placed at the offset from the
    // anchors. "top left corner": the anchor is at 0,600, the pivot lands on 10,580, and a height
    // of 50 puts the bottom at 530. "stretched horizontally": the width is 800 - 100 = 700, and
    // the bottom is 300 + 10 - 40 = 270.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}, {380, 235, 100, 50}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 530, 100, 50}},
        {"bottom right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40}, {755, 5, 40, 40}},
        {"pivot off the anchor", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {-20, -10, 40, 20}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
        {"stretched horizontally", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-100, 80}, {50, 270, 700, 80}},
        {"stretched, pivot left", {0, 0}, {1, 1}, {0, 0}, {10, 20}, {-30, -60}, {10, 20, 770, 540}},
        {"partial anchors", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = Child(canvas->GetGameObject(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ExpectRect(rt->ScreenRect(), c.expected);
        EXPECT_NEAR(rt->Width(), c.expected.width, 1e-3f);
        EXPECT_NEAR(rt->Height(), c.expected.height, 1e-3f);
    }
}

TEST_F(UiLayoutTest, OffsetsAreTheCornerDistancesFromTheAnchors) {
    auto rt = Child(canvas->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-30, -40));
    // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60.
    // The screen rectangle is therefore 760 by 540.
    EXPECT_EQ(rt->SizeDelta(), Vector2(-40, -60));
    ExpectRect(rt->ScreenRect(), {10, 20, 760, 540});
    // The same rectangle measured from the parent's centre: -400 + 10 and -300 + 20.
    ExpectRect(rt->RectInParent(), {-390, -280, 760, 540});

    // Takes the final width, not a delta: the anchors still span 800, so the stored delta has to
    // become -700.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->Width(), 100, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    // The bottom is 600 - 5 - 50 = 545. The x is taken from the result itself, since this call
    // concerns the vertical axis.
    ExpectRect(rt->ScreenRect(), {rt->ScreenRect().x, 545, 100, 50});
}

TEST_F(UiLayoutTest, NestedRectanglesFollowTheirParentsAndItsResize) {
    auto panel = Child(canvas->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});  // 700x500 at 50,50
    auto corner = Child(panel->GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20});
    // The panel's upper right corner is at 750,550. The child's pivot sits 10 inside it at
    // 740,540, and its 20 by 20 area extends left and down from there.
    ExpectRect(corner->ScreenRect(), {720, 520, 20, 20});
    panel->SetSizeDelta({-200, -200});  // 600x400 at 100,100
    ExpectRect(corner->ScreenRect(), {670, 470, 20, 20});
    // The plain transform's world position is kept in step with the layout.
    EXPECT_NEAR(corner->Position().x, 690, 1e-3f);
    EXPECT_NEAR(corner->Position().y, 490, 1e-3f);
    const Vector3 topRight = corner->WorldPoint({1, 1});
    EXPECT_NEAR(topRight.x, 690, 1e-3f);
    EXPECT_NEAR(topRight.y, 490, 1e-3f);
    // Setting a local position moves the anchored position.
    corner->SetLocalPosition({0, 0, 0});
    // A local position of zero puts the pivot on the parent's pivot, the screen centre 400,300;
    // with an upper right pivot the rectangle starts at 380,280.
    ExpectRect(corner->ScreenRect(), {380, 280, 20, 20});
    Vector2 local;
    ASSERT_TRUE(corner->ScreenPointToLocal({395, 285}, local));
    EXPECT_NEAR(local.x, -5, 1e-3f);  // from the pivot, the upper-right corner
    EXPECT_NEAR(local.y, -15, 1e-3f);
}

TEST_F(UiLayoutTest, ScaleFactorAndReferenceResolutionShrinkTheCanvasUnits) {
    canvas->SetScaleFactor(2);
    auto rt = Child(canvas->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // At scale 2 the 800 pixels are 400 canvas units, and the 100 by 50 child covers 200 by 100
    // pixels around the same centre.
    EXPECT_NEAR(canvas->GetRectTransform().Width(), 400, 1e-3f);
    ExpectRect(rt->ScreenRect(), {300, 250, 200, 100});

    Screen::SetSize(540, 960);
    auto scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // The scaler replaces the factor of 2 set by hand: 540 / 1080 = 0.5, and the canvas then
    // measures the reference size in its own units.
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    ExpectRect(canvas->GetRectTransform().GetRect(), {-540, -960, 1080, 1920});
    Screen::SetSize(1080, 1920 * 2);  // taller screen: width match keeps 1
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f);
    // A match of 1 uses the height alone: 3840 / 1920 = 2, where the width gave 1080 / 1080 = 1.
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 2.0f, 1e-5f);
}

TEST_F(UiLayoutTest, ACameraCanvasMapsToTheSameScreenPixels) {
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->GetTransform().SetLocalPosition({3, -2, -10});
    cam->SetOrthographicSize(3);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    auto rt = Child(canvas->GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50});
    // The same numbers as "top left corner" above: the camera's position and size must not change
    // the pixel result.
    ExpectRect(rt->ScreenRect(), {10, 530, 100, 50});
    // Its world rectangle lies in the camera's view.
    const Vector3 c = canvas->GetRectTransform().WorldPoint({0.5f, 0.5f});
    EXPECT_NEAR(c.x, 3, 1e-4f);
    EXPECT_NEAR(c.y, -2, 1e-4f);
    // The canvas lies 100 units in front of the camera: -10 + 100.
    EXPECT_NEAR(c.z, 90, 1e-4f);
}

TEST_F(UiLayoutTest, LayoutGroupsPlaceTheirChildren) {
    auto column = Child(canvas->GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 400});  // top-left 0,600
    auto group = column->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The rows are 200 - 10 - 10 = 180 wide, and the first
    // begins 20 below the column's top at 580.
    group->SetPadding({10, 10, 20, 0});
    group->SetSpacing(5);
    group->SetChildControlWidth(true);
    std::vector<Ref<RectTransform>> rows;
    for (float h : {30.0f, 50.0f, 40.0f}) rows.push_back(Child(column->GetGameObject(), {}, {}, {0.5f, 0.5f}, {}, {10, h}));
    auto hidden = Child(column->GetGameObject(), {}, {}, {0.5f, 0.5f}, {}, {10, 10});
    // An inactive child takes neither room nor spacing; otherwise the preferred height below would
    // be larger than 150.
    hidden->GetGameObject().SetActive(false);
    group->ApplyLayout();
    ExpectRect(rows[0]->ScreenRect(), {10, 550, 180, 30});
    // Each row starts one spacing below the previous one: 550 - 5 - 50 = 495, then 495 - 5 - 40 =
    // 450.
    ExpectRect(rows[1]->ScreenRect(), {10, 495, 180, 50});
    ExpectRect(rows[2]->ScreenRect(), {10, 450, 180, 40});
    EXPECT_NEAR(group->PreferredSize().y, 20 + 30 + 5 + 50 + 5 + 40, 1e-3f);

    auto row = Child(canvas->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    auto h = row->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    h->SetSpacing(10);
    h->SetChildAlignment(UI::TextAnchor::MiddleCenter);
    auto a = Child(row->GetGameObject(), {}, {}, {0.5f, 0.5f}, {}, {40, 20});
    // Its pivot differs from a's on purpose: placement has to go by the rectangle, whatever the
    // pivot.
    auto b = Child(row->GetGameObject(), {}, {}, {0, 1}, {}, {60, 40});
    h->ApplyLayout();
    // The block is 40 + 10 + 60 = 110 wide, so (300 - 110) / 2 = 95 remains on the left. Each
    // child is centred vertically by itself: (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30.
    ExpectRect(a->ScreenRect(), {95, 40, 40, 20});   // 110 wide block centred: starts at 95
    ExpectRect(b->ScreenRect(), {145, 30, 60, 40});

    auto grid = Child(canvas->GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {400, 0}, {300, 300});
    auto g = grid->GetGameObject().AddComponent<UI::GridLayoutGroup>();
    g->SetCellSize({50, 40});
    g->SetSpacing({10, 5});
    g->SetConstraint(UI::GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(2);
    std::vector<Ref<RectTransform>> cells;
    // The children's own 1 by 1 size is replaced by the cell size.
    for (int i = 0; i < 3; ++i) cells.push_back(Child(grid->GetGameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1}));
    g->ApplyLayout();
    ExpectRect(cells[0]->ScreenRect(), {400, 560, 50, 40});
    ExpectRect(cells[1]->ScreenRect(), {460, 560, 50, 40});
    // With two columns the third cell wraps to the next row, 40 + 5 below the first: 560 - 45 =
    // 515.
    ExpectRect(cells[2]->ScreenRect(), {400, 515, 50, 40});
    // Two columns and two rows with one gap each: 50 + 10 + 50 and 40 + 5 + 40. The half-empty row
    // counts in full.
    EXPECT_EQ(g->PreferredSize(), Vector2(110, 85));
}

TEST_F(UiLayoutTest, FilledImagesExposeTheirVisiblePolygon) {
    auto image = UI::MakeImage(canvas, "bar", UI::Place::Center(100, 10));
    image->SetType(UI::Image::Type::Filled);
    image->SetFillMethod(UI::Image::FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    // Points are fractions of the image's size, not pixels. Point 0 is the lower left and point 1
    // the lower right, so a quarter filled from the left ends at x 0.25.
    EXPECT_EQ(image->FillPolygon()[1], Vector2(0.25f, 0));
    image->SetFillOrigin(1);
    // Filled from the right, the visible part starts at 1 - 0.25 = 0.75.
    EXPECT_EQ(image->FillPolygon()[0], Vector2(0.75f, 0));
    image->SetFillAmount(0);
    EXPECT_TRUE(image->FillPolygon().empty());
    // A quarter of a radial fill from the top, clockwise: centre, top middle, the top-right corner, right middle.
    image->SetFillMethod(UI::Image::FillMethod::Radial360);
    // The meaning of the origin number depends on the fill method: 1 was the right side for the
    // horizontal fill, 2 is the top for the radial one.
    image->SetFillOrigin(2);
    image->SetFillAmount(0.25f);
    const auto poly = image->FillPolygon();
    ASSERT_EQ(poly.size(), 4u);
    const Vector2 expected[] = {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(poly[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(poly[i].y, expected[i].y, 1e-4f) << i;
    }
    // Amounts above 1 are cut to 1. A complete radial fill gives a plain four-point outline
    // instead of a fan around the centre.
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    EXPECT_EQ(image->FillPolygon().size(), 4u);
}

}  // namespace

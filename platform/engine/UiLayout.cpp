/*
 * Arranges the active children of a group in a row, a column or a grid and reports the size the
 * arrangement would like. SetDirty queues a group and signs it up for LateUpdate, which runs
 * ApplyLayout once however many changes came before. The layouts compute in coordinates that start
 * at the group's top left corner with y downwards, and Place converts these into anchors, size and
 * pivot position.
 */
#include "platform/engine/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace Engine::UI {

// Inactive children and those without a RectTransform are left out, so they take up neither space
// nor spacing. The order of the children is the order of placement.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rt = RectTransform::Of(&child->GetTransform())) out.push_back(rt);
    }
    return out;
}

// Reads the rectangle as it is now, so a size given by Place in one pass is what the next pass
// measures.
Vector2 LayoutGroup::ChildSize(const RectTransform& child) {
    const Rect r = child.GetRect();
    return {r.width, r.height};
}

void LayoutGroup::SetDirty() {
    // A group already marked is queued already; returning here avoids a second entry.
    if (_layoutDirty) return;
    _layoutDirty = true;
    detail::QueueLayoutGroup(*this);
    SetReceivesLateUpdate(true);
}

void LayoutGroup::LateUpdate() {
    if (!_layoutDirty) {
        // The engine's groups leave the pass until they are marked again (a subclass may do more per frame).
        if (detail::IsExactly<HorizontalLayoutGroup>(*this) || detail::IsExactly<VerticalLayoutGroup>(*this) ||
            detail::IsExactly<GridLayoutGroup>(*this))
            SetReceivesLateUpdate(false);
        return;
    }
    // Cleared before the layout runs, so that a mark set during ApplyLayout survives for another
    // pass instead of being wiped afterwards.
    _layoutDirty = false;
    ApplyLayout();
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    // The group's own changes to its children do not mark it again.
    const detail::LayoutPlacingScope placing;
    // Both anchors sit on the group's top left corner, from which the position below is measured.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    const Vector2 pivot = child.Pivot();
    // Moves from the child's top left corner to its pivot and flips y. At x 10, y 20 with size
    // 100x40 and a central pivot, the result is (60, -40).
    child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

namespace {
// Offset of content of the given size inside the available size by the alignment's column (horizontal) or row.
float AlignOffset(TextAnchor a, bool horizontal, float available, float content) {
    // Gives 0, half or all of the free space: 300 available and 200 used yield 0, 50 or 100.
    // Oversized content makes the offset negative, so centred content sticks out equally on both
    // sides.
    const int index = horizontal ? static_cast<int>(a) % 3 : static_cast<int>(a) / 3;
    return (available - content) * (index == 0 ? 0.0f : index == 1 ? 0.5f : 1.0f);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    const Rect r = GetRectTransform().GetRect();
    const float innerW = r.width - _padding.left - _padding.right;
    const float innerH = r.height - _padding.top - _padding.bottom;
    auto children = LayoutChildren();
    // Also protects size() - 1 below, which is unsigned and would wrap around at zero.
    if (children.empty()) return;
    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* c : children) {
        Vector2 s = ChildSize(*c);
        // Controlling the size across the main axis stretches the child to the full inner extent.
        if (_vertical && _controlWidth) s.x = innerW;
        if (!_vertical && _controlHeight) s.y = innerH;
        sizes.push_back(s);
        total += _vertical ? s.y : s.x;
    }
    total += _spacing * static_cast<float>(children.size() - 1);
    const float available = _vertical ? innerH : innerW;
    // Spare room is shared out only if the group both expands and controls the size along its main
    // axis.
    const bool expand = _vertical ? (_expandHeight && _controlHeight) : (_expandWidth && _controlWidth);
    if (expand && total < available) {
        // Three children of 60 with spacing 10 use 200 of 300, so each grows by a third of 100.
        // Children are not shrunk when the room is too small.
        const float extra = (available - total) / static_cast<float>(children.size());
        for (auto& s : sizes) (_vertical ? s.y : s.x) += extra;
        // With the space used up, the alignment offset along the main axis becomes 0.
        total = available;
    }
    float along = AlignOffset(_alignment, !_vertical, available, total);
    for (size_t k = 0; k < children.size(); ++k) {
        const Vector2 s = sizes[k];
        if (_vertical) {
            const float x = _padding.left + AlignOffset(_alignment, true, innerW, s.x);
            Place(*children[k], x, _padding.top + along, s.x, s.y);
            along += s.y + _spacing;
        } else {
            const float y = _padding.top + AlignOffset(_alignment, false, innerH, s.y);
            Place(*children[k], _padding.left + along, y, s.x, s.y);
            along += s.x + _spacing;
        }
    }
}

// Sums sizes and gaps along the main axis and takes the largest child across it, from measured
// sizes without stretching. An empty group still wants its padding.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    float along = 0, across = 0;
    for (auto* c : children) {
        const Vector2 s = ChildSize(*c);
        along += _vertical ? s.y : s.x;
        across = std::max(across, _vertical ? s.x : s.y);
    }
    if (!children.empty()) along += _spacing * static_cast<float>(children.size() - 1);
    const float padW = static_cast<float>(_padding.left + _padding.right);
    const float padH = static_cast<float>(_padding.top + _padding.bottom);
    return _vertical ? Vector2{across + padW, along + padH} : Vector2{along + padW, across + padH};
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    if (_constraint == Constraint::FixedColumnCount) {
        // Fewer children than the limit narrow the grid, so alignment works on the cells in use.
        // The division below rounds up: 7 children in 3 columns need 3 rows.
        columns = std::min(_constraintCount, count);
        rows = (count + _constraintCount - 1) / _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = std::min(_constraintCount, count);
        columns = (count + _constraintCount - 1) / _constraintCount;
    } else {
        const Rect r = GetRectTransform().GetRect();
        const float innerW = r.width - _padding.left - _padding.right;
        const float innerH = r.height - _padding.top - _padding.bottom;
        if (_axis == Axis::Horizontal) {
            // n cells have n - 1 gaps, so adding one gap to the width makes a plain division work:
            // inner width 320, cells of 100 and gaps of 10 give 330 / 110 = 3. The small term
            // keeps rounding from losing a column that fits exactly, and the minimum of 1 avoids
            // dividing by zero below.
            columns = std::max(1, static_cast<int>(std::floor((innerW + _spacing.x + 1e-3f) / (_cellSize.x + _spacing.x))));
            columns = std::min(columns, count);
            rows = (count + columns - 1) / columns;
        } else {
            rows = std::max(1, static_cast<int>(std::floor((innerH + _spacing.y + 1e-3f) / (_cellSize.y + _spacing.y))));
            rows = std::min(rows, count);
            columns = (count + rows - 1) / rows;
        }
    }
}

void GridLayoutGroup::ApplyLayout() {
    auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    int columns = 0, rows = 0;
    GridShape(count, columns, rows);
    // Leaves before the index arithmetic, where zero columns or rows would be a division by zero.
    if (count == 0) return;
    const Rect r = GetRectTransform().GetRect();
    const float innerW = r.width - _padding.left - _padding.right;
    const float innerH = r.height - _padding.top - _padding.bottom;
    const float usedW = columns * _cellSize.x + (columns - 1) * _spacing.x;
    const float usedH = rows * _cellSize.y + (rows - 1) * _spacing.y;
    const float startX = _padding.left + AlignOffset(_alignment, true, innerW, usedW);
    const float startY = _padding.top + AlignOffset(_alignment, false, innerH, usedH);
    const bool fromRight = _corner == Corner::UpperRight || _corner == Corner::LowerRight;
    const bool fromBottom = _corner == Corner::LowerLeft || _corner == Corner::LowerRight;
    for (int k = 0; k < count; ++k) {
        // The axis decides whether children fill a row or a column first. With 3 columns, child 3
        // along the horizontal axis lands in column 0 of row 1.
        int col = _axis == Axis::Horizontal ? k % columns : k / rows;
        int row = _axis == Axis::Horizontal ? k / columns : k % rows;
        // Mirrors within the used grid, not the whole rectangle; that child moves to column 2, so
        // a partly filled last row begins at the right.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        Place(*children[static_cast<size_t>(k)], startX + col * (_cellSize.x + _spacing.x),
              startY + row * (_cellSize.y + _spacing.y), _cellSize.x, _cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int columns = 0, rows = 0;
    // Without a fixed count the shape follows the current rectangle, so the preferred size changes
    // when the group is resized.
    GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
    // The test for zero keeps an empty grid from counting minus one gap.
    const float w = columns > 0 ? columns * _cellSize.x + (columns - 1) * _spacing.x : 0;
    const float h = rows > 0 ? rows * _cellSize.y + (rows - 1) * _spacing.y : 0;
    return {w + _padding.left + _padding.right, h + _padding.top + _padding.bottom};
}

}  // namespace Engine::UI

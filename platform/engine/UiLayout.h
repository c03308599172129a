#pragma once
// Layout groups place their active children. Children are anchored to the group's upper-left corner; a group
// that controls child size sets it, otherwise each child keeps its own size. A group runs when something it
// depends on changed (its settings, its rectangle, its children, their sizes, active states and order): in its
// LateUpdate and in Canvas::ForceUpdateCanvases (parents first); ApplyLayout runs one group at once.

#include "platform/engine/RectTransform.h"
#include "platform/engine/UiGraphics.h"

namespace Engine::UI {
class LayoutGroup;
}
namespace Engine::detail {
// Puts a group that was marked into the canvas update's list.
void QueueLayoutGroup(UI::LayoutGroup& group);
}

namespace Engine::UI {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    using RequiredComponents = Requires<RectTransform>;
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset p) { Set(_padding, p); }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a) { Set(_alignment, a); }
    RectTransform& GetRectTransform() const { return RectTransform::Require(GetTransform()); }

    virtual void ApplyLayout() = 0;
    // The size the group needs for its children (padding included).
    virtual Vector2 PreferredSize() const = 0;
    // Marks the group to run at the next LateUpdate or canvas update (the engine marks every change it sees).
    void SetDirty();
    bool IsDirty() const { return _layoutDirty; }

protected:
    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;
    template <class V>
    void Set(V& field, const V& value) {
        field = value;
        SetDirty();
    }
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's upper-left corner at (x, y) below and right of the group's upper-left corner.
    static void Place(RectTransform& child, float x, float y, float width, float height);
    static Vector2 ChildSize(const RectTransform& child);

    RectOffset _padding;
    TextAnchor _alignment = TextAnchor::UpperLeft;

private:
    friend class Engine::Canvas;
    bool _layoutDirty = false;
};

// Children in a row (horizontal) or a column (vertical), spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { Set(_spacing, s); }
    // When set, the group sets the children's width / height across its axis to its inner size (along the
    // axis the children keep their own size unless force-expand shares the leftover space).
    bool ChildControlWidth() const { return _controlWidth; }
    bool ChildControlHeight() const { return _controlHeight; }
    void SetChildControlWidth(bool v) { Set(_controlWidth, v); }
    void SetChildControlHeight(bool v) { Set(_controlHeight, v); }
    // With force-expand the children share the leftover space along the axis.
    bool ChildForceExpandWidth() const { return _expandWidth; }
    bool ChildForceExpandHeight() const { return _expandHeight; }
    void SetChildForceExpandWidth(bool v) { Set(_expandWidth, v); }
    void SetChildForceExpandHeight(bool v) { Set(_expandHeight, v); }

    void ApplyLayout() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
    float _spacing = 0;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = false;
    bool _expandHeight = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column) from the start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s) { Set(_cellSize, s); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 s) { Set(_spacing, s); }
    Corner StartCorner() const { return _corner; }
    void SetStartCorner(Corner c) { Set(_corner, c); }
    Axis StartAxis() const { return _axis; }
    void SetStartAxis(Axis a) { Set(_axis, a); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint c) { Set(_constraint, c); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n) { Set(_constraintCount, n < 1 ? 1 : n); }

    // Columns and rows for a number of children in the current rectangle.
    void GridShape(int count, int& columns, int& rows) const;
    void ApplyLayout() override;
    Vector2 PreferredSize() const override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing{};
    Corner _corner = Corner::UpperLeft;
    Axis _axis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Engine::UI

#pragma once
// Drawable widgets: images, rich-text labels and masks. A graphic lives on a RectTransform under a canvas; the
// window backend draws it, the event system hits it when it is a raycast target.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RichText.h"
#include "platform/engine/Sprite.h"

namespace Engine::UI {

class Graphic : public Component {
public:
    using RequiredComponents = Requires<RectTransform>;

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) {
        _raycastTarget = v;
        detail::StructureChanged();
    }
    // The tint a selectable's state puts over the colour (white when none). Setting it stops a cross-fade.
    Color Tint() const { return _tint; }
    void SetTint(Color c) {
        _tint = c;
        _fadeDuration = 0;
    }
    // Fades the tint (alpha included) to the colour over the duration (at once for 0), in real time when
    // ignoreTimeScale, else in game time. The fade advances in the graphic's per-frame hook.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    // The same for the tint's alpha only.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Colour as drawn: colour x tint, alpha times the canvas groups' alpha.
    Color DrawColor() const;

    // True when the graphic takes a pointer at this screen point: active and enabled, a raycast target, every
    // canvas group above lets raycasts through, inside its rectangle and inside every mask above it.
    virtual bool Raycast(Vector2 screen) const;
    // The screen rectangle the masks above (and on) this object leave visible; none when nothing clips.
    static std::optional<Rect> ClipRectFor(const GameObject& go);

protected:
    void Update() override;

private:
    bool MaySleep() const;
    // Raycast past the bounds test.
    bool RaycastInside(Vector2 screen) const;
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    mutable std::uint64_t _unclippedStructure = 0;  // the tree when no mask was found above
    mutable std::uint64_t _blocksStructure = 0;     // the tree when the canvas groups above were asked
    mutable bool _groupsBlock = true;
    Color _fadeFrom, _fadeTo;
    float _fadeElapsed = 0, _fadeDuration = 0;
    bool _fadeRealTime = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins per method: Horizontal Left 0 Right 1; Vertical Bottom 0 Top 1; Radial90 BottomLeft 0
    // TopLeft 1 TopRight 2 BottomRight 3; Radial180 Bottom 0 Left 1 Top 2 Right 3; Radial360 Bottom 0 Right 1
    // Top 2 Left 3.

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = Mathf::Clamp(origin, 0, 3); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = Mathf::Clamp01(f); }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // The visible part as a polygon in normalized rectangle coordinates (0,0 lower left .. 1,1 upper right),
    // drawable as a triangle fan around its first point; the whole rectangle unless the image is filled.
    // Empty when nothing shows.
    std::vector<Vector2> FillPolygon() const;

private:
    SpritePtr _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

class Text : public Graphic {
public:
    enum class Overflow { Wrap, Overflow };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // The first `count` characters at `chars`, copied into the label's own storage: a text that fits the
    // storage's capacity allocates nothing (a per-frame readout written into a fixed buffer).
    void SetText(const char* chars, std::size_t count);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool RichText() const { return _richText; }
    void SetRichText(bool v);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    Overflow HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(Overflow o) { _horizontalOverflow = o; }
    // The font the backend draws with (empty: the default font).
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }

    // The runs of the parsed text, colour and size defaults from the label (parsed once per change).
    const std::vector<TextRun>& Runs() const;
    // The width of the longest line without wrapping, and the height when wrapped at the rectangle's width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The layout as drawn (wrapped at the rectangle's width unless overflow is allowed).
    const TextLayout& Layout() const;
    // The top-left corner of the laid-out block in the rectangle's own space (alignment applied).
    Vector2 LayoutOrigin() const;
    // The left edge of a laid-out line in the rectangle's own space (alignment applied).
    float LineLeft(const LaidLine& line) const;
    // The id of the link under a screen point, or empty.
    std::string LinkAt(Vector2 screen) const;
    // The same for a point in the rectangle's own space.
    std::string LinkAtLocal(Vector2 local) const;

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    float _lineSpacing = 1;
    Overflow _horizontalOverflow = Overflow::Wrap;
    std::string _font;
    mutable std::vector<TextRun> _runs;
    mutable bool _runsValid = false;
    mutable Color _runsColor;
    mutable TextLayout _layout;
    mutable float _layoutWidth = -1;
    mutable bool _layoutValid = false;
};

// Clips the children to this rectangle. Mask draws its own graphic only when showMaskGraphic.
class Mask : public Component {
public:
    using RequiredComponents = Requires<RectTransform>;
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool v) { _showMaskGraphic = v; }

private:
    bool _showMaskGraphic = true;
};

class RectMask2D : public Component {
public:
    using RequiredComponents = Requires<RectTransform>;
};

}  // namespace Engine::UI

/*
 * Works out how widgets look and where they can be hit: tinted colours and fades, mask clipping,
 * fill shapes and text placement. A pointer test goes from cheap to costly, from the target flag
 * and screen bounds through the cached group answer to the exact rectangle and the masks. Text is
 * a chain of lazy caches: setters mark the parsed runs or the layout stale, and the next reader
 * rebuilds them, runs before layout. Fades advance in Update, which a graphic joins when a fade
 * starts and may leave once it is over.
 */
#include "platform/engine/UiGraphics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes per pixel, so a 2x2 sprite needs 16. The factors are widened to size_t before
    // multiplying so that a large size cannot overflow int, and the sign checks come first because
    // a negative size would convert to a huge unsigned one.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw Sys::ArgumentException("Sprite pixels do not match the size " + std::to_string(width) + "x" +
                                     std::to_string(height));
    auto s = std::make_shared<Sprite>(std::move(name), width, height);
    s->_pixels = std::move(rgba);
    return s;
}

// Just records the key; neither the size nor the key is checked here.
std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, int width, int height, std::string textureKey) {
    auto s = std::make_shared<Sprite>(std::move(name), width, height);
    s->_textureKey = std::move(textureKey);
    return s;
}

}  // namespace Engine

namespace Engine::UI {

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Require(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
    Ref<Canvas> c = GetComponentInParent<Canvas>();
    return c.Get();
}

Color Graphic::DrawColor() const {
    Color c = _color * _tint;
    // Group alpha is asked for on each call, so a fading group shows without touching the
    // graphic's own colour.
    c.a *= CanvasGroup::AlphaFor(GetGameObject());
    return c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        // SetTint also zeroes the fade duration, so a fade already running cannot overwrite the
        // new tint.
        SetTint(target);
        return;
    }
    // Starts from the tint as it stands, so a fade that interrupts another continues from the
    // half-way colour without a jump.
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeElapsed = 0;
    _fadeDuration = duration;
    _fadeRealTime = ignoreTimeScale;
    // The graphic may have left the update pass while idle; without this the fade would not
    // advance.
    SetReceivesUpdate(true);
}

bool Graphic::MaySleep() const { return detail::IsExactly<Image>(*this) || detail::IsExactly<Text>(*this); }

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The target keeps the present red, green and blue, so a colour fade in progress stops at the
    // shade it has reached.
    CrossFadeColor(_tint.WithAlpha(alpha), duration, ignoreTimeScale);
}

void Graphic::Update() {
    // The engine's own images and labels leave the pass while no fade runs (a subclass may do more per frame).
    if (_fadeDuration <= 0) {
        if (MaySleep()) SetReceivesUpdate(false);
        return;
    }
    _fadeElapsed += _fadeRealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Clamping makes a long frame land on the target instead of past it. With a duration of 0.2
    // and frames of 0.05, t runs 0.25, 0.5, 0.75, 1.
    const float t = Mathf::Clamp01(_fadeElapsed / _fadeDuration);
    _tint = Color{Mathf::Lerp(_fadeFrom.r, _fadeTo.r, t), Mathf::Lerp(_fadeFrom.g, _fadeTo.g, t),
                  Mathf::Lerp(_fadeFrom.b, _fadeTo.b, t), Mathf::Lerp(_fadeFrom.a, _fadeTo.a, t)};
    // Marks the fade as over; the next Update then takes the idle branch above.
    if (t >= 1) _fadeDuration = 0;
}

// Walks from the object itself to the root and intersects the screen rectangles of the enabled
// masks. No value means that nothing clips, which callers must tell apart from a rectangle of zero
// size, where nothing is visible.
std::optional<Rect> Graphic::ClipRectFor(const GameObject& go) {
    std::optional<Rect> clip;
    for (const GameObject* o = &go; o; o = o->Parent()) {
        // As GetComponent: the first mask of each kind decides.
        const Mask* mask = o->FindComponent<Mask>([](const Mask&) { return true; });
        const RectMask2D* rectMask = o->FindComponent<RectMask2D>([](const RectMask2D&) { return true; });
        const bool clips = (mask && mask->Enabled()) || (rectMask && rectMask->Enabled());
        if (!clips) continue;
        auto* rt = RectTransform::Of(&o->GetTransform());
        if (!rt) continue;
        const Rect r = rt->ScreenRect();
        if (!clip) {
            clip = r;
        } else {
            const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
            const float x1 = std::min(clip->XMax(), r.XMax()), y1 = std::min(clip->YMax(), r.YMax());
            // Masks that do not overlap give a zero size rather than a negative one: spans 0..100
            // and 150..200 yield x0 = 150, x1 = 100 and so width 0.
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    return clip;
}

bool Graphic::Raycast(Vector2 screen) const {
    if (!_raycastTarget) return false;
    // First the cheap test: a point more than a pixel outside the rectangle's screen bounds misses (bounds
    // without an area, as under a zero scale, decide nothing and leave it to the exact test).
    const Transform& t = GetTransform();
    if (t.IsRect()) {
        const Rect bounds = static_cast<const RectTransform&>(t).ScreenRect();
        // The slack lets border points through to the exact test, which has the final word, so
        // rounding in the bounds cannot reject a true hit.
        constexpr float kSlack = 1;
        if (bounds.width > 0 && bounds.height > 0 &&
            (screen.x < bounds.x - kSlack || screen.x > bounds.x + bounds.width + kSlack || screen.y < bounds.y - kSlack ||
             screen.y > bounds.y + bounds.height + kSlack))
            return false;
    }
    return RaycastInside(screen);
}

bool Graphic::RaycastInside(Vector2 screen) const {
    if (!IsActiveAndEnabled()) return false;
    // The groups and masks above change only with the tree: their answers are kept until it changes.
    const std::uint64_t tree = detail::Changes::structure;
    if (_blocksStructure != tree) {
        _groupsBlock = CanvasGroup::BlocksRaycastsFor(GetGameObject());
        _blocksStructure = tree;
    }
    if (!_groupsBlock) return false;
    if (!GetRectTransform().ContainsScreenPoint(screen)) return false;
    // Only the absence of masks is remembered. When a mask does clip, its rectangle is computed
    // anew for each test, since it depends on where the mask currently is on screen.
    if (_unclippedStructure == tree) return true;
    if (auto clip = ClipRectFor(GetGameObject())) {
        if (screen.x < clip->x || screen.x > clip->XMax() || screen.y < clip->y || screen.y > clip->YMax()) return false;
    } else {
        _unclippedStructure = tree;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Image

void Image::SetNativeSize() {
    if (!_sprite) return;
    GetRectTransform().SetSizeDelta(_sprite->Size());
}

namespace {

constexpr float kDeg = Mathf::PI / 180.0f;

// Where a ray from c at the angle (degrees) leaves the unit square.
Vector2 RayToBox(Vector2 c, float angle) {
    // The smallest distance to a side the ray heads for is the exit. Directions under 1e-6 count
    // as parallel to that axis: at 90 degrees from (0,0) the cosine comes out as a tiny non-zero
    // number, and dividing by it could give distance 0 instead of reaching (0,1).
    const float dx = std::cos(angle * kDeg), dy = std::sin(angle * kDeg);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// A sector of the unit square around c, from the start angle over sweep degrees (negative: clockwise).
std::vector<Vector2> Sector(Vector2 c, float start, float sweep) {
    // The centre goes first because the polygon is drawn as a fan around it, followed by the start
    // edge, the box corners passed on the way and the end edge.
    std::vector<Vector2> poly{c, RayToBox(c, start)};
    struct Crossing {
        float progress;
        Vector2 point;
    };
    std::vector<Crossing> corners;
    const Vector2 box[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 k : box) {
        const float dx = k.x - c.x, dy = k.y - c.y;
        // A corner that coincides with the centre has no direction and is in the polygon already.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        float a = std::atan2(dy, dx) / kDeg;
        // Progress along the sweep, in (0, |sweep|).
        float p = sweep >= 0 ? a - start : start - a;
        // The double fmod brings negative differences into 0..360. For a clockwise half turn from
        // -90 around the middle, corner (0,0) lies at -135 and gets progress 45, (0,1) gets 135,
        // and the right-hand corners get 225 and 315 and drop out, leaving the left half.
        p = std::fmod(std::fmod(p, 360.0f) + 360.0f, 360.0f);
        // The margin drops corners lying on the start or end ray, which RayToBox adds itself.
        if (p > 1e-3f && p < std::fabs(sweep) - 1e-3f) corners.push_back({p, k});
    }
    std::sort(corners.begin(), corners.end(), [](const Crossing& a, const Crossing& b) { return a.progress < b.progress; });
    for (auto& k : corners) poly.push_back(k.point);
    poly.push_back(RayToBox(c, start + sweep));
    return poly;
}

}  // namespace

std::vector<Vector2> Image::FillPolygon() const {
    const std::vector<Vector2> full{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (_type != Type::Filled) return full;
    const float f = _fillAmount;
    // An empty polygon tells the caller to draw nothing; image types other than Filled ignore the
    // amount and have returned above.
    if (f <= 0) return {};
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the far side; other values act as 0 for the two straight
            // methods.
            if (_fillOrigin == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
            return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (_fillOrigin == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, f}, {0, f}};
        case FillMethod::Radial90: {
            // Indexed by the origin, which SetFillOrigin keeps within 0..3. The angles are where a
            // clockwise fill begins; a counter-clockwise one begins at the opposite edge, 90
            // degrees lower. Half a clockwise fill from the bottom left is the triangle (0,0),
            // (0,1), (1,1).
            static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float cwStart[4] = {90, 0, -90, 180};
            if (f >= 1) return full;
            const int o = _fillOrigin;
            return _fillClockwise ? Sector(centers[o], cwStart[o], -90 * f) : Sector(centers[o], cwStart[o] - 90, 90 * f);
        }
        case FillMethod::Radial180: {
            // Centres are the midpoints of the sides, and the sweep covers the 180 degrees that
            // face into the box.
            static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float cwStart[4] = {180, 90, 0, -90};
            if (f >= 1) return full;
            const int o = _fillOrigin;
            return _fillClockwise ? Sector(centers[o], cwStart[o], -180 * f)
                                  : Sector(centers[o], cwStart[o] - 180, 180 * f);
        }
        case FillMethod::Radial360: {
            static const float starts[4] = {-90, 0, 90, 180};
            if (f >= 1) return full;
            return Sector({0.5f, 0.5f}, starts[_fillOrigin], _fillClockwise ? -360 * f : 360 * f);
        }
    }
    return full;
}

// ---------------------------------------------------------------------------------------------------------------
// Text

void Text::SetText(std::string text) {
    // An unchanged text keeps its runs and layout, so setting the same label each frame costs no
    // parsing.
    if (text == _text) return;
    _text = std::move(text);
    _runsValid = false;
}

void Text::SetText(const char* chars, std::size_t count) {
    const std::string_view text(chars, count);
    if (text == _text) return;
    _text.assign(text);
    _runsValid = false;
}

void Text::SetFontSize(int size) {
    _fontSize = std::max(1, size);
    _runsValid = false;
}

void Text::SetRichText(bool v) {
    _richText = v;
    _runsValid = false;
}

void Text::SetLineSpacing(float s) {
    _lineSpacing = s > 0 ? s : 1;
    // Spacing does not enter the parsed runs, so just the layout goes stale.
    _layoutValid = false;
}

const std::vector<TextRun>& Text::Runs() const {
    // SetColor lives in the base class and does not mark the runs stale, so a colour change is
    // noticed here by comparison. New runs also outdate the layout built from them.
    if (!_runsValid || !(_runsColor == GetColor())) {
        _runs = ParseRichText(_text, GetColor(), _fontSize, _richText);
        _runsColor = GetColor();
        _runsValid = true;
        _layoutValid = false;
    }
    return _runs;
}

const TextLayout& Text::Layout() const {
    // Must come before the validity check below, because a reparse clears _layoutValid.
    const std::vector<TextRun>& runs = Runs();
    // Width 0 means no wrapping. Comparing it with the last width catches both a resized rectangle
    // and a changed overflow mode.
    const float width = _horizontalOverflow == Overflow::Wrap ? GetRectTransform().Width() : 0.0f;
    if (!_layoutValid || width != _layoutWidth) {
        _layout = LayoutRuns(runs, width, _lineSpacing);
        _layoutWidth = width;
        _layoutValid = true;
    }
    return _layout;
}

// Lays the text out separately and leaves the cached layout alone, so this costs a full layout per
// call.
float Text::PreferredWidth() const { return LayoutRuns(Runs(), 0, _lineSpacing).width; }

float Text::PreferredHeight() const { return LayoutRuns(Runs(), GetRectTransform().Width(), _lineSpacing).height; }

Vector2 Text::LayoutOrigin() const {
    const Rect r = GetRectTransform().GetRect();
    const float h = Layout().height;
    // Anchors are numbered row by row, three to a row: MiddleRight is 5, giving row 1 here and
    // column 2 in LineLeft.
    const int row = static_cast<int>(_alignment) / 3;
    // Y points up. In a rectangle from 0 to 100, a block 40 high starts at 100, 70 or 40.
    const float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + h / 2 : r.y + h;
    return {r.x, top};
}

float Text::LineLeft(const LaidLine& line) const {
    const Rect r = GetRectTransform().GetRect();
    const int col = static_cast<int>(_alignment) % 3;
    return col == 0 ? r.x : col == 1 ? r.x + (r.width - line.width) / 2 : r.XMax() - line.width;
}

std::string Text::LinkAtLocal(Vector2 local) const {
    const TextLayout& layout = Layout();
    const Vector2 origin = LayoutOrigin();
    for (const LaidLine& line : layout.lines) {
        // Line tops count downwards from the block's top, hence the subtraction.
        const float lineTop = origin.y - line.top;
        if (local.y > lineTop || local.y < lineTop - line.height) continue;
        const float x0 = LineLeft(line);
        for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
            const LaidGlyph& g = layout.glyphs[static_cast<size_t>(k)];
            // The right edge is excluded so that a border shared by two glyphs belongs to the
            // second. Reading _runs directly is sound because Layout() has just refreshed it.
            if (local.x >= x0 + g.box.x && local.x < x0 + g.box.x + g.box.width) return _runs[static_cast<size_t>(g.run)].link;
        }
    }
    return {};
}

std::string Text::LinkAt(Vector2 screen) const {
    Vector2 local;
    if (!GetRectTransform().ScreenPointToLocal(screen, local)) return {};
    return LinkAtLocal(local);
}

}  // namespace Engine::UI

/*
 * Paints pictures pixel by pixel and hands them over as sprites. A picture is made of shapes,
 * functions that give a point's signed distance to an edge; Union and Subtract combine them, and
 * Painter turns the distance into coverage and blends a colour onto its canvas. The public methods
 * check the index, create a fresh Painter, run one drawing function and call Finish, so no canvas
 * is shared between calls. Drawing order is layering: a later fill covers an earlier one. Both
 * axes use the width as their unit, so a background's bottom edge lies at y = 1.1.
 */
#include "app/home/clicker/CutInPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace {

using Engine::Color;

struct P {
    float x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Length(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances (negative inside), in the painter's units (1 = the picture's width; y grows downwards).
using Shape = std::function<float(P)>;

Shape Circle(P c, float r) {
    return [=](P p) { return Length(p - c) - r; };
}

// Maps the ellipse to a unit circle and scales the result back by the smaller radius. The value is
// exactly 0 on the edge and has the right sign on both sides. Both radii are divisors, so neither
// may be 0.
Shape Ellipse(P c, float rx, float ry) {
    // Close enough near the edge, which is all the edge smoothing needs.
    return [=](P p) {
        const P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        return (Length(q) - 1) * std::min(rx, ry);
    };
}

// `radius` rounds the corners inward: the box keeps its outer size, since the core shrinks by the
// radius and the final subtraction adds it back. With halves 0.12 and 0.025 and radius 0.025 the
// core is a flat line of half length 0.095, which gives a pill. The radius must not exceed the
// smaller half.
Shape Box(P c, float halfW, float halfH, float radius = 0) {
    return [=](P p) {
        const float qx = std::fabs(p.x - c.x) - halfW + radius, qy = std::fabs(p.y - c.y) - halfH + radius;
        // Outside the core this is the distance to its nearest side or corner; inside, both terms
        // are 0 and the negative min term in the return takes over.
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// A line with round ends: `halfWidth` is also the radius of the caps, so it reaches that far
// beyond a and b.
Shape Segment(P a, P b, float halfWidth) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        // t is the place of the nearest point along the line, held to 0..1 so that points past an
        // end measure to that end. a and b must differ, or this divides by 0.
        const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - halfWidth;
    };
}

// Takes the corners in either winding direction and closes the outline from the last back to the
// first. It needs at least one point, and neighbouring points must differ because the squared edge
// length is a divisor.
Shape Polygon(std::vector<P> points) {
    return [points = std::move(points)](P p) {
        // d holds a squared distance until the return, so a single square root serves all edges.
        float d = Dot(p - points[0], p - points[0]);
        float sign = 1;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const P e = points[j] - points[i], w = p - points[i];
            const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            const P b{w.x - e.x * t, w.y - e.y * t};
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= points[i].y, c2 = p.y < points[j].y, c3 = e.x * w.y > e.y * w.x;
            // The sign flips for each edge that a horizontal ray from p crosses; an odd number of
            // flips means inside. The tests pair >= with <, so a corner at exactly p's height is
            // not counted for both of its edges.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

// The nearest part decides. Outlining a union draws one line around the whole figure, whereas
// outlining the parts one by one would leave lines where they meet.
Shape Union(std::initializer_list<Shape> shapes) {
    std::vector<Shape> all(shapes);
    return [all](P p) {
        // A start value far beyond the canvas, so an empty list gives a shape that paints nothing.
        float d = 1e9f;
        for (const Shape& s : all) d = std::min(d, s(p));
        return d;
    };
}

// A point is inside only when it is in a and not in b. The cut edge is an edge like the others, so
// an outline follows it too.
Shape Subtract(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

// A star of n points around c, the first pointing up.
Shape Star(P c, float outer, float inner, int n) {
    std::vector<P> points;
    for (int i = 0; i < 2 * n; ++i) {
        // The steps are half a point wide: for n = 5 there are 10 corners 36 degrees apart. The
        // quarter turn taken off puts corner 0 at the top, because y grows downwards.
        const float angle = static_cast<float>(i) * 3.14159265f / static_cast<float>(n) - 3.14159265f / 2;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return Polygon(std::move(points));
}

// A heart centred on c, `size` wide.
Shape Heart(P c, float size) {
    // The two lobes sit 0.85 r to the sides, so they reach 1.85 * 0.27 = 0.4995 of the size each
    // way, which makes the heart as wide as asked. The triangle fills the space below them and
    // ends in the tip 0.46 of the size under c.
    const float r = size * 0.27f;
    return Union({Circle({c.x - r * 0.85f, c.y - r * 0.35f}, r), Circle({c.x + r * 0.85f, c.y - r * 0.35f}, r),
                  Polygon({{c.x - size * 0.49f, c.y - r * 0.05f}, {c.x + size * 0.49f, c.y - r * 0.05f}, {c.x, c.y + size * 0.46f}})});
}

// Holding t to 0..1 keeps the result between the two colours.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// A canvas of straight (not premultiplied) colours that starts fully transparent; what a drawing
// leaves untouched stays see-through in the sprite.
class Painter {
public:
    Painter(int width, int height)
        : _w(width), _h(height), _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color{0, 0, 0, 0}) {}

    // The bottom edge in width units: 550 / 500 = 1.1 for a background, 1 for a square icon.
    float Height() const { return static_cast<float>(_h) / static_cast<float>(_w); }

    // Top to bottom between the fractions `from` and `to` of the height.
    void Gradient(Color top, Color bottom, float from = 0, float to = 1) {
        // The fractions are cut to whole rows, start included and end excluded. Two bands that
        // share a fraction, such as Classroom's 0.78, therefore meet without a gap or a row
        // painted twice.
        const int y0 = std::max(0, static_cast<int>(from * static_cast<float>(_h)));
        const int y1 = std::min(_h, static_cast<int>(to * static_cast<float>(_h)));
        for (int y = y0; y < y1; ++y) {
            // Dividing by the row count less one gives the last row exactly the bottom colour; the
            // max keeps a band of one row from dividing by 0.
            const Color c = Mix(top, bottom, static_cast<float>(y - y0) / static_cast<float>(std::max(1, y1 - y0 - 1)));
            for (int x = 0; x < _w; ++x) Blend(x, y, c, 1);
        }
    }

    // The shape filled, its edge smoothed over a pixel; `grow` widens it (for an outline drawn first).
    void Fill(const Shape& shape, Color color, float grow = 0) {
        const float pixel = 1.0f / static_cast<float>(_w);
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                // Samples the pixel's centre. One pixel size serves both axes, which keeps circles
                // round on a canvas that is not square.
                const P p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
                // Turns the distance into pixels. Subtracting `grow` moves the edge outwards:
                // 0.025 on a 120 pixel icon is 3 pixels.
                const float d = (shape(p) - grow) / pixel;
                // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside, and a
                // centre exactly on the edge gets 0.5.
                if (d < 0.5f) Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
        }
    }

    // The outline colour a little wider, then the fill.
    void Outlined(const Shape& shape, Color fill, Color outline, float width = 0.025f) {
        // The widened shape must come first: the fill then covers its middle and leaves only the
        // rim outside the shape. With a see-through fill the outline colour would show through.
        Fill(shape, outline, width);
        Fill(shape, fill);
    }

    // Writes four bytes per pixel in the order red, green, blue, alpha, top row first. The canvas
    // itself is left unchanged.
    Engine::SpritePtr Finish(const std::string& name) const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(_pixels.size() * 4);
        // Rounds to the nearest step and clamps first, so a value slightly outside 0..1 cannot
        // wrap around in the byte.
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        for (const Color& c : _pixels)
            for (float channel : {c.r, c.g, c.b, c.a}) bytes.push_back(byte(channel));
        return Engine::Sprite::FromPixels(name, _w, _h, std::move(bytes));
    }

private:
    // Lays the colour over what is there, weighted by its alpha times the coverage. The caller
    // keeps x and y on the canvas; there is no check here.
    void Blend(int x, int y, Color c, float coverage) {
        Color& d = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x)];
        const float a = c.a * coverage;
        const float out = a + d.a * (1 - a);
        // With both layers fully transparent there is no colour to weigh, and the divisions below
        // would be by 0.
        if (out <= 0) return;
        // Dividing by the new alpha keeps the colour straight: white at half coverage over an
        // empty pixel stays white with alpha 0.5, so smoothed edges get no dark fringe.
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
    }

    int _w, _h;
    std::vector<Color> _pixels;
};

// ---- Backgrounds ---------------------------------------------------------------------------------------------

void SkyAndHills(Painter& p) {
    const float h = p.Height();
    p.Gradient(Rgb(120, 186, 242), Rgb(214, 236, 252));
    float y = 0.16f;
    for (float x : {0.18f, 0.72f}) {
        // The second cloud is drawn at 0.8 of the first one's size and, through the step in y,
        // 0.12 lower.
        const float k = x < 0.5f ? 1.0f : 0.8f;
        p.Fill(Union({Circle({x, y}, 0.07f * k), Circle({x + 0.08f * k, y + 0.02f}, 0.055f * k),
                      Circle({x - 0.08f * k, y + 0.025f}, 0.05f * k), Box({x, y + 0.04f}, 0.12f * k, 0.025f, 0.025f)}),
               Rgb(255, 255, 255, 0.95f));
        y += 0.12f;
    }
    // The hills are the tops of circles centred below the picture. The first peaks at h + 0.35 -
    // 0.7 = 0.75, the second at 0.8; the second is painted later and so stands in front.
    p.Fill(Circle({0.15f, h + 0.35f}, 0.7f), Rgb(128, 196, 112));
    p.Fill(Circle({0.95f, h + 0.45f}, 0.75f), Rgb(104, 178, 96));
    for (float x : {0.3f, 0.55f, 0.8f}) p.Fill(Circle({x, h - 0.16f + 0.02f * x}, 0.012f), Rgb(255, 240, 120));
}

void Classroom(Painter& p) {
    const float h = p.Height();
    p.Gradient(Rgb(250, 240, 222), Rgb(240, 226, 200), 0, 0.78f);
    p.Gradient(Rgb(196, 140, 92), Rgb(160, 108, 68), 0.78f, 1);
    // Places are given as fractions of h but sizes in width units, so a change of the picture's
    // proportions moves things without stretching them.
    p.Outlined(Box({0.5f, 0.3f * h}, 0.36f, 0.15f, 0.01f), Rgb(46, 92, 70), Rgb(150, 104, 64), 0.018f);
    p.Fill(Segment({0.25f, 0.26f * h}, {0.45f, 0.26f * h}, 0.004f), Rgb(240, 240, 240, 0.8f));
    p.Fill(Segment({0.25f, 0.31f * h}, {0.62f, 0.31f * h}, 0.004f), Rgb(240, 240, 240, 0.8f));
    p.Fill(Box({0.5f, 0.47f * h}, 0.38f, 0.008f), Rgb(150, 104, 64));
    for (float x : {0.28f, 0.72f}) {
        p.Outlined(Box({x, 0.66f * h}, 0.12f, 0.03f, 0.008f), Rgb(214, 164, 110), Rgb(150, 104, 64), 0.008f);
        // The legs start slightly above the table top's lower edge (0.753 against 0.756), so no
        // gap shows between them.
        p.Fill(Box({x - 0.09f, 0.73f * h}, 0.01f, 0.05f), Rgb(120, 120, 130));
        p.Fill(Box({x + 0.09f, 0.73f * h}, 0.01f, 0.05f), Rgb(120, 120, 130));
    }
}

void SunsetStreet(Painter& p) {
    const float h = p.Height();
    p.Gradient(Rgb(250, 170, 110), Rgb(190, 110, 160));
    // Painted before the houses, so that they hide its lower part.
    p.Fill(Circle({0.62f, 0.52f * h}, 0.14f), Rgb(255, 226, 150, 0.95f));
    const float tops[] = {0.62f, 0.55f, 0.68f, 0.5f, 0.6f, 0.66f, 0.53f};
    for (int i = 0; i < 7; ++i) {
        // Houses are 0.13 wide and 0.145 apart, which leaves 0.015 of sky between them. The loop
        // count must match the number of entries in `tops`.
        const float x = 0.07f + 0.145f * static_cast<float>(i), top = tops[i] * h;
        // The centre halfway between top and h, with half that distance as half height, makes the
        // house end exactly at the bottom edge.
        p.Fill(Box({x, (top + h) / 2}, 0.065f, (h - top) / 2), Rgb(88, 58, 96));
        // Windows start 0.04 below the roof and repeat every 0.07 while they are above h - 0.08,
        // so taller houses get more of them.
        for (float wy = top + 0.04f; wy < h - 0.08f; wy += 0.07f) p.Fill(Box({x, wy}, 0.018f, 0.015f), Rgb(255, 214, 130, 0.85f));
    }
}

void Stage(Painter& p) {
    const float h = p.Height();
    p.Gradient(Rgb(52, 36, 92), Rgb(28, 20, 52));
    // The beams widen from 0.06 to 0.4 while their centres are 0.3 apart, so neighbours overlap
    // lower down and the see-through colour adds up there. The floor ellipses come later to cover
    // the beams' ends.
    for (float x : {0.2f, 0.5f, 0.8f})
        p.Fill(Polygon({{x - 0.03f, 0}, {x + 0.03f, 0}, {x + 0.2f, 0.85f * h}, {x - 0.2f, 0.85f * h}}), Rgb(255, 240, 190, 0.22f));
    p.Fill(Ellipse({0.5f, 0.9f * h}, 0.6f, 0.12f), Rgb(150, 70, 120));
    p.Fill(Ellipse({0.5f, 0.88f * h}, 0.55f, 0.09f), Rgb(196, 96, 150));
    // Only the centre's y is scaled by h; the star's radii are not, so it keeps its proportions.
    for (P s : {P{0.1f, 0.1f}, P{0.35f, 0.2f}, P{0.66f, 0.08f}, P{0.9f, 0.22f}, P{0.5f, 0.32f}})
        p.Fill(Star({s.x, s.y * h}, 0.03f, 0.012f, 4), Rgb(255, 250, 210));
}

void NightPark(Painter& p) {
    const float h = p.Height();
    p.Gradient(Rgb(24, 34, 78), Rgb(60, 70, 120));
    // The second circle bites into the upper left of the first and leaves a crescent on the lower
    // right.
    p.Fill(Subtract(Circle({0.76f, 0.18f}, 0.08f), Circle({0.72f, 0.15f}, 0.075f)), Rgb(255, 244, 190));
    for (P s : {P{0.12f, 0.08f}, P{0.3f, 0.2f}, P{0.5f, 0.1f}, P{0.92f, 0.36f}, P{0.2f, 0.42f}, P{0.6f, 0.3f}})
        p.Fill(Circle(s, 0.006f), Rgb(255, 255, 230));
    p.Fill(Box({0.5f, 0.92f * h}, 0.6f, 0.09f * h), Rgb(34, 62, 52));
    for (float x : {0.14f, 0.86f}) {
        p.Fill(Box({x, 0.8f * h}, 0.025f, 0.12f * h), Rgb(52, 38, 34));
        p.Fill(Union({Circle({x, 0.58f * h}, 0.13f), Circle({x - 0.08f, 0.66f * h}, 0.09f), Circle({x + 0.08f, 0.66f * h}, 0.09f)}),
               Rgb(30, 74, 60));
    }
    p.Fill(Box({0.5f, 0.62f * h}, 0.008f, 0.2f * h), Rgb(70, 70, 80));
    p.Fill(Circle({0.5f, 0.42f * h}, 0.03f), Rgb(255, 236, 160));
    // The glow goes on last at alpha 0.2, so it tints the lamp, the post and the sky around them
    // alike.
    p.Fill(Circle({0.5f, 0.42f * h}, 0.09f), Rgb(255, 236, 160, 0.2f));
}

// ---- Icons and marks (a square of side 1, centre 0.5) --------------------------------------------------------

void DrawIcon(Painter& p, int index) {
    const Color line = Rgb(90, 60, 70);
    switch (index) {
        case 1: p.Outlined(Heart({0.5f, 0.52f}, 0.8f), Rgb(250, 110, 150), line); break;
        case 2: p.Outlined(Star({0.5f, 0.53f}, 0.42f, 0.18f, 5), Rgb(255, 214, 70), line); break;
        case 3:
            // Head, stem and flag are one union, so no outline cuts through the joints.
            p.Outlined(Union({Ellipse({0.36f, 0.74f}, 0.14f, 0.1f), Box({0.47f, 0.45f}, 0.03f, 0.3f),
                              Polygon({{0.44f, 0.15f}, {0.74f, 0.28f}, {0.74f, 0.4f}, {0.5f, 0.3f}})}),
                       Rgb(150, 110, 220), line);
            break;
        case 4:
            p.Outlined(Box({0.5f, 0.6f}, 0.34f, 0.26f, 0.03f), Rgb(120, 190, 240), line);
            p.Outlined(Union({Box({0.5f, 0.6f}, 0.06f, 0.26f), Box({0.5f, 0.6f}, 0.34f, 0.05f)}), Rgb(250, 90, 120), line, 0.012f);
            p.Outlined(Union({Ellipse({0.4f, 0.28f}, 0.1f, 0.06f), Ellipse({0.6f, 0.28f}, 0.1f, 0.06f)}), Rgb(250, 90, 120), line);
            break;
        case 5:
            // Built from the bottom up: each part overlaps the outline of the one below it, and
            // the flame comes last.
            p.Outlined(Box({0.5f, 0.7f}, 0.36f, 0.16f, 0.04f), Rgb(250, 232, 200), line);
            p.Outlined(Box({0.5f, 0.5f}, 0.28f, 0.08f, 0.03f), Rgb(250, 160, 190), line);
            p.Outlined(Box({0.5f, 0.3f}, 0.025f, 0.1f), Rgb(120, 200, 240), line, 0.012f);
            p.Fill(Ellipse({0.5f, 0.15f}, 0.03f, 0.05f), Rgb(255, 180, 60));
            break;
        case 6:
            for (int i = 0; i < 5; ++i) {
                // Steps of 72 degrees, starting at the top. The petals are outlined one by one on
                // purpose of shape: they overlap, and separate outlines keep the borders between
                // them visible. The centre disc then covers where they meet.
                const float a = static_cast<float>(i) * 6.2831853f / 5 - 1.5707963f;
                p.Outlined(Circle({0.5f + 0.2f * std::cos(a), 0.5f + 0.2f * std::sin(a)}, 0.16f), Rgb(255, 170, 200), line);
            }
            p.Outlined(Circle({0.5f, 0.5f}, 0.12f), Rgb(255, 220, 90), line);
            break;
        case 7:
            p.Outlined(Polygon({{0.12f, 0.78f}, {0.12f, 0.3f}, {0.32f, 0.52f}, {0.5f, 0.2f}, {0.68f, 0.52f}, {0.88f, 0.3f}, {0.88f, 0.78f}}),
                       Rgb(255, 200, 60), line);
            for (float x : {0.3f, 0.5f, 0.7f}) p.Fill(Circle({x, 0.66f}, 0.05f), Rgb(230, 70, 100));
            break;
        case 8:
            p.Outlined(Polygon({{0.2f, 0.36f}, {0.34f, 0.18f}, {0.66f, 0.18f}, {0.8f, 0.36f}, {0.5f, 0.84f}}), Rgb(110, 220, 230), line);
            p.Fill(Polygon({{0.34f, 0.2f}, {0.5f, 0.36f}, {0.42f, 0.36f}}), Rgb(255, 255, 255, 0.7f));
            break;
        case 9:
            p.Outlined(Circle({0.5f, 0.5f}, 0.38f), Rgb(250, 200, 70), line);
            // A ring: a disc of radius 0.28 less one of 0.24 leaves a band 0.04 wide.
            p.Fill(Subtract(Circle({0.5f, 0.5f}, 0.28f), Circle({0.5f, 0.5f}, 0.24f)), Rgb(210, 150, 40));
            p.Fill(Box({0.5f, 0.5f}, 0.04f, 0.14f, 0.02f), Rgb(210, 150, 40));
            break;
        case 10:
            p.Outlined(Box({0.5f, 0.66f}, 0.04f, 0.2f, 0.02f), Rgb(160, 160, 175), line);
            // The head is drawn after the handle and hides its upper end.
            p.Outlined(Circle({0.5f, 0.32f}, 0.2f), Rgb(250, 120, 170), line);
            p.Fill(Segment({0.34f, 0.3f}, {0.66f, 0.3f}, 0.012f), Rgb(255, 255, 255, 0.6f));
            break;
        case 11:
            p.Outlined(Union({Polygon({{0.5f, 0.5f}, {0.12f, 0.26f}, {0.12f, 0.74f}}), Polygon({{0.5f, 0.5f}, {0.88f, 0.26f}, {0.88f, 0.74f}})}),
                       Rgb(250, 110, 160), line);
            p.Outlined(Circle({0.5f, 0.5f}, 0.1f), Rgb(255, 150, 190), line);
            break;
        // The cut lies to the upper right, so the crescent opens that way; its outline also runs
        // along the inner curve.
        case 12: p.Outlined(Subtract(Circle({0.5f, 0.5f}, 0.36f), Circle({0.64f, 0.4f}, 0.3f)), Rgb(255, 226, 110), line); break;
        default: break;
    }
}

void DrawEmotion(Painter& p, int index) {
    switch (index) {
        case 1:  // a sweat drop
            p.Outlined(Union({Circle({0.5f, 0.62f}, 0.2f), Polygon({{0.5f, 0.12f}, {0.69f, 0.56f}, {0.31f, 0.56f}})}),
                       Rgb(130, 200, 250), Rgb(50, 110, 170));
            p.Fill(Ellipse({0.43f, 0.62f}, 0.04f, 0.07f), Rgb(255, 255, 255, 0.8f));
            break;
        case 2:  // surprise lines
            for (float a : {-0.6f, 0.0f, 0.6f}) {
                // The angle is measured from straight up, about 34 degrees to either side. The
                // lines fan out from (0.5, 0.82), starting 0.16 away from it; the cosine is
                // subtracted because up is towards smaller y.
                const float s = std::sin(a), c = std::cos(a);
                p.Fill(Segment({0.5f + s * 0.16f, 0.82f - c * 0.16f}, {0.5f + s * 0.46f, 0.82f - c * 0.46f}, 0.045f), Rgb(60, 60, 80));
            }
            break;
        case 3:  // a laugh's sparkles
            p.Outlined(Star({0.42f, 0.55f}, 0.3f, 0.09f, 4), Rgb(255, 230, 90), Rgb(200, 140, 40));
            p.Outlined(Star({0.76f, 0.26f}, 0.15f, 0.05f, 4), Rgb(255, 230, 90), Rgb(200, 140, 40));
            break;
        case 4:  // an anger mark
            for (int i = 0; i < 4; ++i) {
                // i runs through the sign pairs (-,-), (+,-), (-,+), (+,+). For i = 0 the corner
                // is (0.42, 0.42), with arms reaching to 0.16 to the left and upwards: four angles
                // that point away from the centre.
                const float sx = i % 2 == 0 ? -1.0f : 1.0f, sy = i < 2 ? -1.0f : 1.0f;
                const P corner{0.5f + sx * 0.08f, 0.5f + sy * 0.08f};
                p.Fill(Union({Segment(corner, {corner.x + sx * 0.26f, corner.y}, 0.05f), Segment(corner, {corner.x, corner.y + sy * 0.26f}, 0.05f)}),
                       Rgb(230, 50, 60));
            }
            break;
        default: break;
    }
}

}  // namespace

Engine::SpritePtr CutInPictures::Background(const std::string& name, int index) {
    using Draw = void (*)(Painter&);
    // The order is the picture number, counted from 1. The range check below repeats the table's
    // length, so a new entry must change both.
    static const Draw draws[] = {SkyAndHills, Classroom, SunsetStreet, Stage, NightPark};
    if (index < 1 || index > 5) return nullptr;
    Painter painter(BackgroundW, BackgroundH);
    draws[index - 1](painter);
    return painter.Finish(name);
}

// The upper bound has to match the last case in DrawIcon; a larger one would return an empty,
// fully transparent sprite instead of null.
Engine::SpritePtr CutInPictures::Icon(const std::string& name, int index) {
    if (index < 1 || index > 12) return nullptr;
    Painter painter(IconSize, IconSize);
    DrawIcon(painter, index);
    return painter.Finish(name);
}

// Follows the same rule as Icon: the bound and the cases of DrawEmotion belong together.
Engine::SpritePtr CutInPictures::Emotion(const std::string& name, int index) {
    if (index < 1 || index > 4) return nullptr;
    Painter painter(EmotionSize, EmotionSize);
    DrawEmotion(painter, index);
    return painter.Finish(name);
}

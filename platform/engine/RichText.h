#pragma once
// Rich text: tags parsed once into runs, and the deterministic line layout every label uses.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (white black red green blue yellow cyan magenta grey gray
// orange purple), <size=N>, <b>, <i>, <alpha=#AA>, <link=id> or <link="id">, each closed by </tag>. A tag that
// is not one of these, or is malformed, stays in the text as it is written. A closing tag pops the last opening
// of its kind.
// Layout: each UTF-16 unit below U+0100 advances half the run's font size, every other unit a full font size;
// a line is 1.2 times its largest font size high (times the line spacing). Wrapping breaks at the last space
// that fits, else before the unit that overflows; "\n" always breaks.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/Math.h"

namespace Engine::UI {

struct TextRun {
    std::string text;  // UTF-8
    Color color = Color::White();
    int size = 14;
    bool bold = false;
    bool italic = false;
    std::string link;  // empty outside a link
};

// Parses rich text into runs; with richText false the whole text is one run.
std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize, bool richText = true);

// Advance of one Unicode code point at a font size.
float GlyphAdvance(char32_t codePoint, float fontSize);

struct LaidGlyph {
    char32_t codePoint = 0;
    int run = 0;        // index into the runs
    Rect box;           // in layout space: x from the left edge, y downwards from the top (box.y = line top)
};

struct LaidLine {
    float top = 0;      // downwards from the text's top
    float height = 0;
    float width = 0;
    int firstGlyph = 0;
    int glyphCount = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // all lines
};

// Lays runs out; wrapWidth <= 0 means no wrapping.
TextLayout LayoutRuns(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing = 1.0f);

// UTF-8 helpers: decode (invalid bytes become U+FFFD) and encode.
std::u32string DecodeUtf8(const std::string& text);
using Sys::AppendUtf8;

}  // namespace Engine::UI

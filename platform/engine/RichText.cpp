/*
 * Turns tagged UTF-8 text into styled runs, and runs into glyph boxes arranged in lines.
 * ParseRichText works on bytes with a stack of open tags, and whatever is not a well-formed known
 * tag stays in the text. LayoutRuns decodes each run, estimates advances from the code points and
 * breaks lines at a width. Each laid glyph keeps the index of its run, so the run list must stay
 * in step with the layout for styles and links to be looked up.
 */
#include "platform/engine/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Engine::UI {

// Decodes strictly and never fails: a bad sequence yields U+FFFD and skips one byte, after which
// decoding tries again. The bytes E2 82 AC give 0x20AC; E2 82 at the end of the text gives two
// U+FFFD.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Catches stray continuation bytes and sequences cut off by the end, so the loop below
        // cannot read past the text.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A code point written with more bytes than it needs is refused: C0 AF would otherwise
        // pass as '/'.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}


namespace {

// The value is stored as written, quotes included; users of it call Unquote.
struct Open {
    std::string name;
    std::string value;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes #RRGGBB or #RRGGBBAA, with alpha 255 when it is left out: #FF8000 gives 255, 128, 0, 255.
std::optional<Color> ParseHexColor(const std::string& v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (v.size() - 1) / 2; ++k) {
        int hi = HexDigit(v[1 + 2 * k]), lo = HexDigit(v[2 + 2 * k]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[k] = hi * 16 + lo;
    }
    return Color::FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                            static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
}

// Names are matched exactly, so "Red" is not a colour and its tag stays in the text.
std::optional<Color> ParseColor(const std::string& v) {
    if (!v.empty() && v[0] == '#') return ParseHexColor(v);
    struct Named {
        const char* name;
        Color color;
    };
    static const Named named[] = {
        {"white", {1, 1, 1}},           {"black", {0, 0, 0}},         {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},        {"blue", {0, 0, 1}},          {"yellow", {1, 1, 0}},
        {"cyan", {0, 1, 1}},            {"magenta", {1, 0, 1}},       {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}},   {"orange", {1, 0.65f, 0}},    {"purple", {0.5f, 0, 0.5f}},
    };
    for (const auto& n : named)
        if (v == n.name) return n.color;
    return std::nullopt;
}

// Strips one matching pair only; a lone quote or a mixed pair is returned unchanged.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// True when the tag (name and value) is one of ours and well formed.
bool ValidOpen(const Open& tag) {
    if (tag.name == "b" || tag.name == "i") return tag.value.empty();
    if (tag.name == "color") return ParseColor(Unquote(tag.value)).has_value();
    if (tag.name == "alpha") {
        std::string v = Unquote(tag.value);
        return v.size() == 3 && v[0] == '#' && HexDigit(v[1]) >= 0 && HexDigit(v[2]) >= 0;
    }
    if (tag.name == "size") {
        std::string v = Unquote(tag.value);
        int n = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The whole value must be digits of a number from 1 to 1000, so "12px" is refused. Apply
        // relies on this when it converts the value without a check.
        return ec == std::errc() && p == v.data() + v.size() && n > 0 && n <= 1000;
    }
    if (tag.name == "link") return !tag.value.empty();
    return false;
}

// One open tag and the style in force inside it (colour without the alpha override, which is kept apart).
struct Level {
    Open tag;
    TextRun run;
    std::optional<float> alpha;
};

// The tag must have passed ValidOpen: the colour is dereferenced, and the alpha digits indexed,
// without further tests. The new level starts as a copy of the outer one, so styles add up with
// nesting.
Level Apply(const Level& outer, const Open& tag) {
    Level level{tag, outer.run, outer.alpha};
    const std::string v = Unquote(tag.value);
    if (tag.name == "b") level.run.bold = true;
    else if (tag.name == "i") level.run.italic = true;
    else if (tag.name == "color") level.run.color = *ParseColor(v);
    else if (tag.name == "alpha") level.alpha = (HexDigit(v[1]) * 16 + HexDigit(v[2])) / 255.0f;
    else if (tag.name == "size") level.run.size = std::stoi(v);
    else if (tag.name == "link") level.run.link = v;
    return level;
}

// The override is put on last, so <alpha=#80> gives 128/255 even when a colour tag with its own
// alpha is nested inside it.
TextRun Effective(const Level& level) {
    TextRun run = level.run;
    if (level.alpha) run.color.a = *level.alpha;
    return run;
}

// Longer bracketed spans are text, not tags (keeps hostile input linear).
constexpr size_t kMaxTagLength = 256;

// The text is left out on purpose: only the style decides whether a run must be cut.
bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.link == b.link;
}

}  // namespace

// Scans once, collecting bytes into the current run and cutting it when a tag changes the style.
// Empty text gives no runs. Tags left open at the end simply apply to the rest of the text.
std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back(TextRun{text, baseColor, baseSize, false, false, {}});
        return runs;
    }
    Level base;
    base.run.color = baseColor;
    base.run.size = baseSize;
    std::vector<Level> stack;  // open tags, innermost last
    TextRun current = Effective(base);
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    // Tags that change nothing do not cut: a<b>b<b>c</b>d</b> gives the two runs "a" and "bcd".
    auto restyle = [&] {
        TextRun next = Effective(stack.empty() ? base : stack.back());
        if (!SameStyle(next, current)) {
            flush();
            next.text.clear();
            current = next;
        }
    };
    bool closesLeft = true;  // false once no '>' follows
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && closesLeft) {
            const size_t close = text.find('>', i + 1);
            // If no '>' follows here, none follows any later '<' either, so the search is not
            // repeated to the end of the text for each one.
            if (close == std::string::npos) closesLeft = false;
            if (close != std::string::npos && close - i <= kMaxTagLength) {
                std::string body = text.substr(i + 1, close - i - 1);
                if (!body.empty() && body[0] == '/') {
                    const std::string name = body.substr(1);
                    // Searched from the innermost level, so a closing tag ends the nearest open
                    // tag of exactly that name.
                    auto it = std::find_if(stack.rbegin(), stack.rend(), [&](const Level& l) { return l.tag.name == name; });
                    if (it != stack.rend()) {
                        // Closing an outer tag: the levels inside it are rebuilt without it.
                        const size_t k = static_cast<size_t>(std::distance(stack.begin(), std::next(it).base()));
                        // The inner tags are copied before resize destroys their levels. In
                        // <b><i>x</b>y</i>, closing b removes both levels and applies i again on
                        // the base, so y is italic but not bold.
                        std::vector<Open> inner;
                        for (size_t j = k + 1; j < stack.size(); ++j) inner.push_back(stack[j].tag);
                        stack.resize(k);
                        for (const Open& tag : inner) stack.push_back(Apply(stack.empty() ? base : stack.back(), tag));
                        restyle();
                        i = close + 1;
                        continue;
                    }
                } else {
                    Open tag;
                    const size_t eq = body.find('=');
                    tag.name = body.substr(0, eq);
                    if (eq != std::string::npos) tag.value = body.substr(eq + 1);
                    // The second test refuses an equals sign with nothing after it, such as <b=>,
                    // which ValidOpen alone would accept.
                    if (ValidOpen(tag) && (eq == std::string::npos) == tag.value.empty()) {
                        stack.push_back(Apply(stack.empty() ? base : stack.back(), tag));
                        restyle();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A refused tag gives up only its '<' here and scanning goes on at the next byte, so in
        // "<x<b>" the inner tag still counts. Copying by bytes keeps UTF-8 intact, since '<' and
        // '>' never occur inside a multi-byte sequence.
        current.text.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

// An estimate from the code point alone, with no font consulted: at size 20, 'A' takes 10, a code
// point such as U+4E2D 20 and one from U+10000 up 40.
float GlyphAdvance(char32_t cp, float fontSize) {
    if (cp < 0x100) return fontSize * 0.5f;
    if (cp >= 0x10000) return fontSize * 2.0f;  // two UTF-16 units
    return fontSize;
}

// Glyphs gather in an open line and move to the output when finish closes it, because a line's
// height and break point are known only then. A wrapWidth of zero or less turns wrapping off.
TextLayout LayoutRuns(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) {
    TextLayout out;
    std::vector<LaidGlyph> line;  // glyphs of the open line, box.x from the line start
    std::vector<int> lineSizes;   // font size per glyph of the open line
    float top = 0;
    int lastSize = runs.empty() ? 14 : runs.front().size;

    auto widthOf = [](const std::vector<LaidGlyph>& glyphs) {
        // Trailing spaces hang past the edge and do not count.
        size_t end = glyphs.size();
        while (end > 0 && glyphs[end - 1].codePoint == U' ') --end;
        return end == 0 ? 0.0f : glyphs[end - 1].box.x + glyphs[end - 1].box.width;
    };
    auto finish = [&](size_t count) {
        // Closes a line with the first `count` glyphs of the open line; the rest start the next line.
        int maxSize = 0;
        for (size_t k = 0; k < count; ++k) maxSize = std::max(maxSize, lineSizes[k]);
        // A line without glyphs takes the size of the run being read, so a blank line still has
        // height.
        if (maxSize == 0) maxSize = lastSize;
        LaidLine l;
        l.top = top;
        // The largest glyph sets the height for the whole line: sizes 10 and 20 at spacing 1 give
        // 24.
        l.height = 1.2f * static_cast<float>(maxSize) * lineSpacing;
        l.firstGlyph = static_cast<int>(out.glyphs.size());
        l.glyphCount = static_cast<int>(count);
        std::vector<LaidGlyph> head(line.begin(), line.begin() + static_cast<long>(count));
        l.width = widthOf(head);
        for (auto& g : head) {
            g.box.y = top;
            g.box.height = l.height;
            out.glyphs.push_back(g);
        }
        out.lines.push_back(l);
        out.width = std::max(out.width, l.width);
        top += l.height;
        std::vector<LaidGlyph> tail(line.begin() + static_cast<long>(count), line.end());
        std::vector<int> tailSizes(lineSizes.begin() + static_cast<long>(count), lineSizes.end());
        float x = 0;
        // The carried-over glyphs are moved back to start at x = 0, since their positions counted
        // from the line just closed.
        for (auto& g : tail) {
            g.box.x = x;
            x += g.box.width;
        }
        line = std::move(tail);
        lineSizes = std::move(tailSizes);
    };

    // The open line carries over from run to run, so a word with a style change inside it still
    // wraps as one.
    for (size_t r = 0; r < runs.size(); ++r) {
        lastSize = runs[r].size;
        for (char32_t cp : DecodeUtf8(runs[r].text)) {
            if (cp == U'\n') {
                finish(line.size());
                continue;
            }
            if (cp == U'\r') continue;
            const float adv = GlyphAdvance(cp, static_cast<float>(runs[r].size));
            const float x = line.empty() ? 0.0f : line.back().box.x + line.back().box.width;
            LaidGlyph g;
            g.codePoint = cp;
            g.run = static_cast<int>(r);
            g.box = Rect{x, 0, adv, 0};
            // An empty line accepts any glyph, so one wider than wrapWidth cannot cause endless
            // breaks. Spaces may hang past the edge, and the small tolerance absorbs rounding in
            // the summed advances.
            if (wrapWidth > 0 && !line.empty() && x + adv > wrapWidth + 1e-4f && cp != U' ') {
                // At size 20 and width 50, "ab cde" overflows at e (50 + 10). The last space ends
                // at index 3, so "ab " closes the line, c and d move to 0 and 10, and e follows at
                // 20.
                size_t space = line.size();
                while (space > 0 && line[space - 1].codePoint != U' ') --space;
                // Break after the last space when the words before it stay on the line; else before this unit.
                finish(space > 0 && widthOf(std::vector<LaidGlyph>(line.begin(), line.begin() + static_cast<long>(space))) > 0
                           ? space
                           : line.size());
                // finish has changed the open line, so the x computed earlier no longer holds.
                g.box.x = line.empty() ? 0.0f : line.back().box.x + line.back().box.width;
            }
            line.push_back(g);
            lineSizes.push_back(runs[r].size);
        }
    }
    // Text ending in a line break gets a last, empty line: "a\n" lays out as two lines. Without
    // glyphs or breaks there are no lines at all.
    if (!line.empty() || !out.lines.empty()) finish(line.size());
    out.height = top;
    return out;
}

}  // namespace Engine::UI

#pragma once
// String helpers of the app: rich-text tags for log lines and labels, and text normalisations.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NullableString.h"
#include "platform/engine/Math.h"

class StringExtension {
public:
    static bool IsNullOrEmpty(const Sys::NullableString& s) { return s.IsNullOrEmpty(); }

    // "<color={color}>{s}</color>"
    static std::string Coloring(std::string_view s, std::string_view color);
    static std::string Red(std::string_view s) { return Coloring(s, "red"); }
    static std::string Green(std::string_view s) { return Coloring(s, "green"); }
    static std::string Blue(std::string_view s) { return Coloring(s, "blue"); }
    static std::string Yellow(std::string_view s) { return Coloring(s, "yellow"); }
    static std::string WhiteVintrelFontColor(std::string_view s) { return Coloring(s, "#ffffff"); }
    static std::string BlueVintrelFontColor(std::string_view s) { return Coloring(s, "#048dff"); }
    static std::string PurpleVintrelFontColor(std::string_view s) { return Coloring(s, "#51598a"); }
    static std::string PinkVintrelFontColor(std::string_view s) { return Coloring(s, "#ff69a9"); }
    static std::string RedVintrelFontColor(std::string_view s) { return Coloring(s, "#ff1400"); }

    // "<size={size}>{s}</size>"
    static std::string Resize(std::string_view s, int size);
    static std::string Small(std::string_view s) { return Resize(s, 9); }
    static std::string Medium(std::string_view s) { return Resize(s, 11); }
    static std::string Large(std::string_view s) { return Resize(s, 16); }
    static std::string Bold(std::string_view s);
    static std::string Italic(std::string_view s);
    static std::string Hyperlink(std::string_view s, std::string_view url);

    // Consecutive pieces of count characters (UTF-16 code units, as the texts count them), the last one
    // shorter; empty for an empty text or count <= 0.
    static std::vector<std::string> SubstringAtCount(std::string_view s, int count);
    // Backslash-n sequences become line feeds.
    static std::string ToNormalizationNewLine(std::string_view s);
    // Backslash-n sequences, then line feeds, removed.
    static std::string ToIgnoreNewLine(std::string_view s);
    // Every space becomes an invisible letter A, so the gap is as wide as a letter.
    static std::string ToNormalizationSpace(std::string_view s);
    // Spaces and ideographic spaces (U+3000) removed.
    static std::string ToIgnoreSpace(std::string_view s);
    // Backslashes become slashes.
    static std::string ToParseSlash(std::string_view s);
    // The colour an HTML colour text names; otherwise the warning "Unknown Color Code" + the text and the parser's
    // value for a failed parse (a clear colour).
    static Engine::Color ToColor(std::string_view s);
    // The integer the text holds plus value (wrapping), or the text unchanged after the error log "整数化に失敗".
    static std::string ToAddValue(std::string_view s, int value);
};

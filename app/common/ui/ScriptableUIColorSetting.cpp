/*
 * Reads the UI colours from a JSON file and serves them by type. RegisterLoader registers a
 * callback under ResourcePath; when run, it reads the file and passes the text to Parse, which
 * deserializes it into plain texts and converts each to a colour. Parse reports failure by
 * throwing, and the callback turns that into a log entry and a null asset.
 */
#include "app/common/ui/ScriptableUIColorSetting.h"

#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/ColorUtility.h"
#include "platform/json/Json.h"

namespace {

// The settings file's own shape: one HTML colour text per colour.
struct ColorFile {
    // Kept as texts so that ParseColor can name the entry it rejects.
    std::string ColorPink, ColorRed, ColorGray, ColorOrange, ColorBrown, ColorLocked;
};
JSON_FORMATTER(ColorFile, ("ColorPink", ColorPink), ("ColorRed", ColorRed), ("ColorGray", ColorGray),
               ("ColorOrange", ColorOrange), ("ColorBrown", ColorBrown), ("ColorLocked", ColorLocked))

class ColorFileResolver final : public Json::TableResolver {
public:
    ColorFileResolver() { Add<ColorFileFormatter>(); }
};

const Json::IJsonFormatterResolver& Resolver() {
    static const ColorFileResolver table;
    // The table supplies the ColorFile formatter and the built-in resolver the rest. The chain
    // holds a pointer to the table, so both are static, and the table, made first, is destroyed
    // last.
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

Engine::Color ParseColor(const char* name, const std::string& text) {
    Engine::Color color;
    // An empty text is refused here, before the parser sees it, so a blank entry ends in the
    // exception too.
    if (text.empty() || !Engine::ColorUtility::TryParseHtmlString(text, color))
        throw Sys::FormatException(std::string("UIColorSetting: \"") + name + "\" is not a colour: \"" + text + "\"");
    return color;
}

}  // namespace

Engine::Color ScriptableUIColorSetting::GetColor(UIColorType type) const {
    switch (type) {
        case UIColorType::Pink: return ColorPink;
        case UIColorType::Red: return ColorRed;
        case UIColorType::Gray: return ColorGray;
        case UIColorType::Orange: return ColorOrange;
        case UIColorType::Brown: return ColorBrown;
        case UIColorType::Locked: return ColorLocked;
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller still
    // gets a usable colour.
    Sys::Debug::LogError("UIColorType not found");
    return Engine::Color::Black();
}

std::string ScriptableUIColorSetting::GetColorCood(UIColorType type) const {
    // Carries red, green and blue only, so colours that differ just in alpha give the same text.
    return Engine::ColorUtility::ToHtmlStringRGB(GetColor(type));
}

std::shared_ptr<ScriptableUIColorSetting> ScriptableUIColorSetting::Parse(std::string_view json) {
    constexpr size_t MaxSize = 64 * 1024;
    // Checked before any parsing: 65536 bytes still pass, 65537 throw.
    if (json.size() > MaxSize) throw Sys::FormatException("UIColorSetting: the file is too large");
    const auto file = Json::Deserialize<ColorFile>(json, Resolver());
    auto settings = std::make_shared<ScriptableUIColorSetting>();
    settings->SetName(ResourcePath);
    // One bad colour throws out of the whole call, so no partly filled settings object reaches a
    // caller.
    settings->ColorPink = ParseColor("ColorPink", file.ColorPink);
    settings->ColorRed = ParseColor("ColorRed", file.ColorRed);
    settings->ColorGray = ParseColor("ColorGray", file.ColorGray);
    settings->ColorOrange = ParseColor("ColorOrange", file.ColorOrange);
    settings->ColorBrown = ParseColor("ColorBrown", file.ColorBrown);
    settings->ColorLocked = ParseColor("ColorLocked", file.ColorLocked);
    return settings;
}

void ScriptableUIColorSetting::RegisterLoader(std::string filePath) {
    // The path is captured by value because the callback can run after this method has returned.
    Engine::Resources::RegisterAsset(ResourcePath, [filePath]() -> std::shared_ptr<Engine::Asset> {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) {
            Sys::Debug::LogError("UIColorSetting: cannot read " + filePath);
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            return Parse(text.str());
        } catch (const Sys::Exception& e) {
            Sys::Debug::LogException(e);
            // Ends the same way as an unreadable file: logged, with null as the result.
            return nullptr;
        }
    });
}

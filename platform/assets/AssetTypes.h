#pragma once
// The asset kinds the addressable-asset system and the resource loaders make besides sprites and templates.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"

namespace Assets {

// A text file (scripts, CSV tables).
class TextAsset final : public Engine::Asset {
public:
    TextAsset(std::string name, std::string text) : _text(std::move(text)) { SetName(std::move(name)); }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

// A font of the text renderer: its source file (may be empty) and the fonts used for glyphs it lacks, in order.
class FontAsset final : public Engine::Asset {
public:
    FontAsset(std::string name, std::string sourceFile) : _sourceFile(std::move(sourceFile)) { SetName(std::move(name)); }
    const std::string& SourceFile() const { return _sourceFile; }
    std::vector<std::shared_ptr<FontAsset>>& FallbackFontTable() { return _fallbacks; }
    const std::vector<std::shared_ptr<FontAsset>>& FallbackFontTable() const { return _fallbacks; }

private:
    std::string _sourceFile;
    std::vector<std::shared_ptr<FontAsset>> _fallbacks;
};

struct PictureSize {
    int Width = 0;
    int Height = 0;
};

// Width and height from a PNG header; none when the bytes are not a PNG (or the size is 0 or absurd).
std::optional<PictureSize> ReadPngSize(std::span<const std::uint8_t> bytes);

// A sprite for a picture file: its decoded size and the file as texture key (the window backend draws it).
// Throws Sys::InvalidDataException when the bytes are not a PNG picture.
Engine::SpritePtr MakePictureSprite(std::string name, std::span<const std::uint8_t> bytes, std::string textureKey);

}  // namespace Assets

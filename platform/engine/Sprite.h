#pragma once
// A picture asset: a name, a size in pixels and either pixel data (RGBA, 8 bits per channel, rows from the top)
// or a texture key (a file the window backend may load). A sprite with neither is drawn as a labelled box.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace Engine {

class Sprite final : public Asset {
public:
    Sprite() = default;
    Sprite(std::string name, int width, int height) : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0) {
        SetName(std::move(name));
    }
    // A sprite with RGBA pixels; throws ArgumentException when the buffer does not hold width x height pixels.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    static std::shared_ptr<Sprite> FromTexture(std::string name, int width, int height, std::string textureKey);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 100; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    bool HasPixels() const { return !_pixels.empty(); }
    const std::string& TextureKey() const { return _textureKey; }

private:
    int _width = 0;
    int _height = 0;
    float _pixelsPerUnit = 100;
    std::vector<std::uint8_t> _pixels;
    std::string _textureKey;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Engine

/*
 * Takes a picture's width and height from the fixed start of a PNG file and builds a sprite of
 * that size, without decoding or checking the pixel data.
 */
#include "platform/assets/AssetTypes.h"

#include "platform/core/Exception.h"

namespace Assets {

namespace {
// Does no bounds check: the caller makes sure that 4 bytes exist from at on, as ReadPngSize does
// with its 24-byte minimum.
std::uint32_t ReadBigEndian(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}
}  // namespace

std::optional<PictureSize> ReadPngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (bytes[i] != signature[i]) return std::nullopt;
    if (ReadBigEndian(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return std::nullopt;
    // Width sits at byte 16 because 8 signature, 4 length and 4 type bytes come first.
    std::uint32_t width = ReadBigEndian(bytes, 16), height = ReadBigEndian(bytes, 20);
    // 32768 itself is accepted; the cap also keeps both casts to int lossless.
    constexpr std::uint32_t limit = 1u << 15;
    if (width == 0 || height == 0 || width > limit || height > limit) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

Engine::SpritePtr MakePictureSprite(std::string name, std::span<const std::uint8_t> bytes, std::string textureKey) {
    auto size = ReadPngSize(bytes);
    if (!size) throw Sys::InvalidDataException("Not a PNG picture: " + name);
    return Engine::Sprite::FromTexture(std::move(name), size->Width, size->Height, std::move(textureKey));
}

}  // namespace Assets

#pragma once
// The desktop backend: an SDL2 window that draws the frame and delivers input.
//
// Drawing, bottom first: the main camera's background; through every camera (lowest depth first) the world
// sprites, quads, live particles (each as its system's sprite, with its text source's text) and skeleton figures
// outside the canvases by sorting order; then the canvas layers in draw order (see Canvas.h). The skeleton
// runtime draws nothing, so a figure (Skeleton::SkeletonAnimation) is a box labelled with its skeleton's name and
// the animation of track 0: on a rectangle in a canvas, the rectangle, in the layer's draw order (over its own
// graphics, under its children and later siblings); elsewhere one world unit across at scale 1. An image shows its
// sprite's pixels, or the picture file its texture key names (under the image folder), or else a box in its
// colour labelled with the sprite's name. Text is drawn with the font file of the label (when it names a file
// that exists) or the main font. Masks clip their children to their rectangle. Rotation of UI rectangles and
// sprites is not drawn. Each character is drawn with the first of the label's font, the main font and the
// fallback fonts that has it. A rendered text (font, size, style, colour and string) is kept as a texture while
// every frame draws it and dropped after a frame that does not; at most MaxCachedTexts texts and
// MaxCachedTextBytes of their pixels are kept (more texts in a frame are rendered for their one draw). Textures
// go when SDL reports that the renderer's device was reset, and are made again as they are drawn.
// Input: the left mouse button is pointer 0, touch fingers are pointers 1 and up (screen points with the origin
// at the lower left); text typed goes to the focused input field (backspace deletes, return ends editing,
// Ctrl+V pastes). Each frame the backend also applies the sleep setting, copies the engine clipboard to the
// desktop's (and back when the desktop's changes) and opens newly requested addresses in the browser; when it
// opens and then once a second it sets SystemInfo::BatteryLevel from SDL's power information (-1 when unknown).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/PlayerLoop.h"

namespace Engine {

struct WindowOptions {
    std::string title = "Client";
    int width = 540;
    int height = 960;
    std::string fontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    // Fonts for the characters the main font lacks (the default main font has no Latin letters), in order.
    std::vector<std::string> fallbackFontPaths{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // The folder texture keys are relative to; empty: the streaming-assets folder.
    std::string imageFolder;
    // No display: the dummy (or else the offscreen) video driver, whatever the environment says.
    bool headless = false;
    // The software renderer (identical pixels everywhere; the headless default).
    bool software = false;
};

class WindowBackend final : public IBackend {
public:
    // Opens the window; throws InvalidOperationException when SDL cannot.
    explicit WindowBackend(WindowOptions options = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void PollInput() override;
    void Render() override;
    bool CloseRequested() override;
    void WaitForNextFrame() override;

    // Draws the current state and reads it back as RGBA rows from the top (before presenting it).
    std::vector<std::uint8_t> Capture(int& width, int& height);
    // The same written as a PNG file; throws IOException when it cannot be written.
    void SaveScreenshot(const std::string& path);
    // True when a font file (main or fallback) could be opened.
    bool HasFont() const;

    // Rendered texts are kept as textures while every frame draws them (see the header comment).
    static constexpr std::size_t MaxCachedTexts = 1024;
    static constexpr std::size_t MaxCachedTextBytes = std::size_t{32} << 20;
    // The texts kept now, and the texts rendered since the window opened.
    std::size_t CachedTextCount() const;
    std::uint64_t TextsRendered() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine

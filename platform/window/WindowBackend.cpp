/*
 * Runs the game's window through SDL: feeds input to the engine, draws the scene and the canvases,
 * and paces the frames. PollInput drains SDL's event queue into Input, the focused input field and
 * the player loop, then passes clipboard, sleep and link requests out to the desktop. Render draws
 * the world items of each camera, then the canvas layers on top, and presents the result; Capture
 * does the same but reads the pixels back first. Engine coordinates have their origin at the lower
 * left and SDL's at the upper left, so positions are flipped on the way in and out. Sprites, fonts
 * and rendered texts are turned into SDL objects on first use and kept in caches that the drawing
 * methods share. The caches depend on the renderer and the libraries, so they must be emptied
 * before those are shut down.
 */
#include "platform/window/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/WebAddress.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/skeleton/Skeleton.h"

namespace Engine {

namespace {

// The deleters let unique_ptr own SDL's handles. A null handle is never passed to them, so a
// failed creation needs no special care.
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
// Destroying a renderer also frees its textures, so each texture owned this way has to go before
// its renderer does.
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// SDL's video, ttf and image libraries, started for the backend's lifetime.
struct SdlLibraries {
    SdlLibraries() {
        // The destructor does not run for a constructor that throws, so each failing step has to
        // undo the steps before it by itself.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw Sys::InvalidOperationException(std::string("SDL video could not start: ") + SDL_GetError());
        if (TTF_Init() != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw Sys::InvalidOperationException(std::string("SDL_ttf could not start: ") + TTF_GetError());
        }
        // The result is not a condition for starting: a picture that cannot be loaded later leaves
        // a null texture, and its sprite is drawn as a labelled box.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    ~SdlLibraries() {
        // Shut down in the reverse order of the start. The textures, fonts, renderer and window
        // must be gone by now.
        IMG_Quit();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A copy would shut the libraries down a second time, so copying is ruled out.
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// Converts 0..1 channels to bytes, rounding to the nearest: 0.5 gives 127.5 and so 128. Values
// outside the range are clamped first, as 1.2 would otherwise not fit a byte.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A texture key is a relative path without ".." parts; anything else is refused.
bool SafeRelativePath(const std::string& key) {
    if (key.empty()) return false;
    std::filesystem::path p(key);
    // On Windows a path such as "C:a.png" or "/a.png" is not absolute but still leaves the folder,
    // so the drive and the leading slash are tested separately.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole path parts are compared, so a name like "a..b.png" passes, while "a/../b.png" is
    // refused even though it would end up inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

// The state behind the backend. The order of the members matters: they are destroyed from last to
// first, so when the backend's constructor throws, the caches go before the renderer, the renderer
// before the window, and the window before the libraries.
struct WindowBackend::Impl {
    WindowOptions options;
    std::unique_ptr<SdlLibraries> libraries;
    WindowPtr window;
    RendererPtr renderer;
    // Set by Poll on a quit or close event and not cleared again, so the main loop may ask at any
    // later point.
    bool closeRequested = false;
    // Font paths already warned about, so that a missing file is logged once and not for each size
    // and style.
    std::set<std::string> missingFonts;
    std::map<std::pair<std::string, int>, FontPtr> fonts;  // (path, size * 4 + style)
    // The map's key is the sprite's bare address, which a new sprite can reuse once the old one is
    // freed. The weak pointer tells the two cases apart and does not keep the sprite alive.
    struct CachedTexture {
        std::weak_ptr<Sprite> sprite;
        TexturePtr texture;  // null when the picture could not be made
    };
    std::map<const Sprite*, CachedTexture> textures;
    // A rendered text: made when first drawn, kept while every frame draws it. Its key holds what makes its
    // pixels: the font (one per file, size and style), the colour without its alpha (applied at each draw) and
    // the string.
    using TextKey = std::tuple<TTF_Font*, std::uint32_t, std::string>;
    struct CachedText {
        TexturePtr texture;  // null when the text could not be rendered
        int width = 0, height = 0;
        std::uint64_t frame = 0;  // the last frame that drew it
    };
    std::map<TextKey, CachedText> texts;
    // Has to change in step with the map above: DrawString adds, DropUndrawnTexts subtracts the
    // same product of width, height and 4, and DropAllTextures sets it to zero.
    std::size_t textBytes = 0;       // the pixels of the kept texts
    std::uint64_t frameNumber = 0;   // counts drawn frames
    std::uint64_t textsRendered = 0;
    // SDL's finger ids mapped to small pointer ids from 1 up; 0 belongs to the mouse. An entry
    // lives from finger down to finger up.
    std::map<SDL_FingerID, int> fingers;
    // True between an injected press and its release, so Input gets them in pairs and gets moves
    // only in between.
    bool mouseDown = false;
    // The last text that the engine's clipboard and the system's agreed on. It stops a text just
    // taken from the system from being written straight back.
    std::string lastClipboard;
    int lastSleep = 0;
    double lastPowerRead = -1;  // engine real time of the last battery reading; below 0: none yet
    // When the next frame is due; moved on by WaitForNextFrame.
    std::chrono::steady_clock::time_point nextFrame = std::chrono::steady_clock::now();

    // The renderer's size in pixels, asked anew at each call, so a resize counts at once. It is 0
    // when SDL cannot tell.
    int Width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        return w;
    }
    int Height() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        return h;
    }

    // Screen rectangle (origin lower left) to SDL's (origin upper left).
    SDL_FRect ToSdlRect(const Rect& r) const {
        // SDL wants the upper edge measured from the top. In a 600 pixel high output a rectangle
        // whose top edge is at 150 gets y = 450.
        return SDL_FRect{r.x, static_cast<float>(Height()) - r.YMax(), r.width, r.height};
    }

    // A font file at a pixel size and style; null (logged once per file) when it cannot be opened.
    TTF_Font* OpenFont(const std::string& path, int pixelSize, bool bold, bool italic) {
        // Clamped before the key is built, so all sizes out of range share the entry of the
        // nearest limit. This also keeps 0 and negative sizes away from SDL_ttf.
        pixelSize = std::clamp(pixelSize, 1, 512);
        const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        // The style takes the values 0 to 3, so multiplying the size by 4 leaves room for it
        // without two pairs colliding: size 20 in bold is 20 * 4 + 1 = 81.
        auto key = std::make_pair(path, pixelSize * 4 + style);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second.get();
        FontPtr font(TTF_OpenFont(path.c_str(), pixelSize));
        if (!font) {
            if (missingFonts.insert(path).second) Sys::Debug::LogWarning("Font could not be opened: " + path);
        } else {
            TTF_SetFontStyle(font.get(), style);
        }
        // The map owns the font and keeps it until the backend is destroyed. Callers and the keys
        // of the text cache hold the bare pointer and rely on that.
        TTF_Font* raw = font.get();
        // A null font is stored too, so a file that cannot be opened is not tried again for this
        // size and style in every frame.
        fonts.emplace(key, std::move(font));
        return raw;
    }

    // The label's font (when it names a file that exists), the main font, then the fallbacks.
    std::vector<TTF_Font*> FontChain(const std::string& requested, int pixelSize, bool bold, bool italic) {
        // The order is the priority, since Shape takes the first font that has a character. Fonts
        // that cannot be opened are left out, so the chain may be empty and callers have to check
        // for that.
        std::vector<std::string> paths;
        std::error_code ec;
        // Testing for the file first lets a font name that is no file fall through to the main
        // font without a warning. The error code keeps a failing file query from throwing.
        if (!requested.empty() && std::filesystem::is_regular_file(requested, ec)) paths.push_back(requested);
        paths.push_back(options.fontPath);
        paths.insert(paths.end(), options.fallbackFontPaths.begin(), options.fallbackFontPaths.end());
        std::vector<TTF_Font*> chain;
        for (const auto& path : paths)
            if (TTF_Font* f = OpenFont(path, pixelSize, bold, italic)) chain.push_back(f);
        return chain;
    }

    // A stretch of text drawn with a single font, and its width in pixels.
    struct Piece {
        std::string text;
        TTF_Font* font = nullptr;
        int width = 0;
    };

    // Splits text into pieces drawn with one font each: the first font of the chain that has the character.
    static std::vector<Piece> Shape(const std::string& utf8, const std::vector<TTF_Font*>& chain) {
        std::vector<Piece> pieces;
        if (chain.empty()) return pieces;
        for (char32_t cp : UI::DecodeUtf8(utf8)) {
            // A character that no font of the chain has stays with the first font, which then
            // draws its own sign for a missing glyph.
            TTF_Font* font = chain.front();
            for (TTF_Font* f : chain)
                if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
                    font = f;
                    break;
                }
            // A new piece starts only where the font changes. If just the second font has the
            // middle character of "aXb", the result is three pieces: "a", "X" and "b".
            if (pieces.empty() || pieces.back().font != font) pieces.push_back({{}, font, 0});
            UI::AppendUtf8(pieces.back().text, cp);
        }
        // Measured once the pieces are whole, so the spacing between neighbouring characters of a
        // piece is included in its width.
        for (auto& p : pieces) {
            int w = 0, h = 0;
            TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
            p.width = w;
        }
        return pieces;
    }

    SDL_Texture* TextureFor(const SpritePtr& sprite) {
        if (!sprite) return nullptr;
        auto it = textures.find(sprite.get());
        // An expired entry at this address belongs to an earlier sprite and is rebuilt below. A
        // cached null is returned as it is, so a missing file is not looked for again in each
        // frame.
        if (it != textures.end() && !it->second.sprite.expired()) return it->second.texture.get();
        CachedTexture entry;
        entry.sprite = sprite;
        SurfacePtr surface;
        if (sprite->HasPixels()) {
            // The surface refers to the sprite's own bytes without copying them, at 4 bytes a
            // pixel and width * 4 a row. It is only read, which is why the const can be cast away,
            // and it is gone before this method returns.
            surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(sprite->Pixels().data()),
                                                             sprite->Width(), sprite->Height(), 32, sprite->Width() * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
        } else if (!sprite->TextureKey().empty()) {
            if (SafeRelativePath(sprite->TextureKey())) {
                const std::string folder =
                    options.imageFolder.empty() ? Application::StreamingAssetsPath() : options.imageFolder;
                const std::filesystem::path file = std::filesystem::path(folder) / sprite->TextureKey();
                std::error_code ec;
                if (std::filesystem::is_regular_file(file, ec)) surface.reset(IMG_Load(file.string().c_str()));
            } else {
                Sys::Debug::LogWarning("Texture key refused (not a relative path inside the image folder): " +
                                       sprite->TextureKey());
            }
        }
        if (surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer.get(), surface.get()));
            // Without blending the transparent parts of the picture would be drawn opaque.
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        }
        SDL_Texture* raw = entry.texture.get();
        // Assignment replaces a stale entry under the same address; emplace would leave the old
        // one in place.
        textures[sprite.get()] = std::move(entry);
        return raw;
    }

    // Frees the textures of sprites that no longer exist. A sprite that is merely not drawn keeps
    // its texture as long as something still holds it.
    void DropUnusedTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.sprite.expired()) it = textures.erase(it);
            else ++it;
        }
    }

    // A polygon in screen points (a fan around its first point), coloured, with optional texture coordinates.
    void FillPolygon(const std::vector<Vector2>& screen, const std::vector<Vector2>& uv, Color color, SDL_Texture* texture) {
        // Fewer than three points have no area. The fan suits convex shapes, or shapes whose first
        // point sees all the others. The texture coordinates are either empty or one for each
        // point.
        if (screen.size() < 3) return;
        const SDL_Color c = ToSdl(color);
        std::vector<SDL_Vertex> vertices;
        const float h = static_cast<float>(Height());
        for (size_t k = 0; k < screen.size(); ++k) {
            SDL_Vertex v;
            v.position = SDL_FPoint{screen[k].x, h - screen[k].y};
            v.color = c;
            v.tex_coord = uv.empty() ? SDL_FPoint{0, 0} : SDL_FPoint{uv[k].x, uv[k].y};
            vertices.push_back(v);
        }
        std::vector<int> indices;
        // A fan of n points makes n - 2 triangles: four points give 0,1,2 and 0,2,3.
        for (size_t k = 1; k + 1 < screen.size(); ++k) {
            indices.push_back(0);
            indices.push_back(static_cast<int>(k));
            indices.push_back(static_cast<int>(k + 1));
        }
        SDL_RenderGeometry(renderer.get(), texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // A text rendered into a texture (opaque colour; the alpha is the texture's alpha mod).
    CachedText RenderText(const std::string& text, TTF_Font* font, SDL_Color c) {
        CachedText made;
        // Counted before the outcome is known, so a text that fails to render counts as well.
        ++textsRendered;
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255}));
        // A failure returns an entry with a null texture and a size of 0, which DrawString can
        // cache like any other at no cost in bytes.
        if (!surface) return made;
        made.texture.reset(SDL_CreateTextureFromSurface(renderer.get(), surface.get()));
        if (!made.texture) return made;
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        made.width = surface->w;
        made.height = surface->h;
        return made;
    }

    // Draws UTF-8 text with its upper-left corner at an SDL point; returns its width in pixels. The texture
    // is kept for the next frames while the text is drawn; a frame's texts beyond the cache's bounds are
    // rendered for the one draw.
    int DrawString(const std::string& text, TTF_Font* font, Color color, float x, float y) {
        // Nothing visible to draw: leaving here also keeps such texts out of the cache.
        if (!font || text.empty() || color.a <= 0) return 0;
        const SDL_Color c = ToSdl(color);
        // The colour packed into one number for the key: red 255, green 128 and blue 0 give
        // 0xFF8000. The alpha is left out, so a fading text keeps using one texture.
        const std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        TextKey key{font, rgb, text};
        auto it = texts.find(key);
        CachedText once;
        const CachedText* entry = nullptr;
        if (it != texts.end()) {
            // Marks the text as drawn in this frame; without the mark DropUndrawnTexts would
            // remove it at the end of the frame.
            it->second.frame = frameNumber;
            entry = &it->second;
        } else {
            once = RenderText(text, font, c);
            // Four bytes a pixel: a text of 200 by 30 pixels counts as 24000 bytes.
            const std::size_t bytes = static_cast<std::size_t>(once.width) * static_cast<std::size_t>(once.height) * 4;
            // Both the number of texts and their bytes are bounded. A text that would pass either
            // bound is still drawn, but from the local entry, and is rendered anew at its next
            // draw.
            if (texts.size() < WindowBackend::MaxCachedTexts && textBytes + bytes <= WindowBackend::MaxCachedTextBytes) {
                once.frame = frameNumber;
                textBytes += bytes;
                // The key and the entry are moved into the map, so from here on only the entry
                // inside the map may be used. Its address stays valid when other texts are added.
                entry = &texts.emplace(std::move(key), std::move(once)).first->second;
            } else {
                entry = &once;
            }
        }
        if (!entry->texture) return 0;
        // Set at each draw, because texts of the same font, colour and string share the texture
        // but may differ in alpha.
        SDL_SetTextureAlphaMod(entry->texture.get(), c.a);
        // Whole pixel positions keep the glyphs sharp; a fractional one would make the renderer
        // resample the texture.
        SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(entry->width), static_cast<float>(entry->height)};
        SDL_RenderCopyF(renderer.get(), entry->texture.get(), nullptr, &dst);
        return entry->width;
    }

    // Texts the frame did not draw.
    void DropUndrawnTexts() {
        // Must run after the whole frame is drawn and before frameNumber moves on. A text that one
        // frame leaves out is dropped at once and rendered again when it returns.
        for (auto it = texts.begin(); it != texts.end();) {
            if (it->second.frame == frameNumber) {
                ++it;
                continue;
            }
            // The same product that DrawString added; the two have to stay alike or the byte count
            // drifts away from the map.
            textBytes -= static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
            it = texts.erase(it);
        }
    }

    // Every texture, after the renderer lost them.
    void DropAllTextures() {
        // The fonts stay, as they do not belong to the renderer. The next frame makes the textures
        // it needs again.
        textures.clear();
        texts.clear();
        textBytes = 0;
    }

    // Without a rectangle the clipping is switched off.
    void SetClip(const std::optional<Rect>& clip) {
        if (!clip) {
            SDL_RenderSetClipRect(renderer.get(), nullptr);
            return;
        }
        const SDL_FRect f = ToSdlRect(*clip);
        // Rounded outwards, so a partly covered pixel is still drawn: from x = 10.4 to 20.2 the
        // clip runs from 10 to 21 and is 11 wide.
        SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                   static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
                   static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
        // An area without a size becomes one plain zero rectangle, so no negative size reaches
        // SDL. It is not the same as passing null, which would lift the clipping.
        if (r.w <= 0 || r.h <= 0) r = SDL_Rect{0, 0, 0, 0};
        SDL_RenderSetClipRect(renderer.get(), &r);
    }

    void DrawLabelledBox(const Rect& screen, Color color, const std::string& name) {
        const SDL_Color c = ToSdl(color);
        // DrawFrame switches blending off for clearing, so it has to be switched on here for boxes
        // that are partly transparent.
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, c.a);
        const SDL_FRect r = ToSdlRect(screen);
        SDL_RenderFillRectF(renderer.get(), &r);
        if (name.empty()) return;
        // A darker outline and the sprite's name make a missing picture recognisable.
        const Color edge{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, std::max(color.a, 0.5f)};
        const SDL_Color e = ToSdl(edge);
        SDL_SetRenderDrawColor(renderer.get(), e.r, e.g, e.b, e.a);
        SDL_RenderDrawRectF(renderer.get(), &r);
        // A quarter of the box's height, kept between 8 and 24 pixels: a box 60 high gets size 15.
        const int size = static_cast<int>(std::clamp(screen.height * 0.25f, 8.0f, 24.0f));
        const auto chain = FontChain({}, size, false, false);
        if (chain.empty()) return;
        const auto pieces = Shape(name, chain);
        int tw = 0;
        for (const auto& p : pieces) tw += p.width;
        // Brightness as the eye weighs the channels. Yellow (1, 1, 0) gives 0.89 and gets black
        // ink, pure blue gives 0.11 and gets white.
        const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        const Color ink = luminance > 0.5f ? Color{0, 0, 0, color.a} : Color{1, 1, 1, std::max(color.a, 0.8f)};
        float x = r.x + (r.w - static_cast<float>(tw)) / 2;
        const float top = r.y + (r.h - static_cast<float>(TTF_FontHeight(chain.front()))) / 2;
        // The first font sets the baseline. Each piece is then raised by its own ascent, so pieces
        // in different fonts stand on the same line.
        const float baseline = top + static_cast<float>(TTF_FontAscent(chain.front()));
        for (const auto& p : pieces) {
            DrawString(p.text, p.font, ink, x, baseline - static_cast<float>(TTF_FontAscent(p.font)));
            x += static_cast<float>(p.width);
        }
    }

    // A skeleton figure (the runtime draws nothing): a box labelled with its skeleton's name and, below it, the
    // animation playing on track 0.
    static constexpr Color FigureColor{0.55f, 0.62f, 0.85f, 1};
    // World figures (outside every canvas) are drawn as a box this many units across at scale 1.
    static constexpr float FigureWorldSize = 1.0f;

    // The lines shown on a figure's box: the skeleton's name, then the animation's name if track 0
    // has an entry. A figure without data gets a single notice instead.
    static std::vector<std::string> FigureLines(Skeleton::SkeletonAnimation& figure) {
        std::vector<std::string> lines;
        if (!figure.HasData()) return {"(no skeleton)"};
        lines.push_back(figure.Skeleton().Data().name);
        if (Skeleton::TrackEntryPtr entry = figure.AnimationState().GetCurrent(0)) lines.push_back(entry->AnimationName());
        return lines;
    }

    // A figure whose data place their attachments: each slot's attachment, in slot order, at its placement
    // inside the figure's box (its picture when it has one, else a box labelled with the attachment's name).
    // False when nothing of the figure is placed: it is then drawn as one labelled box.
    bool DrawPlacedAttachments(Skeleton::SkeletonAnimation& figure, const Rect& box) {
        // The answer depends on the data having placements and not on anything being drawn, so a
        // figure whose slots are all empty shows nothing instead of falling back to a box.
        if (!figure.HasData() || figure.Skeleton().Data().placements.empty()) return false;
        const Skeleton::SkeletonData& data = figure.Skeleton().Data();
        for (const Skeleton::Slot& slot : figure.Skeleton().Slots()) {
            if (slot.Attachment().empty()) continue;
            const Skeleton::AttachmentPlacement* placement = data.FindPlacement(slot.Attachment());
            // An attachment without a placement or without a size is left out while the others are
            // still drawn.
            if (!placement || placement->width <= 0 || placement->height <= 0) continue;
            // Placements are fractions of the box, measured from its centre to the attachment's
            // centre. With a box at x = 100, 200 wide, x = 0.25 and width = 0.5 give 100 + (0.5 +
            // 0.25 - 0.25) * 200 = 200, and 100 wide.
            const Rect r{box.x + (0.5f + placement->x - placement->width / 2) * box.width,
                         box.y + (0.5f + placement->y - placement->height / 2) * box.height,
                         placement->width * box.width, placement->height * box.height};
            if (SDL_Texture* texture = TextureFor(placement->picture)) {
                // Corners run from the lower left anticlockwise. Picture rows are stored from the
                // top down, so the lower corners take the texture coordinate 1.
                FillPolygon({{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}},
                            {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, Color::White(), texture);
            } else {
                DrawLabelledBox(r, placement->color, slot.Attachment());
            }
        }
        return true;
    }

    // Draws a figure into a screen rectangle, from its placed attachments if the data have them,
    // else as an outlined box with its lines of text.
    void DrawFigure(Skeleton::SkeletonAnimation& figure, const Rect& screen) {
        if (screen.width <= 0 || screen.height <= 0) return;
        if (DrawPlacedAttachments(figure, screen)) return;
        // Drawn without a name, since that would add a label of its own; the outline and the lines
        // follow below. The call also switches on the blending.
        DrawLabelledBox(screen, FigureColor, {});
        const SDL_FRect r = ToSdlRect(screen);
        const SDL_Color e = ToSdl(Color{FigureColor.r * 0.5f, FigureColor.g * 0.5f, FigureColor.b * 0.5f, 1});
        SDL_SetRenderDrawColor(renderer.get(), e.r, e.g, e.b, e.a);
        SDL_RenderDrawRectF(renderer.get(), &r);
        const auto lines = FigureLines(figure);
        const int size = static_cast<int>(std::clamp(screen.height * 0.12f, 8.0f, 22.0f));
        const auto chain = FontChain({}, size, false, false);
        if (chain.empty()) return;
        const float lineHeight = static_cast<float>(TTF_FontHeight(chain.front()));
        // The lines are centred as one block. These are SDL coordinates, so adding the line height
        // moves down.
        float top = r.y + (r.h - lineHeight * static_cast<float>(lines.size())) / 2;
        for (const std::string& line : lines) {
            const auto pieces = Shape(line, chain);
            int width = 0;
            for (const auto& p : pieces) width += p.width;
            float x = r.x + (r.w - static_cast<float>(width)) / 2;
            const float baseline = top + static_cast<float>(TTF_FontAscent(chain.front()));
            for (const auto& p : pieces) {
                DrawString(p.text, p.font, Color{0.1f, 0.12f, 0.25f, 1}, x, baseline - static_cast<float>(TTF_FontAscent(p.font)));
                x += static_cast<float>(p.width);
            }
            top += lineHeight;
        }
    }

    // The canvas layer a figure on a rectangle draws with; null for a figure outside every canvas.
    static Canvas* FigureLayer(Skeleton::SkeletonAnimation& figure) {
        // Decides which pass draws a figure: DrawWorld takes those with a null result and
        // DrawCanvases the others, so both must ask here or a figure could appear twice. A figure
        // without a rectangle counts as outside, even below a canvas.
        if (!RectTransform::Of(&figure.GetTransform())) return nullptr;
        // Goes up from the figure itself, so the nearest enabled canvas wins. The figure then
        // belongs to whichever canvas that one sorts with.
        for (GameObject* go = &figure.GetGameObject(); go; go = go->Parent())
            if (Canvas* c = go->FindComponent<Canvas>([](const Canvas& k) { return k.Enabled(); })) return &c->SortingCanvas();
        return nullptr;
    }

    // Draws an image from its picture when there is one, otherwise as a plain shape or a labelled
    // box.
    void DrawImage(UI::Image& image, const Rect& screen) {
        const Color color = image.DrawColor();
        if (color.a <= 0 || screen.width <= 0 || screen.height <= 0) return;
        const SpritePtr& sprite = image.GetSprite();
        SDL_Texture* texture = TextureFor(sprite);
        const auto poly = image.FillPolygon();
        if (poly.empty()) return;
        std::vector<Vector2> points, uv;
        for (Vector2 n : poly) {
            // The polygon's points are fractions of the rectangle: 0.5 across a rectangle at x =
            // 100 and 200 wide lands at 200.
            points.push_back({screen.x + n.x * screen.width, screen.y + n.y * screen.height});
            // The same fractions pick the part of the picture, turned over because picture rows
            // run downwards. A partly filled image therefore cuts the picture off and does not
            // squeeze it.
            uv.push_back({n.x, 1 - n.y});
        }
        if (texture) {
            FillPolygon(points, uv, color, texture);
        } else if (image.GetType() == UI::Image::Type::Filled && !(poly.size() == 4 && image.FillAmount() >= 1)) {
            // A partly filled image without a picture keeps its shape, so a progress bar still
            // shows its progress. A labelled box would always look full.
            FillPolygon(points, {}, color, nullptr);
        } else {
            DrawLabelledBox(screen, color, sprite ? sprite->Name() : std::string());
        }
    }

    // Draws a text line by line. The line breaks and line positions come from the engine's layout,
    // while the widths are measured again with the real fonts so that pieces join up and the
    // alignment fits what is drawn.
    void DrawText(UI::Text& text, const Rect& screen) {
        const Color base = text.DrawColor();
        if (base.a <= 0) return;
        const UI::TextLayout& layout = text.Layout();
        if (layout.glyphs.empty()) return;
        const Rect local = text.GetRectTransform().GetRect();
        // Pixels for one unit of the layout: a rectangle 200 units wide that covers 300 pixels
        // gives 1.5, so text of size 20 opens the font at 30. A rectangle without width falls back
        // to 1.
        const float scale = local.width > 0 ? screen.width / local.width : 1.0f;
        const Vector2 origin = text.LayoutOrigin();
        const auto& runs = text.Runs();
        // What remains of the draw alpha after the text's own is divided out, for example 0.4 /
        // 0.8 = 0.5. It is applied to each run's alpha below. The lower bound keeps a text alpha
        // of 0 from dividing by zero.
        const float groupAlpha = base.a / std::max(1e-6f, text.GetColor().a);
        const Color tint = text.Tint();
        // Relies on the alignments being listed in rows of three: 0 is left, 1 centre and 2 right.
        // The vertical part is already in the layout's origin.
        const int col = static_cast<int>(text.Alignment()) % 3;
        const float sdlH = static_cast<float>(Height());
        for (const UI::LaidLine& line : layout.lines) {
            // Runs within the line, split by the font that has each character, measured with the real fonts.
            struct Segment {
                std::string text;
                int run;
            };
            std::vector<Segment> segments;
            for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
                const UI::LaidGlyph& g = layout.glyphs[static_cast<size_t>(k)];
                // A segment holds neighbouring glyphs of the same run, so the run's size, style
                // and colour hold for all of it.
                if (segments.empty() || segments.back().run != g.run) segments.push_back({{}, g.run});
                UI::AppendUtf8(segments.back().text, g.codePoint);
            }
            // The test for an empty string comes before back(), which must not be called on one.
            // An emptied segment may stay in the list, since Shape makes no pieces from it.
            while (!segments.empty() && !segments.back().text.empty() && segments.back().text.back() == ' ')
                segments.back().text.pop_back();  // trailing spaces hang
            struct Drawn {
                Piece piece;
                int run;
            };
            std::vector<Drawn> pieces;
            // Gathered over all pieces before any is drawn, as centred and right-aligned lines
            // need the full width and the baseline needs the tallest font.
            int lineWidth = 0, maxAscent = 0, maxHeight = 0;
            for (auto& s : segments) {
                const UI::TextRun& run = runs[static_cast<size_t>(s.run)];
                const auto chain =
                    FontChain(text.Font(), static_cast<int>(std::lround(run.size * scale)), run.bold, run.italic);
                for (auto& p : Shape(s.text, chain)) {
                    lineWidth += p.width;
                    maxAscent = std::max(maxAscent, TTF_FontAscent(p.font));
                    maxHeight = std::max(maxHeight, TTF_FontHeight(p.font));
                    pieces.push_back({std::move(p), s.run});
                }
            }
            // The top of a line is counted downwards from the layout's origin, while local y runs
            // upwards, hence the subtraction.
            const float lineTopLocal = origin.y - line.top;
            // From local units to screen pixels. With a local line top of 30, local.y = -50, scale
            // 2 and screen.y = 100, the line's top is at 100 + 80 * 2 = 260.
            const float lineTopScreen = screen.y + (lineTopLocal - local.y) * scale;  // origin lower left
            const float lineHeightPx = line.height * scale;
            // A line wider than its rectangle sticks out on both sides when centred and on the
            // left when right-aligned.
            float x = col == 0 ? screen.x : col == 1 ? screen.x + (screen.width - lineWidth) / 2 : screen.XMax() - lineWidth;
            const float topSdl = sdlH - lineTopScreen;
            const float baseline = topSdl + (lineHeightPx - static_cast<float>(maxHeight)) / 2 + static_cast<float>(maxAscent);
            for (auto& d : pieces) {
                const UI::TextRun& run = runs[static_cast<size_t>(d.run)];
                Color c = run.color * tint;
                c.a *= groupAlpha;
                DrawString(d.piece.text, d.piece.font, c, x, baseline - static_cast<float>(TTF_FontAscent(d.piece.font)));
                x += static_cast<float>(d.piece.width);
            }
        }
    }

    // Draws a single graphic under its own clip. The clip is set anew for each one, so that of the
    // graphic before it has no effect.
    void DrawGraphic(UI::Graphic& g) {
        if (!g.IsActiveAndEnabled()) return;
        // A mask can be set to hide its own graphic; then nothing is drawn for it, here or in the
        // walk over a layer with figures.
        if (auto mask = g.GetComponent<UI::Mask>(); mask && mask->Enabled() && !mask->ShowMaskGraphic()) return;
        // A mask's own graphic is not clipped by itself beyond its rectangle, so clipping by it is harmless.
        SetClip(UI::Graphic::ClipRectFor(g.GetGameObject()));
        const Rect screen = g.GetRectTransform().ScreenRect();
        // Other kinds of graphic have no picture of their own here and draw nothing.
        if (auto* image = dynamic_cast<UI::Image*>(&g)) DrawImage(*image, screen);
        else if (auto* text = dynamic_cast<UI::Text*>(&g)) DrawText(*text, screen);
    }

    // A layer that holds figures: its tree walked in draw order (as the canvas gathers its graphics), each
    // figure drawn where its object stands, over its own graphics and under its children's.
    void DrawLayerWithFigures(Canvas& layer) {
        // Held in a std::function because a lambda cannot call itself by name.
        std::function<void(GameObject&)> visit = [&](GameObject& go) {
            // Leaves out the whole branch. The object's own flag is enough: the ancestors were
            // passed on the way down, and the layer's object is checked against the full hierarchy
            // before the walk starts.
            if (!go.ActiveSelf()) return;
            // The layer's own canvas must not end the walk at its first object, even if it
            // overrides the sorting.
            if (&go != &layer.GetGameObject()) {
                Canvas* own = go.FindComponent<Canvas>([](const Canvas& c) { return c.Enabled(); });
                if (own && own->OverrideSorting()) return;  // its own layer
            }
            // Returning false rejects each graphic as a match, so the search goes on and serves as
            // a loop over all of them. The figures below are visited the same way.
            go.FindComponent<UI::Graphic>([&](UI::Graphic& g) {
                if (g.Enabled()) DrawGraphic(g);
                return false;
            });
            go.FindComponent<Skeleton::SkeletonAnimation>([&](Skeleton::SkeletonAnimation& figure) {
                if (RectTransform* rect = RectTransform::Of(&go.GetTransform()); rect && figure.IsActiveAndEnabled()) {
                    SetClip(UI::Graphic::ClipRectFor(go));
                    DrawFigure(figure, rect->ScreenRect());
                }
                return false;
            });
            // Children come last, so they cover their parent's graphics and figure, and later
            // children cover earlier ones.
            for (GameObject* child : go.Children()) visit(*child);
        };
        if (layer.GetGameObject().ActiveInHierarchy()) visit(layer.GetGameObject());
    }

    // Draws the canvas layers, bottom first, over the finished world.
    void DrawCanvases() {
        // Comes first so that the rectangles and the draw order read below are up to date.
        Canvas::ForceUpdateCanvases();
        std::set<Canvas*> layersWithFigures;
        for (auto& figure : FindObjectsOfType<Skeleton::SkeletonAnimation>())
            if (Canvas* layer = FigureLayer(*figure)) layersWithFigures.insert(layer);
        for (Canvas* layer : Canvas::LayersInDrawOrder()) {
            // The list a canvas keeps holds graphics only, so a figure could not be put at its
            // place among them. Only layers that have figures pay for the walk over the tree.
            if (layersWithFigures.count(layer)) {
                DrawLayerWithFigures(*layer);
                continue;
            }
            for (UI::Graphic* g : layer->GraphicsInDrawOrder()) DrawGraphic(*g);
        }
        // Removes the last graphic's clip so that it does not limit later drawing.
        SetClip(std::nullopt);
    }

    // Draws a textured quad. Its texture may repeat or be shifted, which is done by cutting the
    // quad into tiles that each use coordinates within 0..1.
    void DrawQuad(Camera& cam, MeshQuad& quad) {
        const auto& v = quad.Vertices();
        Transform& t = quad.GetTransform();
        Vector2 corners[4];
        // The corners are projected once; the points of the tiles are mixed from them on the
        // screen.
        for (size_t k = 0; k < 4; ++k) corners[k] = cam.WorldToScreenPoint(t.TransformPoint(v[k])).XY();
        SDL_Texture* texture = TextureFor(quad.Texture());
        const Vector2 offset = quad.TextureOffset(), scale = quad.TextureScale();
        // Repeating textures: split the quad where the texture coordinates cross whole numbers.
        auto cuts = [](float start, float span) {
            std::vector<float> s{0.0f};
            if (span != 0) {
                // Gives the places along the edge, as 0..1, where a new tile begins. Start 0.5 and
                // span 2 cover 0.5 to 2.5, so the cuts at 1 and 2 lie at 0.25 and 0.75.
                const float end = start + span;
                const float lo = std::min(start, end), hi = std::max(start, end);
                // An end that is itself a whole number is left out, as it would add an empty
                // strip. The limit of 64 entries keeps a huge scale from producing endless tiles.
                for (float k = std::floor(lo) + 1; k < hi && s.size() < 64; k += 1) s.push_back((k - start) / span);
            }
            s.push_back(1.0f);
            // A negative span meets the whole numbers in the opposite order, while the tiles need
            // rising values.
            std::sort(s.begin(), s.end());
            return s;
        };
        // Bilinear point of the quad (s along the lower edge, t upwards): vertices are LL, LR, UL, UR.
        auto at = [&](float s, float tt) {
            const Vector2 bottom = corners[0] + (corners[1] - corners[0]) * s;
            const Vector2 top = corners[2] + (corners[3] - corners[2]) * s;
            return bottom + (top - bottom) * tt;
        };
        // Without a texture there is nothing to repeat, so the quad stays in one piece.
        const auto su = texture ? cuts(offset.x, scale.x) : std::vector<float>{0, 1};
        const auto sv = texture ? cuts(offset.y, scale.y) : std::vector<float>{0, 1};
        for (size_t i = 0; i + 1 < su.size(); ++i) {
            for (size_t j = 0; j + 1 < sv.size(); ++j) {
                const float s0 = su[i], s1 = su[i + 1], t0 = sv[j], t1 = sv[j + 1];
                // The middle of a piece tells which tile it belongs to; its edges lie on whole
                // numbers, where rounding could choose either neighbour. For offset 0.5, scale 2
                // and the piece 0.25 to 0.75 the middle is 1.5, so tile 1 is subtracted and u runs
                // from 0 to 1.
                const float um = offset.x + scale.x * (s0 + s1) / 2, vm = offset.y + scale.y * (t0 + t1) / 2;
                const float fu = std::floor(um), fv = std::floor(vm);
                auto u = [&](float s) { return offset.x + scale.x * s - fu; };
                // Turned over, because the quad's coordinates run upwards and the picture's rows
                // downwards.
                auto vv = [&](float tt) { return 1 - (offset.y + scale.y * tt - fv); };
                // Taken around the edge, as FillPolygon needs, and not in the row order of the
                // quad's vertices.
                std::vector<Vector2> pts{at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
                std::vector<Vector2> uv{{u(s0), vv(t0)}, {u(s1), vv(t0)}, {u(s1), vv(t1)}, {u(s0), vv(t1)}};
                FillPolygon(pts, texture ? uv : std::vector<Vector2>{}, quad.GetColor(), texture);
            }
        }
    }

    // Every live particle of a system: its sprite (or a plain square when it has none and shows no text), then
    // the text of the system's text source centred on it.
    void DrawParticles(Camera& cam, ParticleSystem& system) {
        const auto particles = system.LiveParticles();
        if (particles.empty()) return;
        std::string label;
        Color ink = Color::White();
        int fontSize = 14;
        // Text, colour and size are read once for the frame, as all particles of the system show
        // the same label.
        if (const Ref<UI::Text>& source = system.TextSource()) {
            label = source->GetText();
            ink = source->GetColor();
            fontSize = source->FontSize();
        }
        SDL_Texture* texture = TextureFor(system.GetSprite());
        // A system with only a text shows no squares behind it; one with neither a sprite nor a
        // text still shows plain squares.
        const bool square = system.GetSprite() || label.empty();
        // Opening fonts and splitting the label is done once, outside the loop. Without a label
        // both lists are empty and the text part is skipped.
        const auto chain = label.empty() ? std::vector<TTF_Font*>{} : FontChain({}, fontSize, false, false);
        const auto pieces = Shape(label, chain);
        int width = 0;
        for (const auto& p : pieces) width += p.width;
        for (const Particle& p : particles) {
            const float half = p.size / 2;
            const Vector2 a = cam.WorldToScreenPoint({p.position.x - half, p.position.y - half, 0}).XY();
            const Vector2 b = cam.WorldToScreenPoint({p.position.x + half, p.position.y + half, 0}).XY();
            // The corners are put in order, since a mirrored view may swap left and right or top
            // and bottom.
            const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            if (square && p.color.a > 0) {
                if (texture) {
                    FillPolygon({{screen.x, screen.y}, {screen.XMax(), screen.y}, {screen.XMax(), screen.YMax()},
                                 {screen.x, screen.YMax()}},
                                {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, p.color, texture);
                } else {
                    // No name is passed, as a label on each particle would be unreadable.
                    DrawLabelledBox(screen, p.color, {});
                }
            }
            if (pieces.empty()) continue;
            Color c = ink;
            // The label fades together with its particle.
            c.a *= p.color.a;
            const Vector2 centre = cam.WorldToScreenPoint(p.position).XY();
            float x = centre.x - static_cast<float>(width) / 2;
            const float top = static_cast<float>(Height()) - centre.y - static_cast<float>(TTF_FontHeight(chain.front())) / 2;
            for (const auto& piece : pieces) {
                DrawString(piece.text, piece.font, c, x, top);
                x += static_cast<float>(piece.width);
            }
        }
    }

    // Draws what each camera sees. Figures, sprites, quads and particle systems are gathered into
    // one list first, because they have to be sorted among each other.
    void DrawWorld() {
        for (Camera* cam : Camera::AllCameras()) {
            // Exactly one of the four pointers is set and tells what to draw. The figure comes
            // last with a default, so the other kinds can leave it out. The pointers are used
            // within this pass only.
            struct Item {
                int order;
                float z;
                SpriteRenderer* sprite;
                MeshQuad* quad;
                ParticleSystem* particles;
                Skeleton::SkeletonAnimation* figure = nullptr;
            };
            std::vector<Item> items;
            // Figures have no sorting order of their own here and take 0. Those on a canvas layer
            // are left to DrawCanvases.
            for (auto& f : FindObjectsOfType<Skeleton::SkeletonAnimation>())
                if (f->IsActiveAndEnabled() && !FigureLayer(*f) && cam->Sees(f->GetGameObject()))
                    items.push_back({0, f->GetTransform().Position().z, nullptr, nullptr, nullptr, f.Get()});
            for (auto& s : FindObjectsOfType<SpriteRenderer>())
                if (s->IsActiveAndEnabled() && cam->Sees(s->GetGameObject())) items.push_back({s->SortingOrder(), s->GetTransform().Position().z, s.Get(), nullptr, nullptr});
            for (auto& q : FindObjectsOfType<MeshQuad>())
                if (q->IsActiveAndEnabled() && q->RendererEnabled() && cam->Sees(q->GetGameObject()))
                    items.push_back({q->SortingOrder(), q->GetTransform().Position().z, nullptr, q.Get(), nullptr});
            for (auto& ps : FindObjectsOfType<ParticleSystem>())
                if (ps->IsActiveAndEnabled() && cam->Sees(ps->GetGameObject()))
                    items.push_back({ps->SortingOrder(), ps->GetTransform().Position().z, nullptr, nullptr, ps.Get()});
            // Lower orders are drawn first and so end up behind; depth decides only between equal
            // orders. With (order 0, z 5), (0, 1) and (1, 9) the items are drawn in just that
            // sequence. Equal items keep the order in which they were gathered, which prevents
            // flicker between frames.
            std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                if (a.order != b.order) return a.order < b.order;
                return a.z > b.z;  // farther first
            });
            for (const Item& item : items) {
                if (item.figure) {
                    // A figure outside every canvas: a box of FigureWorldSize at scale 1, centred on its object.
                    Transform& t = item.figure->GetTransform();
                    const Vector3 scale = t.LossyScale();
                    const Vector3 c = t.Position();
                    // The absolute value lets a figure mirrored by a negative scale keep its box.
                    const float hw = std::fabs(scale.x) * FigureWorldSize / 2, hh = std::fabs(scale.y) * FigureWorldSize / 2;
                    const Vector2 a = cam->WorldToScreenPoint({c.x - hw, c.y - hh, 0}).XY();
                    const Vector2 b = cam->WorldToScreenPoint({c.x + hw, c.y + hh, 0}).XY();
                    DrawFigure(*item.figure, Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
                    continue;
                }
                if (item.quad) {
                    DrawQuad(*cam, *item.quad);
                    continue;
                }
                if (item.particles) {
                    DrawParticles(*cam, *item.particles);
                    continue;
                }
                SpriteRenderer& s = *item.sprite;
                const Rect bounds = s.WorldBounds();
                const Vector2 a = cam->WorldToScreenPoint({bounds.x, bounds.y, 0}).XY();
                const Vector2 b = cam->WorldToScreenPoint({bounds.XMax(), bounds.YMax(), 0}).XY();
                const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                if (SDL_Texture* texture = TextureFor(s.GetSprite())) {
                    // The lower edge takes v = 1, since picture rows run downwards. Flipping swaps
                    // the texture coordinates and leaves the rectangle where it is.
                    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
                    if (s.FlipX()) std::swap(u0, u1);
                    if (s.FlipY()) std::swap(v0, v1);
                    FillPolygon({{screen.x, screen.y}, {screen.XMax(), screen.y}, {screen.XMax(), screen.YMax()}, {screen.x, screen.YMax()}},
                                {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, s.GetColor(), texture);
                } else if (s.GetSprite()) {
                    // A sprite whose picture is missing shows as a named box; a renderer without
                    // any sprite draws nothing.
                    DrawLabelledBox(screen, s.GetColor(), s.GetSprite()->Name());
                }
            }
        }
    }

    // Draws a whole frame without presenting it, which lets Capture read it back before it is
    // shown.
    void DrawFrame() {
        // Raised before any drawing, so the marks set by DrawString belong to this frame.
        ++frameNumber;
        Screen::SetSize(Width(), Height());
        Camera* main = Camera::Main();
        // The main camera gives the background; without one it is black.
        const SDL_Color bg = ToSdl(main ? main->BackgroundColor() : Color::Black());
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer.get(), bg.r, bg.g, bg.b, 255);
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_RenderClear(renderer.get());
        // The world comes before the canvases, so the interface covers it.
        DrawWorld();
        DrawCanvases();
        // The caches are tidied after both passes. Dropping texts between them would throw away
        // the canvas texts and render them again in each frame.
        DropUnusedTextures();
        DropUndrawnTexts();
    }

    // Turns an SDL position into a screen position: in a 600 pixel high output SDL's y = 0 at the
    // top becomes 600.
    Vector2 FromSdl(float x, float y) const { return {x, static_cast<float>(Height()) - y}; }

    // The battery level from SDL's power information: the percentage as 0..1, -1 when the device cannot tell
    // (no battery, or a level it does not know). Read at most once a second of engine real time.
    void ReadBattery() {
        const double now = Time::RealtimeAsDouble();
        // Skips the reading within a second of the last one. If the clock has gone back, for
        // instance after a restart of the engine's time, it reads at once and does not wait to
        // catch up.
        if (lastPowerRead >= 0 && now >= lastPowerRead && now - lastPowerRead < 1.0) return;
        lastPowerRead = now;
        int percent = -1;
        SDL_GetPowerInfo(nullptr, &percent);
        // A level of 85 becomes 0.85; a report above 100 counts as full.
        SystemInfo::SetBatteryLevel(percent < 0 ? -1.0f : static_cast<float>(std::min(percent, 100)) / 100.0f);
    }

    // Passes the engine's wishes on to the system: sleep, clipboard and links. Poll calls it after
    // the events, so a clipboard text that has just come in is already known here.
    void SyncDesktop() {
        ReadBattery();
        const int sleep = Screen::GetSleepTimeout();
        // SDL is called only when the setting changes. Any value other than NeverSleep lets the
        // screen saver work.
        if (sleep != lastSleep) {
            if (sleep == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
            lastSleep = sleep;
        }
        // Written only when the engine's text differs from the one last shared, so the system's
        // clipboard is not overwritten in every frame.
        if (Clipboard::Text() != lastClipboard) {
            lastClipboard = Clipboard::Text();
            SDL_SetClipboardText(lastClipboard.c_str());
        }
        // Every request once, in the order asked.
        for (const std::string& url : Application::TakeOpenURLRequests()) {
            // Application::OpenURL took only web addresses; the opener checks again before the system sees one.
            if (!Sys::WebAddress::IsOpenable(url))
                Sys::Debug::LogWarning("The address is not opened: " + Sys::WebAddress::ForLog(url));
            else if (SDL_OpenURL(url.c_str()) != 0)
                Sys::Debug::LogWarning(std::string("The address could not be opened: ") + SDL_GetError());
        }
    }

    // Editing keys for the focused input field; without one, keys are ignored here. Ordinary
    // characters arrive as text input events in Poll.
    void HandleKey(const SDL_KeyboardEvent& key) {
        UI::InputField* field = UI::InputField::Focused();
        if (!field) return;
        switch (key.keysym.sym) {
            case SDLK_BACKSPACE: field->Backspace(); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: field->Submit(); break;
            case SDLK_v:
                // A plain v is left alone, as it comes in as text as well.
                if (key.keysym.mod & KMOD_CTRL) {
                    if (char* text = SDL_GetClipboardText()) {
                        field->InsertText(text);
                        // SDL allocated the text, so SDL has to free it.
                        SDL_free(text);
                    }
                }
                break;
            default: break;
        }
    }

    // Empties the whole event queue, so input does not pile up when frames are slow.
    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: closeRequested = true; break;
                // The renderer's device was reset: every texture made with it is gone.
                case SDL_RENDER_DEVICE_RESET: DropAllTextures(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) PlayerLoop::NotifyFocus(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PlayerLoop::NotifyFocus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) PlayerLoop::NotifyPause(true);
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED) PlayerLoop::NotifyPause(false);
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(Width(), Height());
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // SDL also reports touches as mouse events. Those are skipped here, since the
                    // finger events below already deliver them and each touch would count twice.
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        mouseDown = true;
                        Input::InjectPress(0, FromSdl(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                        Input::InjectMove(0, FromSdl(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        Input::InjectRelease(0, FromSdl(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions come as fractions of the window: 0.5 in a window 800 wide
                    // is 400.
                    const Vector2 p = FromSdl(e.tfinger.x * static_cast<float>(Width()), e.tfinger.y * static_cast<float>(Height()));
                    if (e.type == SDL_FINGERDOWN) {
                        // Takes the smallest free id. If fingers 1 and 2 are down and 1 is lifted,
                        // the next finger gets 1 again, so ids stay small however many touches
                        // there have been.
                        int id = 1;
                        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
                        fingers[e.tfinger.fingerId] = id;
                        Input::InjectPress(id, p);
                    } else if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
                        // Reached only for a finger whose press was seen; moves and releases of
                        // unknown ones are dropped.
                        if (e.type == SDL_FINGERMOTION) {
                            Input::InjectMove(it->second, p);
                        } else {
                            Input::InjectRelease(it->second, p);
                            // Erased last, because the release still needs the id stored in the
                            // entry.
                            fingers.erase(it);
                        }
                    }
                    break;
                }
                case SDL_TEXTINPUT:
                    if (UI::InputField* field = UI::InputField::Focused()) field->InsertText(e.text.text);
                    break;
                case SDL_KEYDOWN: HandleKey(e.key); break;
                case SDL_CLIPBOARDUPDATE:
                    if (char* text = SDL_GetClipboardText()) {
                        // Both sides are set to the same text, so SyncDesktop finds nothing new
                        // and does not send it back.
                        lastClipboard = text;
                        Clipboard::SetText(text);
                        SDL_free(text);
                    }
                    break;
                default: break;
            }
        }
        // Text input is on while a field has the focus (it opens the on-screen keyboard where there is one).
        const bool wantText = UI::InputField::Focused() != nullptr;
        // SDL is asked for its present state, so starting and stopping happen only on a change of
        // focus.
        if (wantText != static_cast<bool>(SDL_IsTextInputActive())) {
            if (wantText) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        // Runs after all events are handled, including those that changed the clipboard.
        SyncDesktop();
    }
};

// Builds the backend in the order its parts depend on each other: driver hint, libraries, window,
// renderer. A failure throws, and the members made so far are released by Impl.
WindowBackend::WindowBackend(WindowOptions options) : _impl(std::make_unique<Impl>()) {
    Impl& m = *_impl;
    m.options = std::move(options);
    if (m.options.headless) {
        // An environment variable would win over a plain hint. The dummy driver needs no display and no GL
        // (the offscreen one loads EGL, which leaks at exit); both draw the same pixels in software.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    try {
        m.libraries = std::make_unique<SdlLibraries>();
    } catch (const Sys::InvalidOperationException&) {
        // A visible window has no other driver to fall back on, so the error goes to the caller.
        // Headless runs try a second driver, and a failure of that one is passed on too.
        if (!m.options.headless) throw;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        m.libraries = std::make_unique<SdlLibraries>();
    }
    // A size of 0 or less becomes 1, since a window needs at least one pixel.
    const int w = std::max(1, m.options.width), h = std::max(1, m.options.height);
    m.window.reset(SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    m.options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE));
    if (!m.window) throw Sys::InvalidOperationException(std::string("The window could not be made: ") + SDL_GetError());
    const bool software = m.options.software || m.options.headless;
    m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED));
    // Where no accelerated renderer can be had, drawing in software is slower but still works. If
    // software was asked for in the first place, a second try would change nothing.
    if (!m.renderer && !software) m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m.renderer) throw Sys::InvalidOperationException(std::string("The renderer could not be made: ") + SDL_GetError());
    // Text input stays off until a field has the focus; Poll switches it.
    SDL_StopTextInput();
    // What the engine's clipboard holds now counts as shared, so starting the program does not
    // overwrite the system's clipboard.
    m.lastClipboard = Clipboard::Text();
    // Requests made before there was a window are not opened late.
    Application::TakeOpenURLRequests();
    // Taken as the state at the start, so the screen saver is not touched until another setting is
    // asked for.
    m.lastSleep = SleepTimeout::SystemSetting;
    Screen::SetSize(m.Width(), m.Height());
    m.ReadBattery();
}

// Releases the parts in an order they can bear: textures before their renderer, fonts before
// SDL_ttf shuts down, the renderer before its window, and the libraries last.
WindowBackend::~WindowBackend() {
    if (!_impl) return;
    _impl->DropAllTextures();
    _impl->fonts.clear();
    _impl->renderer.reset();
    _impl->window.reset();
    _impl->libraries.reset();
}

void WindowBackend::PollInput() { _impl->Poll(); }

void WindowBackend::Render() {
    _impl->DrawFrame();
    SDL_RenderPresent(_impl->renderer.get());
}

bool WindowBackend::CloseRequested() { return _impl->closeRequested; }

void WindowBackend::WaitForNextFrame() {
    // Without a positive target rate the frames are paced at 60 a second, about 16.7 ms each.
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = std::chrono::steady_clock::now();
    // Added to the last due time and not to the present one, so sleeping a little too long in one
    // frame is made up in the next and the average rate holds.
    _impl->nextFrame += step;
    // Up to one frame of delay is caught up. After a longer stall, say 100 ms at 60 frames a
    // second, the schedule starts again from now.
    if (_impl->nextFrame < now - step) _impl->nextFrame = now;  // fell behind: do not rush to catch up
    std::this_thread::sleep_until(_impl->nextFrame);
}

std::size_t WindowBackend::CachedTextCount() const { return _impl->texts.size(); }

// Stays the same from frame to frame while all drawn texts come from the cache.
std::uint64_t WindowBackend::TextsRendered() const { return _impl->textsRendered; }

// True when at least one of the configured fonts opens. The test opens them at size 16 and keeps
// them, and it logs those that are missing.
bool WindowBackend::HasFont() const { return !_impl->FontChain({}, 16, false, false).empty(); }

// Draws a fresh frame and returns its pixels as RGBA, 4 bytes each, with the top row first. It
// counts as a drawn frame, so the text cache is tidied by it as by Render.
std::vector<std::uint8_t> WindowBackend::Capture(int& width, int& height) {
    _impl->DrawFrame();
    width = _impl->Width();
    height = _impl->Height();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Read before presenting, because the contents of the back buffer are undefined afterwards.
    if (SDL_RenderReadPixels(_impl->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
        throw Sys::InvalidOperationException(std::string("The frame could not be read: ") + SDL_GetError());
    SDL_RenderPresent(_impl->renderer.get());
    return pixels;
}

void WindowBackend::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = Capture(w, h);
    // The surface uses the bytes of the vector without copying them. The vector is declared first
    // and so outlives it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw Sys::IOException("The screenshot could not be written: " + path);
}

}  // namespace Engine

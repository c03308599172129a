/*
 * Checks a drawn frame against a stored picture, channel by channel. The screenshot is written
 * first, because both the update path and a failure message rely on that file. The stored picture
 * is converted to RGBA so its bytes line up with the captured ones.
 */
#include "tests/support/GoldenImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowBackend.h"

namespace TestSupport {

std::filesystem::path SourceDir() {
    return std::filesystem::path(CLIENT_SOURCE_DIR);
}

void ExpectMatchesGolden(Engine::WindowBackend& backend, const std::filesystem::path& golden,
                         const std::filesystem::path& actualPath) {
    backend.SaveScreenshot(actualPath.string());
    int w = 0, h = 0;
    const std::vector<std::uint8_t> actual = backend.Capture(w, h);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    ASSERT_EQ(actual.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);

    const char* update = std::getenv("CLIENT_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(actualPath, golden, std::filesystem::copy_options::overwrite_existing);
        // Like the ASSERT macros, this returns from this function only; the calling test goes on
        // after it.
        GTEST_SKIP() << "Golden image rewritten: " << golden;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(golden.string().c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << "No golden image at " << golden << " (run with CLIENT_UPDATE_GOLDEN=1 to make it)";
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, w);
    ASSERT_EQ(rgba->h, h);
    int differing = 0, worst = 0;
    for (int y = 0; y < h; ++y) {
        // Surface rows may be padded, so they are found by pitch, while the captured rows are
        // packed at w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        for (int x = 0; x < w * 4; ++x) {
            const int d = std::abs(int(row[x]) - int(actual[static_cast<size_t>(y) * static_cast<size_t>(w) * 4 + static_cast<size_t>(x)]));
            worst = std::max(worst, d);
            if (d > 8) ++differing;
        }
    }
    // Counts channels, not pixels: a 200 x 100 frame may have 100 of its 80000 channels off by
    // more than 8. Below 200 pixels the division gives 0, so none may.
    EXPECT_LE(differing, w * h / 200) << "worst channel difference " << worst << "; the frame is at " << actualPath;
}

}  // namespace TestSupport

#pragma once
// Compares a frame drawn by the window backend with a reference picture kept in the source tree.
//
// The frame is saved beside the test's own files first, so a failing comparison leaves both pictures to look at.
// With CLIENT_UPDATE_GOLDEN=1 in the environment the reference is rewritten from the frame and the test skipped.
// Small differences at glyph edges are allowed (font rasteriser versions); shapes and colours are not.

#include <filesystem>

namespace Engine {
class WindowBackend;
}

namespace TestSupport {

// Captures the backend's last drawn frame, saves it at `actualPath` and compares it with `golden` (a path inside
// the source tree). Reports through gtest: a failure names the worst channel difference and the saved frame.
void ExpectMatchesGolden(Engine::WindowBackend& backend, const std::filesystem::path& golden,
                         const std::filesystem::path& actualPath);

// The source tree's root, for golden pictures that live beside their tests.
std::filesystem::path SourceDir();

}  // namespace TestSupport

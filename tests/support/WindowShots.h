#pragma once
// A test fixture drawn by the window backend under the dummy video driver: the fixture's own set-up, then a
// headless window (of the backend's default size, or the one given) as the engine's backend. Save writes the
// current frame as an artefact of the build (<build>/artifacts/<folder>/name) for a person to look at; nothing
// compares it (GoldenImage.h compares). A fixture that only compares gives no folder.
//
//   class MyScreenshotTest : public TestSupport::WindowShots<MyFixture> {
//   protected:
//       MyScreenshotTest() : WindowShots("my-area") {}
//   };

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/PlayerLoop.h"
#include "platform/window/WindowBackend.h"

namespace TestSupport {

// A headless window (of the backend's default size, or the one given) made the engine's backend.
inline std::shared_ptr<Engine::WindowBackend> InstallHeadlessWindow(int width = 0, int height = 0) {
    Engine::WindowOptions options;
    options.headless = true;
    if (width > 0 && height > 0) {
        options.width = width;
        options.height = height;
    }
    auto window = std::make_shared<Engine::WindowBackend>(options);
    Engine::PlayerLoop::SetBackend(window);
    return window;
}

template <class Fixture>
class WindowShots : public Fixture {
protected:
    explicit WindowShots(const std::string& folder, int width = 0, int height = 0)
        : _folder(folder.empty() ? std::filesystem::path() : std::filesystem::path(CLIENT_BINARY_DIR) / "artifacts" / folder),
          _width(width),
          _height(height) {}

    void SetUp() override {
        Fixture::SetUp();
        _window = InstallHeadlessWindow(_width, _height);
        if (!_folder.empty()) std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        Fixture::TearDown();
    }
    const std::filesystem::path& Folder() const { return _folder; }
    // Saves the frame under name, after framesFirst more frames.
    void Save(const std::string& name, int framesFirst = 0) {
        if (framesFirst > 0) this->Step(framesFirst);
        const auto path = _folder / name;
        _window->SaveScreenshot(path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }

    std::shared_ptr<Engine::WindowBackend> _window;

private:
    std::filesystem::path _folder;
    int _width, _height;
};

}  // namespace TestSupport

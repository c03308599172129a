#pragma once
// A developer component that checks the remote asset delivery against a development content host. When it
// starts it points the asset delivery of the whole process at that host (the authored address, or the build
// setting DevelopmentContentUrl when none is authored) and runs, once:
//   1. the content catalog fetched when needed and the asset system re-initialised;
//   2. "assetDownloadSize::" + the bytes still to download for the label "default" (32 ms a frame);
//   3. every sprite of "default" loaded; per sprite, in the order delivered, its name logged and a copy of `bg`
//      under bg's parent showing it;
//   4. "BuildPath::" and "RuntimePath::" with the asset system's two paths;
//   5. one more copy of `bg` at once, showing the sprite "bg_001" once it has loaded.
// The first failure ends the run with a logged error line; nothing is retried or shown. `bg` must be an object
// made from a template (its copies are made from it). No product scene places it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/UiGraphics.h"
#include "platform/tasks/Task.h"

class TestDownload final : public Engine::Component {
public:
    static constexpr const char* DefaultLabel = "default";
    static constexpr const char* BgAddress = "bg_001";
    static constexpr int SizeFrameBudgetMs = 32;

    // The test run (what Start starts).
    Tasks::Task<void> Initialize();
    // The run has ended (done or failed), and whether it failed.
    bool IsRunEnded() const { return _isRunEnded; }
    bool IsRunFailed() const { return _isRunFailed; }
    // The copies of bg made so far, in order.
    const std::vector<Engine::Ref<Engine::UI::Image>>& Copies() const { return _copies; }
    // The development content address the component installs: the authored one, else the build setting.
    std::string ContentUrl() const;

    // Authored by the scene: the template image whose copies show the sprites, and the content address (empty:
    // the build setting).
    Engine::Ref<Engine::UI::Image> bg;
    std::string _contentUrl;

protected:
    void Start() override;

private:
    static Tasks::Task<void> Run(Engine::Ref<TestDownload> self);
    // A copy of bg under bg's parent; throws when there is no bg or it cannot be copied.
    Engine::Ref<Engine::UI::Image> MakeCopy();

    std::vector<Engine::Ref<Engine::UI::Image>> _copies;
    bool _isRunEnded = false;
    bool _isRunFailed = false;
};

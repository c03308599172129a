/*
 * Runs the asset delivery check once and records how it ended. Start installs the content address
 * and launches Initialize, which starts Run as a separate task, polls it to its end and turns an
 * exception into a log line and a flag. Run does the downloading and adds images through MakeCopy.
 * Both coroutines hold a reference to the component and test it after waiting, because it can be
 * destroyed meanwhile.
 */
#include "app/home/devtools/TestDownload.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "app/common/ext/TaskExtension.h"
#include "content/settings/BuildSettings.h"
#include "framework-addressables/AddressablesUtility.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Awaitables.h"

using Orvane::AddressableAssets::AddressablesUtility;

std::string TestDownload::ContentUrl() const {
    return _contentUrl.empty() ? std::string(BuildSettings::DevelopmentContentUrl) : _contentUrl;
}

void TestDownload::Start() {
    // Set before the run begins, since its first step re-initialises the asset system.
    AddressablesUtility::RuntimeUrl = ContentUrl();
    TaskExtension::Forget(Initialize());
}

Engine::Ref<Engine::UI::Image> TestDownload::MakeCopy() {
    // Both throws surface in Initialize, where they end the run as a failure.
    if (!bg) throw Sys::InvalidOperationException("TestDownload: no bg to copy");
    Engine::Ref<Engine::UI::Image> copy = Engine::Instantiate(bg, bg->GetGameObject().Parent());
    if (!copy) throw Sys::InvalidOperationException("TestDownload: the copy of bg has no image");
    _copies.push_back(copy);
    return copy;
}

Tasks::Task<void> TestDownload::Run(Engine::Ref<TestDownload> self) {
    co_await AddressablesUtility::Reinitialize();
    const std::int64_t size = co_await AddressablesUtility::CalculateDownloadSizeAsync(DefaultLabel, SizeFrameBudgetMs);
    Sys::Debug::Log("assetDownloadSize::" + std::to_string(size));

    const std::vector<std::shared_ptr<Engine::Sprite>> sprites =
        co_await Assets::Addressables::LoadAssetsAsync<Engine::Sprite>(DefaultLabel);
    // No wait follows until the last load, so this one test covers the loop and the final
    // MakeCopy.
    if (!self) co_return;
    for (const auto& sprite : sprites) {
        Sys::Debug::Log(sprite->Name());
        self->MakeCopy()->SetSprite(sprite);
    }

    Sys::Debug::Log("BuildPath::" + AddressablesUtility::BuildPath());
    Sys::Debug::Log("RuntimePath::" + AddressablesUtility::RuntimePath());

    // The load is started but not yet awaited, so the copy appears while it is under way. With
    // three sprites delivered this is the fourth copy.
    Tasks::Task<std::shared_ptr<Engine::Sprite>> load = Assets::Addressables::LoadAssetAsync<Engine::Sprite>(BgAddress);
    const Engine::Ref<Engine::UI::Image> copy = self->MakeCopy();
    const std::shared_ptr<Engine::Sprite> sprite = co_await load;
    if (copy) copy->SetSprite(sprite);
}

// The run's failure is read after it ended (no co_await inside a try block: g++ 12).
Tasks::Task<void> TestDownload::Initialize() {
    const Engine::Ref<TestDownload> self(this);
    Tasks::Task<void> run = Run(self);
    std::function<bool()> ended = [run] { return run.IsCompleted(); };
    if (!run.IsCompleted()) co_await Tasks::WaitUntil(ended);
    bool failed = false;
    try {
        // Rethrows what ended the run; a cancellation is passed on and not counted as a failure.
        run.GetResult();
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        failed = true;
        Sys::Debug::LogError(std::string("TestDownload: the run ended: ") + e.what());
    }
    if (!self) co_return;
    // Set before the ended flag, so whoever sees the run ended reads a final result.
    _isRunFailed = failed;
    _isRunEnded = true;
}

/*
 * Prepares the master data as a chain of awaited steps and gives up as soon as the model is found
 * destroyed. The API wrapper is shared between the model, the running coroutine and the installed
 * download delegate, so a download does not depend on the model staying alive.
 */
#include "app/home/devtools/CutInEditModel.h"

#include <string>
#include <utility>

#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "framework/MasterDataManager.h"

namespace {

using DownloadResponse = Orvane::MasterDataManager::DownloadResponse;

// The master-data download through the model's wrapper; the frame keeps the wrapper alive until the call ends.
Tasks::Task<std::shared_ptr<DownloadResponse>> DownloadThrough(std::shared_ptr<BasicAPI> api, std::string savePath) {
    Orvane::MasterDataManager::GetMasterDataDelegate hook = BasicAPI::MasterDataDownloadHook(*api);
    co_return co_await hook(std::move(savePath));
}

}  // namespace

Tasks::Task<bool> CutInEditModel::InitializeAsync() {
    MasterManager& master = MasterManager::Instance();
    if (master.IsInitialized()) co_return true;
    // Turns false once the component is destroyed, hence the check after each await below.
    const Engine::Ref<CutInEditModel> self(this);
    const std::shared_ptr<BasicAPI> api = _basicApi;
    const bool local = co_await master.InitializeLocalAsync();
    (void)local;
    if (!self) co_return false;
    RuntimeData& store = RuntimeData::Instance();
    const auto [infoOk, infoCode] = co_await api->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    (void)infoOk;
    (void)infoCode;
    if (!self) co_return false;
    // Installed ahead of the load below; it captures the wrapper and not the model, so it stays
    // callable after the scene is left.
    Orvane::MasterDataManager::Instance().SetDownloadDelegate(
        [api](std::string savePath) { return DownloadThrough(api, std::move(savePath)); });
    const bool loaded = co_await master.InitializeAsync();
    if (!self || !loaded) co_return false;
    if (auto sound = SoundManager::Instance()) sound->InitializeSongCueSheet();
    co_return true;
}

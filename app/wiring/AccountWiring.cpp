#include "app/wiring/AccountWiring.h"

#include <filesystem>
#include <memory>

#include "app/api/AccountAPI.h"
#include "app/common/services/FontManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundResourceManager.h"
#include "framework-addressables/AddressablesUtility.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exception.h"
#include "platform/engine/Find.h"

void AccountWiring::Install() {
    auto& services = AccountAPI::Services();
    services.DeleteCatalogFiles = [] {
        // No catalog folder yet (the asset download was never set up): nothing to delete.
        std::error_code ec;
        if (!std::filesystem::is_directory(Orvane::AddressableAssets::AddressablesUtility::LocalCatalogPath(), ec)) return;
        Orvane::AddressableAssets::AddressablesUtility::DeleteCatalogFile();
    };
    // Without a font service (it is made at start-up) the records are reloaded the same way it would.
    services.CheckLanguage = [reload = services.CheckLanguage] {
        if (auto fonts = Engine::FindObjectOfType<FontManager>()) {
            fonts->CheckLanguage();
        } else if (reload) {
            reload();
        }
    };
    services.ClearAssetBundleCache = [] {
        if (!Assets::Addressables::ClearCache()) throw Sys::IOException("a downloaded asset bundle could not be removed");
    };
    services.DeleteSoundCache = [] {
        // The running sound service forgets its hash too; without one, a fresh manager clears the same files.
        auto sound = Engine::FindObjectOfType<SoundManager>();
        std::shared_ptr<SoundResourceManager> resources = sound ? sound->ResourceManager : nullptr;
        if (!resources) resources = std::make_shared<SoundResourceManager>();
        resources->Initialize();
        resources->DeleteSoundCache();
    };
}

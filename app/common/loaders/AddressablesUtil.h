#pragma once
// Loads addressable assets by address and keeps their handles for a later release.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Task.h"

namespace Brenvo::Common::Util {

// A loaded asset kept alive until released.
struct AssetHandle {
    std::shared_ptr<Engine::Asset> Asset;
    void Release() { Asset.reset(); }
};

class AddressablesUtil {
public:
    static inline std::set<std::string> m_TutorialAddress;
    static inline std::vector<AssetHandle> m_ReleaseHandles;
    static inline std::vector<AssetHandle> m_CacheHandles;

    static bool AddressableResourceExists(const std::string& key);
    // Null with a warning for an address no locator knows.
    static Tasks::Task<std::shared_ptr<Engine::Sprite>> LoadSpriteAsync(std::string address, bool isRelease);
    template <class T>
    static Tasks::Task<std::shared_ptr<T>> LoadObjAsync(std::string address) {
        if (!AddressableResourceExists(address)) {
            Sys::Debug::LogWarning("アドレスが見つかりません：" + address);
            co_return nullptr;
        }
        co_return co_await Assets::Addressables::LoadAssetAsync<T>(std::move(address));
    }
    static void ReleaseAddressables();
    static void ReleaseCacheAssets();
};

}  // namespace Brenvo::Common::Util
